#include "frontends/common/png_image.h"

#include <png.h>

#include <cstring>

#include "console/fatal.h"
#include "console/record_file.h"

namespace vorthane {

std::vector<uint8_t> encode_image_png(const ScreenImage& image, uint32_t rgb_foreground) {
  // Each screen row becomes 2 or 3 rows of the PNG: 200 rows shown 480 tall give the
  // display's 4:3 shape with every pixel column kept.
  const std::vector<int> rows = sample_positions(kHeight, kPngHeight);
  std::vector<uint8_t> indices(static_cast<size_t>(kPngWidth) * kPngHeight);
  for (int y = 0; y < kPngHeight; ++y) {
    std::memcpy(indices.data() + static_cast<size_t>(y) * kPngWidth,
                image.data() + static_cast<size_t>(rows[static_cast<size_t>(y)]) * kWidth, kWidth);
  }
  const uint8_t colours[6] = {0,
                              0,
                              0,
                              static_cast<uint8_t>(rgb_foreground >> 16),
                              static_cast<uint8_t>(rgb_foreground >> 8),
                              static_cast<uint8_t>(rgb_foreground)};

  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = kPngWidth;
  png.height = kPngHeight;
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = 2;  // libpng then writes a 1-bit palette image

  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, indices.data(), kPngWidth, colours)) {
    png_image_free(&png);
    throw FatalError(kDiskFull);
  }
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, indices.data(), kPngWidth,
                                 colours)) {
    png_image_free(&png);
    throw FatalError(kDiskFull);
  }
  bytes.resize(size);
  return bytes;
}

void write_image_png(const std::string& path, const ScreenImage& image, uint32_t rgb_foreground) {
  // A picture, not player data: replaced whole, without the syncs.
  write_file_atomically(path, encode_image_png(image, rgb_foreground), false);
}

void write_screen_png(const std::string& path, const Screen& screen, uint32_t rgb_foreground) {
  ScreenImage image;
  render_screen(screen, image);
  write_image_png(path, image, rgb_foreground);
}

}  // namespace vorthane
