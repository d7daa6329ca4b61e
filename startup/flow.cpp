#include "startup/flow.h"

#include "console/stop.h"
#include "roster/party_away.h"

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

// Where the party is while the screen of `entry` runs.
PartyPlace place_of(Entry entry) {
  switch (entry) {
    case Entry::kOrganiseGroup:
    case Entry::kGroupMenu:
    case Entry::kTown:
      return PartyPlace::kHome;
    case Entry::kDungeon:
    case Entry::kContinueExpedition:
      return PartyPlace::kDungeon;
    default:
      return PartyPlace::kNone;
  }
}

}  // namespace

void run_flow(Game& game, Entry start) {
  try {
    for (Entry entry = start; entry != Entry::kQuit;) {
      game.party_place = place_of(entry);
      entry = screen_of(entry)(game);
    }
  } catch (const StopRequested&) {
    // Stopped from outside at a wait: the party that is out goes where the player's own
    // way out would have put it, then the program ends.
    put_party_away(game);
    throw;
  }
  game.party_place = PartyPlace::kNone;
  // Leaving the game: the text screen, cleared.
  game.console.select_text();
  game.console.clear();
  game.console.present();
}

}  // namespace vorthane
