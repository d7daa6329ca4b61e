// The title picture PICTURE.EXE as the launcher loads it, and the title compiler on broken
// sources.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/block_image.h"
#include "tests/support/scenario.h"

namespace fs = std::filesystem;
using namespace vorthane;
namespace vt = vorthane::testing;
using vt::env;
using vt::read_text;

namespace {}  // namespace

// Checks the file's layout first and then the picture it gives on a graphics screen, by counting
// lit pixels rather than comparing an exact image.
TEST(TitlePicture, LoadsAsAFullScreenPicture) {
  std::vector<uint8_t> bytes;
  std::string path = env("VORTHANE_DATA") + "/PICTURE.EXE";
  std::string text = read_text(path);
  bytes.assign(text.begin(), text.end());
  // A 7-byte header and 16384 bytes of picture. This must be an ASSERT: a missing file reads as
  // empty, and bytes[0] below would then be out of range.
  ASSERT_EQ(bytes.size(), 7u + 16384u);
  EXPECT_EQ(bytes[0], 0xFD);
  EXPECT_EQ(parse_block_image(bytes).size(), 16384u);

  vt::ScriptedConsole sc("");
  sc.console.select_graphics();
  sc.console.load_picture(path);
  const Screen& s = sc.console.screen();
  int lettering = 0, scene = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) (y < 70 ? lettering : scene) += s.pixel(x, y);
  }
  // The name in large letters fills much of the top; the corridor below is drawn in lines.
  EXPECT_GT(lettering, 70 * kWidth / 4);
  EXPECT_GT(scene, 2000);
  // Rows 70 to 199 are 130 rows; fewer than a quarter of their pixels may be lit, which a filled
  // area would exceed.
  EXPECT_LT(scene, 130 * kWidth / 4);
  EXPECT_EQ(s.pixel(0, 0), 1) << "the border";
  EXPECT_EQ(s.pixel(639, 199), 1);
}

// Runs the real compiler as a separate process on each source. The child inherits the current
// directory, so the bare file names in the command refer to the case's own temporary folder.
TEST(TitleCompiler, BadSourceNamesFileAndLineAndWritesNothing) {
  // Lines count from 1, comment lines included. The message is only a part of the expected text,
  // so a case can leave out details such as coordinates.
  struct Case {
    const char* source;
    int line;
    const char* message;
  } cases[] = {
      {"box 0 0 639 199\nboxx 1 1 2 2\n", 2, "unknown command \"boxx\""},
      {"line 0 0 640 10\n", 1, "x 640 is outside 0 to 639"},
      {"line 1e300 0 0 0\n", 1, "x 1e+300 is outside 0 to 639"},
      // The third frame would stand at an infinite distance: 0 x infinity is no pixel.
      {"frames 320 100 0 0 -0.5 3\n", 1, "x nan is outside 0 to 639"},
      {"fill 0 0 10 10 0.5\n", 1, "the colour must be 0 or 1"},
      {"# comment\nfill 0 0 10 ten\n", 2, "\"ten\" is not a number"},
      {"polygon 1 1 2 2\n", 1, "too few numbers"},
      {"text 10 10 50 2 5 AB\n", 1, "no glyph for \"A\""},
      {"glyph A\n  contour 0 0 10 0 5 10\n", 2, "the glyph A has no \"end\""},
      {"glyph A\n  line 0 0 1 1\nend\n", 2, "only \"contour\" and \"end\""},
      {"glyph A\n contour 0 0 60 0 30 100\nend\ntext 600 10 50 2.4 5 AAA\n", 4,
       "runs off the picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // A new folder for each case, so a PICTURE.EXE found at the end can only come from this run.
    vt::TempDir dir;
    std::ofstream("title.txt") << c.source;
    std::string command =
        env("VORTHANE_BIN") + "/title_compiler title.txt PICTURE.EXE 2> message.txt";
    int raw = std::system(command.c_str());
    // WEXITSTATUS has a meaning only after a normal exit; otherwise -1 stands in, which never
    // equals the expected 1.
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    std::string message = read_text("message.txt");
    EXPECT_NE(message.find("title.txt:" + std::to_string(c.line) + ": "), std::string::npos)
        << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_FALSE(fs::exists("PICTURE.EXE"));
  }
}
