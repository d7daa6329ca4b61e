#pragma once
// What each of the terminal's 80 x 25 cells shows for a screen model. Text cells are the
// code page 437 characters; on the graphics screen every cell covers 8 x 8 pixels and shows
// them as Unicode braille (2 x 4 dots, each dot lit when any pixel of its 4 x 2 block is
// lit), except where a character printed over the picture is still there: that cell shows
// the character, so messages stay readable.
#include <array>
#include <cstdint>

#include "console/screen.h"

namespace vorthane {

using CellRow = std::array<char32_t, kColumns>;
using CellGrid = std::array<CellRow, kRows>;

// `unicode` false: only ASCII, for terminals without a UTF-8 locale.
CellGrid render_cells(const Screen& screen, bool unicode);

// The braille dots of one cell (bit 0..7 = dots 1..8 of the Unicode braille pattern).
uint8_t braille_dots(const Screen& screen, int row, int column);

// Stand-ins for terminals without UTF-8.
char ascii_stand_in(uint8_t code);
char ascii_dots(uint8_t dots);

}  // namespace vorthane
