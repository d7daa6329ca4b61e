// Ending the windowed game while a party is out, under Xvfb: the window's close (the window
// manager's WM_DELETE_WINDOW), SIGTERM and SIGHUP. The game puts the party away at its next
// wait: written home from the group menu or the town, the expedition saved in the dungeon.
// Skipped where Xvfb is not installed.
#include <gtest/gtest.h>
#include <signal.h>

#include "tests/roster/scenario_helpers.h"
#include "x_session.h"

namespace vorthane {
namespace {

using namespace std::chrono_literals;
using testing::char_record;
using testing::file_bytes;

class CloseWindow : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef VORTHANE_WINDOW_BUILT
    GTEST_SKIP() << "built without the SDL window";
#endif
    if (!xtest::Xvfb::available()) GTEST_SKIP() << "Xvfb is not installed";
    xvfb_ = std::make_unique<xtest::Xvfb>();
    ASSERT_TRUE(xvfb_->ok()) << "Xvfb did not start";
    session_ = std::make_unique<xtest::XSession>(xvfb_->display());
    ASSERT_TRUE(session_->ok()) << "no XTest on " << xvfb_->display();
    testing::install_game_data();
    testing::write_roster(
        {testing::sample_member("ALICE", "a"), testing::sample_member("BOB", "b")});
    game_ = std::make_unique<xtest::Child>(
        testing::env("VORTHANE_BIN") + "/PROGRAM",
        std::vector<std::string>{"--display", "window", "--scale", "1", "--silent"},
        dir_.path().string(), xtest::game_environment(xvfb_->display()));
    window_ = session_->find_window(game_->pid(), 10s);
    ASSERT_TRUE(window_) << "no window";
    session_->settled(*window_, 300ms, 10s);
    session_->focus(*window_);
  }

  // Types `keys` ("\r" is Return) one at a time, each once the game has drawn what the one
  // before brought (a quiet spell shorter than the line cursor's blink).
  void type(const std::string& keys) {
    for (char key : keys) {
      if (key == '\r') {
        session_->press("Return");
      } else {
        session_->type(std::string(1, key));
      }
      session_->settled(*window_, 100ms, 10s);
    }
  }

  static int out_flag(int record) {
    return char_record(record)[53];
  }

  testing::TempDir dir_;
  std::unique_ptr<xtest::Xvfb> xvfb_;
  std::unique_ptr<xtest::XSession> session_;
  std::unique_ptr<xtest::Child> game_;
  std::optional<unsigned long> window_;
};

const std::string kFormed = "21\ra\r2\rb\r99\r";

TEST_F(CloseWindow, ClosingTheWindowInTheDungeonSavesTheExpedition) {
  type(kFormed + "1L");
  session_->close_window(*window_);
  EXPECT_EQ(game_->wait(10s), 0);
  const testing::Bytes save = file_bytes("SAVE.RUN");
  ASSERT_GE(save.size(), 17u);
  EXPECT_EQ(save[8], 2);   // two members
  EXPECT_EQ(save[10], 1);  // facing north after a left turn
  EXPECT_EQ(out_flag(1), 1);
  const testing::ScenarioResult back = testing::run_scenario("34");  // continue, headless
  EXPECT_EQ(back.text(19, 5, 5), "ALICE");
  EXPECT_EQ(back.text(20, 5, 3), "BOB");
}

TEST_F(CloseWindow, SigtermAtTheGroupMenuWritesThePartyHome) {
  type(kFormed);
  ASSERT_EQ(out_flag(1), 1);
  kill(game_->pid(), SIGTERM);
  EXPECT_EQ(game_->wait(10s), 128 + SIGTERM);
  EXPECT_EQ(out_flag(1), 0);
  EXPECT_EQ(out_flag(2), 0);
  EXPECT_TRUE(file_bytes("SAVE.RUN").empty());
}

TEST_F(CloseWindow, SighupInTheTownWritesThePartyHome) {
  type(kFormed + "2");
  kill(game_->pid(), SIGHUP);
  EXPECT_EQ(game_->wait(10s), 128 + SIGHUP);
  EXPECT_EQ(out_flag(1), 0);
  EXPECT_EQ(out_flag(2), 0);
}

}  // namespace
}  // namespace vorthane
