#pragma once
// Where the expedition goes on after a command, a square event, an encounter or a spell.
// The exploration loop dispatches on these values; nothing jumps or recurses.

namespace vorthane {

enum class DungeonStep {
  kMainLoop,         // the next pass of the main loop
  kEncounterRoll,    // the wandering-monster roll, then the main loop
  kMessageReset,     // clear the message area, print the options, then the main loop
  kReturnToDungeon,  // clear the message area, print the options, window redraw B, main loop
  kFullRebuild,      // party panel, options, position check with window redraw A, encounter roll
  kLoadLevel,        // load the level of `dungeon_level` and check the position there
  kPartyKilled,      // the party-killed ending, then the group menu
  kLeaveDungeon,     // the expedition is over: the group menu
  kTitleScreen,      // the expedition was saved: the title screen
};

}  // namespace vorthane
