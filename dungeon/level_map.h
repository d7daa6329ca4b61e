#pragma once
// The level directory LEVEL.INF, the level files it names and the map of the current level:
// 625 squares of five bytes each (the content, then the NORTH, EAST, SOUTH and WEST sides),
// stored row by row from the southern edge.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vorthane {

class RecordFile;

inline constexpr int kLevelCount = 15;
inline constexpr int kMapRows = 25;
inline constexpr int kMapColumns = 25;
inline constexpr int kSquareBytes = 5;
inline constexpr int kRowBytes = kMapColumns * kSquareBytes;        // 125
inline constexpr int kMapBytes = kMapRows * kRowBytes;              // 3125
inline constexpr int kLastSquareOffset = kMapBytes - kSquareBytes;  // 3120

inline constexpr const char* kLevelDirectoryName = "LEVEL.INF";
inline constexpr int kLevelRecordLength = 12;
inline constexpr int kLevelFileNameWidth = 10;
inline constexpr int kMonsterLowOffset = 10;
inline constexpr int kMonsterHighOffset = 11;

// Facings; a facing is also the index of the side of a square that the party faces.
inline constexpr int kNorth = 1;
inline constexpr int kEast = 2;
inline constexpr int kSouth = 3;
inline constexpr int kWest = 4;

// What bounds a square on one side.
namespace side_value {
inline constexpr uint8_t kOpen = 0;        // passable by moving forward
inline constexpr uint8_t kWall = 1;        // never passable
inline constexpr uint8_t kDoor = 2;        // passable only by kicking
inline constexpr uint8_t kSecretDoor = 3;  // passable only by kicking, drawn as a wall
inline constexpr uint8_t kOpening = 4;     // passable by moving forward, drawn as a side passage
inline constexpr uint8_t kHighest = 4;
}  // namespace side_value

// What is on a square. Values not named here have no effect anywhere.
namespace content_value {
inline constexpr uint8_t kEmpty = 0;
inline constexpr uint8_t kSolidRock = 1;
inline constexpr uint8_t kDark = 2;
inline constexpr uint8_t kSmallTreasure = 3;  // a treasure's size factor is its value
inline constexpr uint8_t kMediumTreasure = 4;
inline constexpr uint8_t kLargeTreasure = 5;
inline constexpr uint8_t kElevator = 6;
inline constexpr uint8_t kLair = 9;
inline constexpr uint8_t kArrowTrap = 10;
inline constexpr uint8_t kSpikeTrap = 11;
inline constexpr uint8_t kPit = 12;
inline constexpr uint8_t kTeleporter = 13;
inline constexpr uint8_t kFirstInertTrap = 14;
inline constexpr uint8_t kLastInertTrap = 20;
inline constexpr uint8_t kStairsUp = 25;
inline constexpr uint8_t kStairsDown = 26;
inline constexpr uint8_t kFixedEncounter = 66;
inline constexpr uint8_t kExit = 67;
}  // namespace content_value

constexpr int square_offset(int row, int column) {
  return kRowBytes * row + kSquareBytes * column;
}
constexpr int square_row(int offset) {
  return offset / kRowBytes;
}
constexpr int square_column(int offset) {
  return offset % kRowBytes / kSquareBytes;
}
// True for the offsets the position check accepts: 0..3120.
constexpr bool on_grid(int offset) {
  return offset >= 0 && offset <= kLastSquareOffset;
}

// The change of `square_offset` for one step in facing d: NORTH +125, EAST +5, SOUTH -125,
// WEST -5.
int facing_step(int d);
// The offset plus the step of facing d, as the game computes it (a step east from column 24
// lands on column 0 of the next row; see leaves_grid).
int neighbour(int square_offset, int d);
// True when a step in facing d from the square would cross the edge of the 25 x 25 grid.
bool leaves_grid(int square_offset, int d);

// One record of LEVEL.INF.
struct LevelRecord {
  std::string file_name;  // the padding blanks removed
  int monster_low = 0;
  int monster_high = 0;
};

// Reads record `dungeon_level` of the open level directory.
LevelRecord read_level_record(RecordFile& directory, int dungeon_level);

class LevelMap {
 public:
  // Replaces the map with the first 3125 bytes of a level file's data; a shorter level is a
  // damaged data file and stops the game with "Input past end".
  void assign(const std::vector<uint8_t>& data);
  // Loads the level file of that name from the current directory. The name comes from a data
  // file, so one that is not a plain name is refused with "Bad file name"; an empty name
  // (a missing LEVEL.INF record) is "File not found".
  void load(const std::string& file_name);

  // Byte 0 of the square. Squares off the grid read as solid rock.
  uint8_t content(int square_offset) const;
  void set_content(int square_offset, uint8_t value);
  // Side d (1..4) of the square. Off the grid, and for a d outside 1..4, this reads as a wall.
  uint8_t side(int square_offset, int d) const;
  void set_side(int square_offset, int d, uint8_t value);
  // Side d as walking, looking and drawing see it: a side that would lead off the grid (only
  // a hand-edited level has one open) is a wall, so nothing ever steps off the grid.
  uint8_t boundary(int square_offset, int d) const {
    return leaves_grid(square_offset, d) ? side_value::kWall : side(square_offset, d);
  }

  const std::array<uint8_t, kMapBytes>& bytes() const { return bytes_; }

 private:
  std::array<uint8_t, kMapBytes> bytes_{};
};

// Reads record `dungeon_level` of the directory and loads the level file it names into `map`.
LevelRecord load_level_map(RecordFile& directory, int dungeon_level, LevelMap& map);

}  // namespace vorthane
