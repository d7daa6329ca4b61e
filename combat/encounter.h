#pragma once
// Encounters: drawing up the monster group, the combat rounds and how they end. Each call
// runs to the end of the encounter and says where the expedition goes on.
#include "dungeon/dungeon_step.h"

namespace vorthane {

struct Game;

// Draws up a group (record 102 when `special`, else one from the level's range), shows its
// picture and announcement, and fights it out. Returns the dungeon's next step: the return
// to the dungeon after a victory or a flight, the level load or the full rebuild after a
// spell, the party-killed ending after a defeat. Without a monster record there is no
// encounter and the main loop goes on.
DungeonStep begin_encounter(Game& game, bool special);

// The award step shared by a victory and a treasure: every member receives the share of
// `experience_total` and the same gold, a random 1..100 times `gold_factor`; waits for a key.
DungeonStep award_step(Game& game, float experience_total, float gold_factor);

}  // namespace vorthane
