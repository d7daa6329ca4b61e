// Ending PROGRAM in a terminal while a party is out: SIGTERM, SIGHUP and Ctrl+C typed on the
// terminal. The game puts the party away at its next wait (written home, or the expedition
// saved), gives the terminal back and ends by the signal.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "tests/roster/scenario_helpers.h"
#include "tests/support/pty_program.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

const std::string kFormed = "21\ra\r2\rb\r99\r";

// PROGRAM on a pseudo-terminal of its own, in the current folder.
class TerminalGame {
 public:
  TerminalGame() {
    const PtyProgram started =
        start_on_pty(env("VORTHANE_BIN") + "/PROGRAM", {"--display", "terminal", "--silent"});
    master_ = started.master;
    pid_ = started.pid;
  }
  ~TerminalGame() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool ok() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Types `keys`, one at a time, and waits until the game has drawn all it draws for them.
  void type(const std::string& keys) {
    for (char key : keys) {
      ASSERT_EQ(write(master_, &key, 1), 1);
      quiet(std::chrono::milliseconds(150));
    }
  }
  // Reads what the game draws until it has drawn nothing for `quiet`.
  void quiet(std::chrono::milliseconds quiet) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < give_up) {
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(quiet.count())) <= 0) return;
      char bytes[4096];
      const ssize_t n = read(master_, bytes, sizeof bytes);
      if (n <= 0) return;
      out_.append(bytes, static_cast<size_t>(n));
    }
  }
  // Closes the terminal itself: the session's processes get SIGHUP.
  void hang_up() {
    close(master_);
    master_ = -1;
  }
  // Waits for the game to end; its wait status.
  int wait() {
    for (int i = 0; i < 1000 && !status_; ++i) {
      if (master_ >= 0) quiet(std::chrono::milliseconds(10));
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
      if (!status_) usleep(10000);
    }
    return status_.value_or(-1);
  }
  const std::string& output() const { return out_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string out_;
};

class CloseTerminal : public RosterScenario {
 protected:
  void SetUp() override {
    RosterScenario::SetUp();
    write_roster({sample_member("ALICE", "a"), sample_member("BOB", "b")});
  }
};

int out_flag(int record) {
  return char_record(record)[53];
}

}  // namespace

TEST_F(CloseTerminal, SigtermAtTheGroupMenuWritesThePartyHome) {
  TerminalGame game;
  if (!game.ok()) GTEST_SKIP() << "no pseudo-terminals here";
  game.quiet(std::chrono::milliseconds(300));
  game.type(kFormed);
  ASSERT_EQ(out_flag(1), 1);  // chosen: out
  kill(game.pid(), SIGTERM);
  const int status = game.wait();
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(out_flag(1), 0);
  EXPECT_EQ(out_flag(2), 0);
  EXPECT_TRUE(file_bytes("SAVE.RUN").empty());
  // The terminal was given back at the end.
  EXPECT_NE(game.output().rfind("\x1b[?1049l"), std::string::npos);
}

TEST_F(CloseTerminal, CtrlCInTheTownWritesThePartyHome) {
  TerminalGame game;
  if (!game.ok()) GTEST_SKIP() << "no pseudo-terminals here";
  game.quiet(std::chrono::milliseconds(300));
  game.type(kFormed + "2");
  game.type("\x03");  // the terminal raises SIGINT for it
  const int status = game.wait();
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_EQ(out_flag(1), 0);
  EXPECT_EQ(out_flag(2), 0);
}

// The terminal goes away in the dungeon: the expedition is saved, and continuing it (here
// headless) finds the party on its square.
TEST_F(CloseTerminal, HangingUpInTheDungeonSavesTheExpedition) {
  TerminalGame game;
  if (!game.ok()) GTEST_SKIP() << "no pseudo-terminals here";
  game.quiet(std::chrono::milliseconds(300));
  game.type(kFormed + "1L");
  game.hang_up();
  const int status = game.wait();
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGHUP);
  EXPECT_EQ(out_flag(1), 1);
  const Bytes save = file_bytes("SAVE.RUN");
  ASSERT_GE(save.size(), 17u);
  EXPECT_EQ(save[8], 2);   // two members
  EXPECT_EQ(save[9], 1);   // level 1
  EXPECT_EQ(save[10], 1);  // facing north after a left turn from east
  const ScenarioResult back = run_scenario("34");
  EXPECT_EQ(back.text(3, 33, 40), "(F)oward (R)ight (L)eft (K)ick (S)pecial");
  EXPECT_EQ(back.text(19, 5, 5), "ALICE");
  EXPECT_EQ(back.text(20, 5, 3), "BOB");
}
