// PROGRAM as a player or a tool starts it: exit codes, dumps and messages.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "frontends/common/fatal_report.h"
#include "tests/support/scenario.h"

using namespace vorthane::testing;

namespace {

// status is the exit code, or -1 when the run did not exit normally, a value that none of the
// expected codes 0, 1 and 2 equals. err is all of standard error, its last newline included.
struct ProgramRun {
  int status;
  std::string err;
};

// Runs PROGRAM through the shell and waits for it. Both logs have relative names, so they land in
// the current folder and the next run there overwrites them. Input from /dev/null keeps a run from
// waiting at a terminal. VORTHANE_BIN must be set, since a std::string cannot be built from a null
// pointer.
ProgramRun run_program(const std::string& args) {
  std::string command = std::string(std::getenv("VORTHANE_BIN")) + "/PROGRAM " + args +
                        " </dev/null >stdout.log 2>stderr.log";
  int raw = std::system(command.c_str());
  auto err = file_bytes("stderr.log");
  // std::system returns a wait status, not the exit code itself, so the code has to be taken out
  // with the macros.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(err.begin(), err.end())};
}

std::string text_of(const std::string& name) {
  auto bytes = file_bytes(name);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(Program, HeadlessRunDumpsTheWaitingScreen) {
  TempDir dir;
  install_game_data();
  // The script is x, {DUMP a}, y: the action in the middle writes shot-a.txt, which must equal the
  // dump made at the end.
  write_bytes("keys.txt", {'x', '{', 'D', 'U', 'M', 'P', ' ', 'a', '}', 'y'});
  ProgramRun run = run_program("--headless --keys keys.txt --dump shot");
  EXPECT_EQ(run.status, 0) << run.err;
  std::string text = text_of("shot.txt");
  std::vector<std::string> lines;
  // Only text ended by a newline counts as a line, so 26 lines means 25 screen rows and the mode
  // line, each one finished.
  for (size_t at = 0, next; (next = text.find('\n', at)) != std::string::npos; at = next + 1) {
    lines.push_back(text.substr(at, next - at));
  }
  ASSERT_EQ(lines.size(), 26u);
  EXPECT_EQ(lines[25], "mode: text");
  EXPECT_EQ(lines[0], std::string(80, ' '));
  EXPECT_NE(lines[5].find("VORTHANE"), std::string::npos);
  EXPECT_EQ(text_of("shot-a.txt"), text);
  auto pbm = file_bytes("shot.pbm");
  // A binary PBM: the header "P4", newline, "640 200", newline is 11 bytes, then 640 / 8 = 80
  // bytes for each of 200 rows.
  EXPECT_EQ(pbm.size(), 11u + 80 * 200);
  EXPECT_TRUE(std::filesystem::exists("shot.png"));
}

// The screen shows the platform's message; standard error has it with the file and the folder
// searched, and a hint when the folder holds no game at all.
TEST(Program, FatalErrorsShowTheMessageAndExitWithOne) {
  struct Case {
    const char* what;
    bool data;                        // the game's data files installed
    std::vector<uint8_t> weapon_dat;  // replaces WEAPON.DAT; empty: no WEAPON.DAT
    const char* message;
    bool hint;
  };
  const std::vector<Case> cases = {
      {"a folder without the game", false, {}, "File not found", true},
      {"one data file missing", true, {}, "File not found", false},
      {"a data file cut short",
       true,
       {'"', 'X', '"', ',', '1', '\r', '\n'},
       "Input past end",
       false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.data) install_game_data();
    // Removing a file that is not there is no error, so this also serves the case without game
    // data.
    std::filesystem::remove("WEAPON.DAT");
    if (!c.weapon_dat.empty()) write_bytes("WEAPON.DAT", c.weapon_dat);
    ProgramRun run = run_program("--headless --dump shot");
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.err, std::string("VORTHANE: ") + c.message + ": WEAPON.DAT (in " +
                           std::filesystem::current_path().string() + ")" +
                           (c.hint ? vorthane::kNoGameDataHint : "") + "\n")
        << c.what;
    // The space after the message shows that the screen has it alone, without the ": WEAPON.DAT"
    // that follows on standard error.
    EXPECT_NE(text_of("shot.txt").find(std::string(c.message) + " "), std::string::npos) << c.what;
  }
}

TEST(Program, BadArgumentsExitWithTwo) {
  TempDir dir;
  // With the game in place, a 2 can only come from the arguments; a missing data file would give
  // 1.
  install_game_data();
  write_bytes("bad.txt", {'{', 'N', 'O', '}'});
  for (const char* args :
       {"--nonsense", "--headless --keys missing.txt", "--headless --keys bad.txt",
        "--headless --clock 9", "--display moon", "--headless --dump"}) {
    EXPECT_EQ(run_program(args).status, 2) << args;
  }
}

TEST(Program, KeysFromStandardInput) {
  TempDir dir;
  install_game_data();
  // The here-string <<< belongs to bash, while std::system uses sh, hence the bash -c below. It
  // also adds a newline after the 1, which the script parser skips.
  std::string command = std::string(std::getenv("VORTHANE_BIN")) +
                        "/PROGRAM --headless --keys - --dump shot >/dev/null 2>&1 <<< '1'";
  EXPECT_EQ(std::system(("bash -c \"" + command + "\"").c_str()), 0);
  EXPECT_TRUE(std::filesystem::exists("shot.txt"));
}

// A headless run writes its transcript too: the title's texts and the line typed at the
// name prompt, in order; a transcript that cannot be written is a usage error.
TEST(Program, HeadlessRunWritesItsTranscript) {
  TempDir dir;
  install_game_data();
  write_bytes("keys.txt", {'1', 'A', 'L', '{', 'E', 'N', 'T', 'E', 'R', '}'});
  ProgramRun run = run_program("--headless --keys keys.txt --transcript t.txt");
  EXPECT_EQ(run.status, 0) << run.err;
  std::string t = text_of("t.txt");
  // The transcript escapes the line character, so the text sought holds a backslash, x, B and 3,
  // not the byte itself.
  size_t menu = t.find(" (1) CREATE CHARACTERS   \\xB3\"");
  size_t prompt = t.find("PROMPT 14 19 \"ENTER CHARACTERS NAME ? \"");
  size_t line = t.find("LINE \"AL\"");
  // These checks must stand beside the order checks: npos is the largest size_t, so a missing
  // prompt would still count as later than the menu.
  EXPECT_NE(menu, std::string::npos) << t;
  EXPECT_NE(prompt, std::string::npos) << t;
  EXPECT_NE(line, std::string::npos) << t;
  EXPECT_LT(menu, prompt);
  EXPECT_LT(prompt, line);
  EXPECT_EQ(run_program("--headless --keys keys.txt --transcript no/such/dir/t.txt").status, 2);
}
