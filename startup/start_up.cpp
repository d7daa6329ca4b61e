#include "startup/flow.h"

namespace vorthane {

namespace {
constexpr double kHoldPass = 0.05;
}

Entry start_up(Game& game, double hold_seconds) {
  game.delay_count = 6000;
  game.catalogue.load();
  // A title picture handed over by the launcher stays up a moment even when loading was
  // instant; a key skips it (and is not passed on to the title screen).
  for (double held = 0; held < hold_seconds; held += kHoldPass) {
    game.console.wait_pass(kHoldPass);
    if (game.console.poll_key()) break;
  }
  game.console.select_text();
  return Entry::kMainMenu;
}

}  // namespace vorthane
