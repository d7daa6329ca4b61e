// The level tools as the build and the designers run them: exit status, messages naming the
// file and line, no partial output, and files the game reads.
#include <gtest/gtest.h>

#include <filesystem>

#include "console/record_file.h"
#include "tests/dungeon/level_test_support.h"
#include "tests/support/scenario.h"
#include "tools/levels/level_source.h"

namespace vorthane::levels {
namespace {

namespace fs = std::filesystem;
using vorthane::testing::env_path;
using vorthane::testing::fixture;
using vorthane::testing::read_text;
using vorthane::testing::TempDir;

// What one tool run left behind. The status is the tool's exit code, or -1 when the command did
// not end by a normal exit, a value that none of the expected codes here match.
struct ToolRun {
  int status = 0;
  std::string out;
  std::string err;
};

// Runs a tool from the build with the arguments (paths chosen by the tests), in the current
// directory.
ToolRun run(const std::string& tool, const std::vector<std::string>& arguments) {
  // The single quotes keep spaces and shell characters in a path literal, so neither the paths nor
  // the arguments may contain a single quote themselves.
  std::string command = "'" + env_path("VORTHANE_BIN") + "/" + tool + "'";
  for (const std::string& a : arguments) command += " '" + a + "'";
  // The capture files have fixed names and each run overwrites them, which is why their text is
  // copied into the result before returning.
  command += " >tool.out 2>tool.err";
  ToolRun r;
  int status = std::system(command.c_str());
  // std::system gives a wait status, not the exit code itself, so the code has to be extracted
  // before it can be compared with 0, 1 or 2.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = read_text("tool.out");
  r.err = read_text("tool.err");
  return r;
}

std::vector<std::string> files_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  // Directory iteration has no specified order; sorting lets callers compare the result with a
  // fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(LevelTools, CompilerBuildsTheDirectoryAndLevelFiles) {
  TempDir dir;
  fs::create_directory("out");
  ToolRun r = run("level_compiler", {"--level-count", "2", "--out", "out", fixture("base_level1"),
                                     fixture("base_level2")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(files_in("out"), (std::vector<std::string>{"LEVEL.INF", "ONE.DAT", "TWO.DAT"}));

  std::vector<uint8_t> inf;
  ASSERT_TRUE(read_file_bytes("out/LEVEL.INF", inf));
  ASSERT_EQ(inf.size(), 128u);  // two 12-byte records in one zero-filled block
  // A record is the file name padded with spaces to ten characters, then one byte each for the
  // lowest and highest monster. Here that is 1 and 8; the second record's 0x04 and 0x0e are 4 and
  // 14.
  EXPECT_EQ(std::string(inf.begin(), inf.begin() + 12), std::string("ONE.DAT   \x01\x08"));
  EXPECT_EQ(std::string(inf.begin() + 12, inf.begin() + 24), std::string("TWO.DAT   \x04\x0e"));
  // The two records fill bytes 0 to 23, which leaves 128 - 24 = 104 bytes that must be zero.
  EXPECT_EQ(std::count(inf.begin() + 24, inf.end(), 0), 104);

  std::vector<uint8_t> level;
  ASSERT_TRUE(read_file_bytes("out/ONE.DAT", level));
  // Seven header bytes come before the map. This has to be an ASSERT, because the reads and the
  // comparison below index into the file on the strength of this size.
  ASSERT_EQ(level.size(), 7u + kMapBytes);
  EXPECT_EQ(level[0], 0xFD);
  // Bytes 5 and 6 of the header hold the map's length, low byte first.
  EXPECT_EQ(level[5] | (level[6] << 8), kMapBytes);
  LevelSource source = read_level_source(fixture("base_level1"));
  EXPECT_TRUE(std::equal(source.map.bytes().begin(), source.map.bytes().end(), level.begin() + 7));
}

// A broken set is refused with every problem listed, and nothing is written.
TEST(LevelTools, CompilerWritesNothingForABrokenSet) {
  TempDir dir;
  fs::create_directory("out");
  ToolRun r = run("level_compiler", {"--level-count", "2", "--out", "out", fixture("border_open"),
                                     fixture("base_level2")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("border_open.txt:49: level 1, row 4, column 0: border: "), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("nothing written"), std::string::npos) << r.err;
  // The folder was created empty, so any name in it would be output of the refused run, including
  // that of the sound second level.
  EXPECT_TRUE(files_in("out").empty());

  // This source fails while it is being read, on its first line, whereas border_open can be read
  // and then breaks a rule. Both routes must end with status 1 and an empty folder.
  vorthane::testing::write_bytes("bad.txt", {'l', 'e', 'v', 'e', 'l', ' ', 'x', '\n'});
  r = run("level_compiler", {"--out", "out", "bad.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("bad.txt:1: format: 'level' needs a level number"), std::string::npos)
      << r.err;
  EXPECT_TRUE(files_in("out").empty());
}

TEST(LevelTools, ValidatorStatusAndBadCommandLines) {
  TempDir dir;
  ToolRun ok = run("level_validator",
                   {"--level-count", "2", fixture("base_level1"), fixture("base_level2")});
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(ok.out, "level_validator: 2 levels, no problems\n");

  ToolRun broken = run("level_validator",
                       {"--level-count", "2", fixture("base_level1"), fixture("sealed_pocket")});
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("sealed_pocket.txt:38: level 2, row 10, column 10: reach:"),
            std::string::npos)
      << broken.err;

  // Status 2 is for a command line that cannot be carried out: a level count of 99, an unknown
  // option, no sources, or a compiler run without an output folder. A well-formed command naming
  // an unreadable file gives 1 instead.
  EXPECT_EQ(run("level_validator", {"--level-count", "99", fixture("base_level1")}).status, 2);
  EXPECT_EQ(run("level_validator", {"--frobnicate", fixture("base_level1")}).status, 2);
  EXPECT_EQ(run("level_validator", {}).status, 2);
  EXPECT_EQ(run("level_compiler", {fixture("base_level1")}).status, 2);  // no --out
  ToolRun missing = run("level_validator", {"nowhere.txt"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("nowhere.txt: file: cannot be read: No such file or directory"),
            std::string::npos)
      << missing.err;
}

// The printer reads a source, a built level file or a level of a built LEVEL.INF, and what it
// prints reads back as a source with the same squares.
TEST(LevelTools, PrinterShowsBuiltLevelsAsSources) {
  TempDir dir;
  fs::create_directory("out");
  ASSERT_EQ(run("level_compiler", {"--level-count", "2", "--out", "out", fixture("base_level1"),
                                   fixture("base_level2")})
                .status,
            0);
  LevelSource expected = read_level_source(fixture("base_level2"));
  // The three forms name the same level 2, and the option may stand before or after the file. Each
  // must print the squares of the original fixture.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{fixture("base_level2")},
        std::vector<std::string>{"out/TWO.DAT", "--level", "2"},
        std::vector<std::string>{"--level", "2", "out/LEVEL.INF"}}) {
    ToolRun r = run("level_print", args);
    ASSERT_EQ(r.status, 0) << r.err;
    // Parsing the printed text again compares the squares themselves, so the printer's layout may
    // differ from the fixture's without failing the test.
    LevelSource back = parse_level_source(r.out, "printed");
    EXPECT_EQ(back.map.bytes(), expected.map.bytes()) << args[0];
  }
  // The file name and the monster range come from the level's record in LEVEL.INF, so they are
  // checked on this form of the command.
  ToolRun from_inf = run("level_print", {"--level", "2", "out/LEVEL.INF"});
  EXPECT_NE(from_inf.out.find("file TWO.DAT\nmonsters 4 14\n"), std::string::npos);

  // A built file does not say which level it holds.
  EXPECT_EQ(run("level_print", {"out/LEVEL.INF"}).status, 1);
  EXPECT_EQ(run("level_print", {"out/TWO.DAT"}).status, 2);
  // A third record would start at byte 24, inside the zero fill after the two real ones, so it
  // names no level file.
  ToolRun missing = run("level_print", {"--level", "3", "out/LEVEL.INF"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("File not found"), std::string::npos) << missing.err;
}

TEST(LevelTools, RendererWritesAPng) {
  TempDir dir;
  ToolRun r = run("level_render", {fixture("base_level1"), "map.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<uint8_t> png;
  ASSERT_TRUE(read_file_bytes("map.png", png));
  // The size check comes first because the height read below reaches byte 23.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  // PNG stores its numbers with the high byte first, the width at byte 16 and the height at byte
  // 20. A width of 1072 is stored as 0, 0, 4, 48, since 4 * 256 + 48 = 1072.
  auto be32 = [&](size_t at) {
    return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
  };
  EXPECT_EQ(be32(16), 1072);  // the map, its margins and the legend
  EXPECT_GT(be32(20), 1072);

  EXPECT_EQ(run("level_render", {fixture("border_open"), "nowhere/map.png"}).status, 1);
}

}  // namespace
}  // namespace vorthane::levels
