/*
 * Checks a whole set of levels against the game's rules and collects every breach it reports as a
 * Finding, rather than stopping at the first. validate_levels builds a Checker for one run: the
 * constructor indexes the levels by number, run() goes through the rules level by level, and each
 * rule adds to one shared list. Rules about monster depth and stairs look up the neighbouring
 * levels in that index, while those about the set and the elevators look across all levels. An
 * empty result is what lets the level compiler write its files.
 */
#include "tools/levels/level_rules.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <set>

namespace vorthane::levels {

namespace {

// Indexed by facing, with slot 0 as filler; kOppositeSide below has the same shape. Both rely on
// north, east, south and west being numbered 1 to 4 in that order.
constexpr const char* kSideWords[] = {"", "NORTH", "EAST", "SOUTH", "WEST"};

// Files the game reads or writes besides the level files; a level must not overwrite one.
constexpr const char* kGameFiles[] = {
    "CHAR.TXT",     "STAT.TXT",     "SEED.INF",     "SAVE.RUN",     "WEAPON.DAT",
    "LEVEL.INF",    "MONSTER.INF",  "PICTURE.EXE",  "MONSTER0.EXE", "MONSTER1.EXE",
    "MONSTER2.EXE", "MONSTER3.EXE", "MONSTER4.EXE", "MONSTER5.EXE", "MONSTER6.EXE",
    "MONSTER7.EXE", "MONSTER8.EXE", "MONSTER9.EXE", "VORTHANE.JNL"};

constexpr int kOppositeSide[] = {0, kSouth, kWest, kNorth, kEast};
constexpr int kSquares = kMapRows * kMapColumns;

std::string upper(std::string s) {
  // std::toupper is undefined for negative values other than EOF, hence the cast through unsigned
  // char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Tells whether a party standing on this content can leave the level; reach() starts its search
// from these squares.
bool way_out(uint8_t content, bool deepest) {
  switch (content) {
    case content_value::kStairsUp:
    case content_value::kElevator:
    case content_value::kExit:
      return true;
    case content_value::kStairsDown:
      return !deepest;  // stairs below the deepest level kill the party
    default:
      return false;
  }
}

// Good for a single run: findings_ only grows, and the level list is held by reference and by
// pointers into it, so it must stay unchanged while the checker lives.
class Checker {
 public:
  Checker(const std::vector<LevelSource>& levels, const ValidationOptions& options)
      : levels_(levels), options_(options) {
    // emplace keeps the first level of a number, so when two share it, the neighbour rules compare
    // against the one given first. level_set reports the duplicate.
    for (const LevelSource& level : levels_) by_number_.emplace(level.number, &level);
  }

  // A breach of one rule does not stop the others, so one run can report several problems of the
  // same level.
  std::vector<Finding> run() {
    level_set();
    for (const LevelSource& level : levels_) {
      file_name(level);
      monsters(level);
      border(level);
      boundaries(level);
      solid_rock(level);
      if (level.number == 1) start(level);
      stairs(level);
      reach(level);
    }
    // Runs after the loop because it compares every level with the elevators of all levels.
    elevators();
    // Stable, so that findings of one level keep the order in which the rules ran. A missing level
    // carries its own number and so sorts into its place.
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const Finding& a, const Finding& b) { return a.level < b.level; });
    return findings_;
  }

 private:
  // A row and column of -1 stand for a finding about no particular square, and a line of 0 for one
  // tied to no source line.
  void add(const LevelSource& level, int line, int row, int column, const char* rule,
           const std::string& text) {
    findings_.push_back(Finding{level.path, line, level.number, row, column, rule, text});
  }

  void add_square(const LevelSource& level, int row, int column, const char* rule,
                  const std::string& text) {
    // Points at the source line that holds this map row.
    add(level, level.row_line[static_cast<size_t>(row)], row, column, rule, text);
  }

  // Null when no source has that number. Callers skip their comparison then, so a gap in the set
  // does not cause further findings in the levels around it.
  const LevelSource* level_number(int n) const {
    auto found = by_number_.find(n);
    return found == by_number_.end() ? nullptr : found->second;
  }

  void level_set() {
    // Also takes in numbers outside the set. With a level count of 3 and sources 1, 2 and 5, level
    // 5 is reported as outside and level 3 as missing.
    std::map<int, const LevelSource*> seen;
    for (const LevelSource& level : levels_) {
      if (level.number < 1 || level.number > options_.level_count) {
        add(level, level.number_line, -1, -1, "levels",
            "level " + std::to_string(level.number) + " is outside the set of " +
                std::to_string(options_.level_count) + " levels");
      }
      auto [it, fresh] = seen.emplace(level.number, &level);
      if (!fresh) {
        add(level, level.number_line, -1, -1, "levels",
            "level " + std::to_string(level.number) + " is also defined in " + it->second->path);
      }
    }
    for (int n = 1; n <= options_.level_count; ++n) {
      if (seen.count(n) == 0) {
        findings_.push_back(Finding{"(level set)", 0, n, -1, -1, "levels",
                                    "no source defines level " + std::to_string(n)});
      }
    }
  }

  void file_name(const LevelSource& level) {
    // Names are compared in upper case, so level.inf clashes with LEVEL.INF.
    std::string name = upper(level.file_name);
    for (const char* game_file : kGameFiles) {
      // The game removes leftover temporary files named after its own files at start-up.
      std::string temporary = std::string(game_file) + ".TMP";
      // The temporary name is matched as a prefix: LEVEL.INF.TMP is refused, and so is
      // LEVEL.INF.TMP1.
      if (name == game_file || name.compare(0, temporary.size(), temporary) == 0) {
        add(level, level.file_line, -1, -1, "file-name",
            "'" + level.file_name + "' is the name of another file of the game");
      }
    }
    for (const LevelSource& other : levels_) {
      // Stops at the level itself, so a clash is reported once, at the later of the two sources.
      // The test compares addresses, which works because `level` is an element of levels_.
      if (&other == &level) break;
      if (upper(other.file_name) == name) {
        add(level, level.file_line, -1, -1, "file-name",
            "level " + std::to_string(other.number) + " already uses the file name '" +
                other.file_name + "'");
      }
    }
  }

  void monsters(const LevelSource& level) {
    int low = level.monster_low;
    int high = level.monster_high;
    std::string range = std::to_string(low) + "-" + std::to_string(high);
    // The guardian is looked for only in a range that passes this test, so a range gets at most
    // one of these two findings.
    if (low < 1 || high > options_.catalogue_size || low > high) {
      add(level, level.monsters_line, -1, -1, "monsters",
          "the range " + range + " does not lie within the catalogue's records 1-" +
              std::to_string(options_.catalogue_size));
    } else if (low <= kGuardianRecord && kGuardianRecord <= high) {
      add(level, level.monsters_line, -1, -1, "monsters",
          "the range " + range + " includes record 102, the guardian of the fixed encounter");
    }
    const LevelSource* above = level_number(level.number - 1);
    // Each end is compared on its own. Below a level with 10-30, a range of 12-28 is refused
    // because 28 is less than 30, while 10-30 passes, since equal ends are allowed.
    if (above != nullptr && (low < above->monster_low || high < above->monster_high)) {
      add(level, level.monsters_line, -1, -1, "monster-depth",
          "the range " + range + " is weaker than level " + std::to_string(above->number) + "'s " +
              std::to_string(above->monster_low) + "-" + std::to_string(above->monster_high) +
              "; ranges must grow with depth");
    }
    for (int offset = 0; offset <= kLastSquareOffset; offset += kSquareBytes) {
      // Independent of the level's range: the fixed encounter needs the guardian's record even
      // where no random monster does. A catalogue of 101 records is too small, one of 102 is
      // enough.
      if (level.map.content(offset) == content_value::kFixedEncounter &&
          options_.catalogue_size < kGuardianRecord) {
        add_square(level, square_row(offset), square_column(offset), "monsters",
                   "the fixed encounter meets record 102, but the catalogue has only " +
                       std::to_string(options_.catalogue_size) + " records");
      }
    }
  }

  void border(const LevelSource& level) {
    // Looks at the edge square's own copy of the side, the only one there is, since no square lies
    // beyond it.
    auto check = [&](int row, int column, int d) {
      if (level.map.side(square_offset(row, column), d) != side_value::kWall) {
        add(level, level.line_of_side(row, d), row, column, "border",
            std::string("the ") + kSideWords[d] +
                " side of an edge square must be a wall (the outer border is closed)");
      }
    };
    // Corner squares come up in both loops, once for each of their two outer sides.
    for (int i = 0; i < kMapColumns; ++i) {
      check(kMapRows - 1, i, kNorth);
      check(0, i, kSouth);
    }
    for (int i = 0; i < kMapRows; ++i) {
      check(i, 0, kWest);
      check(i, kMapColumns - 1, kEast);
    }
  }

  // The two copies of a boundary agree unless the source marks it one-way.
  void boundaries(const LevelSource& level) {
    for (int row = 0; row < kMapRows; ++row) {
      for (int column = 0; column < kMapColumns; ++column) {
        int here = square_offset(row, column);
        // North and east are enough: a square's south and west sides are the north and east
        // boundaries of its neighbours. Each inner boundary is thus compared once and reported at
        // its southern or western square.
        for (int d : {kNorth, kEast}) {
          if (leaves_grid(here, d)) continue;
          int there = neighbour(here, d);
          uint8_t mine = level.map.side(here, d);
          // The square beyond sees the same boundary from its opposite side: this square's north
          // is that one's south.
          uint8_t theirs = level.map.side(there, kOppositeSide[d]);
          if (mine != theirs && !level.is_one_way(here, d)) {
            add(level, level.line_of_side(row, d), row, column, "boundary",
                std::string("the ") + kSideWords[d] + " side is " + side_name(mine) +
                    " but the square beyond sees " + side_name(theirs) +
                    "; a boundary that differs must be marked one-way");
          }
        }
      }
    }
  }

  void solid_rock(const LevelSource& level) {
    for (int offset = 0; offset <= kLastSquareOffset; offset += kSquareBytes) {
      // Judges only the sides of squares that are not rock. The rock's own copy of the side is
      // left to boundaries(), which compares the two.
      if (level.map.content(offset) == content_value::kSolidRock) continue;
      for (int d = kNorth; d <= kWest; ++d) {
        if (leaves_grid(offset, d)) continue;
        if (level.map.content(neighbour(offset, d)) == content_value::kSolidRock &&
            level.map.side(offset, d) != side_value::kWall) {
          int row = square_row(offset);
          add(level, level.line_of_side(row, d), row, square_column(offset), "rock",
              std::string("the ") + kSideWords[d] + " side is " +
                  side_name(level.map.side(offset, d)) + " into solid rock; it must be a wall");
        }
      }
    }
  }

  void start(const LevelSource& level) {
    constexpr int kStartRow = 4;
    constexpr int kStartColumn = 2;
    uint8_t c = level.map.content(square_offset(kStartRow, kStartColumn));
    // Looks at the content alone; the walls around the start are covered by the other rules.
    if (c != content_value::kEmpty) {
      add_square(level, kStartRow, kStartColumn, "start",
                 "the party's starting square must be open floor without an event, found '" +
                     content_token(c) + "'");
    }
  }

  // Stairs must pair up on the same square of adjoining levels. Each level checks its own stairs
  // against both neighbours, so a lone staircase is found from whichever end it has.
  void stairs(const LevelSource& level) {
    // Taken from the level count in the options, not from the highest number among the sources.
    bool deepest = level.number == options_.level_count;
    const LevelSource* below = level_number(level.number + 1);
    const LevelSource* above = level_number(level.number - 1);
    for (int offset = 0; offset <= kLastSquareOffset; offset += kSquareBytes) {
      int row = square_row(offset);
      int column = square_column(offset);
      uint8_t c = level.map.content(offset);
      if (c == content_value::kStairsDown) {
        if (deepest) {
          // This comes before the pairing test, so stairs down on the deepest level are refused
          // even if a source with a higher number has matching stairs up.
          add_square(level, row, column, "stairs",
                     "stairs down on the deepest level lead below it and kill the party");
        } else if (below != nullptr && below->map.content(offset) != content_value::kStairsUp) {
          add_square(level, row, column, "stairs",
                     "stairs down, but level " + std::to_string(below->number) +
                         " has no stairs up on this square");
        }
      } else if (c == content_value::kStairsUp && above != nullptr &&
                 above->map.content(offset) != content_value::kStairsDown) {
        add_square(level, row, column, "stairs",
                   "stairs up, but level " + std::to_string(above->number) +
                       " has no stairs down on this square");
      }
    }
  }

  // The elevator offers every floor on its own row and column: none may be solid rock there.
  void elevators() {
    std::map<int, int> shafts;  // square offset -> the first level with an elevator there
    for (const LevelSource& level : levels_) {
      for (int offset = 0; offset <= kLastSquareOffset; offset += kSquareBytes) {
        if (level.map.content(offset) == content_value::kElevator) {
          // emplace keeps the first level met in the order of the sources, which need not be the
          // lowest number. Elevators on the same square count as one shaft, so a blocked floor is
          // reported once for it.
          shafts.emplace(offset, level.number);
        }
      }
    }
    for (const auto& [offset, first] : shafts) {
      // Covers the levels without an elevator too, since the party can be let out on them.
      for (const LevelSource& level : levels_) {
        if (level.map.content(offset) == content_value::kSolidRock) {
          add_square(level, square_row(offset), square_column(offset), "elevator",
                     "solid rock where the elevator of level " + std::to_string(first) +
                         " lets the party out; every floor must be open here");
        }
      }
    }
  }

  // Every square but solid rock and teleporters must lead to stairs, an elevator or an exit.
  // Doors and secret doors count as passable (by kicking); a one-way boundary only counts in
  // the direction it lets the party through; a teleporter is not walked through, since it
  // throws the party elsewhere.
  void reach(const LevelSource& level) {
    bool deepest = level.number == options_.level_count;
    const LevelMap& map = level.map;
    // One flag a square, set once a way out is known to be reachable from it. Map offsets are
    // divided by kSquareBytes to index it.
    std::vector<bool> good(kSquares, false);
    std::deque<int> queue;
    for (int offset = 0; offset <= kLastSquareOffset; offset += kSquareBytes) {
      if (way_out(map.content(offset), deepest)) {
        good[static_cast<size_t>(offset / kSquareBytes)] = true;
        queue.push_back(offset);
      }
    }
    // Returning here gives one finding for the level instead of one for nearly every square.
    if (queue.empty()) {
      add(level, level.number_line, -1, -1, "reach",
          "the level has no way out: no stairs, elevator or exit");
      return;
    }
    // The search runs backwards, from the ways out to the squares that can step towards them. One
    // pass settles the whole level, where a search from each square would repeat the same walks.
    while (!queue.empty()) {
      int there = queue.front();
      queue.pop_front();
      uint8_t content = map.content(there);
      if (content == content_value::kTeleporter || content == content_value::kSolidRock) continue;
      for (int d = kNorth; d <= kWest; ++d) {
        if (leaves_grid(there, d)) continue;
        int here = neighbour(there, d);
        size_t index = static_cast<size_t>(here / kSquareBytes);
        uint8_t c = map.content(here);
        if (good[index] || c == content_value::kSolidRock || c == content_value::kTeleporter) {
          continue;
        }
        // The side that counts belongs to the square the party leaves. If `here` lies east of
        // `there`, the party walks west, so the west side of `here` decides; the copy seen from
        // `there` may differ at a one-way boundary.
        if (map.side(here, kOppositeSide[d]) != side_value::kWall) {
          // Marked when queued, not when taken out, so no square enters the queue twice.
          good[index] = true;
          queue.push_back(here);
        }
      }
    }
    constexpr int kShown = 5;
    int stuck = 0;
    for (int offset = 0; offset <= kLastSquareOffset; offset += kSquareBytes) {
      uint8_t c = map.content(offset);
      if (good[static_cast<size_t>(offset / kSquareBytes)] || c == content_value::kSolidRock ||
          c == content_value::kTeleporter) {
        continue;
      }
      // Counts all stuck squares but names only the first five. With 8 stuck, five are listed and
      // the closing finding speaks of 3 more.
      if (++stuck <= kShown) {
        add_square(level, square_row(offset), square_column(offset), "reach",
                   "a party here (on foot or teleported) cannot reach stairs, an elevator or "
                   "an exit");
      }
    }
    if (stuck > kShown) {
      add(level, 0, -1, -1, "reach",
          std::to_string(stuck - kShown) + " more squares cannot reach a way out");
    }
  }

  // A reference, not a copy: by_number_ points at these same elements.
  const std::vector<LevelSource>& levels_;
  ValidationOptions options_;
  std::map<int, const LevelSource*> by_number_;
  std::vector<Finding> findings_;
};

}  // namespace

std::vector<Finding> validate_levels(const std::vector<LevelSource>& levels,
                                     const ValidationOptions& options) {
  // The checker is a temporary that ends with this statement; the findings are returned by value
  // and do not depend on it.
  return Checker(levels, options).run();
}

}  // namespace vorthane::levels
