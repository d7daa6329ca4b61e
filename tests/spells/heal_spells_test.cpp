// Spells on the party: the member choice of the choosing pass, the healing effects, and
// RESTO's amount, refusal and level ratio.
#include <gtest/gtest.h>

#include <string>

#include "spells/spell_effects.h"
#include "tests/spells/spell_fixture.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

// Follows healing spells from the choice of a party member to the change in health or energy. The
// choosing pass reads scripted keys and appends the chosen digit to the action, and for RESTO also
// one character holding the amount; the casting pass takes its target from there. Keys must
// therefore be queued before choosing, and a predicted gain must be drawn before casting. Health
// and energy stop at 100.
class Heal : public SpellTest {
 protected:
  // A party of four: the caster in slot 1, members 2 to 4 of level 3 at the given health.
  void party(float cls, float level, float h2, float h3, float h4, float energy = 100) {
    caster(1, cls, level, energy);
    const float health[] = {h2, h3, h4};
    for (int k = 2; k <= 4; ++k) {
      Member& m = game().party[static_cast<size_t>(k)];
      m.level = 3;
      // The array starts with member 2, hence the shift by two.
      m.health = health[k - 2];
      m.energy = 20;
    }
    game().party_size = 4;
  }
  Member& member(int k) { return game().party[static_cast<size_t>(k)]; }
};

TEST_F(Heal, MildSkipsTheDeadAndStopsAtAHundred) {
  // Three keys are turned down before 2 is taken, so the digit in the action proves that the
  // prompt kept asking.
  keys("0932");  // 0 and 9 name nobody, 3 is dead
  party(kPriestClass, 1, 95, 0, 50);
  choose(1, "MILD CURE");
  EXPECT_EQ(member(1).action, "MILD CURE2");
  EXPECT_EQ(waiting_at(10, 34, 38).front(), "ON WHO ?" + std::string(30, ' '));
  CastOutcome out = cast(1);
  EXPECT_EQ(out.spell_units, 60);
  // The smallest gain is 5, so 95 reaches the limit of 100 on any draw and the test needs no
  // prediction.
  EXPECT_EQ(member(2).health, 100);
}

TEST_F(Heal, RejuvAcceptsTheDead) {
  keys("3");
  party(kPriestClass, 3, 50, 0, 50);
  choose(1, "REJUV");
  EXPECT_EQ(member(1).action, "REJUV3");
  Random probe = after_failure_roll();
  float gain = probe.random_between(10, 35);
  cast(1);
  // A dead member starts from 0, so his health equals the gain itself.
  EXPECT_EQ(member(3).health, gain);
}

TEST_F(Heal, TheTargetIsNotCheckedAgain) {
  // One key is enough for two choices: the refused MILD asks for no member and leaves the 2 for
  // MILD X.
  keys("2");
  party(kPriestClass, 1, 50, 50, 50);
  choose(1, "MILD");
  EXPECT_EQ(member(1).action, "Z");  // MILD alone is not the key "MILD "
  choose(1, "MILD X");
  member(2).health = 0;  // died before the priest's turn
  Random probe = after_failure_roll();
  float gain = probe.random_between(5, 15);
  cast(1);
  EXPECT_EQ(member(2).health, gain);
}

TEST_F(Heal, BlessAndRevivCostEvenWhenTheyChangeNothing) {
  const struct {
    const char* text;
    float health_before, health_after;
  } cases[] = {
      {"BLESS", 40, 100}, {"BLESS", 0, 0}, {"REVIV", 0, 1}, {"REVIV", 0.5f, 1}, {"REVIV", 40, 40}};
  // One digit for each case, since every choice asks once and consumes a single key.
  std::string digits(std::size(cases), '4');
  keys(digits);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    party(kPriestClass, 5, 50, 50, c.health_before, 70);
    choose(1, c.text);
    EXPECT_EQ(member(1).action, std::string(c.text) + "4");
    // Level 5 with 70 energy gives 350 units, exactly the price of either spell, so 0 shows that
    // it was paid even where health stays the same.
    EXPECT_EQ(cast(1).spell_units, 0);
    EXPECT_EQ(member(4).health, c.health_after);
  }
  EXPECT_EQ(waiting_at(11, 34, 8).front(), "ON WHO ?");
}

TEST_F(Heal, PanaceaHealsTheWholePartyDeadIncluded) {
  party(kPriestClass, 7, 0, 30, 0, 90);
  EXPECT_EQ(cast_typed(1, "PANACEA").spell_units, 0);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(member(k).health, 100) << k;
}

TEST_F(Heal, RestoGivesByTheLevelRatio) {
  keys("30{ENTER}2");
  party(kBardClass, 6, 50, 50, 50, 80);
  choose(1, "RESTO");
  // The amount is stored as a character code, not as digits: 30 becomes the single character with
  // code 30.
  EXPECT_EQ(member(1).action, std::string("RESTO2") + char(30));
  EXPECT_EQ(waiting_at(10, 35, 26).front(), "HOW MANY FATIGUE POINTS ? ");
  EXPECT_EQ(waiting_at(12, 35, 8).back(), "ON WHO ?");
  CastOutcome out = cast(1);
  // The cost is the amount times the caster's level: 480 - 30 * 6 = 300 units, which is 50 energy
  // at level 6.
  EXPECT_EQ(out.spell_units, 300);
  EXPECT_EQ(energy_after_cast(out.spell_units, 6), 50);
  EXPECT_EQ(member(2).energy, 80);
  EXPECT_EQ(resto_gain(6, 3, 30), 60);
  // The gain is amount times caster level over target level, cut to a whole number: 10 * 2 / 3 is
  // 6.67 and gives 6.
  EXPECT_EQ(resto_gain(2, 3, 10), 6);
  EXPECT_EQ(resto_gain(4, 4, 0), 0);
}

TEST_F(Heal, RestoAmountsRefusedAskedAgainOrCut) {
  // 81 is above the caster's energy, -1 below 0, ABC not a number; 2.7 gives 2.
  keys("81{ENTER}-1{ENTER}ABC{ENTER}2.7{ENTER}3");
  party(kBardClass, 4, 50, 50, 50, 80);
  // The marks are put where the typed amount appears, so the blanks checked later prove that the
  // field was cleared.
  game().console.locate(9, 67);
  game().console.print("XXXXXXXXXXXX");
  choose(1, "RESTORE");
  EXPECT_EQ(member(1).action, std::string("RESTO3") + char(2));
  EXPECT_EQ(at(9, 67, 12), std::string(12, ' '));
  member(3).energy = 99;
  cast(1);
  EXPECT_EQ(member(3).energy, 100);  // 99 + 2, then 100 at most
}

TEST_F(Heal, RestoOfNothingAndToHimself) {
  keys(
      "0{ENTER}1"
      "80{ENTER}1");
  party(kBardClass, 4, 50, 50, 50, 80);
  choose(1, "RESTO");
  // Adding a char keeps the zero as a real seventh character. A comparison that stopped at the
  // zero byte would miss it.
  EXPECT_EQ(member(1).action, std::string("RESTO1") + char(0));
  EXPECT_EQ(cast(1).spell_units, 320);
  // An amount of 0 costs 0 * 4 units and gives nothing, so the second choice can still offer the
  // full 80.
  EXPECT_EQ(member(1).energy, 80);
  choose(1, "RESTO");
  CastOutcome out = cast(1);
  EXPECT_EQ(member(1).energy, 100);  // the gift, which the write-back then replaces
  // The 80 points cost 80 * 4 = 320 units, all he has. The write-back is worked out from those
  // units and not from the raised energy, so he ends with 0.
  EXPECT_EQ(energy_after_cast(out.spell_units, 4), 0);
}

TEST_F(Heal, CastingWithoutAChosenMemberHasNoEffect) {
  party(kPriestClass, 3, 50, 50, 50);
  // Setting the action directly skips the choosing pass, which would have asked for a member. The
  // cast then finds no target and returns all 300 units.
  member(1).action = "REJUV";  // no digit chosen
  CastOutcome out = cast(1);
  EXPECT_EQ(out.spell_units, 300);
  EXPECT_EQ(paused_at(13, 43, 19).back(), "SPELL HAD NO EFFECT");
  caster(1, kBardClass, 4, 100);
  // 9 names nobody in the party, and X stands in the amount's place, so a complete-looking action
  // is also turned down at no cost.
  member(1).action = "RESTO9X";
  EXPECT_EQ(cast(1).spell_units, 400);
}

}  // namespace
