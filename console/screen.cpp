/*
 * Keeps a character grid and a one-bit-per-pixel graphics buffer in step. Printed text goes
 * through write_cell, which stores the character, draws its glyph in graphics mode and moves the
 * cursor; new_line and advance_row then decide whether to scroll. Drawing calls touch the buffer
 * alone, so the grid keeps no trace of them. Changes to either raise changed_, while moving the
 * cursor by itself does not.
 */
#include "console/screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "console/fatal.h"
#include "console/font8x8.h"
#include "console/number_format.h"

namespace vorthane {

namespace {
constexpr uint8_t kBlank = 32;

void check_point(int x, int y) {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) throw FatalError(kIllegalFunctionCall);
}
}  // namespace

Screen::Screen() {
  for (auto& row : text_) row.fill(kBlank);
}

void Screen::select(ScreenMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  for (auto& row : text_) row.fill(kBlank);
  blank_graphics();
  row_ = column_ = 1;
  changed_ = true;
}

void Screen::clear() {
  for (auto& row : text_) row.fill(kBlank);
  if (mode_ == ScreenMode::kGraphics) blank_graphics();
  row_ = column_ = 1;
  changed_ = true;
}

void Screen::blank_graphics() {
  buffer_.fill(0);
}

void Screen::locate(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) {
    throw FatalError(kIllegalFunctionCall);
  }
  row_ = row;
  column_ = column;
}

void Screen::fit(size_t length) {
  // With the cursor in column 71, ten characters still fit (80 - 71 + 1) and eleven start a new
  // row. From column 1 a longer text is left to wrap in write_cell.
  if (column_ != 1 && static_cast<int>(length) > kColumns - column_ + 1) new_line();
}

void Screen::print(std::string_view text, bool line_end) {
  fit(text.size());
  for (char c : text) write_cell(static_cast<uint8_t>(c));
  if (line_end) new_line();
}

void Screen::print_number(float value, bool line_end) {
  print(format_number(value), line_end);
}

void Screen::tab(int column) {
  // The upper limit also ends the loop below: write_cell wraps after column 80, so a larger target
  // would never be reached.
  if (column < 1 || column > kColumns) throw FatalError(kIllegalFunctionCall);
  if (column_ > column) new_line();
  while (column_ < column) write_cell(kBlank);
}

void Screen::new_line() {
  column_ = 1;
  advance_row();
}

void Screen::put_char(uint8_t ch) {
  write_cell(ch);
}

// Blanks the cell it moves onto; at row 1, column 1 it does nothing.
void Screen::back_space() {
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = kColumns;
  } else {
    return;
  }
  text_[row_ - 1][column_ - 1] = kBlank;
  if (mode_ == ScreenMode::kGraphics) draw_glyph(row_, column_, kBlank);
  changed_ = true;
}

void Screen::write_cell(uint8_t ch) {
  text_[row_ - 1][column_ - 1] = ch;
  if (mode_ == ScreenMode::kGraphics) draw_glyph(row_, column_, ch);
  changed_ = true;
  // The wrap comes at once, not with the next character, so filling column 80 of row 24 or 25
  // already scrolls.
  if (++column_ > kColumns) new_line();
}

void Screen::advance_row() {
  // Leaving row 24 or row 25 scrolls rows 1..24; row 25 itself never scrolls.
  if (row_ >= kScrollRows) {
    scroll();
    row_ = kScrollRows;
  } else {
    ++row_;
  }
}

void Screen::scroll() {
  for (int r = 0; r + 1 < kScrollRows; ++r) text_[r] = text_[r + 1];
  text_[kScrollRows - 1].fill(kBlank);
  if (mode_ == ScreenMode::kGraphics) {
    constexpr int kTextPixels = kScrollRows * 8;
    for (int y = 0; y < kTextPixels; ++y) {
      for (int b = 0; b < kColumns; ++b) {
        int from = y + 8 < kTextPixels ? buffer_[byte_offset(b * 8, y + 8)] : 0;
        buffer_[byte_offset(b * 8, y)] = static_cast<uint8_t>(from);
      }
    }
  }
  changed_ = true;
}

void Screen::draw_glyph(int row, int column, uint8_t ch) {
  const auto& glyph = font8x8()[ch];
  int x = (column - 1) * 8;
  int y = (row - 1) * 8;
  // A text column is exactly one byte wide, so the glyph replaces whatever was drawn in its cell.
  for (int i = 0; i < 8; ++i) buffer_[byte_offset(x, y + i)] = glyph[i];
}

void Screen::set_pixel(int x, int y, int colour) {
  check_point(x, y);
  uint8_t& b = buffer_[byte_offset(x, y)];
  // The leftmost pixel is the top bit: x = 10 lies in byte 1 of its line under mask 0x20.
  uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
  if (colour) {
    b |= bit;
  } else {
    b &= static_cast<uint8_t>(~bit);
  }
  changed_ = true;
}

int Screen::pixel(int x, int y) const {
  check_point(x, y);
  return (buffer_[byte_offset(x, y)] >> (7 - x % 8)) & 1;
}

void Screen::line(int x1, int y1, int x2, int y2, int colour) {
  check_point(x1, y1);
  check_point(x2, y2);
  // Bresenham's line, both ends included.
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  // dy is kept negative, so err balances both axes. From (0,0) to (2,1) it starts at 1, and the
  // pixels set are (0,0), (1,1) and (2,1).
  int err = dx + dy;
  for (;;) {
    set_pixel(x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x1 += sx;
    if (e2 <= dx) err += dx, y1 += sy;
  }
}

void Screen::rectangle(int x1, int y1, int x2, int y2, int colour) {
  line(x1, y1, x2, y1, colour);
  line(x2, y1, x2, y2, colour);
  line(x2, y2, x1, y2, colour);
  line(x1, y2, x1, y1, colour);
}

void Screen::fill(int x1, int y1, int x2, int y2, int colour) {
  check_point(x1, y1);
  check_point(x2, y2);
  for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) set_pixel(x, y, colour);
  }
}

void Screen::write_byte(int offset, uint8_t value) {
  if (offset < 0 || offset >= kBufferSize) throw FatalError(kIllegalFunctionCall);
  buffer_[offset] = value;
  changed_ = true;
}

void Screen::load_buffer(const uint8_t* data, size_t length) {
  // An empty picture has no data pointer to copy from.
  if (length == 0) return;
  // A longer picture is cut at the buffer's end; a shorter one leaves the remaining bytes as they
  // were.
  std::memcpy(buffer_.data(), data, std::min(length, buffer_.size()));
  changed_ = true;
}

}  // namespace vorthane
