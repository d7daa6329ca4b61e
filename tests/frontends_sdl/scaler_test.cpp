// The picture's fitting to a window: the 4:3 shape, sharp factors, letterboxing, sampling.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "console/font8x8.h"
#include "frontends/common/screen_image.h"

namespace vorthane {
namespace {

struct PlacementCase {
  int window_width;
  int window_height;
  Placement expected;
};

class PlacePicture : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacePicture, FitsTheLargestSharpSize) {
  const PlacementCase& c = GetParam();
  EXPECT_EQ(place_picture(c.window_width, c.window_height), c.expected)
      << c.window_width << " x " << c.window_height;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PlacePicture,
    ::testing::Values(
        // Exact sharp sizes fill the window: each pixel 1 column wide, or 3 rows tall.
        PlacementCase{640, 480, {0, 0, 640, 480}}, PlacementCase{800, 600, {0, 0, 800, 600}},
        // A full-HD screen: 5 rows a pixel row (1333 x 1000) beats 2 columns (1280 x 960).
        PlacementCase{1920, 1080, {293, 40, 1333, 1000}},
        // A wide window is letterboxed left and right, a tall one top and bottom.
        PlacementCase{2000, 480, {680, 0, 640, 480}}, PlacementCase{640, 1000, {0, 260, 640, 480}},
        // Narrower than 640: no sharp size keeps every column, so the picture shrinks to fit.
        PlacementCase{639, 479, {0, 0, 639, 479}}, PlacementCase{500, 900, {0, 262, 500, 375}},
        // Smaller than any sharp size: the largest 4:3 rectangle.
        PlacementCase{100, 1000, {0, 462, 100, 75}}, PlacementCase{2, 1, {0, 0, 1, 1}},
        // Nothing to draw into, also for nonsense sizes.
        PlacementCase{1, 1, {0, 0, 0, 0}}, PlacementCase{0, 0, {0, 0, 0, 0}},
        PlacementCase{-5, 300, {0, 150, 0, 0}}));

TEST(PlacePicture, EveryWindowGetsA43PictureInsideIt) {
  for (int w = 1; w < 2200; w += 37) {
    for (int h = 1; h < 1700; h += 29) {
      const Placement p = place_picture(w, h);
      ASSERT_GE(p.x, 0);
      ASSERT_GE(p.y, 0);
      ASSERT_LE(p.x + p.width, w);
      ASSERT_LE(p.y + p.height, h);
      if (p.empty()) continue;
      // 4:3 to the nearest pixel.
      ASSERT_LE(std::abs(3 * p.width - 4 * p.height), 3) << w << " x " << h;
      // A whole-number factor on one axis wherever the window allows one (640 x 200).
      if (w >= 640 && h >= 200) {
        ASSERT_TRUE(p.width % 640 == 0 || p.height % 200 == 0) << w << " x " << h;
      }
    }
  }
}

TEST(WindowSize, ComfortableForTheDesktop) {
  EXPECT_EQ(comfortable_window_size({1280, 1024}), (Size{1067, 800}));
  EXPECT_EQ(comfortable_window_size({1920, 1080}), (Size{1280, 960}));
  EXPECT_EQ(comfortable_window_size({2560, 1440}), (Size{1600, 1200}));
  EXPECT_EQ(comfortable_window_size({800, 600}), (Size{640, 480}));
  // A desktop too small for 640 x 480 with a margin still gets a window that fits.
  EXPECT_EQ(comfortable_window_size({640, 480}), (Size{576, 432}));
  EXPECT_EQ(comfortable_window_size({0, 0}), (Size{640, 480}));
  EXPECT_EQ(scaled_window_size(2), (Size{1280, 960}));
  EXPECT_EQ(scaled_window_size(0), (Size{640, 480}));
}

TEST(SharpScaling, EveryPixelCoversTheSameWidthAtAnySize) {
  struct Case {
    int source, destination;
  } cases[] = {{640, 1000}, {640, 1333}, {640, 800}, {200, 480}, {200, 1000},
               {640, 533},  {200, 613},  {640, 640}, {200, 600}};
  for (const Case& c : cases) {
    const std::vector<Sample> samples = axis_samples(c.source, c.destination, Scaling::kSharp);
    ASSERT_EQ(samples.size(), static_cast<size_t>(c.destination));
    // How much of each source pixel the window shows, in 1/256ths of a window pixel.
    std::vector<long> coverage(static_cast<size_t>(c.source));
    int blended = 0;
    for (const Sample& s : samples) {
      ASSERT_TRUE(s.second == s.first || s.second == s.first + 1);
      coverage[static_cast<size_t>(s.first)] += 256 - s.weight;
      coverage[static_cast<size_t>(s.second)] += s.weight;
      blended += s.weight != 0;
    }
    const double expected = 256.0 * c.destination / c.source;
    for (size_t i = 1; i + 1 < coverage.size(); ++i) {  // the two ends are clamped
      ASSERT_NEAR(coverage[i], expected, 256.0 / (c.destination / c.source + 1) + 2)
          << c.source << " -> " << c.destination << " pixel " << i;
    }
    // Whole multiples are plain nearest neighbour; otherwise only edges are softened, at
    // most one window pixel per source pixel.
    if (c.destination % c.source == 0) {
      EXPECT_EQ(blended, 0) << c.source << " -> " << c.destination;
    } else {
      EXPECT_LE(blended, c.source) << c.source << " -> " << c.destination;
    }
  }
  // Nearest neighbour at 1000 columns: 1 and 2 pixels wide by turns, the shimmer.
  const std::vector<Sample> nearest = axis_samples(640, 1000, Scaling::kNearest);
  std::vector<int> widths(640);
  for (const Sample& s : nearest) ++widths[static_cast<size_t>(s.first)];
  EXPECT_EQ(*std::min_element(widths.begin(), widths.end()), 1);
  EXPECT_EQ(*std::max_element(widths.begin(), widths.end()), 2);
}

TEST(SharpScaling, FillsThe43RectangleAndSoftensOnlyEdges) {
  EXPECT_EQ(place_picture(1920, 1080, Scaling::kSharp), (Placement{240, 0, 1440, 1080}));
  EXPECT_EQ(place_picture(500, 900, Scaling::kSharp), (Placement{0, 262, 500, 375}));
  PictureScaler scaler(Scaling::kSharp);
  scaler.place(1000, 750);
  ScreenImage image{};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 320; x < kWidth; ++x) image[static_cast<size_t>(y * kWidth + x)] = 1;
  }
  std::vector<uint32_t> pixels(1000 * 750, 7);
  scaler.draw(image, 0, kHeight, pixels.data(), 1000, 0xFFFFFF, 0);
  // The left half dark, the right half lit, one grey column between (pixel 320 starts at
  // window column 500).
  const uint32_t* row = pixels.data() + 300 * 1000;
  EXPECT_EQ(row[0], 0u);
  EXPECT_EQ(row[498], 0u);
  EXPECT_EQ(row[501], 0xFFFFFFu);
  EXPECT_EQ(row[999], 0xFFFFFFu);
  int grey = 0;
  for (int x = 0; x < 1000; ++x) grey += row[x] != 0 && row[x] != 0xFFFFFF;
  EXPECT_LE(grey, 1);
  // Changed rows still reach only the window rows that show them (and their soft edges).
  const RowSpan rows = scaler.window_rows(10, 12);
  EXPECT_LE(rows.first, 10 * 750 / 200);
  EXPECT_GE(rows.last, 12 * 750 / 200);
  EXPECT_LE(rows.last - rows.first, 2 * 750 / 200 + 2);
}

TEST(SamplePositions, EveryRowShownTwoOrThreeTimesAt480) {
  const std::vector<int> rows = sample_positions(200, 480);
  ASSERT_EQ(rows.size(), 480u);
  ASSERT_TRUE(std::is_sorted(rows.begin(), rows.end()));
  for (int row = 0; row < 200; ++row) {
    const auto count = std::count(rows.begin(), rows.end(), row);
    EXPECT_TRUE(count == 2 || count == 3) << "row " << row << " shown " << count << " times";
  }
  EXPECT_EQ(rows.front(), 0);
  EXPECT_EQ(rows.back(), 199);
}

TEST(SamplePositions, WholeFactorsRepeatEvenly) {
  const std::vector<int> doubled = sample_positions(640, 1280);
  for (int i = 0; i < 1280; ++i) ASSERT_EQ(doubled[static_cast<size_t>(i)], i / 2);
  const std::vector<int> halved = sample_positions(640, 320);
  for (int i = 0; i < 320; ++i) ASSERT_EQ(halved[static_cast<size_t>(i)], 2 * i + 1);
  EXPECT_TRUE(sample_positions(640, 0).empty());
}

// A picture with a distinct pattern in each row and column.
ScreenImage pattern_image() {
  ScreenImage image{};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      image[static_cast<size_t>(y * kWidth + x)] = ((x * 7 + y * 3) % 5 == 0) ? 1 : 0;
    }
  }
  return image;
}

TEST(PictureScaler, DrawsNearestNeighbourInsideTheBars) {
  constexpr int kW = 900;
  constexpr int kH = 640;
  constexpr uint32_t kLit = 0x00FFB000;
  constexpr uint32_t kDark = 0x00000000;
  constexpr uint32_t kUntouched = 0x12345678;
  const ScreenImage image = pattern_image();
  PictureScaler scaler;
  scaler.place(kW, kH);
  const Placement p = scaler.placement();
  ASSERT_EQ(p, (Placement{50, 20, 800, 600}));

  std::vector<uint32_t> pixels(kW * kH, kUntouched);
  scaler.draw(image, 0, kHeight, pixels.data(), kW, kLit, kDark);
  const std::vector<int> columns = sample_positions(kWidth, p.width);
  const std::vector<int> rows = sample_positions(kHeight, p.height);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const uint32_t got = pixels[static_cast<size_t>(y * kW + x)];
      const bool inside = x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height;
      if (!inside) {
        ASSERT_EQ(got, kUntouched) << x << "," << y;  // the bars are the caller's
        continue;
      }
      const int sx = columns[static_cast<size_t>(x - p.x)];
      const int sy = rows[static_cast<size_t>(y - p.y)];
      ASSERT_EQ(got, image[static_cast<size_t>(sy * kWidth + sx)] ? kLit : kDark) << x << "," << y;
    }
  }
}

TEST(PictureScaler, ChangedRowsReachOnlyTheirWindowRows) {
  PictureScaler scaler;
  scaler.place(640, 480);
  // Image rows 10..11 are window rows 24..28 (rows shown 2, 3, 2, 3... times).
  EXPECT_EQ(scaler.window_rows(10, 12), (RowSpan{24, 29}));
  EXPECT_EQ(scaler.window_rows(0, 200), (RowSpan{0, 480}));
  EXPECT_TRUE(scaler.window_rows(5, 5).empty());

  ScreenImage image{};
  std::vector<uint32_t> pixels(640 * 480, 7);
  image[10 * kWidth + 3] = 1;
  scaler.draw(image, 10, 12, pixels.data(), 640, 1, 0);
  for (int y = 0; y < 480; ++y) {
    const bool drawn = y >= 24 && y < 29;
    ASSERT_EQ(pixels[static_cast<size_t>(y * 640 + 100)], drawn ? 0u : 7u) << y;
  }
  EXPECT_EQ(pixels[24 * 640 + 3], 1u);
  EXPECT_EQ(pixels[28 * 640 + 3], 0u);  // image row 11

  scaler.place(1, 1);  // nothing to draw into: draws nothing, touches nothing
  scaler.draw(image, 0, kHeight, pixels.data(), 1, 1, 0);
}

// A cursor cell drawn alone: exactly the window pixels a whole drawing gives there, and
// nothing outside its columns, with sharp scaling at an uneven size.
TEST(PictureScaler, ACellDrawnAloneMatchesTheWholeDrawing) {
  PictureScaler scaler(Scaling::kSharp);
  scaler.place(1067, 800);
  ScreenImage image{};
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>((i * 7 / 3) % 2);
  const int width = 1067;
  std::vector<uint32_t> whole(static_cast<size_t>(width) * 800, 0);
  scaler.draw(image, 0, kHeight, whole.data(), width, 0xFFFFFF, 0);
  std::vector<uint32_t> cell(whole.size(), 7);
  scaler.draw(image, 46, 48, cell.data(), width, 0xFFFFFF, 0, 80, 88);  // row 6, column 11
  const RowSpan rows = scaler.window_rows(46, 48);
  const RowSpan columns = scaler.window_columns(80, 88);
  EXPECT_LT(columns.last - columns.first, 20);
  for (int y = 0; y < 800; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t at = static_cast<size_t>(y) * width + x;
      const bool inside =
          y >= rows.first && y < rows.last && x >= columns.first && x < columns.last;
      ASSERT_EQ(cell[at], inside ? whole[at] : 7u) << x << "," << y;
    }
  }
}

// Each window pixel mixes its image pixels by the samples' weights, channel by channel, in
// a coloured phosphor over a coloured dark: where the height is a whole multiple (1067 x 800,
// one image row a window row) and where it is not (1000 x 750).
TEST(PictureScaler, MixesByTheSamplesWeightsAtAnySize) {
  ScreenImage image{};
  for (size_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<uint8_t>(static_cast<uint32_t>(i * 2654435761u) >> 31);
  const uint32_t lit = 0x33FF99;
  const uint32_t dark = 0x102030;
  for (const auto& [width, height] : {std::pair{1067, 800}, std::pair{1000, 750}}) {
    PictureScaler scaler(Scaling::kSharp);
    scaler.place(width, height);
    const Placement at = place_picture(width, height, Scaling::kSharp);
    const std::vector<Sample> rows = axis_samples(kHeight, at.height, Scaling::kSharp);
    const std::vector<Sample> columns = axis_samples(kWidth, at.width, Scaling::kSharp);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
    scaler.draw(image, 0, kHeight, pixels.data(), width, lit, dark);
    const auto pixel = [&image](int row, int column) {
      return static_cast<double>(image[static_cast<size_t>(row * kWidth + column)]);
    };
    for (int y = 0; y < at.height; ++y) {
      const Sample& r = rows[static_cast<size_t>(y)];
      for (int x = 0; x < at.width; ++x) {
        const Sample& c = columns[static_cast<size_t>(x)];
        const double right = c.weight / 256.0;
        const double below = r.weight / 256.0;
        const double upper =
            pixel(r.first, c.first) * (1 - right) + pixel(r.first, c.second) * right;
        const double lower =
            pixel(r.second, c.first) * (1 - right) + pixel(r.second, c.second) * right;
        const double level = upper * (1 - below) + lower * below;
        const uint32_t got = pixels[static_cast<size_t>((at.y + y) * width + at.x + x)];
        for (int shift = 0; shift < 24; shift += 8) {
          const double d = (dark >> shift) & 0xFF;
          const double l = (lit >> shift) & 0xFF;
          const double want = d + (l - d) * level;
          ASSERT_NEAR(static_cast<double>((got >> shift) & 0xFF), want, 1.5)
              << width << " x " << height << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(RenderScreen, TextThroughTheFontAndGraphicsInterleaved) {
  Screen screen;
  screen.locate(2, 3);
  screen.print("A");
  ScreenImage image{};
  render_screen(screen, image);
  const auto& glyph = font8x8()['A'];
  for (int line = 0; line < 8; ++line) {
    for (int bit = 0; bit < 8; ++bit) {
      const int x = 2 * 8 + bit;
      const int y = 1 * 8 + line;
      ASSERT_EQ(image[static_cast<size_t>(y * kWidth + x)], (glyph[line] >> (7 - bit)) & 1);
    }
  }

  screen.select(ScreenMode::kGraphics);
  screen.write_byte(8192 + 80 * 2 + 1, 0x81);  // pixel row 5, pixels 8 and 15
  render_screen(screen, image);
  EXPECT_EQ(image[5 * kWidth + 8], 1);
  EXPECT_EQ(image[5 * kWidth + 15], 1);
  EXPECT_EQ(image[5 * kWidth + 9], 0);
  EXPECT_EQ(std::accumulate(image.begin(), image.end(), 0), 2);
}

TEST(RenderBuffer, AShortBufferLeavesTheRestDark) {
  std::vector<uint8_t> data(100, 0xFF);  // row 0 and the first 20 bytes of row 2
  ScreenImage image;
  image.fill(1);
  render_buffer(data.data(), data.size(), image);
  EXPECT_EQ(std::accumulate(image.begin(), image.begin() + kWidth, 0), kWidth);
  EXPECT_EQ(std::accumulate(image.begin() + kWidth, image.begin() + 2 * kWidth, 0), 0);
  EXPECT_EQ(std::accumulate(image.begin() + 2 * kWidth, image.begin() + 3 * kWidth, 0), 160);
  EXPECT_EQ(std::accumulate(image.begin(), image.end(), 0), kWidth + 160);
}

TEST(Phosphor, KnownNamesOnly) {
  EXPECT_EQ(phosphor_rgb("white"), 0xFFFFFFu);
  EXPECT_EQ(phosphor_rgb(""), 0xFFFFFFu);
  EXPECT_EQ(phosphor_rgb("green"), 0x33FF33u);
  EXPECT_EQ(phosphor_rgb("amber"), 0xFFB000u);
  EXPECT_FALSE(phosphor_rgb("purple"));
}

}  // namespace
}  // namespace vorthane
