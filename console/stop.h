#pragma once
// A stop asked for from outside the game while it runs: the player closed the window, or
// the program got SIGINT (Ctrl+C), SIGTERM or SIGHUP. The device only records the request
// and wakes whatever wait the game is in; the console then throws StopRequested out of that
// wait, and the main flow puts a party that is out away (written home, or the expedition
// saved) before the program ends. Nothing is written from a signal handler.
#include "console/fatal.h"

namespace vorthane {

// A session end like the others (the catches of SessionEnd see it too), but one after which
// the game saves what a player would lose. `status` is the program's exit status: 0 for a
// closed window, 128 + the signal's number for a signal.
class StopRequested : public SessionEnd {
 public:
  explicit StopRequested(int status) : SessionEnd(status) {}
};

}  // namespace vorthane
