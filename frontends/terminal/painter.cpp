/*
 * Compares a wanted grid with a remembered copy of the screen and returns the escape codes and
 * UTF-8 text that turn one into the other. The copy and the cursor position change while the bytes
 * are built, so callers must send every returned string, in order, or later updates start from a
 * wrong picture.
 */
#include "frontends/terminal/painter.h"

#include "console/cp437.h"

namespace vorthane {

namespace {

size_t utf8_length(char32_t cp) {
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

}  // namespace

std::string cursor_to(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

Painter::Painter() {
  for (CellRow& row : shown_) row.fill(U' ');
}

std::string Painter::clear() {
  for (CellRow& row : shown_) row.fill(U' ');
  cursor_row_ = 0;
  cursor_column_ = 0;
  return "\x1b[H\x1b[2J";
}

std::string Painter::place_cursor(int row, int column) {
  // An unknown position (-1) matches no 1-based argument, so the move is then sent.
  if (cursor_row_ == row - 1 && cursor_column_ == column - 1) return {};
  cursor_row_ = row - 1;
  cursor_column_ = column - 1;
  return cursor_to(row, column);
}

std::string Painter::update(const CellGrid& cells) {
  std::string out;
  for (int r = 0; r < kRows; ++r) {
    const CellRow& want = cells[r];
    CellRow& have = shown_[r];
    for (int c = 0; c < kColumns; ++c) {
      if (want[c] == have[c]) continue;
      if (cursor_row_ != r || cursor_column_ != c) {
        // A short run of unchanged cells is cheaper to write again than to jump over.
        const std::string jump = cursor_to(r + 1, c + 1);
        size_t rewrite = 0;
        const bool behind = cursor_row_ == r && cursor_column_ >= 0 && cursor_column_ < c;
        if (behind) {
          // Counts bytes, not cells: the jump to row 5, column 10 takes 7, so seven ASCII cells
          // are rewritten but only two three-byte characters.
          for (int k = cursor_column_; k < c && rewrite <= jump.size(); ++k) {
            rewrite += utf8_length(have[k]);
          }
        }
        if (behind && rewrite <= jump.size()) {
          // Cells left of c already match the wanted row, so this changes nothing visible.
          for (int k = cursor_column_; k < c; ++k) append_utf8(out, have[k]);
        } else {
          out += jump;
        }
      }
      append_utf8(out, want[c]);
      have[c] = want[c];
      cursor_row_ = r;
      cursor_column_ = c + 1;
      // At the last column terminals differ on where the cursor stays: move it next time.
      if (cursor_column_ >= kColumns) cursor_row_ = cursor_column_ = -1;
    }
  }
  return out;
}

}  // namespace vorthane
