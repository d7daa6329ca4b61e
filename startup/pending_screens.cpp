// Entry points whose screens are not built yet go back to a safe place.
#include "startup/flow.h"

namespace vorthane {

Entry create_character(Game&) {
  return Entry::kMainMenu;
}
Entry organise_group(Game&) {
  return Entry::kMainMenu;
}
Entry auxiliary_menu(Game&) {
  return Entry::kMainMenu;
}
Entry group_menu(Game&) {
  return Entry::kMainMenu;
}
Entry town_menu(Game&) {
  return Entry::kGroupMenu;
}
Entry enter_dungeon(Game&) {
  return Entry::kGroupMenu;
}
Entry continue_expedition(Game&) {
  return Entry::kMainMenu;
}

}  // namespace vorthane
