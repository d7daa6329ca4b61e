// Entry points whose screens are not built yet go back to a safe place.
#include "startup/flow.h"

namespace vorthane {

Entry town_menu(Game&) {
  return Entry::kGroupMenu;
}
Entry enter_dungeon(Game&) {
  return Entry::kGroupMenu;
}

}  // namespace vorthane
