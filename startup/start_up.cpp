#include "roster/journal.h"
#include "startup/flow.h"

namespace vorthane {

Entry start_up(Game& game, double hold_seconds) {
  game.delay_count = 6000;
  // A roster operation cut short by a kill or a power cut is finished (or was never begun)
  // before anything reads the roster.
  recover_roster_files();
  game.catalogue.load();
  // A title picture handed over by the launcher stays up a moment even when loading was
  // instant; a key skips it (and is not passed on to the title screen).
  game.console.hold(hold_seconds);
  game.console.select_text();
  return Entry::kMainMenu;
}

}  // namespace vorthane
