// Monsters' turns: frozen turns, the kind and target draws, blows and parries, blow damage,
// spells at one member and at the group, the unheard spell and the end-of-turn test.
#include <gtest/gtest.h>

#include "combat/combat_turns.h"
#include "tests/combat/combat_fixture.h"

using namespace vorthane;
using vorthane::testing::CombatTable;
using vorthane::testing::fighter;
using vorthane::testing::harmless_group;
using vorthane::testing::shown;

namespace {

TEST(MonsterTurn, AFrozenTurnUsesOneAndDoesNothingElse) {
  CombatTable t;
  t.add(fighter("ARNE"));
  t.game.group = harmless_group(1);
  t.game.group.frozen_turns = 2;
  Random before = t.game.random;
  EXPECT_EQ(monster_turn(t.game, 1), TurnEnd::kGoOn);
  EXPECT_EQ(t.game.group.frozen_turns, 1);
  EXPECT_EQ(t.draws_since(before), 0);
  EXPECT_TRUE(t.log.entries.empty());
}

TEST(MonsterTurn, TheTargetIsNeverAMemberBelowOneHealth) {
  CombatTable t;
  for (const char* name : {"ANNA", "BORIS", "CARLA", "DORA"}) t.add(fighter(name));
  t.member(1).health = 0;
  t.member(3).health = 0.5f;  // alive for the end-of-turn test, not a target
  t.member(4).health = 0;
  t.game.group = harmless_group(1);
  for (int turn = 0; turn < 40; ++turn) {
    ASSERT_EQ(monster_turn(t.game, 1), TurnEnd::kGoOn);
    ASSERT_EQ(t.log.entries.back().rows[1], "SWINGS AT BORIS");
    ASSERT_EQ(t.log.entries.back().rows[2], "AND MISSES");
  }
}

TEST(MonsterTurn, WithNobodyAtOneHealthTheTurnEndsAsIfThePartyWereKilled) {
  CombatTable t;
  t.add(fighter("ANNA"));
  t.add(fighter("BORIS"));
  t.member(1).health = 0.5f;
  t.member(2).health = 0;
  t.game.group = harmless_group(1);
  Random before = t.game.random;
  EXPECT_EQ(monster_turn(t.game, 1), TurnEnd::kPartyKilled);
  EXPECT_EQ(t.draws_since(before), 1);  // the kind only
}

// Member and monster set so that the blow's chance is one above the roll the turn will
// draw when the member does not parry: the parry's ten points decide.
TEST(MonsterTurn, AParryTurnsABlowJustHittingIntoAMiss) {
  for (bool parrying : {false, true}) {
    CombatTable t;
    Member m = fighter("ANNA");  // chance = 2 x 30 - agility - 0 - p + 0
    m.action = parrying ? "P" : "F";
    t.add(m);
    t.game.group = harmless_group(1);
    t.game.group.power = 30;
    float roll = t.next_draws({{1, 100}, {1, 1}, {1, 100}})[2];
    t.member(1).agility = 60 + 5 - (roll + 1);
    monster_turn(t.game, 1);
    EXPECT_EQ(t.log.entries.at(0).rows[2], parrying ? "AND MISSES" : "AND HITS");
  }
}

TEST(MonsterTurn, BlowDamageKillsAtZeroAndCapsAHealAtNinetyNine) {
  struct Case {
    float health, stamina;
    float health_after;  // < 0: anything from 0 up, printed " DIES" when 0
    bool dies;
  };
  // Power 100 always hits; the bound is (1 + 1.5) / 2 x 100 - stamina = 125 - stamina.
  for (Case c : {Case{20, -1000, 0, true}, Case{98, 1000, 99, false}}) {
    CombatTable t;
    Member m = fighter("ANNA");
    m.health = c.health;
    m.stamina = c.stamina;
    t.add(m);
    t.game.group = harmless_group(1);
    t.game.group.power = 100;
    t.game.group.primary_attack = t.game.group.secondary_attack = 1;
    TurnEnd end = monster_turn(t.game, 1);
    const auto& rows = t.log.entries.at(0).rows;
    EXPECT_EQ(rows[1], "BITES AT ANNA");
    EXPECT_EQ(rows[2], "AND HITS");
    EXPECT_EQ(t.member(1).health, c.health_after);
    EXPECT_EQ(rows[3], c.dies ? shown("ANNA") + " DIES" : "");
    EXPECT_EQ(end, c.dies ? TurnEnd::kPartyKilled : TurnEnd::kGoOn);
  }
}

TEST(MonsterTurn, ASpellAtOneMemberIsFollowedByBlowDamage) {
  CombatTable t;
  Member m = fighter("ANNA");
  m.health = 5;
  m.knowledge = 0;
  t.add(m);
  t.add(fighter("BORIS"));
  t.game.group = harmless_group(1);
  t.game.group.level = 2;
  t.game.group.power = 60;
  t.game.group.primary_attack = t.game.group.secondary_attack = 5;
  // Kind, target ANNA, a one-member roll (above 35), then the spell's damage draw.
  t.seek({{1, 100}, {1, 2}, {1, 100}, {2, 180}},
         [](const auto& d) { return d[1] == 1 && d[2] > 35 && d[3] >= 5; });
  Random before = t.game.random;
  monster_turn(t.game, 1);
  const auto& rows = t.log.entries.at(0).rows;
  EXPECT_EQ(rows[1], "CASTS A SPELL AT ANNA");
  // The spell (2 .. 1.5 x 2 x 60 / 1 = 180) has killed ANNA; the blow damage that follows
  // with its own draw says so.
  EXPECT_EQ(t.draws_since(before), 5);
  EXPECT_EQ(rows[3], shown("ANNA") + " DIES");
  EXPECT_EQ(t.member(1).health, 0);
}

TEST(MonsterTurn, ALevelSixtySevenSpellGoesAtTheGroupAndKillsOneByOne) {
  CombatTable t;
  for (const char* name : {"ANNA", "BORIS", "CARLA"}) {
    Member m = fighter(name);
    m.health = 1;
    t.add(m);
  }
  t.member(2).health = 0;  // already dead: no draw for BORIS
  t.game.group = harmless_group(1);
  t.game.group.level = 67;
  t.game.group.power = 20;  // bound 1.5 x 67 x 10 = 1005
  t.game.group.primary_attack = t.game.group.secondary_attack = 5;
  t.seek({{1, 100}, {1, 3}}, [](const auto& d) { return d[1] != 2; });
  Random before = t.game.random;
  EXPECT_EQ(monster_turn(t.game, 1), TurnEnd::kPartyKilled);
  // Kind, target, the roll (never above 100), and one damage draw for each living member.
  EXPECT_EQ(t.draws_since(before), 3 + 2);
  ASSERT_EQ(t.log.entries.size(), 3u);
  EXPECT_EQ(t.log.entries[0].rows[1], "CASTS A SPELL AT GROUP");
  EXPECT_EQ(t.log.entries[0].rows[2], shown("ANNA") + " DIES");
  EXPECT_EQ(t.log.entries[1].rows[2], shown("CARLA") + " DIES");
  EXPECT_EQ(t.log.entries[2].rows[2], "");  // the end of the turn
}

TEST(MonsterTurn, AGroupSpellThatHealsStopsAtTwoHundredFiftyFive) {
  CombatTable t;
  Member m = fighter("ANNA");
  m.health = 200;
  m.knowledge = 30000;  // the bound is far below 1: the draw heals
  t.add(m);
  t.game.group = harmless_group(1);
  t.game.group.level = 80;
  t.game.group.primary_attack = t.game.group.secondary_attack = 5;
  monster_turn(t.game, 1);
  EXPECT_EQ(t.member(1).health, 255);
}

TEST(MonsterTurn, AnUnheardSpellTurnsThePrimaryAttackIntoLunges) {
  CombatTable t;
  t.add(fighter("ANNA"));
  t.game.group = harmless_group(1);
  t.game.group.primary_attack = t.game.group.secondary_attack = 6;
  Random before = t.game.random;
  monster_turn(t.game, 1);
  EXPECT_EQ(t.draws_since(before), 2);  // kind and target
  EXPECT_EQ(t.log.entries.at(0).rows[1], "CASTS A SPELL");
  EXPECT_EQ(t.log.entries.at(0).rows[3], "BUT IS NOT HEARD");
  EXPECT_EQ(t.game.group.primary_attack, 4);
  EXPECT_EQ(t.game.group.secondary_attack, 6);
}

}  // namespace
