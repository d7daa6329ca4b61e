#include "frontends/terminal/cell_picture.h"

#include <bit>
#include <string_view>

#include "console/cp437.h"
#include "console/font8x8.h"

namespace vorthane {

namespace {

constexpr char32_t kBrailleBlank = 0x2800;

// Dots 1..8 of a braille pattern: 1, 2, 3 and 7 down the left column, 4, 5, 6 and 8 down
// the right one.
constexpr std::array<uint8_t, 4> kLeftDot = {0x01, 0x02, 0x04, 0x40};
constexpr std::array<uint8_t, 4> kRightDot = {0x08, 0x10, 0x20, 0x80};
constexpr uint8_t kUpperDots = 0x1B;
constexpr uint8_t kLowerDots = 0xE4;
constexpr uint8_t kLeftColumn = 0x47;
constexpr uint8_t kRightColumn = 0xB8;
constexpr std::array<uint8_t, 4> kDotRow = {0x09, 0x12, 0x24, 0xC0};

// Code page 437 in plain ASCII: letters without their accents, box lines as - | = +,
// blocks and shades by their weight.
// clang-format off
constexpr std::string_view kAscii =
    " @@****.#o#mfdd*" "><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./" "0123456789:;<=>?" "@ABCDEFGHIJKLMNO" "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno" "pqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA" "EaAooouuyOUcLYPf" "aiounNao?--%%!<>"
    ".:#|++++++|+++++" "++++-++++++++=++" "+++++++++++#####"
    "aBGpSsutFOOd8oen" "=+><||/~o..vn2# ";
// clang-format on
static_assert(kAscii.size() == 256);

// A character counts as blank when its glyph lights nothing.
bool blank_code(uint8_t code) {
  return code == 0 || code == 32 || code == 255;
}

// The 8 pixel rows of a cell, one byte each.
std::array<uint8_t, 8> cell_bytes(const Screen& screen, int row, int column) {
  std::array<uint8_t, 8> bytes{};
  const int x = (column - 1) * 8;
  const int y = (row - 1) * 8;
  for (int i = 0; i < 8; ++i) bytes[i] = screen.byte_at(Screen::byte_offset(x, y + i));
  return bytes;
}

// Still showing the character printed there: every pixel of its glyph is lit. (A picture
// written over it, or a fill that erased it, leaves it unreadable; then the dots show.)
bool shows_character(const Screen& screen, int row, int column) {
  const uint8_t code = screen.char_at(row, column);
  if (blank_code(code)) return false;
  const auto& glyph = font8x8()[code];
  const auto bytes = cell_bytes(screen, row, column);
  for (int i = 0; i < 8; ++i) {
    if ((bytes[i] & glyph[i]) != glyph[i]) return false;
  }
  return true;
}

}  // namespace

char ascii_stand_in(uint8_t code) {
  return kAscii[code];
}

char ascii_dots(uint8_t dots) {
  if (dots == 0) return ' ';
  const int count = std::popcount(dots);
  const bool left_full = (dots & kLeftColumn) == kLeftColumn;
  const bool right_full = (dots & kRightColumn) == kRightColumn;
  if ((left_full && std::popcount(static_cast<uint8_t>(dots & kRightColumn)) <= 1) ||
      (right_full && std::popcount(static_cast<uint8_t>(dots & kLeftColumn)) <= 1)) {
    return '|';
  }
  for (int r = 0; r < 4; ++r) {
    if ((dots & ~kDotRow[r]) == 0) return r == 3 ? '_' : '-';
  }
  if (count >= 6) return '#';
  if ((dots & kLowerDots) == 0) return '\'';
  if ((dots & kUpperDots) == 0) return '.';
  return ':';
}

uint8_t braille_dots(const Screen& screen, int row, int column) {
  const auto bytes = cell_bytes(screen, row, column);
  uint8_t dots = 0;
  for (int r = 0; r < 4; ++r) {
    const uint8_t pair = bytes[2 * r] | bytes[2 * r + 1];
    if (pair & 0xF0) dots |= kLeftDot[r];
    if (pair & 0x0F) dots |= kRightDot[r];
  }
  return dots;
}

CellGrid render_cells(const Screen& screen, bool unicode) {
  CellGrid cells;
  const bool graphics = screen.mode() == ScreenMode::kGraphics;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      char32_t& cell = cells[row - 1][column - 1];
      if (!graphics || shows_character(screen, row, column)) {
        const uint8_t code = screen.char_at(row, column);
        cell = unicode ? cp437_to_unicode(code) : static_cast<char32_t>(ascii_stand_in(code));
        continue;
      }
      const uint8_t dots = braille_dots(screen, row, column);
      // An empty cell is a plain blank: fewer bytes, and copied text reads cleanly.
      if (dots == 0) {
        cell = U' ';
      } else {
        cell = unicode ? kBrailleBlank + dots : static_cast<char32_t>(ascii_dots(dots));
      }
    }
  }
  return cells;
}

}  // namespace vorthane
