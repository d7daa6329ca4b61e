#pragma once
// What the square the party has just entered (by moving forward or kicking) does.
#include "dungeon/dungeon_step.h"

namespace vorthane {

struct Game;

// Runs the event of the party's square; the pending key is still "F" or "K".
DungeonStep run_square_event(Game& game);

}  // namespace vorthane
