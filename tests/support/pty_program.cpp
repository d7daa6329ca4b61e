/*
 * Forks a child that gets the slave side of a new pseudo-terminal and hands the parent the master
 * side with the child's pid.
 */
#include "tests/support/pty_program.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

namespace vorthane::testing {

PtyProgram start_on_pty(const std::string& program, const std::vector<std::string>& arguments,
                        const std::function<void()>& prepare) {
  PtyProgram started;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) return started;
  if (grantpt(master) != 0 || unlockpt(master) != 0) {
    close(master);
    return started;
  }
  const std::string slave_name = ptsname(master);
  // The argument pointers aim into this copy, so it has to stay alive until execv.
  std::vector<std::string> copy = arguments;
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // A process keeps the controlling terminal it has, so a new session must exist before the
    // slave is opened.
    setsid();
    const int slave = open(slave_name.c_str(), O_RDWR);  // the controlling terminal
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ioctl(slave, TIOCSWINSZ, &size);
    for (int fd = 0; fd < 3; ++fd) dup2(slave, fd);
    close(master);
    setenv("LANG", "C.UTF-8", 1);
    if (prepare) prepare();
    execv(program.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the exit handlers inherited from the test
    // process.
    _exit(127);
  }
  started.master = master;
  started.pid = pid;
  return started;
}

}  // namespace vorthane::testing
