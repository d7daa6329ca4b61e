#pragma once
// The picture a display shows for the screen model, and how it is fitted to a window with
// the real display's 4:3 shape. Shared by the window, the screenshots and the PNG dumps.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "console/screen.h"

namespace vorthane {

// 640 x 200 pixels, one byte each (0 dark, 1 lit), row by row from the top.
using ScreenImage = std::array<uint8_t, kWidth * kHeight>;

// The graphics buffer in graphics mode; the text grid through the 8x8 font in text mode.
void render_screen(const Screen& screen, ScreenImage& image);
// A graphics buffer in the adapter's interleaved layout (`length` bytes from offset 0; the
// rest stays dark).
void render_buffer(const uint8_t* buffer, size_t length, ScreenImage& image);

// The lit colour (0xRRGGBB) of a phosphor: "white" (the default), "green" or "amber".
std::optional<uint32_t> phosphor_rgb(std::string_view name);

// Where the picture goes in a window: a rectangle of the window's pixels.
struct Placement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const Placement&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

// The picture sizes with a whole-number factor on at least one axis: 640n x 480n (each
// pixel n columns wide) and 800k/3 x 200k (each pixel row k rows tall), smallest first,
// up to `limit` in both directions.
std::vector<Size> sharp_sizes(Size limit);
// The largest sharp size that fits the window, centred (letterboxed); a window too small
// for any of them gets the largest 4:3 rectangle that fits.
Placement place_picture(int window_width, int window_height);
// The window size for --scale n: each pixel n columns wide.
Size scaled_window_size(int n);
// A comfortable first window for a desktop: the largest sharp size that leaves a margin.
Size comfortable_window_size(Size desktop);

// A range of rows, first included, last excluded.
struct RowSpan {
  int first = 0;
  int last = 0;
  bool empty() const { return last <= first; }
  bool operator==(const RowSpan&) const = default;
};

// Draws the image into a window's 32-bit pixels: nearest neighbour, no blur.
class PictureScaler {
 public:
  // Fits the picture to a window of this size (any size, down to nothing).
  void place(int window_width, int window_height);
  const Placement& placement() const { return placement_; }
  // The window rows that show image rows [first, last).
  RowSpan window_rows(int first, int last) const;
  // Draws image rows [first, last) into `pixels` (the whole window, `pitch` pixels a row).
  void draw(const ScreenImage& image, int first, int last, uint32_t* pixels, int pitch,
            uint32_t lit, uint32_t dark) const;

 private:
  Placement placement_;
  std::vector<int> columns_;  // image column of each picture column
  std::vector<int> rows_;     // image row of each picture row
};

// Nearest-neighbour sampling: for each of `destination` pixels, the source pixel whose
// centre is nearest to the destination pixel's centre.
std::vector<int> sample_positions(int source, int destination);

}  // namespace vorthane
