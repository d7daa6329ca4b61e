// The font compiler: a readable source becomes the table, and a damaged source is refused
// with the line named instead of yielding a font with missing or shifted glyphs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/scenario.h"

namespace vorthane {
namespace {

// A source with all 256 codes; `glyph(code)` gives the 8 rows of each.
template <typename Rows>
std::string make_source(Rows glyph) {
  std::string source = "; test font\n";
  for (int code = 0; code < 256; ++code) {
    source += "\ncode " + std::to_string(code) + " label\n" + glyph(code);
  }
  return source;
}

// The unused parameter lets this be passed to make_source as the glyph function.
std::string blank_rows(int) {
  std::string rows;
  for (int i = 0; i < 8; ++i) rows += "........\n";
  return rows;
}

struct ToolRun {
  int status;
  std::string error;
};

ToolRun run_font_inc(const std::string& source) {
  // The temporary stream closes at the end of this statement, so the whole source is on disk
  // before the tool starts.
  std::ofstream("font.txt", std::ios::binary) << source;
  // The quotes keep a tool path with blanks in one piece. Nothing here makes the out folder, and
  // messages go to err.txt so that they can be searched.
  std::string command = std::string("'") + FONT_INC_PATH + "' font.txt out/font.inc 2> err.txt";
  int raw = std::system(command.c_str());
  std::ifstream in("err.txt");
  std::stringstream error;
  error << in.rdbuf();
  // The status is -1 when the command did not exit normally, which matches neither the 0 nor the 1
  // the tests expect.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, error.str()};
}

// A missing file gives an empty string, so a search in it fails the test.
std::string read_text(const std::string& name) {
  std::ifstream in(name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(FontInc, CompilesTopRowFirstLeftmostPixelHighest) {
  testing::TempDir dir;
  std::string source = make_source([](int code) {
    if (code != 65) return blank_rows(code);
    return std::string(
        "#.......\n.......#\n........\n........\n........\n........\n"
        "........\n########\n");
  });
  ToolRun run = run_font_inc(source);
  ASSERT_EQ(run.status, 0) << run.error;
  std::string table = read_text("out/font.inc");
  // The leftmost pixel is bit 7: "#......." gives 0x80 and ".......#" gives 0x01.
  EXPECT_NE(table.find("{0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF},  // 65\n"),
            std::string::npos);
  EXPECT_NE(table.find("{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 255\n"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("out/font.inc.tmp"));
}

TEST(FontInc, RefusesDamagedSources) {
  struct Case {
    const char* what;
    std::string source;
    const char* message;
  };
  std::string good = make_source(blank_rows);
  // The text to replace must occur in the good source, or the string's replace throws; only its
  // first occurrence changes.
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  // Line 2 is the blank line before code 0's header on line 3; its rows are lines 4-11.
  const Case cases[] = {
      {"a code left out", good.substr(0, good.find("\ncode 255")), "code 255 has no glyph"},
      {"a code twice", replace("code 7 label", "code 6 label"), "code 6 is defined twice"},
      {"a code above 255", replace("code 7 label", "code 256"), "is above 255"},
      {"a foreign pixel", replace("code 0 label\n........", "code 0 label\n...o...."),
       "font.txt:4: a glyph row may hold only"},
      {"a short row", replace("code 0 label\n........", "code 0 label\n......."),
       "font.txt:4: a glyph row must be exactly 8 pixels"},
      {"a glyph cut short", good.substr(0, good.size() - 9), "ends before its 8th row"},
      {"text outside a glyph", replace("\ncode 1 label", "\nglyph 1"), "expected \"code N\""},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case means an out/font.inc found below can only come from this run.
    testing::TempDir dir;
    ToolRun run = run_font_inc(c.source);
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_NE(run.error.find(c.message), std::string::npos) << c.what << ": " << run.error;
    // A refused source must leave no table behind, not even a partial one.
    EXPECT_FALSE(std::filesystem::exists("out/font.inc")) << c.what;
  }
}

}  // namespace
}  // namespace vorthane
