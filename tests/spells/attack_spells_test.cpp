// Spells that take hit points or kill: damage ranges by level, the group-wide spells, POWER's
// own loop, CARNA, DEATH, KILL and the death sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "spells/spell_effects.h"
#include "tests/spells/spell_fixture.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

// Casts spells at a monster group and compares the hit points, the monster count and the units
// left with worked-out results. Most tests set up a caster and a group, cast typed text through
// both passes, then read the group and the screen text recorded at the pauses. The generator is
// shared state: a cast draws its failure roll before any damage, so forced draws start with that
// roll and predictions start from a generator already past it. Monsters stand in slots counted
// from 1, and a removal can move a survivor to another slot. A new monster has 25 hit points per
// level plus 50.
class Attack : public SpellTest {
 protected:
  int count_of(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
  }
};

// The smallest and largest damage a spell's draw can give against level L: the fraction at
// its lowest (0) and its highest (1 - 2^-24).
TEST(DamageRange, ByLevel) {
  // A bound below 1 turns the range downward, and the bound itself is then not reached: MAGIC at
  // level 12 has the bound -10, as the forced draw in TargetSpellsDamage also shows, and gives -9
  // to 1. At level 11 the range has shrunk to the single value 1.
  const struct {
    Spell spell;
    int level;
    float lowest, highest;
  } cases[] = {
      {Spell::kMagic, 0, 1, 110}, {Spell::kMagic, 5, 1, 60},      {Spell::kGrip, 10, 1, 10},
      {Spell::kMagic, 11, 1, 1},  {Spell::kGrip, 11, 1, 1},       {Spell::kMagic, 12, -9, 1},
      {Spell::kGrip, 15, -39, 1}, {Spell::kPriestFire, 12, 1, 5}, {Spell::kPriestFire, 13, -4, 1},
      {Spell::kFireb, 10, 1, 5},  {Spell::kFireb, 11, 1, 1},      {Spell::kFireb, 12, -4, 1},
      {Spell::kPower, 0, 1, 150}, {Spell::kPower, 30, 1, 1},
  };
  for (const auto& c : cases) {
    float bound = damage_bound(c.spell, c.level);
    Random r;
    set_next_state(r, 0);
    float at_lowest_fraction = r.random_between(1, bound);
    set_next_state(r, 0xFFFFFF);
    float at_highest_fraction = r.random_between(1, bound);
    // With a downward range the lowest fraction gives the largest damage, so the two results are
    // ordered before comparing. MAGIC at level 12 gives 1 first and -9 second.
    EXPECT_EQ(std::min(at_lowest_fraction, at_highest_fraction), c.lowest) << c.level;
    EXPECT_EQ(std::max(at_lowest_fraction, at_highest_fraction), c.highest) << c.level;
  }
}

TEST_F(Attack, MagicStrikesTheTargetAndTheSweepTakesTheDead) {
  caster(1, kWizardClass, 1);
  MonsterGroup& g = group(3, 0);  // 50 hit points each
  g.hit_points[3] = 7;
  g.target = 2;
  // A draw is written as low, high, result. The first passes the failure roll, the second is the
  // damage: 50 - 60 leaves monster 2 at -10 for the sweep to remove.
  force_draws(game().random, {{1, 100, 1}, {1, 110, 60}});
  CastOutcome out = cast_typed(1, "MAGIC");
  EXPECT_EQ(out.spell_units, 50);
  EXPECT_EQ(g.count, 2);
  EXPECT_EQ(g.hit_points[1], 50);
  EXPECT_EQ(g.hit_points[2], 7);  // the last monster moved into the freed slot
  // A death pauses twice, once with the text shown and once after it has been blanked, so one
  // death gives two recorded entries.
  EXPECT_EQ(paused_at(9, 43, 8), (std::vector<std::string>{"ORC DIES", "        "}));
  EXPECT_EQ(at(9, 43, 25), std::string(25, ' '));
}

TEST_F(Attack, TargetSpellsDamage) {
  const struct {
    float cls, level;
    const char* text;
    int group_level;
    Draw damage;
    // The value left is plain arithmetic on the starting hit points: GRIP at level 5 gives 175 -
    // 60 = 115, and MAGIC at level 12 gives 350 + 5 = 355. At 0 or below the monster is gone, so
    // the loop checks the count instead of a slot.
    float left;
  } cases[] = {
      {kBardClass, 1, "GRIP HARD", 5, {1, 60, 60}, 115},
      {kPriestClass, 2, "FIRE NOW", 1, {1, 115, 115}, -40},
      {kWizardClass, 1, "MAGIC", 12, {1, -10, -5}, 355},  // a negative draw heals
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    caster(1, c.cls, c.level);
    MonsterGroup& g = group(2, c.group_level);
    force_draws(game().random, {{1, 100, 1}, c.damage});
    cast_typed(1, c.text);
    if (c.left <= 0) {
      EXPECT_EQ(g.count, 1);
    } else {
      EXPECT_EQ(g.hit_points[1], c.left);
    }
  }
}

TEST_F(Attack, LightTakesAHundredAndCostsInTheDungeonToo) {
  caster(1, kWizardClass, 2, 100);
  MonsterGroup& g = group(2, 1);
  g.hit_points[1] = 100;
  EXPECT_EQ(cast_typed(1, "LIGHT").spell_units, 0);
  EXPECT_EQ(g.count, 1);
  // The struck monster fell to exactly 0 and was removed, so slot 1 now holds the other one with
  // its 75 hit points from level 1.
  EXPECT_EQ(g.hit_points[1], 75);
  // The caster still has 100 energy, because a cast only hands back the units left. This second
  // cast therefore also starts from 200 units and spends them all.
  group(0, 1);
  EXPECT_EQ(cast_typed(1, "LIGHT").spell_units, 0);  // no group: nothing struck
}

TEST_F(Attack, FirebDrawsForEachMonster) {
  caster(1, kWizardClass, 2);
  MonsterGroup& g = group(3, 2);  // 100 hit points each; damage 1 to 45
  // The probe is a separate generator, so drawing from it leaves the game's own sequence where the
  // cast will start. It has to be taken before the cast.
  Random probe = after_failure_roll();
  float d1 = probe.random_between(1, 45), d2 = probe.random_between(1, 45),
        d3 = probe.random_between(1, 45);
  // Three equal draws would also fit a spell that draws once for the whole group, so the test
  // insists on a sequence that tells the two apart.
  ASSERT_FALSE(d1 == d2 && d2 == d3);
  cast_typed(1, "FIREBALL");
  EXPECT_EQ(g.hit_points[1], 100 - d1);
  EXPECT_EQ(g.hit_points[2], 100 - d2);
  EXPECT_EQ(g.hit_points[3], 100 - d3);
}

TEST_F(Attack, WizardFireTakesAHundredFromEach) {
  caster(1, kWizardClass, 6);
  MonsterGroup& g = group(3, 2);  // exactly 100 each: all die
  cast_typed(1, "FIRE ALL");
  EXPECT_EQ(g.count, 0);
  EXPECT_EQ(count_of(paused_at(9, 43, 8), "ORC DIES"), 3);
  // At level 3 each monster has 125 hit points, so the same 100 leaves 25 and nobody falls.
  MonsterGroup& h = group(2, 3);
  cast_typed(1, "FIRE ALL");
  EXPECT_EQ(h.count, 2);
  EXPECT_EQ(h.hit_points[1], 25);
  EXPECT_EQ(h.hit_points[2], 25);
}

TEST_F(Attack, CarnaBelowLevelEight) {
  caster(1, kPriestClass, 6);
  MonsterGroup& g = group(3, 7);
  CastOutcome out = cast_typed(1, "CARNA");
  EXPECT_EQ(out.spell_units, 120);
  EXPECT_EQ(g.count, 0);
  EXPECT_EQ(count_of(paused_at(9, 43, 8), "ORC DIES"), 3);
  // Level 8 is the first level that resists. The cast still costs its 480 of the 600 units.
  MonsterGroup& h = group(3, 8);
  out = cast_typed(1, "CARNA");
  EXPECT_EQ(out.spell_units, 120);
  EXPECT_EQ(h.count, 3);
  EXPECT_EQ(h.hit_points[1], 250);
  EXPECT_EQ(at(9, 43, 19), "ORC ARE UNAFFECTED ");
}

TEST_F(Attack, DeathBudgetOfThirtyLevels) {
  const struct {
    int count, level, left;
  } cases[] = {{5, 10, 2}, {5, 31, 5}, {4, 0, 0}, {6, 5, 0}, {3, 30, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    caster(1, kWizardClass, 9);
    MonsterGroup& g = group(c.count, c.level);
    // The pause count runs on from case to case, so only the difference belongs to this cast.
    int pauses_before = pauses();
    cast_typed(1, "DEATH");
    EXPECT_EQ(g.count, c.left);
    EXPECT_EQ(pauses() - pauses_before, 2 * (c.count - c.left));  // two delays per death
    for (int k = 1; k <= g.count; ++k) EXPECT_EQ(g.hit_points[k], 25.0f * c.level + 50);
  }
}

TEST_F(Attack, KillBelowLevelFour) {
  caster(1, kWizardClass, 3, 75);
  MonsterGroup& g = group(2, 3);
  g.hit_points[2] = 1000;  // the last monster leaves whatever its hit points
  CastOutcome out = cast_typed(1, "KILL");
  EXPECT_EQ(out.spell_units, 0);
  EXPECT_EQ(g.count, 1);
  // Slot 1 keeps its full 125: KILL shortens the group from the end and does no damage.
  EXPECT_EQ(g.hit_points[1], 125);
  EXPECT_EQ(at(9, 43, 12), "ORC DIES !! ");
  caster(1, kWizardClass, 3, 75);
  MonsterGroup& h = group(2, 4);
  cast_typed(1, "KILL");
  EXPECT_EQ(h.count, 2);
  EXPECT_EQ(at(9, 43, 9), "ORC LIVES");
}

TEST_F(Attack, PowerWithTwoFalling) {
  caster(1, kWizardClass, 4);
  MonsterGroup& g = group(4, 0);
  // Index 0 is a filler, since monsters count from 1. The two strong monsters can lose at most 150
  // each and so must survive.
  g.hit_points = {0, 0.5f, 0.5f, 1000, 1000};
  // Predict the hit draws and damages; the weak two fall whether struck or not.
  Random probe = after_failure_roll();
  std::vector<std::string> expected;
  for (int i = 0; i < 4; ++i) {
    // A hit roll of 75 or more avoids the spell and draws no damage. The probe has to skip that
    // draw too, or its later rolls would no longer match the cast.
    if (probe.random_between(1, 100) < 75) {
      probe.random_between(1, 150);
      expected.push_back("ORC TAKES DAMAGE");
    } else {
      expected.push_back("ORC AVOIDS SPELL");
    }
  }
  cast_typed(1, "POWER");
  EXPECT_EQ(g.count, 2);
  EXPECT_EQ(paused_at(9, 43, 16), expected);
  EXPECT_EQ(paused_at(10, 43, 11),
            (std::vector<std::string>{"AND DIES !!", "           ", "AND DIES !!", "           "}));
  EXPECT_GT(g.hit_points[1], 850);
  EXPECT_GT(g.hit_points[2], 850);
  EXPECT_EQ(at(9, 43, 27), std::string(27, ' '));
}

TEST_F(Attack, PowerAvoidedByAMonsterAlreadyBelowOne) {
  caster(1, kWizardClass, 4);
  MonsterGroup& g = group(1, 0);
  g.hit_points[1] = 0.5f;
  // 75 is the lowest roll that avoids the spell. The monster still dies, because POWER removes
  // whatever is below 1, where the death sweep would leave 0.5 standing.
  force_draws(game().random, {{1, 100, 1}, {1, 100, 75}});
  cast_typed(1, "POWER");
  EXPECT_EQ(paused_at(9, 43, 16)[0], "ORC AVOIDS SPELL");
  EXPECT_EQ(paused_at(10, 43, 11)[0], "AND DIES !!");
  EXPECT_EQ(g.count, 0);
}

TEST_F(Attack, DeathSweep) {
  MonsterGroup& g = group(4, 0);
  // Slots 1 and 3 are dead, one at exactly 0 and one below. The 0.5 from the last slot fills slot
  // 1, and 5 stays in slot 2.
  g.hit_points = {0, 0, 5, -3, 0.5f};
  death_sweep(game());
  EXPECT_EQ(g.count, 2);
  EXPECT_EQ(g.hit_points[1], 0.5f);  // above 0 stays, even below 1
  EXPECT_EQ(g.hit_points[2], 5);
  EXPECT_EQ(count_of(paused_at(9, 43, 8), "ORC DIES"), 2);
  EXPECT_EQ(pauses(), 4);
}

}  // namespace
