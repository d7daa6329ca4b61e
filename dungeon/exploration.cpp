// Placeholder until the exploration loop is built.
#include "startup/flow.h"

namespace vorthane {

Entry enter_dungeon(Game&) {
  return Entry::kGroupMenu;
}

}  // namespace vorthane
