// What reaches the terminal the game is drawn in: START on a pseudo-terminal with no display
// named and no sound device says why it plays in the terminal, once, and then only the game
// is drawn; no sound library writes into it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "frontends/terminal/terminal_device.h"
#include "frontends/terminal/terminal_mode.h"
#include "tests/support/pty_program.h"
#include "tests/support/scenario.h"

using namespace vorthane;

namespace {

// Reads what the program writes until `wanted` has appeared (or a few seconds passed).
std::string read_until(int master, const std::string& wanted, std::string out = {},
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto give_up = std::chrono::steady_clock::now() + limit;
  while (out.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < give_up) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, 100) <= 0) continue;
    char bytes[4096];
    const ssize_t n = read(master, bytes, sizeof bytes);
    if (n <= 0) break;
    out.append(bytes, static_cast<size_t>(n));
  }
  return out;
}

}  // namespace

// A display name that is set but empty names no display either.
TEST(QuietTerminal, OnlyOneLineOfOurOwnThenTheGame) {
  for (const bool empty_names : {false, true}) {
    SCOPED_TRACE(empty_names ? "DISPLAY set but empty" : "DISPLAY not set");
    vorthane::testing::TempDir dir;
    vorthane::testing::install_game_data();
    const vorthane::testing::PtyProgram started = vorthane::testing::start_on_pty(
        vorthane::testing::env("VORTHANE_BIN") + "/START", {}, [empty_names] {
          if (empty_names) {
            setenv("DISPLAY", "", 1);
            setenv("WAYLAND_DISPLAY", "", 1);
          } else {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
          }
          unsetenv("XDG_RUNTIME_DIR");
          setenv("SDL_AUDIODRIVER", "alsa", 1);  // a sound library that would talk, were it opened
          setenv("AUDIODEV", "hw:97", 1);
        });
    if (started.master < 0) GTEST_SKIP() << "no ptys";
    const int master = started.master;
    const pid_t pid = started.pid;
    // The terminal's modes, then the picture and the game's screens for a while; then the
    // game is ended.
    std::string out = read_until(master, "\x1b[?1049h");
    out = read_until(master, "\x1b[?1049l", out, std::chrono::milliseconds(1500));
    kill(pid, SIGTERM);
    out = read_until(master, "\x1b[?1049l", out);
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);

    const std::string said =
        "VORTHANE: no display is named ($DISPLAY and $WAYLAND_DISPLAY are not set), so the game "
        "plays in the terminal\r\n";
    const size_t enter = out.find("\x1b[?1049h");
    ASSERT_NE(enter, std::string::npos) << out;
    EXPECT_EQ(out.substr(0, enter), said);
    EXPECT_EQ(out.find("VORTHANE:", said.size()), std::string::npos);  // said once, by START
    EXPECT_EQ(out.find("ALSA"), std::string::npos);
    EXPECT_EQ(out.find("sound"), std::string::npos);
  }
}

TEST(QuietTerminal, TheToneIsTheBellOrNothing) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) GTEST_SKIP() << "no ptys";
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ioctl(slave, TIOCSWINSZ, &size);
  ASSERT_TRUE(terminal_mode::enter(slave, slave));
  {
    TerminalDevice device(slave, slave, true);
    read_until(master, "(nothing)", {}, std::chrono::milliseconds(100));  // its modes
    device.tone(1000, 0.25);
    EXPECT_EQ(read_until(master, "\a"), "\a");
    device.set_silent(true);
    device.sleep(0.3, false);  // past the first bell's time
    device.tone(1000, 0.25);
    device.set_silent(false);
    device.sleep(0.3, false);
    device.tone(1000, 0.25);
    EXPECT_EQ(read_until(master, "\a"), "\a");  // one bell: the silent tone wrote nothing
  }
  close(slave);
  close(master);
}
