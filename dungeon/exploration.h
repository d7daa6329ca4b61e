#pragma once
// The expedition's main loop and the dispatcher of the dungeon's steps. One loop runs every
// DungeonStep until the expedition hands over to a screen of the main flow.
#include "dungeon/dungeon_step.h"
#include "startup/flow.h"

namespace vorthane {

// Seconds between two passes of the main loop: 10 passes a second. The loop sleeps between
// passes and wakes at once for a key.
inline constexpr double kPassSeconds = 0.1;

// Where the panel rows of member i (1..6) show energy and health.
inline constexpr int kPanelFirstRow = 18;
inline constexpr int kEnergyColumn = 63;
inline constexpr int kHealthColumn = 71;

// The expedition of a party whose position and members are set (a continued save): the
// level load, then the main loop.
Entry resume_expedition(Game& game);
// Runs the dungeon from `step` until it hands over to the group menu or the title screen.
Entry run_expedition(Game& game, DungeonStep step);

// One pass of the main loop, after the pause between passes.
DungeonStep main_loop_pass(Game& game);
// The wandering-monster roll: 10 in 3500, and for a pass without a key also 10 in 105.
DungeonStep encounter_roll(Game& game);
// The panel, the options and the position check with window redraw A; no square event.
DungeonStep full_rebuild(Game& game);
// "THE ENTIRE PARTY HAS BEEN KILLED" over the panel, then a key.
void party_killed_ending(Game& game);

// Every member's energy (and, when alive, health) grows by its regeneration.
void regenerate(Game& game);
// Every member's energy falls by the fatigue of ten steps.
void fatigue_step(Game& game);

}  // namespace vorthane
