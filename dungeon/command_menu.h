#pragma once
// The special menu of the exploration loop: look, cast a spell, delay, arm, save, exit.
#include "dungeon/dungeon_step.h"

namespace vorthane {

struct Game;

DungeonStep command_menu(Game& game);

// The chance in 100 that member `member` finds what lies behind the side the party faces.
float look_chance(const Game& game, int member);

}  // namespace vorthane
