// What the terminal shows for a screen model: the cells, and the bytes that draw them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "console/screen.h"
#include "frontends/terminal/cell_picture.h"
#include "frontends/terminal/painter.h"

using namespace vorthane;

namespace {

char32_t cell(const CellGrid& cells, int row, int column) {
  return cells[row - 1][column - 1];
}

// The first cell where two grids differ, as "row,column: a b", or "" when they agree.
std::string difference(const CellGrid& a, const CellGrid& b) {
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      if (a[r][c] != b[r][c]) {
        return std::to_string(r + 1) + "," + std::to_string(c + 1) + ": " +
               std::to_string(a[r][c]) + " " + std::to_string(b[r][c]);
      }
    }
  }
  return "";
}

Screen graphics_screen() {
  Screen screen;
  screen.select(ScreenMode::kGraphics);
  return screen;
}

// Just enough of a terminal with automatic wrap off to replay what the painter writes:
// cursor moves, clearing, and UTF-8 characters.
class TinyTerminal {
 public:
  TinyTerminal() { clear(); }

  void play(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      if (bytes[i] == '\x1b') {
        ASSERT_LT(i + 1, bytes.size());
        ASSERT_EQ(bytes[i + 1], '[');
        size_t end = i + 2;
        while (end < bytes.size() &&
               (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';')) {
          ++end;
        }
        ASSERT_LT(end, bytes.size());
        const std::string parameters = bytes.substr(i + 2, end - i - 2);
        if (bytes[end] == 'H') {
          int row = 1, column = 1;
          if (!parameters.empty()) {
            ASSERT_EQ(std::sscanf(parameters.c_str(), "%d;%d", &row, &column), 2);
          }
          row_ = row - 1;
          column_ = column - 1;
        } else {
          ASSERT_EQ(bytes[end], 'J');
          ASSERT_EQ(parameters, "2");
          clear_cells();
        }
        i = end + 1;
        continue;
      }
      const auto lead = static_cast<unsigned char>(bytes[i]);
      const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
      for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (bytes[i + k] & 0x3F);
      i += length;
      ASSERT_GE(cp, 0x20u) << "control code written";
      ASSERT_LT(row_, kRows);
      cells_[row_][column_] = cp;
      if (column_ < kColumns - 1) ++column_;
    }
  }
  const CellGrid& cells() const { return cells_; }

 private:
  void clear() {
    clear_cells();
    row_ = column_ = 0;
  }
  void clear_cells() {
    for (CellRow& row : cells_) row.fill(U' ');
  }
  CellGrid cells_;
  int row_ = 0;
  int column_ = 0;
};

}  // namespace

TEST(CellPicture, TextScreenShowsTheCodePageAsUnicode) {
  Screen screen;
  screen.locate(3, 79);
  screen.print("\xC9\xCD");  // fits the rest of row 3 exactly
  screen.locate(25, 1);
  screen.print(std::string("\x01\xE1\xFF", 3));
  const CellGrid cells = render_cells(screen, true);
  EXPECT_EQ(cell(cells, 3, 79), U'╔');
  EXPECT_EQ(cell(cells, 3, 80), U'═');
  EXPECT_EQ(cell(cells, 25, 1), U'☺');
  EXPECT_EQ(cell(cells, 25, 2), U'ß');
  EXPECT_EQ(cell(cells, 25, 3), U'\u00A0');
  EXPECT_EQ(cell(cells, 1, 1), U' ');
}

TEST(CellPicture, EachBrailleDotIsTheOrOfAFourByTwoBlock) {
  struct Case {
    int x, y;         // a lit pixel
    int row, column;  // the cell it falls in
    uint8_t dots;
  };
  const std::vector<Case> cases = {
      {0, 0, 1, 1, 0x01}, {3, 1, 1, 1, 0x01},       {0, 2, 1, 1, 0x02}, {3, 5, 1, 1, 0x04},
      {0, 7, 1, 1, 0x40}, {4, 0, 1, 1, 0x08},       {7, 3, 1, 1, 0x10}, {5, 4, 1, 1, 0x20},
      {7, 6, 1, 1, 0x80}, {639, 199, 25, 80, 0x80}, {8, 8, 2, 2, 0x01}, {231, 125, 16, 29, 0x20},
  };
  for (const Case& c : cases) {
    Screen screen = graphics_screen();
    screen.set_pixel(c.x, c.y, 1);
    const CellGrid cells = render_cells(screen, true);
    EXPECT_EQ(cell(cells, c.row, c.column), 0x2800u + c.dots) << c.x << "," << c.y;
    int lit = 0;
    for (const CellRow& row : cells) {
      for (char32_t cp : row) lit += cp != U' ';
    }
    EXPECT_EQ(lit, 1) << c.x << "," << c.y;
  }
  // A full cell lights all eight dots; the odd pixel rows of the buffer count as well.
  Screen screen = graphics_screen();
  screen.fill(16, 8, 23, 15);
  EXPECT_EQ(cell(render_cells(screen, true), 2, 3), U'\u28FF');
}

TEST(CellPicture, TextOverGraphicsShowsWhileItsGlyphIsIntact) {
  Screen screen = graphics_screen();
  screen.line(0, 0, 230, 125);
  screen.locate(1, 31);
  screen.print("OPTIONS:");
  screen.locate(5, 5);
  screen.print("X");
  screen.locate(6, 6);
  screen.print("Y");
  screen.line(32, 35, 39, 35);     // a line through the X adds pixels: the X still reads
  screen.fill(40, 44, 47, 47, 0);  // the lower half of the Y is erased
  screen.locate(7, 7);
  screen.print("Z");
  screen.fill(48, 48, 55, 55, 0);  // the Z is gone altogether
  const CellGrid cells = render_cells(screen, true);
  EXPECT_EQ(cell(cells, 1, 31), U'O');
  EXPECT_EQ(cell(cells, 1, 38), U':');
  EXPECT_EQ(cell(cells, 5, 5), U'X');
  EXPECT_GE(cell(cells, 6, 6), 0x2801u);
  EXPECT_LE(cell(cells, 6, 6), 0x28FFu);
  EXPECT_EQ(cell(cells, 7, 7), U' ');
  EXPECT_EQ(cell(cells, 1, 1), 0x2800u + braille_dots(screen, 1, 1));
}

TEST(CellPicture, AsciiStandInsWithoutUtf8) {
  for (int code = 0; code < 256; ++code) {
    const char c = ascii_stand_in(static_cast<uint8_t>(code));
    EXPECT_TRUE(c >= 32 && c < 127) << code;
    if (code >= 32 && code < 127) {
      EXPECT_EQ(c, code);
    }
  }
  EXPECT_EQ(ascii_stand_in(0xC9), '+');  // ╔
  EXPECT_EQ(ascii_stand_in(0xCD), '=');  // ═
  EXPECT_EQ(ascii_stand_in(0xB3), '|');  // │
  EXPECT_EQ(ascii_stand_in(0x82), 'e');  // é

  Screen screen = graphics_screen();
  screen.line(0, 0, 0, 15);  // a vertical line down the left of two cells
  screen.line(8, 7, 15, 7);  // a horizontal line along the bottom of a cell
  screen.locate(3, 1);
  screen.print("\xC9");
  const CellGrid cells = render_cells(screen, false);
  EXPECT_EQ(cell(cells, 1, 1), U'|');
  EXPECT_EQ(cell(cells, 2, 1), U'|');
  EXPECT_EQ(cell(cells, 1, 2), U'_');
  EXPECT_EQ(cell(cells, 3, 1), U'+');
  for (const CellRow& row : cells) {
    for (char32_t cp : row) EXPECT_LT(cp, 128u);
  }
}

TEST(Painter, WritesOnlyWhatChangedAndTheTerminalEndsUpShowingTheModel) {
  Painter painter;
  TinyTerminal terminal;
  terminal.play(painter.clear());
  CellGrid model;
  for (CellRow& row : model) row.fill(U' ');
  EXPECT_EQ(painter.update(model), "");

  // Random screens of text and braille, changed a little at a time and sometimes all over,
  // including the last column and the last row.
  std::mt19937 generator(7);
  const std::vector<char32_t> glyphs = {U'A', U'╔', U'\u28FF', U'\u2801', U' ', U'☺'};
  for (int round = 0; round < 60; ++round) {
    const int changes = round % 10 == 0 ? 2000 : static_cast<int>(generator() % 12);
    for (int k = 0; k < changes; ++k) {
      model[generator() % kRows][generator() % kColumns] = glyphs[generator() % glyphs.size()];
    }
    model[kRows - 1][kColumns - 1] = glyphs[round % glyphs.size()];
    terminal.play(painter.update(model));
    ASSERT_EQ(difference(terminal.cells(), model), "") << "round " << round;
  }
  EXPECT_EQ(painter.update(model), "");

  // One changed cell costs a cursor move and the character; a neighbour two cells on is
  // reached by writing the cell between again rather than by another move.
  model[9][39] = U'B';
  const std::string one = painter.update(model);
  EXPECT_EQ(one, cursor_to(10, 40) + "B");
  terminal.play(one);
  model[9][42] = U'C';
  model[9][44] = U'D';
  const std::string bytes = painter.update(model);
  terminal.play(bytes);
  EXPECT_EQ(difference(terminal.cells(), model), "");
  EXPECT_LT(bytes.size(), 2 * cursor_to(10, 43).size());

  // After a clear everything that is not blank is drawn again.
  terminal.play(painter.clear());
  terminal.play(painter.update(model));
  EXPECT_EQ(difference(terminal.cells(), model), "");
}
