// The fifteen shipped levels: built from their sources, loaded through the game's loader,
// sound by every rule, and holding everything the game's maps are meant to hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "console/record_file.h"
#include "dungeon/level_map.h"
#include "tests/dungeon/level_test_support.h"
#include "tests/support/scenario.h"
#include "tools/levels/level_rules.h"

namespace vorthane::levels {
namespace {

using vorthane::testing::shipped_source;

// Reads the levels in ascending order, so level n stands at index n - 1, and the tests can take
// front() as level 1 and back() as the deepest.
std::vector<LevelSource> shipped_sources() {
  std::vector<LevelSource> levels;
  for (int n = 1; n <= kLevelCount; ++n) levels.push_back(read_level_source(shipped_source(n)));
  return levels;
}

// The sources are parsed by the level tools and the installed files by the game's own loader, so
// equal values show that building a level and loading it lose nothing.
TEST(ShippedLevels, EveryLevelLoadsThroughTheGameAsItsSourceDescribes) {
  std::vector<LevelSource> sources = shipped_sources();
  vorthane::testing::TempDir dir;
  vorthane::testing::install_game_data();
  RecordFile directory(kLevelDirectoryName, kLevelRecordLength);
  for (int n = 1; n <= kLevelCount; ++n) {
    const LevelSource& source = sources[static_cast<size_t>(n - 1)];
    LevelMap map;
    LevelRecord record = load_level_map(directory, n, map);
    EXPECT_EQ(record.file_name, source.file_name) << "level " << n;
    // The directory stores names in a field of fixed width, so a longer name could not be kept
    // whole.
    EXPECT_LE(record.file_name.size(), static_cast<size_t>(kLevelFileNameWidth));
    EXPECT_EQ(record.monster_low, source.monster_low) << "level " << n;
    EXPECT_EQ(record.monster_high, source.monster_high) << "level " << n;
    EXPECT_EQ(map.bytes(), source.map.bytes()) << "level " << n;
  }
  // Asking for the record after the last level must give an empty name, not an error or a leftover
  // entry.
  EXPECT_EQ(read_level_record(directory, kLevelCount + 1).file_name, "");
}

TEST(ShippedLevels, PassTheValidator) {
  // Runs with the default options instead of the small sets' explicit counts. Each finding becomes
  // a failure of its own, so one run shows every problem.
  std::vector<Finding> findings = validate_levels(shipped_sources(), ValidationOptions{});
  for (const Finding& f : findings) ADD_FAILURE() << format_finding(f);
}

// Wandering monsters come from records 1-101, each level's range stronger than the one above
// and overlapping it; record 102 is kept for the fixed encounter.
TEST(ShippedLevels, MonsterRangesGrowWithDepthAndOverlap) {
  std::vector<LevelSource> levels = shipped_sources();
  EXPECT_EQ(levels.front().monster_low, 1);
  EXPECT_EQ(levels.back().monster_high, 101);
  // Starts at 1 because each level is compared with the one above it. Ranges of 1-8 and then 4-14
  // would pass: 4 is above 1, 14 is above 8, and 4 does not exceed 8. Messages use i + 1, since
  // index 0 is level 1.
  for (size_t i = 1; i < levels.size(); ++i) {
    EXPECT_GT(levels[i].monster_low, levels[i - 1].monster_low) << "level " << i + 1;
    EXPECT_GT(levels[i].monster_high, levels[i - 1].monster_high) << "level " << i + 1;
    EXPECT_LE(levels[i].monster_low, levels[i - 1].monster_high) << "level " << i + 1;
  }
}

TEST(ShippedLevels, HoldEverythingTheMapsAreMeantToHold) {
  std::vector<LevelSource> levels = shipped_sources();
  std::map<int, int> contents;  // value -> squares
  std::map<int, int> sides;
  int one_way = 0;
  std::map<int, int> fixed_by_level;
  for (const LevelSource& level : levels) {
    // Offsets advance by whole squares, and the last offset is itself a square, hence the
    // inclusive bound.
    for (int offset = 0; offset <= kLastSquareOffset; offset += kSquareBytes) {
      int c = level.map.content(offset);
      ++contents[c];
      if (c == content_value::kFixedEncounter) ++fixed_by_level[level.number];
      for (int d = kNorth; d <= kWest; ++d) {
        // A boundary between two squares is counted once from each of them, so these are counts of
        // stored sides, not of boundaries. That is enough here, as they are only compared with
        // zero.
        ++sides[level.map.side(offset, d)];
        if (level.is_one_way(offset, d)) ++one_way;
      }
    }
  }
  using namespace content_value;
  for (int c : {kSolidRock, kDark, kSmallTreasure, kMediumTreasure, kLargeTreasure, kElevator,
                kLair, kArrowTrap, kSpikeTrap, kPit, kTeleporter, kStairsUp, kStairsDown, kExit}) {
    // Indexing the map with a value that was not met adds it with a count of 0, so an absent
    // content fails here under its own number.
    EXPECT_GT(contents[c], 0) << "content " << c;
  }
  // The inert traps are added up because one of any kind is enough.
  int inert = 0;
  for (int c = kFirstInertTrap; c <= kLastInertTrap; ++c) inert += contents[c];
  EXPECT_GT(inert, 0);
  for (int s : {side_value::kDoor, side_value::kSecretDoor, side_value::kOpening}) {
    EXPECT_GT(sides[s], 0) << "side " << s;
  }
  EXPECT_GT(one_way, 0);
  // One fixed encounter, deep in the last level: far from its stairs up.
  EXPECT_EQ(fixed_by_level, (std::map<int, int>{{kLevelCount, 1}}));
  const LevelMap& last = levels.back().map;
  for (int offset = 0; offset <= kLastSquareOffset; offset += kSquareBytes) {
    if (last.content(offset) != kFixedEncounter) continue;
    for (int stairs = 0; stairs <= kLastSquareOffset; stairs += kSquareBytes) {
      if (last.content(stairs) != kStairsUp) continue;
      // Distance is counted in rows plus columns, ignoring walls: from (20,20) to (5,10) it is 15
      // + 10 = 25.
      int distance = std::abs(square_row(offset) - square_row(stairs)) +
                     std::abs(square_column(offset) - square_column(stairs));
      EXPECT_GE(distance, 20);
    }
  }
}

// The party starts at row 4, column 2 facing east; the exit is close behind it.
TEST(ShippedLevels, TheExitIsNearTheStart) {
  LevelSource first = read_level_source(shipped_source(1));
  int start = square_offset(4, 2);
  EXPECT_EQ(first.map.content(start), content_value::kEmpty);
  // Begins as false, so a level without an exit fails too. An exit at (4,0) is 2 squares from the
  // start and counts as near; one at (6,4) is 4 away and does not.
  bool near = false;
  for (int offset = 0; offset <= kLastSquareOffset; offset += kSquareBytes) {
    if (first.map.content(offset) != content_value::kExit) continue;
    int distance = std::abs(square_row(offset) - 4) + std::abs(square_column(offset) - 2);
    near = near || distance <= 3;
  }
  EXPECT_TRUE(near);
}

}  // namespace
}  // namespace vorthane::levels
