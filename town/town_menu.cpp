// Placeholder until the town is built.
#include "startup/flow.h"

namespace vorthane {

Entry town_menu(Game&) {
  return Entry::kGroupMenu;
}

}  // namespace vorthane
