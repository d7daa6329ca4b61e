// A disk that fills up at any write of any roster operation, and a folder that refuses
// changes: the platform's message, status 1, and the roster whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "tests/reliability/roster_world.h"

using namespace vorthane::testing;
namespace fs = std::filesystem;

class DiskFull : public ::testing::TestWithParam<size_t> {};

TEST_P(DiskFull, StopsTheOperationWithTheMessageAndLosesNoOne) {
  TempDir dir;
  install_roster_world();
  const Snapshot start = snapshot();
  const Operation& op = operations()[GetParam()];
  std::vector<RosterSet> states = {roster_set()};
  std::vector<std::string> scripts = op.earlier;
  scripts.push_back(op.keys);
  for (const std::string& keys : scripts) {
    restore(start);
    run_program(keys);
    states.push_back(roster_set());
  }
  // The disk fills up at the first, second ... write until the operation gets through.
  for (int n = 1;; ++n) {
    restore(start);
    ProgramEnd end =
        run_program(ProgramRun{op.keys, {"VORTHANE_DISK_FULL_AT_WRITE=" + std::to_string(n)}});
    if (end.status == 0) {
      EXPECT_GT(n, 2);
      EXPECT_EQ(roster_set(), states.back());
      break;
    }
    EXPECT_EQ(end.status, 1) << "full at write " << n;
    // The report names the file the write was for, one of the game's own in this folder.
    const std::string head = "VORTHANE: Disk full: ";
    const std::string tail = " (in " + fs::current_path().string() + ")\n";
    ASSERT_TRUE(end.err.starts_with(head) && end.err.ends_with(tail)) << end.err;
    const std::string file =
        end.err.substr(head.size(), end.err.size() - head.size() - tail.size());
    EXPECT_TRUE(file == "SEED.INF" || file == "VORTHANE.JNL" || file == "CHAR.TXT" ||
                file == "STAT.TXT" || file == "SAVE.RUN")
        << end.err;
    ASSERT_EQ(run_program("").status, 0);
    RosterSet after = roster_set();
    EXPECT_NE(std::find(states.begin(), states.end(), after), states.end())
        << "full at write " << n;
    expect_everyone_once(after);
    EXPECT_TRUE(leftovers().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(RosterOperations, DiskFull,
                         ::testing::Range<size_t>(0, operations().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return operation_test_name(info.param);
                         });

TEST(ReadOnlyFolder, RefusedBeforeAnyPlay) {
  TempDir dir;
  install_roster_world();
  const RosterSet start = roster_set();
  fs::permissions("dumps", fs::perms::all);  // the screen dumps go elsewhere
  // The build tree may lie in a folder only root can enter: nobody runs a copy from here.
  fs::create_directory("bin");
  fs::copy_file(env("VORTHANE_BIN") + "/PROGRAM", "bin/PROGRAM");
  const std::string program = (fs::current_path() / "bin" / "PROGRAM").string();
  for (const auto& entry : fs::directory_iterator(".")) {
    if (entry.path().filename() == "dumps") continue;
    fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read |
                                      fs::perms::others_read | fs::perms::owner_exec |
                                      fs::perms::group_exec | fs::perms::others_exec);
  }
  fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // Root writes anywhere; the game then runs as nobody to meet the folder as a player would.
  ProgramEnd end = run_program(ProgramRun{"1NEW{ENTER}{ENTER}1m1", {}, -1, true, program});
  fs::permissions(".", fs::perms::owner_all);
  ASSERT_NE(end.status, 99) << "cannot become nobody here";
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.err,
            "VORTHANE: Permission denied: STAT.TXT (in " + fs::current_path().string() + ")\n");
  EXPECT_EQ(roster_set(), start);
}
