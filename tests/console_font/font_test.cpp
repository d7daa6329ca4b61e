// The 8x8 font: every printable character shows, and the box-drawing and block glyphs
// meet their neighbours at the cell edges.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "console/font8x8.h"

namespace vorthane {
namespace {

using Glyph = std::array<uint8_t, 8>;

bool ink(const Glyph& glyph, int row, int column) {
  return (glyph[row] & (0x80 >> column)) != 0;
}

// Ink along one edge of a cell as a string of '#' and '.', left to right or top to bottom.
std::string edge(const Glyph& glyph, char side) {
  std::string out;
  for (int i = 0; i < 8; ++i) {
    bool on = side == 'U'   ? ink(glyph, 0, i)
              : side == 'D' ? ink(glyph, 7, i)
              : side == 'L' ? ink(glyph, i, 0)
                            : ink(glyph, i, 7);
    out += on ? '#' : '.';
  }
  return out;
}

// What an edge must show for an arm of weight 0 (none), 1 (single) or 2 (double): single
// lines run on row and column 3, double lines on 2 and 4.
std::string arm_profile(char weight) {
  if (weight == '1') return "...#....";
  if (weight == '2') return "..#.#...";
  return "........";
}

TEST(Font, PrintableAsciiHasInkAndBlanksAreBlank) {
  const auto& font = font8x8();
  for (int code = 33; code <= 126; ++code) {
    int pixels = 0;
    for (uint8_t row : font[code]) pixels += std::popcount(row);
    EXPECT_GE(pixels, 4) << "code " << code;
  }
  for (int code : {0, 32, 255}) EXPECT_EQ(font[code], Glyph{}) << "code " << code;
}

TEST(Font, EveryCodeOutsideTheBlanksHasItsOwnGlyph) {
  // A glyph left out or copied by mistake shows as a duplicate of another code.
  const auto& font = font8x8();
  for (int a = 1; a < 255; ++a) {
    if (a == 32) continue;
    for (int b = a + 1; b < 255; ++b) {
      if (b == 32) continue;
      EXPECT_NE(font[a], font[b]) << "codes " << a << " and " << b;
    }
  }
}

TEST(Font, BoxDrawingArmsMeetAtTheCellEdges) {
  // Arm weights up, down, left, right for every box-drawing code.
  struct Box {
    int code;
    const char* arms;
  };
  const Box boxes[] = {
      {179, "1100"}, {180, "1110"}, {181, "1120"}, {182, "2210"}, {183, "0210"}, {184, "0120"},
      {185, "2220"}, {186, "2200"}, {187, "0220"}, {188, "2020"}, {189, "2010"}, {190, "1020"},
      {191, "0110"}, {192, "1001"}, {193, "1011"}, {194, "0111"}, {195, "1101"}, {196, "0011"},
      {197, "1111"}, {198, "1102"}, {199, "2201"}, {200, "2002"}, {201, "0202"}, {202, "2022"},
      {203, "0222"}, {204, "2202"}, {205, "0022"}, {206, "2222"}, {207, "1022"}, {208, "2011"},
      {209, "0122"}, {210, "0211"}, {211, "2001"}, {212, "1002"}, {213, "0102"}, {214, "0201"},
      {215, "2211"}, {216, "1122"}, {217, "1010"}, {218, "0101"},
  };
  const auto& font = font8x8();
  const char sides[] = {'U', 'D', 'L', 'R'};
  for (const Box& box : boxes) {
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(edge(font[box.code], sides[i]), arm_profile(box.arms[i]))
          << "code " << box.code << " side " << sides[i];
    }
  }
}

TEST(Font, BoxCornersCloseTheirLines) {
  // The single-line corner joins its two arms at the centre, the double corner closes both
  // of its lines: no gap inside the cell.
  const auto& font = font8x8();
  EXPECT_EQ(font[218], (Glyph{0x00, 0x00, 0x00, 0x1F, 0x10, 0x10, 0x10, 0x10}));  // ┌
  EXPECT_EQ(font[201], (Glyph{0x00, 0x00, 0x3F, 0x20, 0x2F, 0x28, 0x28, 0x28}));  // ╔
  EXPECT_EQ(font[188], (Glyph{0x28, 0x28, 0xE8, 0x08, 0xF8, 0x00, 0x00, 0x00}));  // ╝
}

TEST(Font, BlocksAndShades) {
  const auto& font = font8x8();
  const Glyph full{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(font[219], full);
  EXPECT_EQ(font[220], (Glyph{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(font[223], (Glyph{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
  EXPECT_EQ(font[221], (Glyph{0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}));
  EXPECT_EQ(font[222], (Glyph{0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}));
  // Shades: 16, 32 and 48 of the 64 pixels, in patterns that repeat within the cell so
  // that a row of them shows no seams.
  const int expected_ink[] = {16, 32, 48};
  for (int i = 0; i < 3; ++i) {
    const Glyph& shade = font[176 + i];
    int pixels = 0;
    for (int row = 0; row < 8; ++row) {
      pixels += std::popcount(shade[row]);
      EXPECT_EQ(shade[row], shade[(row + 2) % 8]) << "code " << 176 + i << " row " << row;
      EXPECT_EQ(shade[row] >> 4, shade[row] & 0x0F) << "code " << 176 + i << " row " << row;
    }
    EXPECT_EQ(pixels, expected_ink[i]) << "code " << 176 + i;
  }
}

}  // namespace
}  // namespace vorthane
