#pragma once
// Keeps the libraries' own chatter off standard error while it lives: the sound library's
// "ALSA lib ..." lines and the display libraries' warnings while SDL probes for a device.
// The game says in one line of its own what went wrong. Used around single calls made
// before the game's other threads exist, so nothing else writes to standard error then.
#include <fcntl.h>
#include <unistd.h>

namespace vorthane {

class QuietStderr {
 public:
  QuietStderr() {
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace vorthane
