/*
 * Sets up a roster in the current folder, runs the program on it as a child process and reads the
 * files back for comparison. A test installs the world once, takes a snapshot, then restores it
 * before each run so that runs start alike. The state they share is on disk under fixed relative
 * names, keys.txt and stderr.log among them, so two runs must not overlap in one folder.
 */
#include "tests/reliability/roster_world.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "console/mbf.h"

namespace vorthane::testing {

namespace fs = std::filesystem;

RosterSet roster_set() {
  RosterSet set;
  for (const char* name : {"CHAR.TXT", "STAT.TXT", "SAVE.RUN"}) {
    Bytes bytes = file_bytes(name);
    if (!bytes.empty()) set[name] = bytes;
  }
  return set;
}

void install_roster_world() {
  install_game_data();
  fs::create_directory("dumps");  // the dumps' own temporary files stay out of the way
  std::vector<Member> members;
  for (const char* name : {"ANN", "BOB", "CAROL", "DAVE", "EVE"}) {
    members.push_back(sample_member(name, "pw"));
  }
  members[0].health = 40;
  // members[4] becomes record 5, the number byte 11 of the save names; the flag and the save have
  // to agree.
  members[4].out_flag = 1;
  write_roster(members);
  // EVE alone on level 1, square 510, facing east.
  Bytes save(128, 0);
  // The square fills bytes 0-7 as an MBF double; party size, level and facing follow, then the
  // members' record numbers from byte 11.
  auto offset = mbf_double(510);
  std::copy(offset.begin(), offset.end(), save.begin());
  save[8] = 1;
  save[9] = 1;
  save[10] = 2;
  save[11] = 5;
  write_bytes("SAVE.RUN", save);
}

ProgramEnd run_program(const std::string& keys) {
  return run_program(ProgramRun{keys, {}, -1, false});
}

ProgramEnd run_program(const ProgramRun& run) {
  write_bytes("keys.txt", Bytes(run.keys.begin(), run.keys.end()));
  const std::string program = run.program.empty() ? env("VORTHANE_BIN") + "/PROGRAM" : run.program;
  pid_t child = fork();
  if (child == 0) {
    // putenv keeps the pointer instead of copying, so the strings must live until execl; run
    // outlasts it, and only the child's environment changes.
    for (const std::string& pair : run.environment) putenv(const_cast<char*>(pair.c_str()));
    int in = open("/dev/null", O_RDONLY);
    int err = open("stderr.log", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    int out = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // The group goes first, because a process that has given up root may no longer change it.
    if (run.as_nobody && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
    execl(program.c_str(), "PROGRAM", "--headless", "--keys", "keys.txt", "--dump", "dumps/shot",
          static_cast<char*>(nullptr));
    // Reached only when execl fails; _exit ends the child without running the test program's exit
    // handlers or flushing its copied buffers.
    _exit(98);
  }
  if (run.kill_after_micros >= 0) {
    std::this_thread::sleep_for(std::chrono::microseconds(run.kill_after_micros));
    // A run that ended before the delay stays unreaped until waitpid, so its pid cannot have
    // passed to another process; it then reports a normal exit.
    kill(child, SIGKILL);
  }
  int raw = 0;
  waitpid(child, &raw, 0);
  ProgramEnd end;
  // Any SIGKILL counts, whoever sent it, so a run with kill_after_micros at -1 can still come back
  // as killed. Another signal leaves killed false and status -1.
  end.killed = WIFSIGNALED(raw) && WTERMSIG(raw) == SIGKILL;
  end.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  Bytes err = file_bytes("stderr.log");
  end.err.assign(err.begin(), err.end());
  return end;
}

std::vector<std::string> leftovers() {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(".")) {
    std::string name = entry.path().filename().string();
    if (name == "VORTHANE.JNL" || name.find(".tmp") != std::string::npos) found.push_back(name);
  }
  return found;
}

namespace {
const char* const kChooseAnn = "21{ENTER}pw{ENTER}";
const char* const kChooseBob = "2{ENTER}pw{ENTER}";
const char* const kEnough = "99{ENTER}";

// Choosing two members can be cut short between them, so the script for ANN alone is listed as an
// earlier state that a kill may leave.
const std::vector<Operation> kOperations = {
    {"creation", "1NEW{ENTER}{ENTER}1m1", {}},
    {"choosing",
     std::string(kChooseAnn) + kChooseBob + kEnough,
     {std::string(kChooseAnn) + kEnough}},
    {"group exit", std::string(kChooseAnn) + kEnough + "3", {std::string(kChooseAnn) + kEnough}},
    {"delete", "322{ENTER}pw{ENTER}", {}},
    {"restore", "335{ENTER}pw{ENTER}", {}},
    {"clear", "31y", {}},
    {"priest",
     std::string(kChooseAnn) + kEnough + "211" + "30{ENTER}",
     {std::string(kChooseAnn) + kEnough}},
    {"save", std::string(kChooseAnn) + kEnough + "1SS", {std::string(kChooseAnn) + kEnough}},
    {"continue", "34", {}},
};

}  // namespace

const std::vector<Operation>& operations() {
  return kOperations;
}

std::string operation_test_name(size_t operation) {
  std::string name = kOperations[operation].name;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

Snapshot snapshot() {
  Snapshot s = roster_set();
  if (fs::exists("SEED.INF")) s["SEED.INF"] = file_bytes("SEED.INF");
  return s;
}

void restore(const Snapshot& s) {
  for (const char* name : {"CHAR.TXT", "STAT.TXT", "SAVE.RUN", "SEED.INF", "VORTHANE.JNL"}) {
    auto it = s.find(name);
    if (it == s.end()) {
      fs::remove(name);
    } else {
      write_bytes(name, it->second);
    }
  }
  // Temporary files have no fixed names, so those a killed run left are swept up by pattern.
  for (const std::string& name : leftovers()) fs::remove(name);
}

void expect_everyone_once(const RosterSet& set) {
  auto chars = set.find("CHAR.TXT");
  auto stat = set.find("STAT.TXT");
  if (stat == set.end() || stat->second.empty()) return;
  int count = stat->second[0];
  std::set<std::string> names;
  // Names are the first 12 bytes of each 79-byte record: record 3 starts at 158 and needs a file
  // of at least 237 bytes. Records past the count are ignored.
  for (int r = 0; r < count; ++r) {
    ASSERT_NE(chars, set.end());
    ASSERT_GE(chars->second.size(), static_cast<size_t>(r + 1) * 79);
    auto at = chars->second.begin() + r * 79;
    EXPECT_TRUE(names.insert(std::string(at, at + 12)).second) << "record " << r + 1;
  }
}

}  // namespace vorthane::testing
