// Each rename and removal of a roster file is followed by a sync of the folder before the
// game goes on, so a power cut cannot undo a change the player saw finish. Traced with
// strace, where it is installed.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "tests/reliability/roster_world.h"

using namespace vorthane::testing;

namespace {

// The changes of game-folder files in the trace that no folder sync follows before the
// next change.
std::vector<std::string> unsynced_changes(const std::string& trace) {
  const std::regex change(R"re((rename\("[^"/]+", |unlink\()"([^"/]+)")re");
  const std::regex open_folder(R"re(openat\(AT_FDCWD, "\.", [^)]*O_DIRECTORY\) = (\d+))re");
  const std::regex sync(R"re(fsync\((\d+)\))re");
  std::vector<std::string> unsynced;
  std::string pending, folder_fd;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, change)) {
      if (!pending.empty()) unsynced.push_back(pending);
      pending = m[2];
      if (pending == "SEED.INF") pending.clear();  // holds no player data: never synced
      folder_fd.clear();
    } else if (std::regex_search(line, m, open_folder)) {
      folder_fd = m[1];
    } else if (std::regex_search(line, m, sync) && m[1] == folder_fd) {
      pending.clear();
    }
  }
  if (!pending.empty()) unsynced.push_back(pending);
  return unsynced;
}

}  // namespace

TEST(Durability, EveryRosterChangeIsFollowedByAFolderSync) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  TempDir dir;
  install_roster_world();
  const Snapshot start = snapshot();
  for (const char* keys : {"322{ENTER}pw{ENTER}", "31y"}) {  // delete, clear
    restore(start);
    write_bytes("keys.txt", Bytes(keys, keys + std::string(keys).size()));
    // The leak checker of a sanitizer build cannot run under a tracer.
    std::string command =
        "ASAN_OPTIONS=detect_leaks=0 strace -f -o trace.txt -e trace=openat,fsync,rename,unlink " +
        env("VORTHANE_BIN") +
        "/PROGRAM --headless --keys keys.txt --dump dumps/shot >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << keys;
    Bytes trace = file_bytes("trace.txt");
    std::string text(trace.begin(), trace.end());
    EXPECT_NE(text.find("rename("), std::string::npos);
    EXPECT_EQ(unsynced_changes(text), std::vector<std::string>{}) << keys;
  }
}
