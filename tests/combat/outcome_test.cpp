// The award step (shares, gold, its screen, the key) and the victories that lead to it.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/combat_turns.h"
#include "combat/encounter.h"
#include "console/fatal.h"
#include "tests/combat/combat_fixture.h"

using namespace vorthane;
using vorthane::testing::CombatTable;
using vorthane::testing::fighter;
using vorthane::testing::harmless_group;
using vorthane::testing::screen_row;

namespace {

std::string text(CombatTable& t, int row, int column, int n) {
  return screen_row(t.console.screen(), row)
      .substr(static_cast<size_t>(column - 1), static_cast<size_t>(n));
}

TEST(AwardStep, SharesGoldAndItsScreen) {
  struct Case {
    int party_size;
    float total, factor, share;
  };
  // The share is the total divided by the whole party and cut to a whole number: 100 / 6 = 16.67
  // gives 16, and 7.9 / 1 gives 7. The factor multiplies the gold alone.
  for (Case c : {Case{4, 300, 1, 75}, Case{6, 100, 3, 16}, Case{1, 7.9f, 2, 7}}) {
    SCOPED_TRACE(c.party_size);
    CombatTable t(" ");
    for (int i = 1; i <= c.party_size; ++i) t.add(fighter("M" + std::to_string(i)));
    t.member(1).health = 0;  // the dead share like the living
    t.member(1).gold = 5;
    // Looks ahead at the draw from 1 to 100 that the award will make, so it has to come before
    // award_step. One draw serves the whole party: each member gets the same gold.
    float gold = t.next_draws({{1, 100}})[0] * c.factor;
    EXPECT_EQ(award_step(t.game, c.total, c.factor), DungeonStep::kReturnToDungeon);
    for (int i = 1; i <= c.party_size; ++i) {
      EXPECT_EQ(t.member(i).experience, c.share);
      EXPECT_EQ(t.member(i).gold, (i == 1 ? 5 : 0) + gold);
    }
    std::string share = " " + std::to_string(static_cast<int>(c.share)) + " ";
    std::string shown_gold = " " + std::to_string(static_cast<int>(gold)) + " ";
    EXPECT_EQ(text(t, 4, 42, 23), "EACH CHARACTER RECIEVES");
    EXPECT_EQ(text(t, 5, 39, 29), " " + std::string(27, '-') + " ");
    EXPECT_EQ(text(t, 6, 40, 27),
              share + std::string(10 - share.size(), ' ') + "EXPERIENCE POINTS");
    EXPECT_EQ(text(t, 7, 40, 21),
              shown_gold + std::string(10 - shown_gold.size(), ' ') + "GOLD PIECES");
    EXPECT_EQ(text(t, 9, 44, 11), "(HIT A KEY)");
  }
}

TEST(AwardStep, WaitsForAKey) {
  CombatTable t("");
  t.add(fighter("ANNA"));
  EXPECT_THROW(award_step(t.game, 10, 1), SessionEnd);
  EXPECT_EQ(t.member(1).experience, 10) << "the award is paid before the wait";
}

TEST(Victory, KilledOrCharmedTheLastMonsterBringsTheFullAward) {
  // Four members, a level-3 group met as three monsters of 100 (one left), resistance 9.
  for (const char* action : {"F", "C"}) {
    SCOPED_TRACE(action);
    // The keys are one option for each of the four members, Y to confirm them, and a blank for the
    // key wait after the award.
    CombatTable t(std::string(action) + "FFFY ");
    Member first = fighter("ANNA", 7);
    first.charisma = 1000;
    t.add(first);
    for (const char* name : {"BORIS", "CARLA", "DORA"}) t.add(fighter(name));
    // Hit points below 1 make the monster die at the first blow aimed at it, hit or miss, so the F
    // run needs no particular draws.
    t.game.group = harmless_group(1, 0.5f);
    t.game.group.level = 3;
    t.game.group.resistance = 9;
    t.game.group.experience_total = 300;
    EXPECT_EQ(fight(t.game), DungeonStep::kReturnToDungeon);
    EXPECT_EQ(t.game.group.count, 0);
    EXPECT_EQ(t.game.group.resistance, 0);
    float gold = t.member(1).gold;
    // The turns before the award use up draws too, so the gold is only bounded here: a draw from 1
    // to 100 times level 3 is a multiple of 3 from 3 to 300.
    EXPECT_EQ(std::fmod(gold, 3.0f), 0);
    EXPECT_GE(gold, 3);
    EXPECT_LE(gold, 300);
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(t.member(i).experience, 75);
      EXPECT_EQ(t.member(i).gold, gold);
    }
  }
}

}  // namespace
