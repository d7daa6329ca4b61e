// Organising a group: up to six characters chosen by number and password, each marked out
// on disk as soon as it is chosen.
#include "roster/roster_file.h"
#include "roster/roster_list.h"
#include "startup/flow.h"

namespace vorthane {

Entry organise_group(Game& game) {
  Console& c = game.console;
  show_roster(game);
  int chosen = 0;
  // The party counts the members chosen so far: a stop from outside writes them home.
  game.party_size = 0;
  while (chosen < kMaxPartySize) {
    int record = choose_character(game);
    if (record == kQuitChoice) break;
    if (game.party[0].out_flag != 0) {
      c.locate(20, 20);
      c.print("CHARACTER IS OUT       ", true);
      continue;
    }
    int slot = ++chosen;
    read_member(game, record, slot);
    game.member(slot).out_flag = 1;
    write_member(game, record, slot);
    game.party_size = chosen;
  }
  return chosen == 0 ? Entry::kMainMenu : Entry::kGroupMenu;
}

}  // namespace vorthane
