// Killing the game at every step of every roster operation, and at random moments: each
// roster file stays whole, and after the next start-up the files are the set from before
// the operation or the set after it, with every character there exactly once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "tests/reliability/roster_world.h"

using namespace vorthane::testing;
namespace fs = std::filesystem;

namespace {

class Killed : public ::testing::TestWithParam<size_t> {
 protected:
  TempDir dir_;  // first: the folder is current before SetUp runs

  void SetUp() override {
    install_roster_world();
    start_ = snapshot();
    op_ = &operations()[GetParam()];
    states_.push_back(roster_set());
    std::vector<std::string> scripts = op_->earlier;
    scripts.push_back(op_->keys);
    for (const std::string& keys : scripts) {
      restore(start_);
      ASSERT_EQ(run_program(keys).status, 0) << keys;
      states_.push_back(roster_set());
    }
    ASSERT_NE(states_[states_.size() - 2], states_.back()) << "the operation changed nothing";
  }

  bool is_state(const RosterSet& set) const {
    return std::find(states_.begin(), states_.end(), set) != states_.end();
  }

  // A file as one of the states has it (or lacks it).
  bool whole(const std::string& name) const {
    Bytes bytes = file_bytes(name);
    bool present = !bytes.empty();
    for (const RosterSet& state : states_) {
      auto it = state.find(name);
      if (!present && it == state.end()) return true;
      if (present && it != state.end() && it->second == bytes) return true;
    }
    return false;
  }

  // After a kill: every file whole; after the next start-up, one of the states.
  void check_after_kill(const std::string& what) {
    for (const char* name : {"CHAR.TXT", "STAT.TXT", "SAVE.RUN"}) {
      EXPECT_TRUE(whole(name)) << name << " torn, " << what;
    }
    if (fs::exists("VORTHANE.JNL")) {
      // The start-up that finishes the operation is killed too, after its first replacement.
      EXPECT_TRUE(run_program(ProgramRun{"", {"VORTHANE_FAIL_AT_WRITE=2"}}).killed) << what;
    }
    ProgramEnd next = run_program("");
    EXPECT_EQ(next.status, 0) << what << ": " << next.err;
    RosterSet after = roster_set();
    EXPECT_TRUE(is_state(after)) << "a mix of old and new, " << what;
    expect_everyone_once(after);
    EXPECT_TRUE(leftovers().empty()) << what;
  }

  Snapshot start_;
  const Operation* op_ = nullptr;
  std::vector<RosterSet> states_;
};

TEST_P(Killed, AtEveryWritePoint) {
  int kills = 0;
  for (int n = 1;; ++n) {
    restore(start_);
    ProgramEnd end =
        run_program(ProgramRun{op_->keys, {"VORTHANE_FAIL_AT_WRITE=" + std::to_string(n)}});
    if (!end.killed) {
      EXPECT_EQ(end.status, 0) << end.err;
      EXPECT_EQ(roster_set(), states_.back());
      break;
    }
    ++kills;
    check_after_kill("killed at write point " + std::to_string(n));
    if (HasFailure()) break;
  }
  EXPECT_GE(kills, 4);
  std::cout << op_->name << ": survived " << kills << " kills at write points\n";
}

TEST_P(Killed, AtRandomMoments) {
  restore(start_);
  auto begin = std::chrono::steady_clock::now();
  run_program(op_->keys);
  auto span = std::chrono::duration_cast<std::chrono::microseconds>(
                  std::chrono::steady_clock::now() - begin)
                  .count();
  std::mt19937 draw(static_cast<unsigned>(GetParam()) + 1);
  // 23 moments in each of the nine operations: 207 kills in all.
  for (int i = 0; i < 23; ++i) {
    restore(start_);
    long after = std::uniform_int_distribution<long>(0, span)(draw);
    run_program(ProgramRun{op_->keys, {}, after});
    check_after_kill("killed after " + std::to_string(after) + " us");
    if (HasFailure()) break;
  }
}

INSTANTIATE_TEST_SUITE_P(RosterOperations, Killed, ::testing::Range<size_t>(0, operations().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return operation_test_name(info.param);
                         });

}  // namespace
