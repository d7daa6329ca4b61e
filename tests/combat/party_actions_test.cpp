// Members' turns: the target drawn first whatever the action, each action's draws, messages
// and effect on the group, and the removal of a monster by moving the last into its slot.
#include <gtest/gtest.h>

#include "combat/combat_turns.h"
#include "tests/combat/combat_fixture.h"

using namespace vorthane;
using vorthane::testing::CombatTable;
using vorthane::testing::fighter;
using vorthane::testing::harmless_group;

namespace {

struct ActionCase {
  const char* name;
  const char* action;
  float defence;   // 255 makes every blow miss, -1000 every blow hit
  float charisma;  // the same for the song, and knowledge for the prayer
  int draws;
  const char* deed;    // row 8
  const char* result;  // row 9
  int count_after;
};

class MemberTurn : public ::testing::TestWithParam<ActionCase> {};

TEST_P(MemberTurn, DrawsAndMessages) {
  const ActionCase& c = GetParam();
  CombatTable t;
  Member m = fighter("ARNE", 7);
  m.action = c.action;
  m.charisma = m.knowledge = c.charisma;
  t.add(m);
  t.game.group = harmless_group(3);
  t.game.group.defence = c.defence;
  Random before = t.game.random;
  TurnEnd end = member_turn(t.game, 1);
  EXPECT_EQ(t.draws_since(before), c.draws);
  EXPECT_EQ(end, c.count_after == 0 ? TurnEnd::kFlight : TurnEnd::kGoOn);
  EXPECT_EQ(t.game.group.count, c.count_after);
  if (end == TurnEnd::kFlight) {
    // The flight ends the combat at once: no pause, the message still on the screen.
    EXPECT_TRUE(t.log.entries.empty());
    EXPECT_EQ(vorthane::testing::screen_row(t.console.screen(), 9).substr(42, 12), "ORC FLEE !! ");
    return;
  }
  ASSERT_EQ(t.log.entries.size(), 1u);
  const auto& rows = t.log.entries[0].rows;
  EXPECT_EQ(rows[0], "ARNE");
  EXPECT_EQ(rows[1], c.deed);
  EXPECT_EQ(rows[2], c.result);
  // Rows 7 to 10 are wiped after the pause.
  for (int row = 7; row <= 10; ++row) {
    EXPECT_EQ(vorthane::testing::screen_row(t.console.screen(), row).substr(41, 37),
              std::string(37, ' '));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, MemberTurn,
    ::testing::Values(ActionCase{"FightHits", "F", -1000, 10, 3, "SWINGS AND HITS", "", 3},
                      ActionCase{"FightMisses", "F", 255, 10, 2, "SWINGS AND MISSES", "", 3},
                      ActionCase{"Parry", "P", 255, 10, 1, "PARRIES", "", 3},
                      ActionCase{"Charmed", "C", 0, 1000, 2, "SINGS", "ORC IS CHARMED", 2},
                      ActionCase{"Unaffected", "C", 0, -1000, 2, "SINGS", "ORC IS UNAFFECTED", 3},
                      ActionCase{"PrayerInVain", "T", 0, -1000, 2, "PRAYS", "BUT TO NO AVAIL", 3},
                      ActionCase{"PrayerPutsToFlight", "T", 0, 1000, 2, "PRAYS", "ORC FLEE !!", 0},
                      ActionCase{"CannotAct", "X", 0, 10, 1, "", "", 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemberTurnFight, DamageIsTheThirdDrawPlusTheBonusAtTheTargetDrawnFirst) {
  CombatTable t;
  Member m = fighter("ARNE", 2, 2);  // WARLORD: W = 0, b = 10, X = 0.2 x 2 x 100 / 2 = 20
  m.action = "F";
  m.strength = 15;
  t.add(m);
  t.game.group = harmless_group(3, 500);
  t.game.group.defence = -1000;
  t.game.group.skill = 4;
  auto draws = t.next_draws({{1, 3}, {1, 100}, {1, 15 + 0 + 10 - 4}});
  member_turn(t.game, 1);
  int target = static_cast<int>(draws[0]);
  EXPECT_EQ(t.game.group.target, target);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(t.game.group.hit_points[static_cast<size_t>(k)],
              k == target ? 500 - (draws[2] + 20) : 500);
  }
}

TEST(MemberTurnFight, ADyingTargetIsReplacedByTheLastMonsterEvenAfterAMiss) {
  // Hit points below 1 (left by a spell) die at the next blow aimed at them, hit or miss.
  CombatTable t;
  Member m = fighter("ARNE");
  m.action = "F";
  t.add(m);
  t.game.group = harmless_group(3);
  t.game.group.hit_points = {0, 0.25f, 0.5f, 0.75f};
  int target = static_cast<int>(t.next_draws({{1, 3}})[0]);
  member_turn(t.game, 1);
  ASSERT_EQ(t.log.entries.size(), 1u);
  EXPECT_EQ(t.log.entries[0].rows[1], "SWINGS AND MISSES");
  EXPECT_EQ(t.log.entries[0].rows[2], "ORC DIES");
  EXPECT_EQ(t.game.group.count, 2);
  if (target != 3) {
    EXPECT_EQ(t.game.group.hit_points[static_cast<size_t>(target)], 0.75f);
  }
}

TEST(MemberTurnFight, AGrappleHitsWithinTwentyFivePlusY) {
  CombatTable t;
  Member m = fighter("KENJI", 4, 90);  // Y = 10 x 90 / 2 = 450: always hits, 1..475
  m.action = "G";
  t.add(m);
  t.game.group = harmless_group(1, 2000);
  auto draws = t.next_draws({{1, 1}, {1, 100}, {1, 475}});
  member_turn(t.game, 1);
  EXPECT_EQ(t.log.entries.at(0).rows[1], "THROWS A PUNCH AND HITS");
  EXPECT_EQ(t.game.group.hit_points[1], 2000 - draws[2]);
}

TEST(MemberTurnIdle, DeadMembersAndAGoneGroupOnlyClearTheRows) {
  for (bool dead : {true, false}) {
    CombatTable t;
    Member m = fighter("ARNE");
    m.action = "F";
    if (dead) m.health = 0.5f;
    t.add(m);
    t.game.group = harmless_group(dead ? 2 : 0);
    t.console.locate(8, 43);
    t.console.print("OLD TEXT");
    Random before = t.game.random;
    EXPECT_EQ(member_turn(t.game, 1), TurnEnd::kGoOn);
    EXPECT_EQ(t.draws_since(before), 0);
    EXPECT_TRUE(t.log.entries.empty());  // no pause
    EXPECT_EQ(vorthane::testing::screen_row(t.console.screen(), 8).substr(41, 37),
              std::string(37, ' '));
  }
}

TEST(MemberTurnSpell, ASpellActionHandsOverAndWritesTheEnergyBack) {
  CombatTable t;
  Member m = fighter("MERLIN", 1, 2);
  m.energy = 83.5f;  // 167 units; a spell that does nothing leaves them all
  m.action = "XYZZY";
  t.add(m);
  t.game.group = harmless_group(2);
  member_turn(t.game, 1);
  EXPECT_EQ(t.log.entries.back().rows[1], "CASTS A SPELL");
  EXPECT_EQ(t.member(1).energy, 83);
}

}  // namespace
