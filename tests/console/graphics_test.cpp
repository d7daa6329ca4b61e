/*
 * Checks the 640 x 200 graphics screen down to its bytes, then pictures loaded over it. The first
 * tests drive a bare Screen: shapes go in by coordinates and are read back as bytes or pixels. The
 * picture tests write block images into a temporary directory and load them through a console
 * switched to graphics.
 */
#include <gtest/gtest.h>

#include "console/block_image.h"
#include "console/fatal.h"
#include "console/record_file.h"
#include "tests/support/scenario.h"

using namespace vorthane;
using vorthane::testing::ScriptedConsole;
using vorthane::testing::TempDir;

TEST(Graphics, BufferIsInterleavedMostSignificantBitLeft) {
  Screen s;
  s.select(ScreenMode::kGraphics);
  s.set_pixel(0, 0, 1);
  s.set_pixel(9, 1, 1);
  s.set_pixel(639, 199, 1);
  EXPECT_EQ(s.byte_at(0), 0x80);
  // Even rows start at byte 0 and odd rows at 8192, 80 bytes to a row. Pixel (9, 1) is in byte 9 /
  // 8 = 1 of the first odd row, second bit from the left, hence 0x40. Pixel (639, 199) is in byte
  // 79 of the odd row with index 99, last bit.
  EXPECT_EQ(s.byte_at(8192 + 1), 0x40);
  EXPECT_EQ(s.byte_at(8192 + 80 * 99 + 79), 0x01);
  s.write_byte(80, 0xFF);  // row 2, first byte
  EXPECT_EQ(s.pixel(7, 2), 1);
  EXPECT_EQ(s.pixel(8, 2), 0);
}

TEST(Graphics, LinesIncludeBothEndsAndRectanglesOutline) {
  Screen s;
  s.select(ScreenMode::kGraphics);
  s.line(10, 10, 20, 15);
  EXPECT_EQ(s.pixel(10, 10), 1);
  EXPECT_EQ(s.pixel(20, 15), 1);
  s.line(30, 30, 30, 30);
  EXPECT_EQ(s.pixel(30, 30), 1);
  s.rectangle(100, 100, 110, 105);
  EXPECT_EQ(s.pixel(100, 105), 1);
  EXPECT_EQ(s.pixel(110, 100), 1);
  EXPECT_EQ(s.pixel(105, 102), 0);
  s.fill(200, 50, 203, 52);
  int lit = 0;
  // The scan goes one pixel beyond the filled box on each side, so a fill that is too large fails
  // too: 4 columns by 3 rows make 12.
  for (int y = 49; y <= 53; ++y)
    for (int x = 199; x <= 204; ++x) lit += s.pixel(x, y);
  EXPECT_EQ(lit, 12);
  s.line(20, 15, 10, 10, 0);  // erasing by drawing again in colour 0
  EXPECT_EQ(s.pixel(15, 12) + s.pixel(10, 10) + s.pixel(20, 15), 0);
  EXPECT_THROW(s.line(0, 0, 640, 0), FatalError);
  EXPECT_THROW(s.fill(-1, 0, 5, 5), FatalError);
  EXPECT_THROW(s.write_byte(16384, 1), FatalError);
}

TEST(Graphics, TextOverGraphicsDrawsGlyphsAndKeepsCharacters) {
  Screen s;
  s.select(ScreenMode::kGraphics);
  s.locate(2, 3);
  s.print("A");
  EXPECT_EQ(s.char_at(2, 3), 'A');
  int ink = 0;
  // Row 2, column 3 is the 8 x 8 cell whose corner is x = (3 - 1) * 8 = 16, y = (2 - 1) * 8 = 8.
  for (int y = 8; y < 16; ++y)
    for (int x = 16; x < 24; ++x) ink += s.pixel(x, y);
  EXPECT_GT(ink, 0);
  s.clear();
  EXPECT_EQ(s.pixel(16, 8) + s.pixel(17, 9), 0);
  EXPECT_EQ(s.char_at(2, 3), ' ');
}

TEST(Pictures, LoadChecksTheHeaderAndLength) {
  TempDir dir;
  std::vector<uint8_t> data(16384, 0);
  data[0] = 0xAA;
  data[16383] = 0x55;
  write_file_atomically("GOOD.EXE", make_block_image(data));
  auto bad_header = make_block_image(data);
  bad_header[0] = 0xFE;
  write_file_atomically("BAD.EXE", bad_header);
  auto short_file = make_block_image(data);
  short_file.resize(100);
  write_file_atomically("SHORT.EXE", short_file);

  ScriptedConsole sc("");
  Console& c = sc.console;
  c.select_graphics();
  c.load_picture("GOOD.EXE");
  EXPECT_EQ(c.screen().byte_at(0), 0xAA);
  EXPECT_EQ(c.screen().byte_at(16383), 0x55);
  auto message = [&](const char* name) {
    try {
      c.load_picture(name);
    } catch (const FatalError& e) {
      return std::string(e.what());
    }
    return std::string("loaded");
  };
  EXPECT_EQ(message("MISSING.EXE"), "File not found");
  EXPECT_EQ(message("BAD.EXE"), "Bad file mode");
  EXPECT_EQ(message("SHORT.EXE"), "Input past end");
}

TEST(Pictures, AnEmptyPictureLeavesTheScreenAsItIs) {
  TempDir dir;
  write_file_atomically("EMPTY.EXE", make_block_image({}));
  ScriptedConsole sc("");
  Console& c = sc.console;
  c.select_graphics();
  // A byte set beforehand shows whether a load without data clears the screen.
  c.screen().write_byte(5, 0x3C);
  c.load_picture("EMPTY.EXE");
  EXPECT_EQ(c.screen().byte_at(5), 0x3C);
}
