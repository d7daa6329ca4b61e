#pragma once
// The whole-game soak: the game run from start-up on a device that types seeded random keys
// chosen by what the screen shows (mostly walking and fighting, now and then a menu), in a
// folder holding a roster of strong characters and a saved expedition deep in the dungeon.
// After the run the roster files and the party are checked.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vorthane::soak {

struct SoakRun {
  uint32_t seed = 0;
  long keys = 0;                     // keys typed
  int starts = 0;                    // program starts (the game quit and was started again)
  std::map<std::string, long> seen;  // screens that asked for keys, by kind
  int deepest_level = 0;             // the deepest level the party stood on
  long device_calls = 0;             // polls, waits and sleeps
  std::vector<std::string> faults;   // what the checks found; empty when sound
};

// Writes the fixture into the current directory (the game data must already be there) and
// runs the game on `seed` until `keys` keys have been typed, starting it again whenever it
// quits; then checks the files. A run that stops taking keys is reported as hung.
SoakRun run_soak(uint32_t seed, long keys);

// The command that replays a run.
std::string replay_command(uint32_t seed, long keys);

}  // namespace vorthane::soak
