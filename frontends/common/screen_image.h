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
// How the picture is scaled to the window.
enum class Scaling {
  // Nearest neighbour at the largest sharp size that fits (whole factors on one axis).
  kNearest,
  // "Sharp bilinear": nearest neighbour up to the next whole multiple on each axis, then
  // linear filtering down to the window, so every pixel has the same width at any size and
  // only the edges between pixels are softened. Fills the largest 4:3 rectangle.
  kSharp,
};

// Where the picture goes, centred (letterboxed). Nearest: the largest sharp size that fits;
// a window narrower than 640 or too small for any gets the largest 4:3 rectangle that fits.
// Sharp: the largest 4:3 rectangle that fits.
Placement place_picture(int window_width, int window_height, Scaling scaling = Scaling::kNearest);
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

// One window pixel along an axis: the two source pixels it shows and how much of the second
// (0..256; 0 shows only the first).
struct Sample {
  int first = 0;
  int second = 0;
  int weight = 0;
  bool operator==(const Sample&) const = default;
};

// The samples of `destination` pixels showing `source` pixels: nearest neighbour, or sharp
// bilinear (see Scaling).
std::vector<Sample> axis_samples(int source, int destination, Scaling scaling);

// Draws the image into a window's 32-bit pixels.
class PictureScaler {
 public:
  explicit PictureScaler(Scaling scaling = Scaling::kNearest) : scaling_(scaling) {}
  // Fits the picture to a window of this size (any size, down to nothing).
  void place(int window_width, int window_height);
  const Placement& placement() const { return placement_; }
  // The window rows that show image rows [first, last).
  RowSpan window_rows(int first, int last) const;
  // The window columns that show image columns [first, last) (as a RowSpan of columns).
  RowSpan window_columns(int first, int last) const;
  // Draws image rows [first, last) into `pixels` (the whole window, `pitch` pixels a row);
  // only the window columns showing image columns [first_column, last_column).
  void draw(const ScreenImage& image, int first, int last, uint32_t* pixels, int pitch,
            uint32_t lit, uint32_t dark, int first_column = 0, int last_column = kWidth) const;

 private:
  Scaling scaling_;
  Placement placement_;
  std::vector<Sample> columns_;  // image columns of each picture column
  std::vector<Sample> rows_;     // image rows of each picture row
};

// Nearest-neighbour sampling: for each of `destination` pixels, the source pixel whose
// centre is nearest to the destination pixel's centre.
std::vector<int> sample_positions(int source, int destination);

}  // namespace vorthane
