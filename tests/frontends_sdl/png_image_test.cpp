// Screenshots and dumps as PNG: 640 x 480, two colours, the screen as the model holds it.
#include "frontends/common/png_image.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>

#include "console/fatal.h"
#include "console/font8x8.h"
#include "console/record_file.h"
#include "tests/support/scenario.h"

namespace vorthane {
namespace {

// Three bytes a pixel, row after row. The sizes stay 0 when decoding fails, so a test must check
// width before it calls at(), which does no range check. The colour comes back as 0xRRGGBB.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  uint32_t at(int x, int y) const {
    const uint8_t* p = &rgb[static_cast<size_t>((y * width + x) * 3)];
    return static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
  }
};

Decoded decode(const std::vector<uint8_t>& bytes) {
  png_image image;
  // libpng's simplified reader wants the structure zeroed and its version set before the first
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  Decoded out;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it: 640 * 480 * 3 = 921600 bytes.
  image.format = PNG_FORMAT_RGB;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  return out;
}

TEST(PngImage, TwoColoursStretchedTo480Rows) {
  ScreenImage image{};
  // The bottom row has its odd pixels lit, so a shift by one column or one row would show.
  for (int x = 0; x < kWidth; ++x) image[static_cast<size_t>(199 * kWidth + x)] = x % 2;
  image[0] = 1;
  const std::vector<uint8_t> bytes = encode_image_png(image, 0xFFB000);
  // A palette image of 1 bit a pixel (IHDR bit depth and colour type).
  ASSERT_GT(bytes.size(), 26u);
  // 8 signature bytes, 8 of chunk length and type, and 8 of width and height put the bit depth at
  // 24 and the colour type at 25; type 3 is a palette.
  EXPECT_EQ(bytes[24], 1);
  EXPECT_EQ(bytes[25], 3);

  const Decoded png = decode(bytes);
  ASSERT_EQ(png.width, 640);
  ASSERT_EQ(png.height, 480);
  EXPECT_EQ(png.at(0, 0), 0xFFB000u);
  EXPECT_EQ(png.at(0, 1), 0xFFB000u);  // image row 0 is two PNG rows tall
  EXPECT_EQ(png.at(0, 2), 0u);
  EXPECT_EQ(png.at(1, 0), 0u);
  for (int y = 478; y < 480; ++y) {  // the last image row: the last two PNG rows
    EXPECT_EQ(png.at(0, y), 0u);
    EXPECT_EQ(png.at(1, y), 0xFFB000u);
  }
  // PNG row 477 still shows image row 198, which is dark.
  EXPECT_EQ(png.at(1, 477), 0u);
}

TEST(PngImage, WritesTheTextScreenThroughTheFont) {
  testing::TempDir dir;
  Screen screen;
  screen.print("#");
  write_screen_png("shot.png", screen);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(read_file_bytes("shot.png", bytes));
  const Decoded png = decode(bytes);
  ASSERT_EQ(png.width, 640);
  const std::vector<int> rows = sample_positions(kHeight, kPngHeight);
  const auto& glyph = font8x8()['#'];
  // Covers the PNG rows that show the first text row: 8 image rows at 480 / 200 = 2.4 each, about
  // 19.
  for (int y = 0; rows[static_cast<size_t>(y)] < 8; ++y) {
    const int line = rows[static_cast<size_t>(y)];
    for (int x = 0; x < 8; ++x) {
      // The highest bit of a glyph byte is the leftmost pixel.
      const bool lit = (glyph[static_cast<size_t>(line)] >> (7 - x)) & 1;
      ASSERT_EQ(png.at(x, y), lit ? 0xFFFFFFu : 0u) << x << "," << y;
    }
  }
  // Nothing but the finished file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(PngImage, AnUnwritablePlaceIsAFatalError) {
  Screen screen;
  EXPECT_THROW(write_screen_png("/nonexistent-folder/shot.png", screen), FatalError);
}

}  // namespace
}  // namespace vorthane
