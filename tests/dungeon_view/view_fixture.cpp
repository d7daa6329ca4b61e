/*
 * Turns a short description of the squares ahead of the party into a full level, and flattens a
 * region of the screen into a list, so that tests can compare views as plain values.
 */
#include "tests/dungeon_view/view_fixture.h"

#include "dungeon/expedition.h"

namespace vorthane::testing {

LevelMap sight_map(const SightLine& sight, int facing, int start) {
  LevelMap map;
  map.assign(std::vector<uint8_t>(kMapBytes, 0));
  int offset = start;
  for (const SightSquare& s : sight) {
    map.set_content(offset, s.content);
    map.set_side(offset, left_of(facing), s.left);
    map.set_side(offset, right_of(facing), s.right);
    map.set_side(offset, facing, s.ahead);
    // Steps on only after the square is written, so the first description lands on the start.
    offset = neighbour(offset, facing);
  }
  return map;
}

SightLine corridor(uint8_t left, uint8_t right, uint8_t last_ahead) {
  SightLine sight(4, SightSquare{left, right, side_value::kOpen, content_value::kEmpty});
  sight.back().ahead = last_ahead;
  return sight;
}

std::vector<int> window_pixels(const Screen& screen) {
  std::vector<int> out;
  // Both bounds are inclusive: 126 rows of 231 pixels give 29106 values.
  for (int y = 0; y <= 125; ++y) {
    for (int x = 0; x <= 230; ++x) out.push_back(screen.pixel(x, y));
  }
  return out;
}

}  // namespace vorthane::testing
