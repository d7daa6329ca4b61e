// bdf_glyphs: prints glyphs of an 8x8 BDF font as blocks of the font source
// (data/font/font8x8.txt), to import glyphs from a font under a free licence.
//
//   bdf_glyphs FONT.bdf FIRST LAST
//
// Each glyph is placed in the 8 x 8 cell with the font's baseline FONT_ASCENT rows below
// the top of the cell. A glyph that does not fit the cell, or a code the font lacks, is an
// error: the import must be exact, never silently clipped.
#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr int kCell = 8;

using Cell = std::array<uint8_t, kCell>;

struct Font {
  int ascent = kCell;
  std::map<int, Cell> glyphs;
};

class ImportError {
 public:
  explicit ImportError(std::string message) : message_(std::move(message)) {}
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

struct Box {
  int width = 0, height = 0, x_offset = 0, y_offset = 0;
};

Cell place_glyph(int code, const Box& box, const std::string* rows, int ascent) {
  Cell cell{};
  for (int r = 0; r < box.height; ++r) {
    unsigned long bits = std::stoul(rows[r], nullptr, 16);
    int hex_bits = static_cast<int>(rows[r].size()) * 4;
    // Baseline-relative height of this pixel row, then its row in the cell.
    int cell_row = ascent - 1 - (box.y_offset + box.height - 1 - r);
    for (int c = 0; c < box.width; ++c) {
      if (((bits >> (hex_bits - 1 - c)) & 1) == 0) continue;
      int cell_column = box.x_offset + c;
      if (cell_row < 0 || cell_row >= kCell || cell_column < 0 || cell_column >= kCell) {
        throw ImportError("glyph " + std::to_string(code) + " does not fit the 8x8 cell");
      }
      cell[cell_row] = static_cast<uint8_t>(cell[cell_row] | (0x80 >> cell_column));
    }
  }
  return cell;
}

Font read_bdf(std::istream& in) {
  Font font;
  std::string line;
  int code = -1;
  Box box;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "FONT_ASCENT") {
      words >> font.ascent;
    } else if (keyword == "ENCODING") {
      words >> code;
    } else if (keyword == "BBX") {
      words >> box.width >> box.height >> box.x_offset >> box.y_offset;
    } else if (keyword == "BITMAP") {
      if (box.height < 0 || box.height > kCell || box.width > kCell) {
        throw ImportError("glyph " + std::to_string(code) + " is larger than 8x8");
      }
      std::string rows[kCell];
      for (int r = 0; r < box.height; ++r) {
        if (!std::getline(in, rows[r])) throw ImportError("the font ends inside a bitmap");
        if (!rows[r].empty() && rows[r].back() == '\r') rows[r].pop_back();
        if (rows[r].empty() ||
            rows[r].find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
          throw ImportError("bad bitmap row in glyph " + std::to_string(code));
        }
      }
      if (code >= 0) font.glyphs[code] = place_glyph(code, box, rows, font.ascent);
    }
  }
  return font;
}

void print_block(int code, const Cell& cell) {
  std::cout << "code " << code << "\n";
  for (uint8_t bits : cell) {
    for (int c = 0; c < kCell; ++c) std::cout << ((bits & (0x80 >> c)) ? '#' : '.');
    std::cout << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: bdf_glyphs FONT.bdf FIRST LAST\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "bdf_glyphs: cannot read " << argv[1] << "\n";
    return 1;
  }
  try {
    int first = std::stoi(argv[2]);
    int last = std::stoi(argv[3]);
    Font font = read_bdf(in);
    for (int code = first; code <= last; ++code) {
      auto glyph = font.glyphs.find(code);
      if (glyph == font.glyphs.end())
        throw ImportError("the font has no glyph " + std::to_string(code));
      print_block(code, glyph->second);
    }
  } catch (const ImportError& error) {
    std::cerr << "bdf_glyphs: " << error.message() << "\n";
    return 1;
  } catch (const std::logic_error&) {
    std::cerr << "bdf_glyphs: FIRST and LAST must be numbers\n";
    return 2;
  }
  return 0;
}
