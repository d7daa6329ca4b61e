#pragma once
// The three services of the town menu. Each runs for one member chosen by digit and returns
// to the town menu, which is drawn afresh.
namespace vorthane {

struct Game;

// Heals a member for gold, or raises a dead one, and writes him back to the roster file.
void priest(Game& game);
// Buys items of the whole catalogue with any bonus digit, and sells held items.
void trading_post(Game& game);
// Restores a member's energy, grants at most one level, then the transfer-and-arm menu.
void hotel(Game& game);

}  // namespace vorthane
