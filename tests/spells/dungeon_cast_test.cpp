// Spells cast through the dungeon's cast command: LOCAT at the start, TELEP and what the
// level load makes of its destination, WALL and DISIN on a door, and a refused spell.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/fatal.h"
#include "console/number_format.h"
#include "spells/spell_table.h"
#include "startup/flow.h"
#include "startup/game.h"
#include "tests/exploration/dungeon_fixture.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

// Level 1: the start square (row 4, column 2) with a door east to (4, 3), and a corridor
// west of it. Level 2: floor at row 1, column 5 (offset 150) and at the start square.
void install_two_levels() {
  FixtureLevel one;
  one.corridor(4, 0, 2).floor(4, 3).join(4, 2, kEast, side_value::kDoor);
  FixtureLevel two;
  two.floor(1, 5).floor(4, 2);
  install_levels({one, two});
}

std::optional<Entry> enter(DungeonGame& d) {
  try {
    return enter_dungeon(d.game);
  } catch (const SessionEnd&) {
    return std::nullopt;
  }
}

const std::string kCast = "SC1";

TEST(DungeonCast, LocatAtTheStartOfAnExpedition) {
  TempDir dir;
  install_two_levels();
  DungeonGame d(kCast + "locate us{ENTER}", {explorer("BARD", kBardClass, 1)});
  EXPECT_FALSE(enter(d).has_value());  // the script ends at LOCAT's key
  EXPECT_EQ(d.text(6, 45, 8), "POSITION");
  EXPECT_EQ(d.text(8, 42, 15), "LEVEL      : 1 ");
  EXPECT_EQ(d.text(9, 42, 15), "HORIZONTAL : 2 ");
  EXPECT_EQ(d.text(10, 42, 15), "VERTICAL   : 4 ");
  EXPECT_EQ(d.text(11, 42, 18), "DIRECTION  : EAST ");
  EXPECT_EQ(d.text(14, 45, 11), "(HIT A KEY)");
}

TEST(DungeonCast, RefusedSpellTypedAgainCostsOnlyTheSecond) {
  TempDir dir;
  install_two_levels();
  DungeonGame d(kCast + "GRIPS{ENTER}GRIP{ENTER}LOCAT{ENTER}X", {explorer("BARD", kBardClass, 1)});
  enter(d);
  EXPECT_EQ(d.member(1).energy, 60);
  EXPECT_EQ(d.member(1).action, "LOCAT");
  EXPECT_EQ(d.text(3, 33, 40), "(F)oward (R)ight (L)eft (K)ick (S)pecial");
}

// A spell of the other families through the cast command: the member choice and RESTO's
// prompt answered in the dungeon, the energy written back and both shown in the party panel.
TEST(DungeonCast, HealingAndGroupSpellsOutsideAFight) {
  const struct {
    float cls, level;
    const char* typed;  // the spell and the answers to its prompts
    float caster_energy, target_health, target_energy;
  } cases[] = {
      {kPriestClass, 1, "MILD CURE{ENTER}2", 60, -1, 20},  // health 50 + 5 to 15
      {kBardClass, 4, "RESTO{ENTER}30{ENTER}2", 70, 50, 80},
      {kWizardClass, 3, "LIGHT{ENTER}", 33, 50, 20},   // no group: nothing struck, 200 spent
      {kWizardClass, 3, "SHEILD{ENTER}", 30, 50, 20},  // 210 spent
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TempDir dir;
    install_two_levels();
    Member caster = explorer("CASTER", c.cls, c.level);
    caster.knowledge = 200;  // no failure roll can fail
    Member target = explorer("ANN", kPriestClass, 2);
    target.health = 50;
    target.energy = 20;
    DungeonGame d(kCast + c.typed, {caster, target});
    EXPECT_FALSE(enter(d).has_value());  // back in the main loop when the script ends
    EXPECT_EQ(d.member(1).energy, c.caster_energy);
    if (c.target_health < 0) {
      EXPECT_GE(d.member(2).health, 55);
      EXPECT_LE(d.member(2).health, 65);
    } else {
      EXPECT_EQ(d.member(2).health, c.target_health);
    }
    EXPECT_EQ(d.member(2).energy, c.target_energy);
    EXPECT_EQ(d.text(19, 63, 4), format_using("###%", d.member(1).energy));
    EXPECT_EQ(d.text(20, 63, 4), format_using("###%", d.member(2).energy));
    EXPECT_EQ(d.text(20, 71, 4), format_using("###%", d.member(2).health));
    EXPECT_EQ(d.text(3, 33, 40), "(F)oward (R)ight (L)eft (K)ick (S)pecial");
  }
}

TEST(DungeonCast, TelepToTypedPlaces) {
  const struct {
    const char* typed;  // level, horizontal, vertical
    std::optional<Entry> entry;
    bool killed;
    int level, offset;
  } cases[] = {
      {"0{ENTER}2{ENTER}4{ENTER}", Entry::kGroupMenu, false, 0, 510},
      {"16{ENTER}2{ENTER}4{ENTER}", std::nullopt, true, 16, 510},
      {"1{ENTER}2{ENTER}25{ENTER}", std::nullopt, true, 1, 3135},
      {"1{ENTER}2{ENTER}3{ENTER}", std::nullopt, true, 1, 385},  // solid rock
      {"1E30{ENTER}2{ENTER}4{ENTER}", std::nullopt, true, 1000000, 510},
      {"1{ENTER}-1E30{ENTER}1E30{ENTER}", std::nullopt, true, 1, 125000000 - 5000000},
      {"2{ENTER}30{ENTER}0{ENTER}", std::nullopt, false, 2, 150},
      {"1.6{ENTER}29.5{ENTER}0.4{ENTER}", std::nullopt, false, 2, 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TempDir dir;
    install_two_levels();
    DungeonGame d(kCast + "TELEPORT{ENTER}" + c.typed, {explorer("WIZ", kWizardClass, 7)});
    EXPECT_EQ(enter(d), c.entry);
    EXPECT_EQ(d.game.expedition.dungeon_level, c.level);
    EXPECT_EQ(d.game.expedition.square_offset, c.offset);
    EXPECT_EQ(d.member(1).health, c.killed ? 0 : 100);
    EXPECT_EQ(d.member(1).energy, 35);  // 700 - 455 units at level 7
    if (c.killed) {
      EXPECT_EQ(d.text(10, 40, 32), "THE ENTIRE PARTY HAS BEEN KILLED");
    }
  }
}

TEST(DungeonCast, DisinOpensADoorBothWaysUntilTheLevelIsLoaded) {
  TempDir dir;
  install_two_levels();
  // DISIN, walk through the door, turn round and walk back.
  DungeonGame d(kCast + "DISIN{ENTER}FRRF", {explorer("WIZ", kWizardClass, 6)});
  enter(d);
  const LevelMap& map = d.game.expedition.map;
  EXPECT_EQ(map.side(510, kEast), side_value::kOpen);
  EXPECT_EQ(map.side(515, kWest), side_value::kOpen);
  EXPECT_EQ(d.game.expedition.square_offset, 510);
  EXPECT_EQ(d.game.expedition.facing, kWest);
  EXPECT_EQ(d.game.expedition.step_count, 2);
  EXPECT_EQ(d.member(1).energy, 40);
  d.run(DungeonStep::kLoadLevel);
  EXPECT_EQ(map.side(510, kEast), side_value::kDoor);
  EXPECT_EQ(map.side(515, kWest), side_value::kDoor);
}

TEST(DungeonCast, WallShutsADoorForKicking) {
  TempDir dir;
  install_two_levels();
  DungeonGame d(kCast + "WALL UP{ENTER}K", {explorer("WIZ", kWizardClass, 5)});
  enter(d);
  const LevelMap& map = d.game.expedition.map;
  EXPECT_EQ(map.side(510, kEast), side_value::kWall);
  EXPECT_EQ(map.side(515, kWest), side_value::kWall);
  EXPECT_EQ(d.game.expedition.square_offset, 510);  // the kick bumps
  EXPECT_EQ(d.member(1).energy, 45);
  EXPECT_EQ(d.text(3, 33, 40), "(F)oward (R)ight (L)eft (K)ick (S)pecial");
}

}  // namespace
