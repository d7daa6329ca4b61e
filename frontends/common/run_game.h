#pragma once
// Runs the game on a console until it ends: start-up, then the main flow. Shared by PROGRAM
// and the scenario tests so both end, and show fatal errors, the same way.
#include <string>

#include "console/console.h"

namespace vorthane {

struct GameEnd {
  int status = 0;       // 0 quit or session over, 1 fatal error
  std::string message;  // the fatal error's message, already shown on the screen
  std::string file;     // the file it concerns, when there is one
};

// `screen_from`: a picture to show on the graphics screen before start-up (from START);
// `hold_seconds`: how long it stays up at least after loading.
GameEnd run_game(Console& console, const std::string& screen_from = {}, double hold_seconds = 0);

}  // namespace vorthane
