#pragma once
// A program under test on a pseudo-terminal of its own, as a player's terminal runs it.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace vorthane::testing {

struct PtyProgram {
  int master = -1;  // the test's end of the terminal; -1 when no terminal could be had
  pid_t pid = -1;
};

// Starts `program` with `arguments` in the current folder on a new pseudo-terminal of
// 80 x 25 that is its controlling terminal and standard input, output and error, with
// LANG=C.UTF-8; `prepare` runs in the child just before the program (to change its
// environment). Only the test holds the terminal's other end, so closing it hangs up.
PtyProgram start_on_pty(const std::string& program, const std::vector<std::string>& arguments,
                        const std::function<void()>& prepare = {});

}  // namespace vorthane::testing
