#pragma once
// The expedition: the party position in the dungeon, the map of the current level and the
// exploration loop's own state. It lives in Game for the whole program.
#include <optional>

#include "dungeon/dungeon_step.h"
#include "dungeon/level_map.h"

namespace vorthane {

struct Game;

inline constexpr int kStartLevel = 1;
inline constexpr int kStartOffset = 510;  // row 4, column 2
inline constexpr int kStartFacing = kEast;

struct Expedition {
  int dungeon_level = 0;
  int square_offset = 0;
  int facing = kEast;
  LevelMap map;
  // The key read on the current pass of the main loop, lower-case letters raised (an
  // extended key is held as code 0). Empty when none was typed.
  std::optional<int> pending_key;
  int step_count = 0;  // forward and kick presses since the last fatigue step
  int drawing_colour = 1;

  // The party's square.
  int content() const { return map.content(square_offset); }
  void set_content(int value) { map.set_content(square_offset, static_cast<uint8_t>(value)); }
  // The boundary on side d of the party's square as walking, looking and drawing see it.
  int side(int d) const { return map.boundary(square_offset, d); }
  // The square the party faces: its offset, or nothing when the party stands on the edge of
  // the grid facing out (the missing square reads as solid rock).
  std::optional<int> square_ahead() const {
    if (leaves_grid(square_offset, facing)) return std::nullopt;
    return neighbour(square_offset, facing);
  }

  // The position the party holds: a square of the grid (0..3120, a multiple of 5).
  bool on_square() const { return on_grid(square_offset) && square_offset % kSquareBytes == 0; }

  void turn_right() { facing = facing % 4 + 1; }
  void turn_left() { facing = (facing + 2) % 4 + 1; }
  // The callers test the side first, and a side leading off the grid reads as a wall, so a
  // step never leaves the grid.
  void step_forward() { square_offset = neighbour(square_offset, facing); }
};

// Left and right of a facing.
inline int left_of(int facing) {
  return (facing + 2) % 4 + 1;
}
inline int right_of(int facing) {
  return facing % 4 + 1;
}

// "NORTH", "EAST", "SOUTH", "WEST" (empty for a value outside 1..4).
const char* facing_name(int facing);

// The level load: below level 1 the expedition ends (kLeaveDungeon); above 15, or with the
// party off the grid or in solid rock, the party is killed (kPartyKilled); otherwise the
// level is read from its file, the pending key forgotten, the panel and options drawn, and
// the view window redrawn (kEncounterRoll follows).
DungeonStep load_level(Game& game);
// The position check and window redraw A on their own (the full rebuild uses them).
DungeonStep check_position(Game& game);

}  // namespace vorthane
