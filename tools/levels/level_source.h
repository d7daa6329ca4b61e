#pragma once
// The readable text form of a level (data/levels/README.md describes it): a few header
// lines, then the map drawn as a grid of squares seen from above, north at the top. Each
// boundary is written once, between its two squares; a boundary whose two sides differ
// (a one-way passage) is written with an arrow or a declared mark, never by accident.
#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "dungeon/level_map.h"

namespace vorthane::levels {

// A problem in a level source: where it is and which rule it breaks.
struct Finding {
  std::string file;
  int line = 0;   // 0 when not tied to a line
  int level = 0;  // 0 when not known
  int row = -1;   // -1 when not about one square
  int column = -1;
  std::string rule;
  std::string text;
};

// "file:line: level 3, row 4, column 2: rule: text".
std::string format_finding(const Finding& finding);

// A source that cannot be read as a level.
class SourceError : public std::runtime_error {
 public:
  explicit SourceError(Finding finding)
      : std::runtime_error(format_finding(finding)), finding_(std::move(finding)) {}
  const Finding& finding() const { return finding_; }

 private:
  Finding finding_;
};

// The two faces of a boundary: what the square to the south (or west) sees, and what the
// square to the north (or east) sees.
struct Faces {
  uint8_t first = 0;
  uint8_t second = 0;
  bool operator==(const Faces&) const = default;
};

inline constexpr int kRowLabelWidth = 3;  // "24 " in front of each row
inline constexpr int kGridWidth = kRowLabelWidth + 4 * kMapColumns + 1;  // 104 characters
inline constexpr int kGridLines = 2 * kMapRows + 1;                      // 51 lines

struct LevelSource {
  std::string path;
  int number = 0;
  std::string name;
  std::string file_name;
  int monster_low = 0;
  int monster_high = 0;
  std::map<char, Faces> marks;  // declared one-way marks by their digit
  LevelMap map;

  // Source lines, for messages (0 when the level did not come from a source).
  int number_line = 0;
  int file_line = 0;
  int monsters_line = 0;
  std::array<int, kMapRows> row_line{};           // the line of each row of squares
  std::array<int, kMapRows + 1> boundary_line{};  // the line of the boundary south of row k
                                                  // (k = 25: the north edge)

  // Boundaries the source marks one-way, by square offset * 8 + side, both faces.
  std::array<bool, kMapBytes / kSquareBytes * 8> one_way{};
  bool is_one_way(int offset, int d) const {
    return one_way[static_cast<size_t>(offset / 5 * 8 + d)];
  }
  void mark_one_way(int offset, int d) { one_way[static_cast<size_t>(offset / 5 * 8 + d)] = true; }

  // The source line that shows side d of the square: the boundary line above or below it for
  // NORTH and SOUTH, the row's own line for EAST and WEST.
  int line_of_side(int row, int d) const;
};

// Reads a source file; throws SourceError naming the file and line.
LevelSource read_level_source(const std::string& path);
// Parses source text; `path` names it in messages.
LevelSource parse_level_source(const std::string& text, const std::string& path);

// The source text of a level (comments are not kept). Boundaries whose faces differ are
// written as arrows or as marks; a level read from a built file gets its marks here.
std::string format_level_source(const LevelSource& level);

// The text of a square's content in the map (blank for an empty square).
std::string content_token(uint8_t content);
// The name of a side value as a one-way mark declares it ("open", "wall", ...).
const char* side_name(uint8_t side);

// A level read from a built level file: the map and, when known, its directory record.
LevelSource level_from_map(const LevelMap& map, const std::string& path, int number,
                           const LevelRecord* record);

// Reads a level from a source, a built level file (first byte 0xFD) or, when the path names a
// LEVEL.INF, the level `number` of that directory loaded through the game's loader.
LevelSource read_any_level(const std::string& path, int number);

}  // namespace vorthane::levels
