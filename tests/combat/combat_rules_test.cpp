// The combat formulas on the worked examples and at the class table's edges.
#include "combat/combat_rules.h"

#include <gtest/gtest.h>

using namespace vorthane;

TEST(CombatRules, LevelOneWarlordAgainstALevelOneGroupHitsBelowFortyFour) {
  // Strength 15, energy 100, a weapon of power 5 with bonus digit 0 (W = 10), defence 0.
  FightValues warlord = fight_values(2, 1);
  EXPECT_FLOAT_EQ(warlord.f, 0.8f);
  EXPECT_EQ(warlord.b, 5);
  float x = fight_bonus(1, 100, 1);
  EXPECT_EQ(x, 10);
  EXPECT_FLOAT_EQ(fight_chance(10, warlord.f, 15, 1, x, 0), 44);
  EXPECT_EQ(fight_damage_bound(15, 10, warlord.b, 3), 27);
}

TEST(CombatRules, FightTableByClassWithTheClasslessAsTheWeakestRow) {
  struct Row {
    float character_class, f, b;
  };
  // Level 3: b is L, 2L, 3L or 5L.
  for (Row row :
       {Row{1, 0.33f, 3}, Row{2, 0.8f, 15}, Row{3, 0.45f, 3}, Row{4, 0.8f, 6}, Row{5, 0.6f, 6},
        Row{6, 0.5f, 3}, Row{7, 0.4f, 3}, Row{8, 1, 9}, Row{0, 0.33f, 3}, Row{200, 0.33f, 3}}) {
    SCOPED_TRACE(row.character_class);
    FightValues v = fight_values(row.character_class, 3);
    EXPECT_EQ(v.f, row.f);
    EXPECT_EQ(v.b, row.b);
  }
}

TEST(CombatRules, MonsterOfPowerTenHitsALevelOneMemberBelowNine) {
  // Agility 10, armour attack base 8, not parrying (p = -5), monster skill 2.
  EXPECT_EQ(monster_hit_chance(1, 1, 10, 10, 8, -5, 2), 9);
  // Parrying takes ten points off.
  EXPECT_EQ(monster_hit_chance(1, 1, 10, 10, 8, 5, 2), -1);
}

TEST(CombatRules, SpellsFromLevelSixtySevenOnAlwaysGoAtTheGroup) {
  EXPECT_TRUE(spell_at_one_member(100, 66));
  EXPECT_FALSE(spell_at_one_member(100, 67));
  EXPECT_FALSE(spell_at_one_member(34, 1));
  EXPECT_TRUE(spell_at_one_member(35, 1));
}

TEST(CombatRules, SongPrayerPunchAndDamageBounds) {
  EXPECT_EQ(charm_chance(3, 1, 12, 8), 20 + 20 + 15);
  EXPECT_EQ(turn_chance(1, 3, 10, 14), -20 - 20 + 40);
  EXPECT_EQ(grapple_bonus(4, 1), 20);
  // (ML + 1.5) / (L + 1) x power - stamina + skill, and spell bounds in the written order.
  EXPECT_EQ(blow_damage_bound(1, 1, 26, 15, 3), 1.25f * 26 - 15 + 3);
  EXPECT_EQ(spell_damage_bound(8, 7, 15, 15, 8), 1.5f * 8 * 7 / 8);
  EXPECT_LT(spell_damage_bound(2, 10, 40, 0, 1), 0);  // knowledge above power: a heal
}
