// The terminal device on a pseudo-terminal: keys arrive decoded, and every way out of the
// program gives the terminal back as it was.
#include "frontends/terminal/terminal_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "console/fatal.h"
#include "console/screen.h"
#include "frontends/terminal/terminal_mode.h"

using namespace vorthane;

namespace {

constexpr const char* kEnter = "\x1b[?1049h";
constexpr const char* kLeave = "\x1b[0m\x1b[?7h\x1b>\x1b[?25h\x1b[?1049l";

struct Pty {
  int master = -1;
  int slave = -1;
  termios original{};

  bool open_pair() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0) return false;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ioctl(slave, TIOCSWINSZ, &size);
    return tcgetattr(slave, &original) == 0;
  }
  ~Pty() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
  void type(const std::string& bytes) const {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Everything written to the terminal so far.
  std::string output() const {
    std::string out;
    const int flags = fcntl(master, F_GETFL);
    fcntl(master, F_SETFL, flags | O_NONBLOCK);
    char bytes[4096];
    ssize_t n;
    while ((n = read(master, bytes, sizeof bytes)) > 0) out.append(bytes, static_cast<size_t>(n));
    fcntl(master, F_SETFL, flags);
    return out;
  }
  bool modes_restored() const {
    termios now{};
    if (tcgetattr(slave, &now) != 0) return false;
    return now.c_lflag == original.c_lflag && now.c_iflag == original.c_iflag &&
           now.c_cc[VMIN] == original.c_cc[VMIN] && now.c_cc[VTIME] == original.c_cc[VTIME];
  }
};

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

TEST(TerminalDevice, KeysTypedArriveDecodedAndTheScreenIsDrawn) {
  Pty pty;
  if (!pty.open_pair()) GTEST_SKIP() << "no pseudo-terminals here";
  ASSERT_TRUE(terminal_mode::enter(pty.slave, pty.slave));
  {
    TerminalDevice device(pty.slave, pty.slave, true);
    termios raw{};
    ASSERT_EQ(tcgetattr(pty.slave, &raw), 0);
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_NE(raw.c_lflag & ISIG, 0u);  // Ctrl+C still raises SIGINT

    EXPECT_FALSE(device.poll_key());
    pty.type("\x1b[Ax\x1bOq\x7f\r");
    device.wait_key();
    const std::vector<Key> expected = {{0, scan::kUp}, {'x', 0}, {'1', 0}, {8, 0}, {13, 0}};
    for (const Key& key : expected) EXPECT_EQ(device.poll_key(), key);
    EXPECT_FALSE(device.poll_key());

    // A lone Esc is the Esc key once nothing follows it.
    pty.type("\x1b");
    device.wait_key();
    EXPECT_EQ(device.poll_key(), (Key{27, 0}));

    // A sleep that may wake for a key does so; one that may not keeps the key for later.
    pty.type("y");
    device.sleep(60, true);
    device.sleep(0.001, false);
    EXPECT_EQ(device.poll_key(), (Key{'y', 0}));

    Screen screen;
    screen.locate(2, 3);
    screen.print("HELLO\xC9");
    device.present(screen);
    EXPECT_NE(pty.output().find("\x1b[2;3HHELLO\xE2\x95\x94"), std::string::npos);
  }
  EXPECT_TRUE(pty.modes_restored());
  EXPECT_TRUE(ends_with(pty.output(), kLeave));
  EXPECT_FALSE(terminal_mode::is_open());
}

namespace {

enum class Ending {
  kReturn,        // the game ends and the device is destroyed
  kFatalError,    // a FatalError unwinds past the device
  kExit,          // std::exit with the device still open
  kTermSignal,    // SIGTERM: the next wait returns with a stop request
  kTypedCtrlC,    // Ctrl+C typed on the terminal
  kSecondSignal,  // a second SIGINT before the game got to the first
  kWhileSaving,   // a SIGINT after the game took a SIGTERM (it is saving): ignored
  kAbort,         // a crash
  kHangUp,        // the terminal goes away while the game waits
};

struct EndingCase {
  Ending ending;
  int exit_status;  // -1: ends by the signal below
  int signal;
};

[[noreturn]] void run_child(const Pty& pty, Ending ending) {
  alarm(10);  // a hang shows as death by SIGALRM
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  setsid();
  ioctl(pty.slave, TIOCSCTTY, 0);
  if (!terminal_mode::enter(pty.slave, pty.slave)) _exit(90);
  try {
    TerminalDevice device(pty.slave, pty.slave, true);
    switch (ending) {
      case Ending::kReturn:
        break;
      case Ending::kFatalError:
        throw FatalError(kFileNotFound);
      case Ending::kExit:
        std::exit(3);
      case Ending::kTermSignal:
        raise(SIGTERM);
        device.wait_key();
        if (device.stop_request() != 128 + SIGTERM) _exit(91);
        break;  // the device ends the program by the signal on its way out
      case Ending::kTypedCtrlC:
        pty.type("\x03");
        device.wait_key();
        if (device.stop_request() != 128 + SIGINT) _exit(91);
        break;
      case Ending::kWhileSaving:
        raise(SIGTERM);
        device.sleep(5, false);
        raise(SIGINT);
        device.sleep(0.01, false);
        if (device.stop_request() != 128 + SIGTERM) _exit(91);
        break;
      case Ending::kSecondSignal:
        raise(SIGINT);
        raise(SIGINT);
        _exit(91);
      case Ending::kAbort:
        std::abort();
      case Ending::kHangUp:
        close(pty.master);
        device.wait_key();
        if (!device.stop_request()) _exit(91);
        break;
    }
  } catch (const FatalError&) {
    _exit(1);
  } catch (const SessionEnd&) {
    _exit(92);
  }
  _exit(0);
}

}  // namespace

TEST(TerminalDevice, EveryWayOutGivesTheTerminalBack) {
  const std::vector<EndingCase> cases = {
      {Ending::kReturn, 0, 0},
      {Ending::kFatalError, 1, 0},
      {Ending::kExit, 3, 0},
      {Ending::kTermSignal, -1, SIGTERM},
      {Ending::kTypedCtrlC, -1, SIGINT},
      {Ending::kSecondSignal, -1, SIGINT},
      {Ending::kWhileSaving, -1, SIGTERM},
      {Ending::kAbort, -1, SIGABRT},
      {Ending::kHangUp, -1, SIGHUP},
  };
  for (const EndingCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ending));
    Pty pty;
    if (!pty.open_pair()) GTEST_SKIP() << "no pseudo-terminals here";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) run_child(pty, c.ending);
    if (c.ending == Ending::kHangUp) {
      close(pty.master);  // with the child's copy closed too, the terminal is gone
      pty.master = -1;
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (c.exit_status >= 0) {
      ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
      EXPECT_EQ(WEXITSTATUS(status), c.exit_status);
    } else {
      ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : 0);
      EXPECT_EQ(WTERMSIG(status), c.signal);
    }
    if (c.ending == Ending::kHangUp) continue;  // nothing left to look at
    const std::string output = pty.output();
    EXPECT_NE(output.find(kEnter), std::string::npos);
    EXPECT_TRUE(ends_with(output, kLeave));
    EXPECT_TRUE(pty.modes_restored());
  }
}

TEST(TerminalDevice, PastedTextQueuesInFullWhereTypingStopsAtFifteen) {
  Pty pty;
  if (!pty.open_pair()) GTEST_SKIP() << "no pseudo-terminals here";
  ASSERT_TRUE(terminal_mode::enter(pty.slave, pty.slave));
  {
    TerminalDevice device(pty.slave, pty.slave, true);
    EXPECT_NE(pty.output().find("\x1b[?2004h"), std::string::npos);  // paste marks asked for
    // Twenty keys typed while the game is busy, then a paste, then one more key.
    const std::string pasted = "THE QUICK BROWN FOX JUMPS OVER";
    pty.type(std::string(20, 'x') + "\x1b[200~" + pasted + "\x1b[201~y");
    device.wait_key();
    std::vector<Key> expected(15, Key{'x', 0});
    for (char c : pasted) expected.push_back({c, 0});
    std::vector<Key> got;
    while (auto key = device.poll_key()) got.push_back(*key);
    EXPECT_EQ(got, expected);  // the key after the paste found the buffer full
  }
  EXPECT_TRUE(pty.modes_restored());
  EXPECT_NE(pty.output().find("\x1b[?2004l"), std::string::npos);
  EXPECT_FALSE(terminal_mode::is_open());
}

TEST(TerminalDevice, TheTerminalsCursorStandsAtTheInsertionPointOnlyWhileALineIsTyped) {
  Pty pty;
  if (!pty.open_pair()) GTEST_SKIP() << "no pseudo-terminals here";
  ASSERT_TRUE(terminal_mode::enter(pty.slave, pty.slave));
  {
    TerminalDevice device(pty.slave, pty.slave, true);
    pty.output();
    device.set_cursor(3, 7, true);
    EXPECT_EQ(pty.output(), "\x1b[3;7H\x1b[?25h");
    // Drawing moves the terminal's cursor: it goes back to the insertion point (writing
    // "A" just before it leaves it there; elsewhere it is moved back).
    Screen screen;
    screen.locate(3, 6);
    screen.print("A");
    device.present(screen);
    std::string drawn = pty.output();
    EXPECT_TRUE(ends_with(drawn, "A")) << drawn;
    EXPECT_EQ(drawn.find("?25"), std::string::npos);  // shown already
    screen.locate(10, 1);
    screen.print("Z");
    device.present(screen);
    drawn = pty.output();
    EXPECT_TRUE(ends_with(drawn, "Z\x1b[3;7H"));
    device.set_cursor(3, 8, true);
    EXPECT_EQ(pty.output(), "\x1b[3;8H");
    device.set_cursor(0, 0, false);
    EXPECT_EQ(pty.output(), "\x1b[?25l");
    // Without a cursor, drawing leaves it hidden.
    screen.print("B");
    device.present(screen);
    EXPECT_EQ(pty.output().find("?25h"), std::string::npos);
  }
  EXPECT_FALSE(terminal_mode::is_open());
}
