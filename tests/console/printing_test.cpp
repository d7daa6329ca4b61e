/*
 * Checks how a screen of 25 rows by 80 columns places characters. The tests set the cursor with
 * locate, print, and read back the cells and often the cursor too, because where one print ends
 * decides where the next one starts. Row ends, scrolling and mode switches are the cases that move
 * or wipe what is already there.
 */
#include <gtest/gtest.h>

#include "console/fatal.h"
#include "console/screen.h"
#include "tests/support/scenario.h"

using namespace vorthane;
using vorthane::testing::screen_row;

namespace {
// Collects the raw character codes of a row, one byte to a cell. screen_row gives glyphs instead,
// which can take several bytes, so offsets in its result need not be columns.
std::string row_text(const Screen& s, int row) {
  std::string out;
  for (int c = 1; c <= kColumns; ++c) out += static_cast<char>(s.char_at(row, c));
  return out;
}
std::string trimmed(const Screen& s, int row) {
  std::string t = row_text(s, row);
  return t.substr(0, t.find_last_not_of(' ') + 1);
}
}  // namespace

TEST(Printing, EightyCharactersWithLineEndLeaveAnEmptyRow) {
  Screen s;
  s.locate(3, 1);
  s.print(std::string(80, 'X'), true);
  // The 80th character has already moved the cursor to row 4, and the line end then moves it to
  // row 5.
  s.print("NEXT");
  EXPECT_EQ(row_text(s, 3), std::string(80, 'X'));
  EXPECT_EQ(trimmed(s, 4), "");
  EXPECT_EQ(trimmed(s, 5), "NEXT");
}

TEST(Printing, TextThatDoesNotFitStartsANewRowUnlessInColumnOne) {
  Screen s;
  s.locate(2, 76);
  s.print("ABCDEF");  // 6 > 80 - 76 + 1
  EXPECT_EQ(trimmed(s, 2), "");
  EXPECT_EQ(trimmed(s, 3), "ABCDEF");
  s.locate(5, 76);
  s.print("ABCDE");  // fits exactly
  EXPECT_EQ(row_text(s, 5).substr(75), "ABCDE");
  EXPECT_EQ(s.row(), 6);
  EXPECT_EQ(s.column(), 1);
  // From column 1 a long text runs across the row end.
  s.locate(8, 1);
  s.print(std::string(85, 'L'));
  EXPECT_EQ(row_text(s, 8), std::string(80, 'L'));
  EXPECT_EQ(trimmed(s, 9), "LLLLL");
}

TEST(Printing, RowsOneToTwentyFourScrollAndRowTwentyFiveNever) {
  Screen s;
  s.locate(1, 1);
  s.print("TOP");
  s.locate(25, 1);
  s.print("BOTTOM");
  s.locate(24, 1);
  s.print("LAST", true);  // leaving row 24 scrolls
  EXPECT_EQ(trimmed(s, 1), "");
  EXPECT_EQ(trimmed(s, 23), "LAST");
  EXPECT_EQ(trimmed(s, 24), "");
  EXPECT_EQ(trimmed(s, 25), "BOTTOM");
  EXPECT_EQ(s.row(), 24);
  // A character written in column 80 of row 25 moves to the next row: rows 1..24 scroll.
  s.locate(25, 80);
  s.print("Z");
  // The second scroll moves LAST from row 23 to 22, while row 25 stays in place.
  EXPECT_EQ(trimmed(s, 22), "LAST");
  EXPECT_EQ(s.row(), 24);
  EXPECT_EQ(s.column(), 1);
  EXPECT_EQ(row_text(s, 25).substr(79), "Z");
}

TEST(Printing, NumbersAndTabs) {
  Screen s;
  s.locate(1, 1);
  s.print("(");
  s.print_number(1);
  s.print(")");
  EXPECT_EQ(trimmed(s, 1), "( 1 )");
  s.locate(2, 78);
  s.print_number(-3);  // "-3 " fits exactly
  EXPECT_EQ(row_text(s, 2).substr(77), "-3 ");
  s.locate(4, 79);
  s.print_number(5);  // " 5 " does not fit
  EXPECT_EQ(trimmed(s, 5), " 5");
  s.locate(7, 10);
  s.tab(20);
  s.print("T");
  EXPECT_EQ(row_text(s, 7).substr(19, 1), "T");
  s.tab(5);  // already beyond: a new row first
  s.print("U");
  EXPECT_EQ(row_text(s, 8).substr(0, 5), "    U");
}

TEST(Printing, ControlCodesAreShownAsGlyphs) {
  Screen s;
  s.locate(1, 1);
  // Codes 13 and 10 fill a cell each here; they neither end the line nor move the cursor down.
  s.print(std::string("\x01\x0D\x0A", 3));
  EXPECT_EQ(s.char_at(1, 1), 1);
  EXPECT_EQ(s.char_at(1, 2), 13);
  EXPECT_EQ(s.char_at(1, 3), 10);
  // The smiley is three bytes in UTF-8, so substr(0, 3) takes one cell.
  EXPECT_EQ(screen_row(s, 1).substr(0, 3), "\u263A");
}

TEST(Printing, PositionsOutsideTheScreenAreIllegal) {
  Screen s;
  EXPECT_THROW(s.locate(0, 1), FatalError);
  EXPECT_THROW(s.locate(26, 1), FatalError);
  EXPECT_THROW(s.locate(1, 81), FatalError);
  try {
    s.locate(1, 0);
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), "Illegal function call");
  }
}

TEST(Screens, SwitchingModesBlanksAndSelectingTheSameKeeps) {
  Screen s;
  s.locate(3, 3);
  s.print("KEEP");
  s.select(ScreenMode::kText);
  EXPECT_EQ(trimmed(s, 3), "  KEEP");
  s.select(ScreenMode::kGraphics);
  EXPECT_EQ(trimmed(s, 3), "");
  s.line(0, 0, 10, 0);
  s.locate(2, 1);
  s.print("G");
  s.select(ScreenMode::kGraphics);
  EXPECT_EQ(s.pixel(5, 0), 1);
  EXPECT_EQ(s.char_at(2, 1), 'G');
  s.select(ScreenMode::kText);
  EXPECT_EQ(s.char_at(2, 1), ' ');
  s.select(ScreenMode::kGraphics);
  // Nothing is kept for a mode while the other is on: the line drawn before the switch is gone on
  // return.
  EXPECT_EQ(s.pixel(5, 0), 0);
}
