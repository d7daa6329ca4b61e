#include "frontends/common/screen_image.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "console/font8x8.h"

namespace vorthane {

namespace {

constexpr int kCellSize = 8;

// The eight pixels (0 or 1, leftmost first) of every byte of the adapter's memory or the
// font: a redraw copies them instead of taking each byte apart bit by bit.
using BytePixels = std::array<uint8_t, 8>;
const std::array<BytePixels, 256>& byte_pixels() {
  static const std::array<BytePixels, 256> table = [] {
    std::array<BytePixels, 256> pixels{};
    for (int bits = 0; bits < 256; ++bits) {
      for (int bit = 0; bit < 8; ++bit) {
        pixels[static_cast<size_t>(bits)][static_cast<size_t>(bit)] =
            static_cast<uint8_t>((bits >> (7 - bit)) & 1);
      }
    }
    return pixels;
  }();
  return table;
}

void put_byte_pixels(uint8_t bits, uint8_t* out) {
  std::memcpy(out, byte_pixels()[bits].data(), 8);
}

// Width of the picture 200k rows tall: 4:3 gives 800k/3, rounded to the nearest pixel.
int width_for_height(int height) {
  return (4 * height + 1) / 3;
}

}  // namespace

std::optional<uint32_t> phosphor_rgb(std::string_view name) {
  if (name.empty() || name == "white") return 0xFFFFFF;
  if (name == "green") return 0x33FF33;
  if (name == "amber") return 0xFFB000;
  return std::nullopt;
}

void render_buffer(const uint8_t* buffer, size_t length, ScreenImage& image) {
  for (int y = 0; y < kHeight; ++y) {
    const size_t row_start = static_cast<size_t>(Screen::byte_offset(0, y));
    uint8_t* out = image.data() + static_cast<size_t>(y) * kWidth;
    for (int column = 0; column < kWidth / 8; ++column) {
      const size_t offset = row_start + static_cast<size_t>(column);
      put_byte_pixels(offset < length ? buffer[offset] : 0, out + column * 8);
    }
  }
}

void render_screen(const Screen& screen, ScreenImage& image) {
  if (screen.mode() == ScreenMode::kGraphics) {
    render_buffer(screen.buffer().data(), screen.buffer().size(), image);
    return;
  }
  const auto& font = font8x8();
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const auto& glyph = font[screen.char_at(row + 1, column + 1)];
      for (int line = 0; line < kCellSize; ++line) {
        const size_t y = static_cast<size_t>(row * kCellSize + line);
        put_byte_pixels(glyph[static_cast<size_t>(line)],
                        image.data() + y * kWidth + static_cast<size_t>(column * kCellSize));
      }
    }
  }
}

std::vector<Size> sharp_sizes(Size limit) {
  std::vector<Size> sizes;
  for (int n = 1; 640 * n <= limit.width && 480 * n <= limit.height; ++n) {
    sizes.push_back({640 * n, 480 * n});
  }
  for (int k = 1; width_for_height(200 * k) <= limit.width && 200 * k <= limit.height; ++k) {
    const Size size{width_for_height(200 * k), 200 * k};
    if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
  }
  std::sort(sizes.begin(), sizes.end(),
            [](const Size& a, const Size& b) { return a.height < b.height; });
  return sizes;
}

Placement place_picture(int window_width, int window_height, Scaling scaling) {
  const int w = std::max(window_width, 0);
  const int h = std::max(window_height, 0);
  Size size;
  // Below 640 columns no sharp size keeps every pixel column: the picture shrinks to fit.
  const std::vector<Size> sizes =
      scaling == Scaling::kNearest && w >= kWidth ? sharp_sizes({w, h}) : std::vector<Size>{};
  if (!sizes.empty()) {
    size = sizes.back();
  } else {
    size.height = std::min(h, 3 * w / 4);
    size.width = std::min(w, width_for_height(size.height));
  }
  return {(w - size.width) / 2, (h - size.height) / 2, size.width, size.height};
}

Size scaled_window_size(int n) {
  n = std::clamp(n, 1, 99);
  return {640 * n, 480 * n};
}

Size comfortable_window_size(Size desktop) {
  const Size limit{desktop.width * 9 / 10, desktop.height * 9 / 10};
  Size best{640, 480};
  // Sizes narrower than 640 would drop pixel columns: only a tiny desktop gets one.
  for (const Size& size : sharp_sizes(limit)) {
    if (size.width >= 640) best = size;
  }
  if (limit.width < 640 || limit.height < 480) {
    const Placement fit = place_picture(limit.width, limit.height);
    if (!fit.empty()) best = {fit.width, fit.height};
  }
  return best;
}

std::vector<int> sample_positions(int source, int destination) {
  std::vector<int> positions(static_cast<size_t>(std::max(destination, 0)));
  for (int i = 0; i < destination; ++i) {
    const long long centre = (2LL * i + 1) * source;
    positions[static_cast<size_t>(i)] = static_cast<int>(centre / (2LL * destination));
  }
  return positions;
}

std::vector<Sample> axis_samples(int source, int destination, Scaling scaling) {
  std::vector<Sample> samples(static_cast<size_t>(std::max(destination, 0)));
  if (destination <= 0 || source <= 0) return samples;
  if (scaling == Scaling::kNearest) {
    const std::vector<int> nearest = sample_positions(source, destination);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = {nearest[i], nearest[i], 0};
    return samples;
  }
  // Each source pixel becomes `factor` pixels of an image at least as large as the window;
  // each window pixel is then the linear mix of the two nearest pixels of that image.
  const int factor = std::max(1, (destination + source - 1) / source);
  const long long large = static_cast<long long>(source) * factor;
  for (int i = 0; i < destination; ++i) {
    // Centre of window pixel i in the large image's pixels, in 1/256ths, less half a pixel.
    long long t = ((2LL * i + 1) * large * 256) / (2LL * destination) - 128;
    t = std::clamp<long long>(t, 0, (large - 1) * 256);
    const long long j = t / 256;
    const int first = static_cast<int>(j / factor);
    const int second = static_cast<int>(std::min(j + 1, large - 1) / factor);
    const int weight = first == second ? 0 : static_cast<int>(t % 256);
    samples[static_cast<size_t>(i)] = {first, weight == 0 ? first : second, weight};
  }
  return samples;
}

void PictureScaler::place(int window_width, int window_height) {
  placement_ = place_picture(window_width, window_height, scaling_);
  columns_ = axis_samples(kWidth, placement_.width, scaling_);
  rows_ = axis_samples(kHeight, placement_.height, scaling_);
}

namespace {

// The window pixels along one axis that show image pixels [first, last): the samples are in
// order, so they are contiguous, from the first that shows a pixel at or after `first` to the
// first that shows only pixels at or after `last`. Both ends are found by halving: a cursor's
// cell is drawn without reading through all the samples, which costs more than the drawing.
RowSpan samples_showing(const std::vector<Sample>& samples, int offset, int first, int last) {
  if (last <= first) return {offset, offset};
  const auto begin = std::partition_point(samples.begin(), samples.end(),
                                          [first](const Sample& s) { return s.second < first; });
  const auto end = std::partition_point(begin, samples.end(),
                                        [last](const Sample& s) { return s.first < last; });
  return {offset + static_cast<int>(begin - samples.begin()),
          offset + static_cast<int>(end - samples.begin())};
}

}  // namespace

RowSpan PictureScaler::window_rows(int first, int last) const {
  return samples_showing(rows_, placement_.y, first, last);
}

RowSpan PictureScaler::window_columns(int first, int last) const {
  return samples_showing(columns_, placement_.x, first, last);
}

void PictureScaler::draw(const ScreenImage& image, int first, int last, uint32_t* pixels, int pitch,
                         uint32_t lit, uint32_t dark, int first_column, int last_column) const {
  const RowSpan span = window_rows(first, last);
  if (span.empty()) return;
  const RowSpan across = window_columns(first_column, last_column);
  if (across.empty()) return;
  // The 257 mixes of dark and lit, channel by channel.
  std::array<uint32_t, 257> shade{};
  for (int level = 0; level <= 256; ++level) {
    uint32_t colour = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const int d = static_cast<int>((dark >> shift) & 0xFF);
      const int l = static_cast<int>((lit >> shift) & 0xFF);
      colour |= static_cast<uint32_t>((d * (256 - level) + l * level + 128) >> 8) << shift;
    }
    shade[static_cast<size_t>(level)] = colour;
  }
  const size_t from = static_cast<size_t>(across.first - placement_.x);
  const size_t width = static_cast<size_t>(across.last - across.first);
  // A window row that shows one image row alone (every row where the height is a whole
  // multiple) has, at each column, one of four colours, picked by its two image pixels.
  std::vector<uint32_t> four;
  for (int y = span.first; y < span.last; ++y) {
    uint32_t* out = pixels + static_cast<ptrdiff_t>(y) * pitch + across.first;
    const Sample& row = rows_[static_cast<size_t>(y - placement_.y)];
    if (y > span.first && rows_[static_cast<size_t>(y - 1 - placement_.y)] == row) {
      std::copy_n(out - pitch, width, out);  // the same image rows again
      continue;
    }
    const uint8_t* top = image.data() + static_cast<size_t>(row.first) * kWidth;
    const uint8_t* bottom = image.data() + static_cast<size_t>(row.second) * kWidth;
    const int below = row.weight;
    if (below == 0) {
      if (four.empty()) {
        four.resize(4 * width);
        for (size_t x = 0; x < width; ++x) {
          const int right = columns_[from + x].weight;
          four[4 * x] = shade[0];
          four[4 * x + 1] = shade[static_cast<size_t>(right)];
          four[4 * x + 2] = shade[static_cast<size_t>(256 - right)];
          four[4 * x + 3] = shade[256];
        }
      }
      for (size_t x = 0; x < width; ++x) {
        const Sample& column = columns_[from + x];
        out[x] = four[4 * x + 2 * (top[column.first] & 1u) + (top[column.second] & 1u)];
      }
      continue;
    }
    for (size_t x = 0; x < width; ++x) {
      const Sample& column = columns_[from + x];
      const int right = column.weight;
      const int upper = top[column.first] * (256 - right) + top[column.second] * right;
      const int lower = bottom[column.first] * (256 - right) + bottom[column.second] * right;
      out[x] = shade[static_cast<size_t>((upper * (256 - below) + lower * below) >> 8)];
    }
  }
}

}  // namespace vorthane
