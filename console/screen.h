#pragma once
// The screen model: the 80 x 25 text grid with the cursor and the printing rules, and the
// 640 x 200 graphics buffer in the colour adapter's interleaved layout. In graphics mode,
// text is drawn into the buffer through the 8x8 font and also kept as characters.
#include <array>
#include <cstdint>
#include <string_view>

namespace vorthane {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kScrollRows = 24;  // rows 1..24 scroll; row 25 never does
inline constexpr int kWidth = 640;
inline constexpr int kHeight = 200;
inline constexpr int kBufferSize = 16384;

enum class ScreenMode { kText, kGraphics };

class Screen {
 public:
  Screen();

  ScreenMode mode() const { return mode_; }
  // Switches mode; a real switch blanks the screen, selecting the mode already showing
  // keeps its content. The cursor goes home on a switch.
  void select(ScreenMode mode);
  void clear();  // blanks the text grid (and the buffer in graphics mode), cursor to 1,1

  int row() const { return row_; }        // 1..25
  int column() const { return column_; }  // 1..80
  void locate(int row, int column);       // fatal "Illegal function call" outside the grid

  // Printing with the fit rule, wrapping at column 80 and scrolling of rows 1..24.
  void print(std::string_view text, bool line_end = false);
  // The fit rule alone: a text of `length` that does not fit in the rest of the row starts a
  // new one, unless the row is still empty at the cursor's left.
  void fit(size_t length);
  void print_number(float value, bool line_end = false);
  void tab(int column);
  void new_line();
  // Writes one character at the cursor and advances, with no fit rule (used for echo).
  void put_char(uint8_t ch);
  // Moves the cursor one column back, to the end of the previous row from column 1.
  void back_space();

  // Characters of the grid, row and column 1-based. Blank cells hold 32.
  uint8_t char_at(int row, int column) const { return text_[row - 1][column - 1]; }

  // Graphics. Positions outside the screen stop the program with "Illegal function call".
  void line(int x1, int y1, int x2, int y2, int colour = 1);
  void rectangle(int x1, int y1, int x2, int y2, int colour = 1);
  void fill(int x1, int y1, int x2, int y2, int colour = 1);
  void set_pixel(int x, int y, int colour);
  int pixel(int x, int y) const;
  void write_byte(int offset, uint8_t value);
  uint8_t byte_at(int offset) const { return buffer_[offset]; }
  const std::array<uint8_t, kBufferSize>& buffer() const { return buffer_; }
  void load_buffer(const uint8_t* data, size_t length);  // copies from offset 0

  static int byte_offset(int x, int y) { return 8192 * (y % 2) + 80 * (y / 2) + x / 8; }

  // Raised by every change; the console presents and clears it before waiting.
  bool changed() const { return changed_; }
  void clear_changed() { changed_ = false; }

 private:
  void write_cell(uint8_t ch);
  void advance_row();
  void scroll();
  void draw_glyph(int row, int column, uint8_t ch);
  void blank_graphics();

  ScreenMode mode_ = ScreenMode::kText;
  int row_ = 1;
  int column_ = 1;
  std::array<std::array<uint8_t, kColumns>, kRows> text_{};
  std::array<uint8_t, kBufferSize> buffer_{};
  bool changed_ = true;
};

}  // namespace vorthane
