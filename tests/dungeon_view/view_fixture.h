#pragma once
// A small level for the view tests: a straight line of sight of up to four squares, each
// square described by what bounds it on the left, on the right and ahead of the party.
#include <array>
#include <cstdint>
#include <vector>

#include "console/screen.h"
#include "dungeon/level_map.h"
#include "dungeon/view.h"

namespace vorthane::testing {

// A square in the middle of the grid, so every facing has room for four squares.
inline constexpr int kViewStart = square_offset(12, 12);

struct SightSquare {
  uint8_t left = side_value::kOpen;
  uint8_t right = side_value::kOpen;
  uint8_t ahead = side_value::kOpen;
  uint8_t content = content_value::kEmpty;
};
using SightLine = std::vector<SightSquare>;  // the party's square first

// An open, empty level with the squares of `sight` laid out from `start` in `facing`.
LevelMap sight_map(const SightLine& sight, int facing = kEast, int start = kViewStart);

// Four squares with the same sides, the last of them with `last_ahead` ahead.
SightLine corridor(uint8_t left, uint8_t right, uint8_t last_ahead = side_value::kOpen);

// The pixels of the view window (0,0)-(230,125), row by row.
std::vector<int> window_pixels(const Screen& screen);

}  // namespace vorthane::testing
