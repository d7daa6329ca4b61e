// Spells that hinder the group: weakening without a lower limit, silence, freezing, STUN's
// chance, and MASS and FEAR with one try per monster present.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spells/spell_effects.h"
#include "tests/spells/spell_fixture.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

class Hinder : public SpellTest {};

// The rows fit a strict test, draw < 25 x caster level / group level. 4 against 2 gives 50, so 49
// is the last draw that succeeds; 3 against 4 gives 18.75, so 18 is. Against level 0 every draw
// succeeds.
TEST(DriveAway, ChanceByCasterAndGroupLevel) {
  const struct {
    float caster_level;
    int group_level;
    float last_success;  // the highest draw that succeeds; 0 when none does
  } cases[] = {{4, 2, 49}, {8, 2, 99}, {10, 2, 100}, {1, 0, 100}, {1, 30, 0}, {3, 4, 18}};
  for (const auto& c : cases) {
    for (float draw = 1; draw <= 100; ++draw) {
      EXPECT_EQ(drives_away(draw, c.caster_level, c.group_level), draw <= c.last_success)
          << c.caster_level << " against " << c.group_level << " draw " << draw;
    }
  }
}

// The arguments are caster level, knowledge, group level and resistance:
// StunSucceedsBelowItsChance sets up the same 3, 15, 2 and 5 and finds its limit at 85.
TEST(StunChance, FromLevelsKnowledgeAndResistance) {
  EXPECT_EQ(stun_chance(3, 15, 2, 5), 85);
  EXPECT_EQ(stun_chance(1, 10, 20, 20), -215);  // never succeeds
}

TEST_F(Hinder, WeakeningHasNoLowerLimit) {
  const struct {
    float cls, level;
    const char* text;
    float units_left, resistance, defence, skill;
  } cases[] = {
      {kBardClass, 2, "EXPOS", 70, -2, 1, 4},     // twice: 4 - 6
      {kPriestClass, 1, "FUMBL", 70, 4, -3, 4},   // 1 - 4
      {kPriestClass, 2, "PROTE", 120, 4, 1, 0},   // 4 - 4
      {kWizardClass, 1, "MINOR", 50, 4, 1, 0},    // 4 - 4
      {kWizardClass, 3, "SHEILD", 90, 4, 1, -6},  // 4 - 10
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    caster(1, c.cls, c.level);
    MonsterGroup& g = group(2, 1);
    g.resistance = 4;
    g.defence = 1;
    g.skill = 4;
    cast_typed(1, c.text);
    // A cast reports the units left but takes nothing from the member's energy, so the second
    // EXPOS starts from 2 x 100 = 200 units again and also leaves 70. Those 70 alone would fall
    // short of the 130 it needs.
    CastOutcome out = cast_typed(1, c.text);
    EXPECT_EQ(out.spell_units, c.units_left);
    EXPECT_EQ(g.resistance, c.resistance);
    EXPECT_EQ(g.defence, c.defence);
    EXPECT_EQ(g.skill, c.skill);
    EXPECT_EQ(pauses(), 0);  // no message
  }
}

TEST_F(Hinder, SilenceTurnsSpellAttacksUnheard) {
  const struct {
    int primary, secondary, primary_after, secondary_after;
  } cases[] = {{5, 1, 6, 1}, {2, 5, 2, 6}, {5, 5, 6, 6}, {1, 3, 1, 3}, {6, 4, 6, 4}};
  for (const auto& c : cases) {
    caster(1, kBardClass, 5, 65);
    MonsterGroup& g = group(1, 3);
    g.primary_attack = c.primary;
    g.secondary_attack = c.secondary;
    // 5 x 65 gives 325 units, exactly what SILEN needs, so nothing is left. In these rows a 5
    // becomes 6 in either attack, and other values stay.
    EXPECT_EQ(cast_typed(1, "SILEN").spell_units, 0);
    EXPECT_EQ(g.primary_attack, c.primary_after);
    EXPECT_EQ(g.secondary_attack, c.secondary_after);
  }
}

TEST_F(Hinder, ParalysisOneDrawForTheWholeGroup) {
  caster(1, kBardClass, 6, 60);
  MonsterGroup& g = group(3, 2);
  g.frozen_turns = 1;
  // The list follows the order of draws in the casting pass: the failure roll first, then a single
  // draw from 1 to 3 that serves all three monsters.
  force_draws(game().random, {{1, 100, 1}, {1, 3, 2}});
  EXPECT_EQ(cast_typed(1, "PARAL").spell_units, 0);
  EXPECT_EQ(g.frozen_turns, 7);
  ASSERT_EQ(pauses(), 1);
  EXPECT_EQ(paused_at(9, 42, 20)[0], "ORC(S) ARE PARALYZED");
}

TEST_F(Hinder, TimeFreezesWithoutADelay) {
  caster(1, kWizardClass, 8, 70);
  MonsterGroup& g = group(4, 2);
  force_draws(game().random, {{1, 100, 1}, {1, 3, 3}});
  cast_typed(1, "TIME STOP");
  EXPECT_EQ(g.frozen_turns, 12);
  EXPECT_EQ(pauses(), 0);
  // Without a delay no screen is saved at a pause, so the message has to be read from the live
  // screen, where it still stands.
  EXPECT_EQ(at(9, 43, 17), "ORC(S) ARE FROZEN");
}

TEST_F(Hinder, StunSucceedsBelowItsChance) {
  // The chance works out at 85 and the draw must be below it, so 84 stuns and 85 does not. The 150
  // units are spent either way.
  for (float draw : {84.0f, 85.0f}) {
    caster(1, kPriestClass, 3, 100, 15);
    MonsterGroup& g = group(2, 2);
    g.resistance = 5;
    force_draws(game().random, {{1, 100, 88}, {1, 100, draw}});  // 88 just passes the roll
    EXPECT_EQ(cast_typed(1, "STUN").spell_units, 150);
    bool stunned = draw < 85;
    EXPECT_EQ(g.frozen_turns, stunned ? 1 : 0);
    EXPECT_EQ(at(9, 43, 17), stunned ? "ORC IS STUNNED   " : "ORC IS UNAFFECTED");
  }
}

TEST_F(Hinder, MassCharmsEveryMonsterItReaches) {
  // Level 10 against level 2 gives a chance of 25 x 10 / 2 = 125, above the highest draw, so the
  // result does not depend on the generator.
  caster(1, kBardClass, 10);
  MonsterGroup& g = group(4, 2);
  g.experience_total = 400;
  g.hit_points[4] = 3;
  cast_typed(1, "MASS CHARM");
  EXPECT_EQ(g.count, 0);
  EXPECT_EQ(g.experience_total, 400);
  EXPECT_EQ(g.hit_points[4], 3);  // the slots are left as they were
  EXPECT_EQ(paused_at(10, 43, 14), std::vector<std::string>(4, "ORC IS CHARMED"));
  EXPECT_EQ(at(10, 43, 27), std::string(27, ' '));
}

TEST_F(Hinder, FearGivesEachMonsterPresentOneTry) {
  caster(1, kPriestClass, 4);
  group(3, 2);  // chance 50
  // The copy has to be taken before the cast, which moves the game's own generator on.
  Random probe = after_failure_roll();
  std::vector<std::string> expected;
  int left = 3;
  // There are three tries because three monsters stood there at the start; the shrinking count
  // does not shorten the loop. Each try pauses, whether the monster flees or not.
  for (int i = 0; i < 3; ++i) {
    bool flees = probe.random_between(1, 100) < 50;
    left -= flees ? 1 : 0;
    expected.push_back(flees ? "ORC FLEES !!     " : "ORC IS UNAFFECTED");
  }
  cast_typed(1, "FEAR");
  EXPECT_EQ(game().group.count, left);
  EXPECT_EQ(paused_at(10, 43, 17), expected);
}

TEST_F(Hinder, MassAgainstLevelZeroAlwaysSucceeds) {
  caster(1, kBardClass, 3);
  MonsterGroup& g = group(5, 0);
  cast_typed(1, "MASS X");
  EXPECT_EQ(g.count, 0);
}

}  // namespace
