// The level load and the position check: leaving, falling below the deepest level, squares
// off the grid or in rock, a fresh map at every load, and damaged level files.
#include <gtest/gtest.h>

#include "console/block_image.h"
#include "console/record_file.h"
#include "dungeon/exploration.h"
#include "startup/game.h"
#include "tests/exploration/dungeon_fixture.h"
#include "tests/roster/roster_fixture.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

// Row 4, columns 1 to 3, with a lone floor square in each of two opposite corners, so that the
// lowest offset, 0, and the highest, 3120, both stand on floor. Squares not named here stay rock,
// and the tests below rely on that for rows 3 and 4.
FixtureLevel corner_level() {
  FixtureLevel level;
  level.corridor(4, 1, 3).floor(24, 24).floor(0, 0);
  return level;
}

}  // namespace

// Offsets count 125 for a row and 5 for a column: 510 is row 4, column 2, and 3120 is 24 * 125 +
// 24 * 5. So 3125 is one square too far, 512 falls between 510 and 515, and 505 - 125 = 380 is row
// 3, column 1, which is rock.
TEST(LevelLoad, WherePartyStandsDecidesWhatFollows) {
  TempDir dir;
  install_levels({corner_level()});
  struct Case {
    const char* name;
    int level;
    int offset;
    bool killed;
  } cases[] = {
      {"a floor square", 1, 510, false},       {"the last square", 1, 3120, false},
      {"the first square", 1, 0, false},       {"past the last square", 1, 3125, true},
      {"below the first square", 1, -5, true}, {"between two squares", 1, 512, true},
      {"solid rock", 1, 505 - 125, true},      {"below the deepest level", 16, 510, true},
  };
  for (const Case& k : cases) {
    // A fresh game for each case, since a killed party keeps health 0. With an empty script, the
    // run ends at the first place that needs a key.
    DungeonGame d("");
    d.game.expedition.dungeon_level = k.level;
    d.game.expedition.square_offset = k.offset;
    std::optional<Entry> next = d.run(DungeonStep::kLoadLevel);
    // Killed: the ending waits for a key; alive: the main loop polls. Either way the script
    // is used up there.
    EXPECT_FALSE(next.has_value()) << k.name;
    EXPECT_EQ(d.member(1).health, k.killed ? 0 : 100) << k.name;
    EXPECT_EQ(d.text(10, 40, 32),
              k.killed ? "THE ENTIRE PARTY HAS BEEN KILLED" : std::string(32, ' '))
        << k.name;
    EXPECT_EQ(d.text(12, 44, 11), k.killed ? "(HIT A KEY)" : std::string(11, ' ')) << k.name;
  }
}

TEST(LevelLoad, PartyKilledEndingTakesAKeyToTheGroupMenu) {
  TempDir dir;
  install_levels({corner_level()});
  // The one scripted key is the one the ending waits for. With it the run returns an entry, where
  // the empty script of the test above gives nothing.
  DungeonGame d("x", {explorer("ANN"), explorer("BOB")});
  d.stand(1, 3, 2, kEast);  // rock
  EXPECT_EQ(d.run(DungeonStep::kLoadLevel), Entry::kGroupMenu);
  EXPECT_EQ(d.member(1).health, 0);
  EXPECT_EQ(d.member(2).health, 0);
  // The roster is not written by the ending.
  EXPECT_TRUE(file_bytes("CHAR.TXT").empty());
}

// No level is installed here, so level 0 has to be turned away before a level file is needed.
// Health stays at 100 because leaving is not a death, and row 3, where a load prints the options,
// stays blank.
TEST(LevelLoad, BelowTheFirstLevelLeavesWithoutTouchingTheScreen) {
  TempDir dir;
  DungeonGame d("");
  d.game.expedition.dungeon_level = 0;
  EXPECT_EQ(d.run(DungeonStep::kLoadLevel), Entry::kGroupMenu);
  EXPECT_EQ(d.row(3), std::string(80, ' '));
  EXPECT_EQ(d.member(1).health, 100);
}

TEST(LevelLoad, EveryLoadReadsTheLevelAfreshAndForgetsTheKey) {
  TempDir dir;
  FixtureLevel level = corner_level();
  level.floor(4, 3, content_value::kMediumTreasure);
  install_levels({level});
  DungeonGame d("");
  d.stand(1, 4, 2, kEast);
  Expedition& e = d.game.expedition;
  // Calling the step directly, not through run, lets the test look at the map and change it
  // between two loads.
  EXPECT_EQ(load_level(d.game), DungeonStep::kEncounterRoll);
  // These changes exist only in memory. The second load has to bring back the treasure and the
  // open side from the file.
  e.map.set_content(square_offset(4, 3), content_value::kEmpty);
  e.map.set_side(510, kEast, side_value::kWall);
  // If this key outlived the load, the encounter roll that follows would count as one made with a
  // key and skip the second draw of an idle pass.
  e.pending_key = 'F';
  EXPECT_EQ(load_level(d.game), DungeonStep::kEncounterRoll);
  EXPECT_EQ(e.map.content(square_offset(4, 3)), content_value::kMediumTreasure);
  EXPECT_EQ(e.map.side(510, kEast), side_value::kOpen);
  EXPECT_FALSE(e.pending_key.has_value());
  EXPECT_EQ(d.text(1, 45, 8), "OPTIONS:");
  EXPECT_EQ(d.text(3, 33, 40), "(F)oward (R)ight (L)eft (K)ick (S)pecial");
}

// A damaged level directory or level file stops the game with its message and status 1.
TEST(LevelLoad, DamagedLevelFilesAreFatal) {
  TempDir dir;
  install_game_data();
  write_roster({sample_member("ALICE", "a")});
  // Kept so that each case starts from the same roster, whatever an earlier run wrote to CHAR.TXT
  // before it stopped.
  Bytes roster = file_bytes("CHAR.TXT");
  std::vector<uint8_t> whole = make_block_image(FixtureLevel().bytes());
  std::vector<uint8_t> not_a_picture = whole;
  not_a_picture[0] = 0xFE;
  // A well-formed image whose content is one byte short of a map; the cut file below instead holds
  // less than its own header promises.
  std::vector<uint8_t> short_map = make_block_image(std::vector<uint8_t>(kMapBytes - 1, 0));
  std::vector<uint8_t> cut = whole;
  cut.resize(whole.size() - 10);  // the header announces more than the file holds
  struct Case {
    const char* name;
    const char* file_name;  // in LEVEL.INF record 1
    std::vector<uint8_t> bytes;
    // When false, bytes is not used and no file is made. The two names with a folder must then
    // fail as bad names and not as missing files, which shows that the name is checked before the
    // file is looked for.
    bool write;
    const char* message;
  } cases[] = {
      {"missing file", "GONE.DAT", {}, false, "File not found"},
      {"empty name", "", {}, false, "File not found"},
      {"not 0xFD", "L.DAT", not_a_picture, true, "Bad file mode"},
      {"short map", "L.DAT", short_map, true, "Input past end"},
      {"cut file", "L.DAT", cut, true, "Input past end"},
      {"a path", "../L.DAT", whole, false, "Bad file name"},
      {"a folder", "data/L.DAT", whole, false, "Bad file name"},
  };
  for (const Case& k : cases) {
    write_bytes("CHAR.TXT", roster);
    {
      // The inner block ends the life of this record file before the scenario opens the directory
      // itself.
      RecordFile directory(kLevelDirectoryName, kLevelRecordLength);
      directory.put_text(0, kLevelFileNameWidth, k.file_name);
      directory.write(1);
    }
    if (k.write) write_bytes(k.file_name, k.bytes);
    // Chooses record 1 with its word "a", ends the choice with 99 and enters the dungeon with 1,
    // where level 1 is loaded through directory record 1.
    ScenarioResult r = run_scenario("21{ENTER}a{ENTER}99{ENTER}1");
    EXPECT_EQ(r.status, 1) << k.name;
    EXPECT_EQ(r.message, k.message) << k.name;
    // A file left from one case must not be found by the next. Removing a file that does not exist
    // is no error, so the cases that wrote nothing need no check.
    std::filesystem::remove("L.DAT");
  }
}
