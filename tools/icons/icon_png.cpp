// icon_png: draws a game picture (a PBM of the monster pictures) as a square desktop icon:
// the lit pixels in the amber phosphor on a dark rounded screen, with the display's pixel
// shape (each pixel 5/12 as wide as it is tall) and the outline thickened so that it still
// reads at 16 x 16.
//   icon_png PICTURE.pbm SIZE OUT.png
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/monsters/pbm.h"
#include "tools/monsters/tool_error.h"

using namespace vorthane::tools;

namespace {

// A screen pixel is 5 units wide and 12 tall: the 5/12 shape in whole numbers.
constexpr double kPixelWidth = 5;
constexpr double kPixelHeight = 12;
constexpr int kSamples = 4;  // per axis, for smooth edges
constexpr uint8_t kAmber[3] = {0xFF, 0xB0, 0x00};
constexpr uint8_t kScreen[3] = {0x14, 0x10, 0x08};
constexpr uint8_t kFrame[3] = {0x60, 0x48, 0x20};

struct Box {
  int left, top, right, bottom;  // lit pixels, right and bottom exclusive
};

Box lit_box(const Bitmap& picture) {
  Box box{picture.width, picture.height, 0, 0};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (!picture.at(x, y)) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
             std::max(box.bottom, y + 1)};
    }
  }
  if (box.right <= box.left) throw ToolError("the picture has no lit pixel");
  return box;
}

// Whether the point (u, v), in units of the picture, lies within `radius` units of a lit pixel.
bool near_lit(const Bitmap& picture, double u, double v, double radius) {
  const int x0 = std::max(0, static_cast<int>(std::floor((u - radius) / kPixelWidth)));
  const int x1 =
      std::min(picture.width - 1, static_cast<int>(std::floor((u + radius) / kPixelWidth)));
  const int y0 = std::max(0, static_cast<int>(std::floor((v - radius) / kPixelHeight)));
  const int y1 =
      std::min(picture.height - 1, static_cast<int>(std::floor((v + radius) / kPixelHeight)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (!picture.at(x, y)) continue;
      // Distance from the point to the pixel's rectangle.
      const double dx = std::max({x * kPixelWidth - u, 0.0, u - (x + 1) * kPixelWidth});
      const double dy = std::max({y * kPixelHeight - v, 0.0, v - (y + 1) * kPixelHeight});
      if (dx * dx + dy * dy <= radius * radius) return true;
    }
  }
  return false;
}

// How much of the pixel (px, py) of a size x size square lies inside a square with rounded
// corners of radius `corner`, inset by `inset`.
double rounded_cover(int px, int py, int size, double inset, double corner) {
  int inside = 0;
  for (int sy = 0; sy < kSamples; ++sy) {
    for (int sx = 0; sx < kSamples; ++sx) {
      const double x = px + (sx + 0.5) / kSamples;
      const double y = py + (sy + 0.5) / kSamples;
      const double low = inset + corner;
      const double high = size - inset - corner;
      const double dx = std::max({low - x, 0.0, x - high});
      const double dy = std::max({low - y, 0.0, y - high});
      if (dx * dx + dy * dy <= corner * corner) ++inside;
    }
  }
  return static_cast<double>(inside) / (kSamples * kSamples);
}

std::vector<uint8_t> draw_icon(const Bitmap& picture, int size) {
  const Box box = lit_box(picture);
  const double box_u = box.left * kPixelWidth;
  const double box_v = box.top * kPixelHeight;
  const double box_width = (box.right - box.left) * kPixelWidth;
  const double box_height = (box.bottom - box.top) * kPixelHeight;
  // The picture fills 78% of the icon, centred; units per icon pixel follow from that.
  const double scale = std::max(box_width, box_height) / (size * 0.78);
  const double offset_u = box_u + box_width / 2 - scale * size / 2;
  const double offset_v = box_v + box_height / 2 - scale * size / 2;
  // Lines about 1/40 of the icon wide, never under one icon pixel.
  const double radius = std::max(0.55, size / 80.0) * scale;
  const double corner = size / 8.0;
  const double frame = std::max(1.0, size / 32.0);

  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      int lit = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double u = offset_u + (px + (sx + 0.5) / kSamples) * scale;
          const double v = offset_v + (py + (sy + 0.5) / kSamples) * scale;
          if (near_lit(picture, u, v, radius)) ++lit;
        }
      }
      const double glow = static_cast<double>(lit) / (kSamples * kSamples);
      const double outer = rounded_cover(px, py, size, 0, corner);
      const double inner = rounded_cover(px, py, size, frame, std::max(0.5, corner - frame));
      uint8_t* out = &rgba[(static_cast<size_t>(py) * size + px) * 4];
      for (int c = 0; c < 3; ++c) {
        // The frame shows where the screen's inside does not; the picture lights the inside.
        const double base = kFrame[c] + (kScreen[c] - kFrame[c]) * (outer > 0 ? inner / outer : 0);
        out[c] = static_cast<uint8_t>(std::lround(base + (kAmber[c] - base) * glow * inner));
      }
      out[3] = static_cast<uint8_t>(std::lround(255 * outer));
    }
  }
  return rgba;
}

void write_png(const std::string& path, const std::vector<uint8_t>& rgba, int size) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(size);
  png.height = static_cast<png_uint_32>(size);
  png.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr)) {
    const std::string message = png.message;
    png_image_free(&png);
    throw ToolError(path + ": " + message);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: icon_png PICTURE.pbm SIZE OUT.png\n");
    return 2;
  }
  const std::string size_text = argv[2];
  if (size_text.empty() || size_text.size() > 4 ||
      size_text.find_first_not_of("0123456789") != std::string::npos || std::stoi(size_text) < 8) {
    std::fprintf(stderr, "icon_png: SIZE wants a whole number of 8 or more\n");
    return 2;
  }
  try {
    const Bitmap picture = read_pbm(argv[1]);
    const int size = std::stoi(size_text);
    write_png(argv[3], draw_icon(picture, size), size);
  } catch (const ToolError& e) {
    std::fprintf(stderr, "icon_png: %s\n", e.what());
    return 1;
  }
  return 0;
}
