// The monster compiler on broken sources: a clear message naming the file and line, exit
// status 1, and no data file written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/scenario.h"

namespace fs = std::filesystem;
using namespace vorthane;
namespace vt = vorthane::testing;
using vt::env;
using vt::read_text;

namespace {

// Handed to the compiler as its second argument; one test copies this folder first so that it can
// damage a picture.
std::string pictures() {
  return env("VORTHANE_SOURCE") + "/data/pictures";
}

// The shipped source, split into lines, with the line number (1-based) of each record.
struct Source {
  std::vector<std::string> lines;
  Source() {
    std::istringstream in(read_text(env("VORTHANE_SOURCE") + "/data/monsters/monsters.txt"));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  // Gives 0 when no line carries the record. set() and the erase below subtract 1 from the result,
  // so they may only be used with records the source holds.
  int line_of(int record) const {
    for (size_t i = 0; i < lines.size(); ++i) {
      // stoi skips leading blanks and stops at the first character after the digits, so a line
      // starting " 6 |" counts as record 6. The empty test must come first, as l[0] and stoi need
      // text.
      if (!lines[i].empty() && lines[i][0] != '#' && std::stoi(lines[i]) == record) {
        return static_cast<int>(i) + 1;
      }
    }
    return 0;
  }
  // Replaces column `column` (0-based) of `record` with `text`.
  void set(int record, int column, const std::string& text) {
    // Edits the line in place, so comments and the other records keep their line numbers and the
    // compiler's message can be checked against them. A '|' within `text` survives the rejoining
    // as a separator: "1 | 2" gives the line one column more.
    std::string& l = lines[static_cast<size_t>(line_of(record) - 1)];
    std::vector<std::string> cells;
    std::stringstream s(l);
    for (std::string c; std::getline(s, c, '|');) cells.push_back(c);
    cells[static_cast<size_t>(column)] = " " + text + " ";
    l.clear();
    for (size_t i = 0; i < cells.size(); ++i) l += (i ? "|" : "") + cells[i];
  }
  void write(const std::string& path) const {
    std::ofstream out(path);
    for (const auto& l : lines) out << l << "\n";
  }
};

struct RunResult {
  int status = -1;
  std::string message;
};

// Paths are relative to the current directory, so each test enters its own temporary folder before
// calling this. "out" is made here in every case, which lets the tests call is_empty on it after a
// failed run.
RunResult compile(const std::string& source, const std::string& picture_folder) {
  fs::create_directory("out");
  std::string command = env("VORTHANE_BIN") + "/monster_compiler " + source + " " + picture_folder +
                        " out 2> message.txt";
  int raw = std::system(command.c_str());
  RunResult r;
  // system() returns a wait status, not the exit code: on Linux an exit with 1 comes back as 256.
  // Anything but a normal exit becomes -1 and so can't pass for the expected 1.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.message = read_text("message.txt");
  return r;
}

}  // namespace

TEST(MonsterCompiler, BadSourceNamesFileAndLineAndWritesNothing) {
  struct Case {
    const char* what;
    int record;
    int column;  // -1: the line is removed
    const char* text;
    // Only a part of the message; the file and line in front of it are checked separately.
    const char* message;
  } cases[] = {
      {"a gap in the numbering", 5, 0, "6", "record 6 where record 5 comes next"},
      {"a long name", 3, 1, "GIANT RAT KING", "longer than 12 characters"},
      {"an 11-character name", 3, 1, "RATTLESNAKE", "has 11 characters"},
      {"a double blank", 3, 1, "GIANT  FLY", "two blanks in a row"},
      {"lower case", 3, 1, "Giant Fly", "may hold only capitals"},
      {"a group of 11", 7, 4, "11", "group 11 is outside 1 to 10"},
      {"a group of 0", 7, 4, "0", "group 0 is outside 1 to 10"},
      {"an unknown attack", 8, 5, "bite/kick", "unknown attack in \"bite/kick\""},
      {"a byte out of range", 9, 6, "256", "skill 256 is outside 0 to 255"},
      {"a fraction", 9, 10, "12.5", "experience \"12.5\" is not a whole number"},
      {"a picture used twice", 2, 2, "rat", "the picture rat is already used on line"},
      {"a missing picture", 4, 2, "no-such-icon", "no-such-icon.pbm: cannot be read"},
      {"a picture path", 4, 2, "../rat", "must be a plain name"},
      {"a missing column", 6, 3, "1 | 2", "expected 11 columns"},
      {"too few records", 102, -1, "", "needs at least 102"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vt::TempDir dir;
    Source s;
    // Looked up before the edit, because the first case renumbers record 5 to 6 and line_of(5)
    // would then find nothing.
    int line = s.line_of(c.record);
    if (c.column < 0) {
      s.lines.erase(s.lines.begin() + line - 1);
      // A shortage shows only at the end of the source, so the last line left is expected. Record
      // 102 has to be the last one, or its removal would leave a gap in the numbering as well.
      line = static_cast<int>(s.lines.size());
    } else {
      s.set(c.record, c.column, c.text);
    }
    s.write("monsters.txt");
    RunResult r = compile("monsters.txt", pictures());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.message.find("monsters.txt:" + std::to_string(line) + ": "), std::string::npos)
        << r.message;
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    EXPECT_TRUE(fs::is_empty("out")) << "no data file may be written";
  }
}

TEST(MonsterCompiler, BadPictureNamesTheRecordAndThePicture) {
  struct Case {
    const char* what;
    const char* pbm;
    const char* message;
  } cases[] = {
      {"a picture of the wrong size", "P1\n2 1\n1 0\n",
       "is 2 x 1 pixels; a monster picture is 232 x 126"},
      {"not a PBM", "P5\n232 126\n255\n", "not a PBM picture"},
      {"a short PBM", "P4\n232 126\n\x01\x02", "ends before its last pixel row"},
      // Refused from the header, before any pixel memory is taken.
      {"a huge size", "P4\n1234567 1\n", "a size in the header is larger than 65535"},
      {"a header promising more than the file holds", "P1\n60000 60000\n1 0\n",
       "ends before its last pixel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vt::TempDir dir;
    fs::copy(pictures(), "pictures");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the compiler starts. Binary mode keeps them unchanged.
    std::ofstream("pictures/rat.pbm", std::ios::binary) << c.pbm;
    Source s;
    s.write("monsters.txt");
    RunResult r = compile("monsters.txt", "pictures");
    EXPECT_EQ(r.status, 1);
    // Record 1 is the one that uses the picture rat, so the untouched source is blamed at that
    // record's line.
    EXPECT_NE(r.message.find("monsters.txt:" + std::to_string(s.line_of(1)) + ": pictures/rat.pbm"),
              std::string::npos)
        << r.message;
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    EXPECT_TRUE(fs::is_empty("out"));
  }
}

TEST(MonsterCompiler, RebuildGivesTheSameBytes) {
  vt::TempDir dir;
  RunResult r = compile(env("VORTHANE_SOURCE") + "/data/monsters/monsters.txt", pictures());
  ASSERT_EQ(r.status, 0) << r.message;
  // The catalogue and the picture files with the lowest and highest digit are compared with the
  // built data, so output that varies from run to run would show here.
  for (std::string name : {"MONSTER.INF", "MONSTER0.EXE", "MONSTER9.EXE"}) {
    EXPECT_EQ(read_text("out/" + name), read_text(env("VORTHANE_DATA") + "/" + name)) << name;
  }
}
