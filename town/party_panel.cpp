// Placeholder until the party panel is built.
#include "town/party_panel.h"

namespace vorthane {

void draw_party_panel(Game&) {}

}  // namespace vorthane
