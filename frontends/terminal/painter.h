#pragma once
// Keeps track of what the terminal shows and writes only the cells that changed: cursor
// moves (CSI row;column H) and the characters, in UTF-8. The terminal runs with automatic
// wrapping off, so writing the last column never scrolls.
#include <string>

#include "frontends/terminal/cell_picture.h"

namespace vorthane {

class Painter {
 public:
  Painter();

  // The bytes that turn what the terminal shows into `cells`.
  std::string update(const CellGrid& cells);

  // The terminal's content is lost (a resize, a return from the background): the bytes
  // that clear it. The next update draws every cell that is not blank.
  std::string clear();

  // The bytes that put the terminal's cursor at a 1-based row and column (none when it is
  // there already).
  std::string place_cursor(int row, int column);

 private:
  CellGrid shown_;
  // Where the terminal's cursor stands (0-based); -1 when not known.
  int cursor_row_ = -1;
  int cursor_column_ = -1;
};

// The terminal's escape sequence that moves the cursor to a 1-based row and column.
std::string cursor_to(int row, int column);

}  // namespace vorthane
