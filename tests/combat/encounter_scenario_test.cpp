// Whole encounters on the shipped data from a fixed SEED.INF: a fight to victory with the
// award, a defeat, and a flight by prayer.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "combat/encounter.h"
#include "combat/monster_catalogue.h"
#include "console/fatal.h"
#include "console/record_file.h"
#include "startup/seed_file.h"
#include "tests/combat/combat_fixture.h"

using namespace vorthane;
using vorthane::testing::CombatTable;
using vorthane::testing::fighter;
using vorthane::testing::screen_row;

namespace {

// Puts the seed in the first two bytes of record 1, an eight-byte record.
void write_seed(int16_t seed) {
  RecordFile file(kSeedFile, 8);
  file.put_int16(0, seed);
  file.write(1);
}

// A party in the shipped game folder, the generator renewed from SEED.INF as an expedition
// does, on dungeon level `level`.
struct ShippedFight {
  // The order matters: the data must be installed before the catalogue loads, and the seed written
  // before renew_seed reads it.
  ShippedFight(const std::string& keys, int level, int16_t seed) : t(keys) {
    vorthane::testing::install_game_data();
    t.game.catalogue.load();
    write_seed(seed);
    renew_seed(t.game);
    t.game.expedition.dungeon_level = level;
    t.console.select_graphics();
  }
  std::optional<DungeonStep> begin(bool special = false) {
    try {
      return begin_encounter(t.game, special);
    } catch (const SessionEnd&) {
      // A script that is too short gives nothing, which fails the comparison with the expected
      // step.
      return std::nullopt;
    }
  }
  std::string text(int row, int column, int n) const {
    return screen_row(t.console.screen(), row)
        .substr(static_cast<size_t>(column - 1), static_cast<size_t>(n));
  }
  CombatTable t;
};

// Builds a script of n rounds. Members without health get no menu, so keys and rounds drift apart;
// the tests pass a generous n, not an exact one.
std::string repeat(const std::string& keys, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += keys;
  return out;
}

Member armed_warlord(const std::string& name, float level) {
  Member m = fighter(name, 2, level);
  m.strength = m.stamina = m.agility = 18;
  m.item[1] = 93;   // VORPAL BLADE
  m.item[2] = 114;  // DRAGON PLATE
  return m;
}

TEST(EncounterScenario, ALevelOneFightWonWithItsAward) {
  ShippedFight f(repeat("FFFFFFY", 40), 1, 4321);
  for (int i = 1; i <= 6; ++i) f.t.add(armed_warlord("W" + std::to_string(i), 5));
  f.t.member(3).health = 0;  // a dead member shares the award
  Random before = f.t.game.random;
  // The record is the encounter's first draw, so a copy of the generator foretells it. The bounds
  // must be level 1's range in the shipped data, or another monster would be looked up.
  int record = static_cast<int>(Random(before).random_between(1, 8));
  auto monster = read_monster_record(record);
  ASSERT_TRUE(monster);

  EXPECT_EQ(f.begin(), DungeonStep::kReturnToDungeon);
  const MonsterGroup& g = f.t.game.group;
  EXPECT_EQ(g.count, 0);
  EXPECT_EQ(g.name, monster_group_name(monster->name));
  EXPECT_EQ(g.resistance, 0);
  // The announcement, as it stood while the picture was drawn, gives the group's size.
  const std::string& announced = f.t.log.entries.at(0).screen.at(1);
  EXPECT_EQ(announced.substr(30, 15), "A GROUP OF   ( ");
  // The 15 characters before it end at index 44. Two characters hold any size up to 10, and stoi
  // stops at the blank after a single digit.
  int count = std::stoi(announced.substr(45, 2));
  // The row has 50 characters from index 30. The fixed text and one digit take 23, the name its
  // length, and a second digit one more: 3 ORCs leave 50 - 23 - 3 = 24 blanks.
  EXPECT_EQ(announced.substr(30), "A GROUP OF   ( " + std::to_string(count) + " )  " + g.name +
                                      "(S)" +
                                      std::string(50 - 23 - g.name.size() - (count > 9), ' '));
  EXPECT_EQ(g.experience_total, static_cast<float>(count * monster->experience));
  // Divided by all six, the dead member included, and rounded down: 100 points would give 16 each.
  float share = std::floor(g.experience_total / 6);
  // The award's screen stays until the dungeon takes over.
  EXPECT_EQ(f.text(4, 42, 23), "EACH CHARACTER RECIEVES");
  std::string shown_share = " " + std::to_string(static_cast<int>(share)) + " ";
  EXPECT_EQ(f.text(6, 40, 10), shown_share + std::string(10 - shown_share.size(), ' '));
  EXPECT_EQ(f.text(6, 50, 17), "EXPERIENCE POINTS");
  EXPECT_EQ(f.text(7, 50, 11), "GOLD PIECES");
  float gold = f.t.member(1).gold;
  // The fight's draws before the award are not foretold, so gold is checked by its form: a
  // multiple of the monster's level from 1 to 100 times, for level 2 an even number from 2 to 200.
  EXPECT_GE(gold, monster->level);
  EXPECT_LE(gold, 100 * monster->level);
  EXPECT_EQ(std::fmod(gold, static_cast<float>(monster->level)), 0);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(f.t.member(i).experience, share);
    EXPECT_EQ(f.t.member(i).gold, gold);
  }
}

TEST(EncounterScenario, ALevelFifteenGroupKillsAFreshParty) {
  ShippedFight f(repeat("FFFFFFY", 60), 15, 99);
  for (int i = 1; i <= 6; ++i) f.t.add(fighter("F" + std::to_string(i)));
  EXPECT_EQ(f.begin(), DungeonStep::kPartyKilled);
  // Health ends at exactly 0, however far the last blow exceeded it.
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(f.t.member(i).health, 0);
  EXPECT_EQ(f.t.game.group.count, 0);
  EXPECT_EQ(f.t.member(1).experience, 0);
}

TEST(EncounterScenario, APrayerPutsTheGroupToFlightWithoutAnAward) {
  ShippedFight f("TFY", 1, 7);
  Member priest = fighter("PRIOR", 3, 20);  // (20 - 1) x 10 + ... : the prayer always works
  f.t.add(priest);
  f.t.add(fighter("ANNA"));
  EXPECT_EQ(f.begin(), DungeonStep::kReturnToDungeon);
  EXPECT_EQ(f.t.game.group.count, 0);
  // The 8 is the length of " FLEE !!", blank included.
  EXPECT_EQ(f.text(9, 43, static_cast<int>(f.t.game.group.name.size()) + 8),
            f.t.game.group.name + " FLEE !!");
  EXPECT_EQ(f.t.member(1).experience, 0);
  EXPECT_EQ(f.t.member(1).gold, 0);
  // The 23 columns where the award's heading would stand are still blank.
  EXPECT_EQ(f.text(4, 42, 23), std::string(23, ' '));
}

}  // namespace
