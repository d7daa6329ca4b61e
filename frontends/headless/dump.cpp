#include "frontends/headless/dump.h"

#include <vector>

#include "console/cp437.h"
#include "console/font8x8.h"
#include "console/record_file.h"
#include "frontends/common/png_image.h"

namespace vorthane {

std::string screen_text(const Screen& screen) {
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column)
      out += cp437_utf8(screen.char_at(row, column));
    out += '\n';
  }
  out += screen.mode() == ScreenMode::kText ? "mode: text\n" : "mode: graphics\n";
  return out;
}

namespace {

// The picture the player sees: the graphics buffer, or the text grid drawn in the font.
std::vector<uint8_t> pbm_bytes(const Screen& screen) {
  std::string header = "P4\n640 200\n";
  std::vector<uint8_t> out(header.begin(), header.end());
  for (int y = 0; y < kHeight; ++y) {
    for (int b = 0; b < kColumns; ++b) {
      uint8_t white;
      if (screen.mode() == ScreenMode::kGraphics) {
        white = screen.byte_at(Screen::byte_offset(b * 8, y));
      } else {
        white = font8x8()[screen.char_at(y / 8 + 1, b + 1)][y % 8];
      }
      out.push_back(static_cast<uint8_t>(~white));  // in PBM a set bit is black
    }
  }
  return out;
}

}  // namespace

// Dumps are pictures for tests and tools, not the player's files: replaced whole, unsynced.
void write_dump(const std::string& prefix, const Screen& screen) {
  std::string text = screen_text(screen);
  write_file_atomically(prefix + ".txt", std::vector<uint8_t>(text.begin(), text.end()), false);
  write_file_atomically(prefix + ".pbm", pbm_bytes(screen), false);
  write_screen_png(prefix + ".png", screen);
}

}  // namespace vorthane
