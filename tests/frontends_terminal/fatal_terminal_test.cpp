// Fatal errors in the terminal: the message is drawn on the game's screen, and the line for
// the player comes once, after the terminal is given back (the alternate screen left, the
// line ends translated again), so it stays readable. START and PROGRAM on a pseudo-terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "console/block_image.h"
#include "frontends/common/fatal_report.h"
#include "tests/support/pty_program.h"
#include "tests/support/scenario.h"

using namespace vorthane;
namespace fs = std::filesystem;

namespace {

struct Captured {
  int status = -1;
  std::string out;  // everything written to the terminal
};

// Runs `program` on a pseudo-terminal of 80 x 25 in the current folder until it ends.
Captured run_on_terminal(const std::string& program, const std::vector<std::string>& arguments) {
  Captured result;
  const vorthane::testing::PtyProgram started =
      vorthane::testing::start_on_pty(program, arguments, [] {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
      });
  if (started.master < 0) return result;
  const int master = started.master;
  const pid_t pid = started.pid;
  // Read until the program has ended and its terminal is closed (or a time limit passed).
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < give_up) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, 100) <= 0) continue;
    char bytes[4096];
    const ssize_t n = read(master, bytes, sizeof bytes);
    if (n <= 0) break;
    result.out.append(bytes, static_cast<size_t>(n));
  }
  kill(pid, SIGKILL);  // only when it hung
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(FatalInTheTerminal, TheLineComesOnceAfterTheTerminalIsGivenBack) {
  struct Case {
    const char* what;
    const char* program;
    bool data;                     // the game's data files installed
    const char* remove;            // a data file taken away
    std::vector<uint8_t> picture;  // replaces PICTURE.EXE when not empty
    const char* message;
    const char* file;
    bool hint;
    bool drawn_as_text;  // the message stands on a text screen (not drawn over the picture)
  };
  std::vector<uint8_t> short_picture = make_block_image(std::vector<uint8_t>(kBufferSize, 0x55));
  short_picture.resize(100);
  const std::vector<Case> cases = {
      {"PROGRAM in a folder without the game",
       "PROGRAM",
       false,
       "",
       {},
       "File not found",
       "WEAPON.DAT",
       true,
       true},
      {"START in a folder without the game",
       "START",
       false,
       "",
       {},
       "File not found",
       "PICTURE.EXE",
       true,
       true},
      {"START with its picture cut short", "START", true, "", short_picture, "Input past end",
       "PICTURE.EXE", false, true},
      {"PROGRAM after START, a data file missing",
       "START",
       true,
       "WEAPON.DAT",
       {},
       "File not found",
       "WEAPON.DAT",
       false,
       false},
  };
  for (const Case& c : cases) {
    vorthane::testing::TempDir dir;
    if (c.data) vorthane::testing::install_game_data();
    if (*c.remove) fs::remove(c.remove);
    if (!c.picture.empty()) vorthane::testing::write_bytes("PICTURE.EXE", c.picture);
    const std::string program = vorthane::testing::env("VORTHANE_BIN") + "/" + c.program;
    const std::vector<std::string> arguments =
        std::string(c.program) == "PROGRAM" ? std::vector<std::string>{"--display", "terminal"}
                                            : std::vector<std::string>{};
    const Captured run = run_on_terminal(program, arguments);
    if (run.status == -1 && run.out.empty()) GTEST_SKIP() << "no ptys";
    EXPECT_EQ(run.status, 1) << c.what;

    const std::string line = std::string("VORTHANE: ") + c.message + ": " + c.file + " (in " +
                             fs::current_path().string() + ")" + (c.hint ? kNoGameDataHint : "");
    const size_t left = run.out.rfind("\x1b[?1049l");
    ASSERT_NE(left, std::string::npos) << c.what << "\n" << run.out;
    ASSERT_LT(run.out.find("\x1b[?1049h"), left) << c.what;
    // After the alternate screen is left the terminal translates line ends again.
    EXPECT_EQ(run.out.substr(left + 8), line + "\r\n") << c.what;
    EXPECT_EQ(count(run.out, "VORTHANE: " + std::string(c.message)), 1u) << c.what;
    if (c.drawn_as_text) {
      EXPECT_LT(run.out.find(c.message), left) << c.what << ": not on the game's screen";
    }
  }
}
