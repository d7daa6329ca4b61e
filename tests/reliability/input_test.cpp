// Inputs that are not what they should be: links planted at temporary names, leftovers of
// killed writes, journals found at start-up, folders and endless streams given as files,
// and key scripts that once escaped their line or the clock.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>

#include "console/block_image.h"
#include "console/fatal.h"
#include "console/record_file.h"
#include "console/text_file.h"
#include "frontends/headless/headless_device.h"
#include "frontends/headless/script.h"
#include "roster/journal.h"
#include "tests/reliability/roster_world.h"

using namespace vorthane;
using namespace vorthane::testing;
namespace fs = std::filesystem;

namespace {

// The exit status is -1 when the run ended without one; err holds the whole of standard error.
struct Outcome {
  int status;
  std::string err;
};

// The shell runs the command, so args is shell text: quotes and $(printf ...) in it are expanded
// before PROGRAM sees them, which the key script cases use to pass raw control bytes. Each call
// overwrites err.log in the current folder.
Outcome program(const std::string& args) {
  std::string command = env("VORTHANE_BIN") + "/PROGRAM " + args + " >/dev/null 2>err.log";
  int raw = std::system(command.c_str());
  Bytes err = file_bytes("err.log");
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(err.begin(), err.end())};
}

bool has_control_character(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {  // the last line end is the message's own
    // Where char is signed, a byte such as 0xC3 would be negative and pass for a control character
    // without the cast.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 32 && c != '\n') return true;
  }
  return false;
}

}  // namespace

TEST(TemporaryFiles, ALinkAtTheTemporaryNameIsNeverFollowed) {
  TempDir dir;
  install_roster_world();
  write_bytes("victim.txt", {'k', 'e', 'e', 'p'});
  const std::string kTemporaries[] = {"CHAR.TXT.tmp", "STAT.TXT.tmp", "SAVE.RUN.tmp"};
  // All three links lead to one file, so a write through any of them would replace its four bytes.
  for (const std::string& name : kTemporaries) fs::create_symlink("victim.txt", name);
  EXPECT_EQ(run_program("322{ENTER}pw{ENTER}").status, 0);  // changes all three files
  EXPECT_EQ(file_bytes("victim.txt"), (Bytes{'k', 'e', 'e', 'p'}));
  for (const char* name : {"CHAR.TXT", "STAT.TXT", "SAVE.RUN"}) {
    // symlink_status looks at the name itself. Plain is_regular_file would follow a link and
    // accept a roster file that had become one.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name))) << name;
  }
  EXPECT_EQ(stored_count(), 4);
}

TEST(TemporaryFiles, LeftoversOfKilledWritesGoAtStartUpAndNothingElse) {
  TempDir dir;
  install_roster_world();
  // A leftover is a game file's name plus .tmp, either bare or with six capitals or digits. The
  // kept names each miss this in one way: a file that is not the game's, small letters, seven
  // characters, another ending.
  const std::vector<std::string> stale = {"CHAR.TXT.tmp", "CHAR.TXT.tmp0AZ9QX",
                                          "SEED.INF.tmpABCDEF", "VORTHANE.JNL.tmp123456"};
  const std::vector<std::string> kept = {"NOTES.TXT.tmpABCDEF", "CHAR.TXT.tmpabcdef",
                                         "CHAR.TXT.tmpABCDEFG", "CHAR.TXT.old"};
  for (const auto& name : stale) write_bytes(name, {1});
  for (const auto& name : kept) write_bytes(name, {1});
  ASSERT_EQ(run_program("").status, 0);
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(name)) << name;
}

TEST(Journal, StartUpFinishesAWholeJournalAndDropsATornOne) {
  TempDir dir;
  install_roster_world();
  const RosterSet before = roster_set();
  Bytes stat(128, 0);
  stat[0] = 4;
  // The first entry replaces STAT.TXT, the second removes SAVE.RUN. An applied journal therefore
  // shows as a count of 4 and no SAVE.RUN, an ignored one as 5 with the file still there.
  const Bytes journal = encode_journal({{"STAT.TXT", false, stat}, {"SAVE.RUN", true, {}}});
  struct Case {
    const char* what;
    Bytes bytes;
    bool applied;
  } cases[] = {
      {"whole", journal, true},
      {"torn", Bytes(journal.begin(), journal.end() - 1), false},
      {"empty", {}, false},
  };
  for (const Case& c : cases) {
    // The whole journal changes STAT.TXT and removes SAVE.RUN, so the roster is put back first;
    // otherwise the torn case would find a count of 4 that it did not cause.
    for (const auto& [name, bytes] : before) write_bytes(name, bytes);
    write_bytes(kJournalFile, c.bytes);
    ASSERT_EQ(run_program("").status, 0) << c.what;
    EXPECT_FALSE(fs::exists(kJournalFile)) << c.what;
    EXPECT_EQ(stored_count(), c.applied ? 4 : 5) << c.what;
    EXPECT_EQ(fs::exists("SAVE.RUN"), !c.applied) << c.what;
  }
}

TEST(UnreadableInputs, AFolderOrDeviceWhereAFileShouldBeIsFileNotFound) {
  TempDir dir;
  fs::create_directory("FOLDER");
  // A read that succeeds gives "no error", which matches no expected message, so the comparison
  // fails.
  auto message = [](auto read) {
    try {
      read();
    } catch (const FatalError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // Linux lets a folder be opened for reading and fails only the read itself, so a successful open
  // does not prove there is a file.
  EXPECT_EQ(message([] { TextFile file("FOLDER"); }), kFileNotFound);
  EXPECT_EQ(message([] { load_block_image("FOLDER"); }), kFileNotFound);
  EXPECT_EQ(message([] { RecordFile file("FOLDER", 1); }), kFileNotFound);
  // An endless device linked in where a file should be is refused, not read forever.
  fs::create_symlink("/dev/zero", "ENDLESS");
  EXPECT_EQ(message([] { TextFile file("ENDLESS"); }), kFileNotFound);

  install_game_data();
  fs::remove("WEAPON.DAT");
  fs::create_directory("WEAPON.DAT");
  Outcome run = program("--headless --keys /dev/null --dump shot");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "VORTHANE: File not found: WEAPON.DAT (in " + fs::current_path().string() + ")\n");
}

TEST(KeyScripts, UnusableScriptsAreUsageErrors) {
  TempDir dir;
  install_game_data();
  fs::create_directory("folder");
  write_bytes("across.txt", Bytes{'{', 'D', 'U', 'M', 'P', ' ', 'a', '\n', 'b', '}'});
  write_bytes("control.txt", Bytes{'{', 'N', 'O', 0x1B, '[', '2', 'J', 0x07, '}'});
  // Status 2 marks a usage error, unlike the 1 of a fatal game error. Control bytes from a script,
  // a file name or an option must come back spelled out, as \x1B for the byte printf writes as
  // \033.
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"--keys folder", "folder"},
      {"--keys /dev/zero", "16 MiB"},
      {"--keys across.txt", "line 1: '{' without '}'"},
      {"--keys control.txt", "\\x1B"},
      {"--keys \"$(printf 'k\\033[2J.txt')\"", "k\\x1B[2J.txt"},
      {"--keys keys.txt \"$(printf '\\007')\"", "unknown option: \\x07"},
  };
  for (const Case& c : cases) {
    Outcome run = program(std::string("--headless --dump shot ") + c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << ": " << run.err;
    EXPECT_FALSE(has_control_character(run.err)) << c.args;
  }
  // This is the dump file that {DUMP a, line end, b} would name under --dump shot if a brace could
  // close on a later line.
  EXPECT_FALSE(fs::exists("shot-a\nb.txt"));
}

TEST(KeyScripts, IdlePollsBeforeAWaitedKeyAreUsedUpAtOnce) {
  // Stepping through a hundred million polls one by one would take far too long, so wait_key must
  // drop the whole count and leave the key for poll_key.
  HeadlessDevice device(parse_script("{IDLE 100000000}a{IDLE 5}{CLOCK 01:00:00}{IDLE 3}b"), 0, "");
  device.wait_key();
  EXPECT_EQ(device.poll_key(), (Key{'a', 0}));
  device.wait_key();
  // The second wait passes two idle counts with a clock setting between them. The setting must
  // still take effect: 01:00:00 is 3600 seconds.
  EXPECT_EQ(device.time_of_day(), 3600);
  EXPECT_EQ(device.poll_key(), (Key{'b', 0}));
  // Polls that do not wait still find no key, one each, as the dungeon's passes count them.
  HeadlessDevice polled(parse_script("{IDLE 2}c"), 0, "");
  EXPECT_FALSE(polled.poll_key().has_value());
  EXPECT_FALSE(polled.poll_key().has_value());
  EXPECT_EQ(polled.poll_key(), (Key{'c', 0}));
}
