#pragma once
// A level drawn from above as a PNG for designers: walls, doors, secret doors, openings,
// one-way boundaries, contents, with a legend.
#include <cstdint>
#include <vector>

#include "tools/levels/level_source.h"

namespace vorthane::levels {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3 bytes, rows from the top
};

Picture draw_level(const LevelSource& level);
// The PNG file bytes of a picture.
std::vector<uint8_t> encode_png(const Picture& picture);

}  // namespace vorthane::levels
