#include "frontends/common/screen_image.h"

#include <algorithm>

#include "console/font8x8.h"

namespace vorthane {

namespace {

constexpr int kCellSize = 8;

void put_byte_pixels(uint8_t bits, uint8_t* out) {
  for (int bit = 0; bit < 8; ++bit) out[bit] = (bits >> (7 - bit)) & 1;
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

Placement place_picture(int window_width, int window_height) {
  const int w = std::max(window_width, 0);
  const int h = std::max(window_height, 0);
  Size size;
  const std::vector<Size> sizes = sharp_sizes({w, h});
  if (!sizes.empty()) {
    size = sizes.back();
  } else {
    size.height = std::min(h, 3 * w / 4);
    size.width = std::min(w, width_for_height(size.height));
  }
  return {(w - size.width) / 2, (h - size.height) / 2, size.width, size.height};
}

Size scaled_window_size(int n) {
  n = std::clamp(n, 1, 8);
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

void PictureScaler::place(int window_width, int window_height) {
  placement_ = place_picture(window_width, window_height);
  columns_ = sample_positions(kWidth, placement_.width);
  rows_ = sample_positions(kHeight, placement_.height);
}

RowSpan PictureScaler::window_rows(int first, int last) const {
  // Picture rows sample the image rows in order, so the rows of a range are contiguous.
  const auto begin = std::lower_bound(rows_.begin(), rows_.end(), first);
  const auto end = std::lower_bound(begin, rows_.end(), last);
  return {placement_.y + static_cast<int>(begin - rows_.begin()),
          placement_.y + static_cast<int>(end - rows_.begin())};
}

void PictureScaler::draw(const ScreenImage& image, int first, int last, uint32_t* pixels, int pitch,
                         uint32_t lit, uint32_t dark) const {
  const RowSpan span = window_rows(first, last);
  const size_t width = static_cast<size_t>(placement_.width);
  for (int y = span.first; y < span.last; ++y) {
    uint32_t* out = pixels + static_cast<ptrdiff_t>(y) * pitch + placement_.x;
    const int source = rows_[static_cast<size_t>(y - placement_.y)];
    if (y > span.first && rows_[static_cast<size_t>(y - 1 - placement_.y)] == source) {
      std::copy_n(out - pitch, width, out);  // the same image row again
      continue;
    }
    const uint8_t* in = image.data() + static_cast<size_t>(source) * kWidth;
    for (size_t x = 0; x < width; ++x) out[x] = in[columns_[x]] ? lit : dark;
  }
}

}  // namespace vorthane
