// The two passes: what the choosing pass leaves in the action, the casting pass's failure
// roll and its re-check of the requirements, and the units handed back for the write-back.
#include <gtest/gtest.h>

#include "tests/spells/spell_fixture.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

// Checks how a spell passes from choosing to casting through the caster's action text, and how
// many units come back. The choosing pass stores the accepted text, or "Z" on a refusal; the
// casting pass reads it, rolls for failure and tests the requirements again. Units are level times
// energy, less the cost when the spell takes effect. Neither pass spends the caster's energy, so
// repeated casts in one test start from the same amount.
class Casting : public SpellTest {};

TEST(FailureRoll, FourteenInAHundredForKnowledgeTenLevelOne) {
  int failures = 0;
  // With knowledge 10, level 1 and no resistance, rolls up to 86 pass and 87 to 100 fail, which
  // makes 14. Resistance 3 lowers the limit to 83 and -3 raises it to 89.
  for (int roll = 1; roll <= 100; ++roll) failures += spell_fails(roll, 10, 1, 0) ? 1 : 0;
  EXPECT_EQ(failures, 14);
  EXPECT_FALSE(spell_fails(86, 10, 1, 0));
  EXPECT_TRUE(spell_fails(87, 10, 1, 0));
  // Resistance counts against the caster, and weakened below 0 for him.
  EXPECT_TRUE(spell_fails(84, 10, 1, 3));
  EXPECT_FALSE(spell_fails(89, 10, 1, -3));
}

TEST_F(Casting, FailedRollCostsNothingAndSaysSo) {
  Member& m = caster(1, kWizardClass, 1, 100, 10);
  MonsterGroup& g = group(1, 0);
  choose(1, "MAGIC");
  force_draws(game().random, {{1, 100, 87}});
  CastOutcome out = cast(1);
  EXPECT_EQ(out.spell_units, 100);
  EXPECT_EQ(out.result, SpellResult::kNone);
  EXPECT_EQ(g.hit_points[1], 50);
  // The action survives a failed roll, which lets the second cast below run without choosing
  // again.
  EXPECT_EQ(m.action, "MAGIC");
  EXPECT_EQ(m.energy, 100);
  ASSERT_EQ(pauses(), 1);
  EXPECT_EQ(paused_at(13, 43, 19)[0], "SPELL HAD NO EFFECT");
  EXPECT_EQ(at(13, 43, 36), std::string(36, ' '));

  // 86 is the highest roll that passes here; the second draw is the damage, 50 - 10 = 40.
  force_draws(game().random, {{1, 100, 86}, {1, 100, 10}});
  out = cast(1);
  EXPECT_EQ(out.spell_units, 50);
  EXPECT_EQ(g.hit_points[1], 40);
}

TEST_F(Casting, EnergyWriteBack) {
  caster(1, kWizardClass, 3, 100);
  group(1, 1);
  CastOutcome out = cast_typed(1, "MAGIC");
  EXPECT_EQ(out.spell_units, 250);
  // 300 - 50 leaves 250 units, and 250 / 3 is 83.33, cut to 83.
  EXPECT_EQ(energy_after_cast(out.spell_units, 3), 83);
  // cast_spell itself never writes the caster's energy.
  EXPECT_EQ(game().party[1].energy, 100);
}

TEST_F(Casting, RequirementsCheckedAgainWhenCasting) {
  caster(1, kWizardClass, 6, 100);
  MonsterGroup& g = group(2, 1);
  choose(1, "FIRE AT THEM");
  EXPECT_EQ(game().party[1].action, "FIRE AT THEM");
  g.count = 1;  // another member's blow took one monster before the wizard's turn
  CastOutcome out = cast(1);
  // FIRE needs more than one monster left. When the check fails at the caster's turn, all 6 * 100
  // units come back and the monster keeps its 75 hit points.
  EXPECT_EQ(out.spell_units, 600);
  EXPECT_EQ(g.hit_points[1], 75);
  EXPECT_EQ(paused_at(13, 43, 19).back(), "SPELL HAD NO EFFECT");
  EXPECT_EQ(game().party[1].action, "FIRE AT THEM");  // the casting pass never writes "Z"
}

TEST_F(Casting, RefusedThenTypedAgainCostsOnlyTheSecondCast) {
  Member& m = caster(1, kWizardClass, 2, 100);
  group(3, 1);
  choose(1, "DEATH");  // refused: level 9 needed
  EXPECT_EQ(m.action, "Z");
  CastOutcome out = cast_typed(1, "MAGIC");
  // 2 * 100 - 50: the refused DEATH took nothing from the units.
  EXPECT_EQ(out.spell_units, 150);
}

TEST_F(Casting, ChoosingPassChangesNothing) {
  caster(1, kWizardClass, 9, 100);
  MonsterGroup& g = group(5, 10);
  // This is a copy, while g refers to the live group, so the two can be compared after the
  // choices.
  MonsterGroup before = g;
  for (const char* text : {"DEATH", "POWER", "FIREB", "KILL", "TIME X", "MINOR"}) {
    CastOutcome out = choose(1, text);
    EXPECT_EQ(out.spell_units, 900) << text;
    EXPECT_EQ(game().party[1].action, text);
  }
  EXPECT_EQ(g.count, before.count);
  EXPECT_EQ(g.hit_points, before.hit_points);
  EXPECT_EQ(g.skill, before.skill);
  EXPECT_EQ(g.frozen_turns, 0);
  EXPECT_EQ(game().random.state(), Random{}.state());  // nothing drawn
}

TEST_F(Casting, CharmBecomesTheSongAndIsNeverSpent) {
  caster(1, kWizardClass, 2, 50);  // exactly 100 units
  group(2, 1);
  CastOutcome out = choose(1, "CHARM");
  EXPECT_EQ(game().party[1].action, "C");
  EXPECT_EQ(out.spell_units, 100);
  // One energy point less gives 2 * 49 = 98 units, below the 100 that CHARM requires even though
  // it does not spend them.
  caster(1, kWizardClass, 2, 49);
  choose(1, "CHARM");
  EXPECT_EQ(game().party[1].action, "Z");
}

TEST_F(Casting, GroupSpellsCastInTheDungeonStillCost) {
  caster(1, kWizardClass, 5, 100);
  MonsterGroup& g = group(0, 3);
  g.skill = 4;
  // All three casts start from 500 units and cost 200, 50 and 210, although there is no monster to
  // act on.
  EXPECT_EQ(cast_typed(1, "LIGHT").spell_units, 300);
  EXPECT_EQ(cast_typed(1, "MINOR").spell_units, 450);
  EXPECT_EQ(cast_typed(1, "SHEILD").spell_units, 290);
  EXPECT_EQ(g.count, 0);
}

TEST_F(Casting, CasterOutsideThePartyIsRefused) {
  // No member was set up in slot 7. The refusal returns 0 units, not a value worked out from that
  // slot.
  CastOutcome out = cast_spell(game(), 7, SpellPass::kChoosing);
  EXPECT_EQ(out.spell_units, 0);
  EXPECT_EQ(paused_at(13, 43, 20).back(), "UNABLE TO CAST SPELL");
}

}  // namespace
