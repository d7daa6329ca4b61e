#include "startup/flow.h"

namespace vorthane {

namespace {

ScreenFunction screen_of(Entry entry) {
  switch (entry) {
    case Entry::kMainMenu:
      return main_menu_entry;
    case Entry::kTitleScreen:
      return title_screen;
    case Entry::kCreateCharacter:
      return create_character;
    case Entry::kOrganiseGroup:
      return organise_group;
    case Entry::kAuxiliaryMenu:
      return auxiliary_menu;
    case Entry::kGroupMenu:
      return group_menu;
    case Entry::kTown:
      return town_menu;
    case Entry::kDungeon:
      return enter_dungeon;
    case Entry::kContinueExpedition:
      return continue_expedition;
    case Entry::kQuit:
      break;
  }
  return nullptr;
}

}  // namespace

void run_flow(Game& game, Entry start) {
  for (Entry entry = start; entry != Entry::kQuit;) entry = screen_of(entry)(game);
  // Leaving the game: the text screen, cleared.
  game.console.select_text();
  game.console.clear();
  game.console.present();
}

}  // namespace vorthane
