// Which entry a typed text selects: the key's matching rules, every entry's least level,
// units and group at their boundaries, and texts that select nothing.
#include "spells/spell_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/spells/spell_fixture.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

// Gives the spell itself, or nullopt when find_spell returns null, so that a refused text and a
// wrong entry can be told apart in one comparison. An entry is found only if class, key, level,
// units and monster count all fit.
std::optional<Spell> selected(float cls, const std::string& text, float level, float units,
                              int count) {
  const SpellEntry* e = find_spell(cls, spell_key(text), level, units, count);
  if (!e) return std::nullopt;
  return e->spell;
}

struct KeyCase {
  float cls;
  std::string text;
  float level, units;
  int count;
  std::optional<Spell> expected;
};

// Letter case does not matter, and text after the fifth character is ignored. GRIP needs a blank
// as its fifth character, so "GRIP" alone and "GRIPS" both fail, whereas STUN must be typed with
// nothing after it. The SHEILD rows differ in units as well: 211 is enough and 210 is not.
TEST(SpellKey, MatchingRules) {
  const KeyCase cases[] = {
      {kBardClass, "grip the orc", 1, 50, 1, Spell::kGrip},
      {kBardClass, "GRIP  X", 1, 50, 1, Spell::kGrip},
      {kBardClass, "GRIP", 1, 50, 1, std::nullopt},
      {kBardClass, "GRIPS", 1, 50, 1, std::nullopt},
      {kBardClass, "GRIPS X", 1, 50, 1, std::nullopt},
      {kPriestClass, "STUN", 3, 150, 1, Spell::kStun},
      {kPriestClass, "stun", 3, 150, 1, Spell::kStun},
      {kPriestClass, "STUNS", 3, 150, 1, std::nullopt},
      {kPriestClass, "STUN THEM", 3, 150, 1, std::nullopt},
      {kWizardClass, "SHEIL", 3, 211, 0, Spell::kSheild},
      {kWizardClass, "SHEILD", 3, 211, 0, Spell::kSheild},
      {kWizardClass, "SHEILDX", 3, 211, 0, Spell::kSheild},
      {kWizardClass, "sheild", 3, 211, 0, Spell::kSheild},
      {kWizardClass, "SHEILD", 3, 210, 0, std::nullopt},
      {kWizardClass, "SHIELD", 3, 300, 0, std::nullopt},
      {kWizardClass, "magic missile", 1, 50, 1, Spell::kMagic},
      // Each class reaches only its own list; the two FIRE spells are different spells.
      {kBardClass, "MAGIC", 9, 900, 5, std::nullopt},
      {kPriestClass, "FIRE AWAY", 1, 900, 2, std::nullopt},
      {kPriestClass, "FIRE AWAY", 2, 120, 1, Spell::kPriestFire},
      {kWizardClass, "FIRE AWAY", 6, 510, 1, std::nullopt},
      {kWizardClass, "FIRE AWAY", 6, 510, 2, Spell::kWizardFire},
      {kWizardClass, "FIRE", 9, 900, 5, std::nullopt},
      // Classes that cast no spells.
      {2, "MAGIC", 9, 900, 5, std::nullopt},
      {0, "MAGIC", 9, 900, 5, std::nullopt},
      // Codes above 127 are lowered too, and never become letters of a key.
      {kBardClass, "\xE7RIP X", 1, 50, 1, std::nullopt},
      {kBardClass, "LOC", 1, 40, 0, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(selected(c.cls, c.text, c.level, c.units, c.count), c.expected)
        << c.text << " class " << c.cls << " level " << c.level << " units " << c.units;
  }
}

// Every entry as designed: its least level, the units it needs and the monsters present.
struct Requirement {
  float cls;
  std::string text;
  Spell spell;
  float level, units;
  int count;
};

// The texts ending in " X" supply the blank that follows a four-letter word, which MatchingRules
// shows GRIP and the wizard's FIRE to need. RESTO is left out because it needs no units, so the
// check at one unit less would not apply; it has its own test.
const Requirement kRequirements[] = {
    {kBardClass, "GRIP X", Spell::kGrip, 1, 50, 1},
    {kBardClass, "LOCAT", Spell::kLocat, 1, 40, 0},
    {kBardClass, "EXPOS", Spell::kExpos, 2, 130, 1},
    {kBardClass, "MASS X", Spell::kMass, 3, 180, 1},
    {kBardClass, "SILEN", Spell::kSilen, 5, 325, 1},
    {kBardClass, "PARAL", Spell::kParal, 6, 360, 1},
    {kPriestClass, "MILD X", Spell::kMild, 1, 40, 0},
    {kPriestClass, "FUMBL", Spell::kFumbl, 1, 30, 1},
    {kPriestClass, "FIRE X", Spell::kPriestFire, 2, 120, 1},
    {kPriestClass, "PROTE", Spell::kProte, 2, 80, 0},
    {kPriestClass, "STUN", Spell::kStun, 3, 150, 1},
    {kPriestClass, "REJUV", Spell::kRejuv, 3, 120, 0},
    {kPriestClass, "FEAR", Spell::kFear, 4, 200, 1},
    {kPriestClass, "BLESS", Spell::kBless, 5, 350, 0},
    {kPriestClass, "REVIV", Spell::kReviv, 5, 350, 0},
    {kPriestClass, "CARNA", Spell::kCarna, 6, 480, 1},
    {kPriestClass, "PANAC", Spell::kPanac, 7, 630, 0},
    {kWizardClass, "MAGIC", Spell::kMagic, 1, 50, 1},
    {kWizardClass, "FIREB", Spell::kFireb, 2, 120, 1},
    {kWizardClass, "MINOR", Spell::kMinor, 1, 50, 0},
    {kWizardClass, "CHARM", Spell::kCharm, 2, 100, 1},
    {kWizardClass, "SHEILD", Spell::kSheild, 3, 211, 0},
    {kWizardClass, "POWER", Spell::kPower, 4, 340, 1},
    {kWizardClass, "KILL", Spell::kKill, 3, 225, 1},
    {kWizardClass, "TELEP", Spell::kTelep, 7, 455, 0},
    {kWizardClass, "WALL X", Spell::kWall, 5, 275, 0},
    {kWizardClass, "DISIN", Spell::kDisin, 6, 360, 0},
    {kWizardClass, "TIME X", Spell::kTime, 8, 560, 1},
    {kWizardClass, "LIGHT", Spell::kLight, 1, 200, 0},
    {kWizardClass, "FIRE X", Spell::kWizardFire, 6, 510, 2},
    {kWizardClass, "DEATH", Spell::kDeath, 9, 855, 1},
};

// Each check after the first falls short in one requirement and meets the others. For MAGIC these
// are 49 units, then level 0, then no monsters. The 1000 units, level 20 and 10 monsters used as
// filler are above everything in the list.
TEST(SpellTable, EveryEntryAtItsBoundaries) {
  for (const Requirement& r : kRequirements) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(selected(r.cls, r.text, r.level, r.units, r.count), r.spell);
    EXPECT_EQ(selected(r.cls, r.text, r.level, r.units - 1, r.count), std::nullopt);
    EXPECT_EQ(selected(r.cls, r.text, r.level - 1, 1000, 10), std::nullopt);
    // Entries that work without monsters have no smaller count to try.
    if (r.count > 0) {
      EXPECT_EQ(selected(r.cls, r.text, 20, 1000, r.count - 1), std::nullopt);
    }
  }
}

// Zero units and no group are enough at level 4, while 1000 units do not make up for level 3.
TEST(SpellTable, RestoNeedsOnlyTheLevel) {
  EXPECT_EQ(selected(kBardClass, "RESTO", 4, 0, 0), Spell::kResto);
  EXPECT_EQ(selected(kBardClass, "RESTORE HIM", 4, 0, 0), Spell::kResto);
  EXPECT_EQ(selected(kBardClass, "RESTO", 3, 1000, 0), std::nullopt);
}

TEST(SpellTable, CostsAsDesigned) {
  for (const Requirement& r : kRequirements) {
    const SpellEntry* e = find_spell(r.cls, spell_key(r.text), 20, 1000, 10);
    ASSERT_NE(e, nullptr) << r.text;
    // The cost equals the units needed except for two spells: SHEILD needs 211 but costs 210, and
    // CHARM needs 100 but its entry costs 0. A change to the units column above therefore changes
    // the expected cost too.
    float cost = r.spell == Spell::kSheild ? 210 : r.spell == Spell::kCharm ? 0 : r.units;
    EXPECT_EQ(e->cost, cost) << r.text;
  }
}

// The choosing pass refuses through the failure path: the message, its delay, the 36 blanks,
// and "Z" in the action.
class Refusal : public SpellTest {};

// The accepted long text shows that length alone is no reason to refuse: MAGIC followed by 250
// more letters still selects the spell and stays in the action uncut. Control characters in front
// move the word away from the start of the key, so that text is refused. The text with a zero
// character is built with an explicit length, or it would end at MAG.
TEST_F(Refusal, AnyTypedTextIsRefusedOrAccepted) {
  const std::string controls = std::string("\x01\x02\x1B") + "MAGIC";
  const struct {
    std::string text;
    bool accepted;
  } cases[] = {
      {"", false},
      {"MA", false},
      {"12345", false},
      {std::string(255, 'A'), false},
      {"MAGIC" + std::string(250, 'X'), true},
      {controls, false},
      {std::string("MAG\0IC", 6), false},
      {"MAGIC", true},
  };
  // Level 1 with energy 50 gives exactly the 50 units MAGIC needs, so a refusal in this table
  // comes from the text alone.
  caster(1, kWizardClass, 1, 50);
  group(1, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.size());
    // The game is kept from one row to the next and its pauses add up, so each row counts from
    // here.
    int before = pauses();
    CastOutcome out = choose(1, c.text);
    EXPECT_EQ(out.result, SpellResult::kNone);
    // The choosing pass charges nothing, even for a spell it accepts; the cost is taken in the
    // casting pass.
    EXPECT_EQ(out.spell_units, 50);
    if (c.accepted) {
      EXPECT_EQ(game().party[1].action, c.text);
      EXPECT_EQ(pauses(), before);
    } else {
      EXPECT_EQ(game().party[1].action, "Z");
      // This has to stop the test on failure, because back() below needs at least one saved
      // screen. The message is read there, as it is blanked once the delay ends.
      ASSERT_EQ(pauses(), before + 1);
      EXPECT_EQ(paused_at(13, 43, 36).back(), "UNABLE TO CAST SPELL                ");
      EXPECT_EQ(at(13, 43, 36), std::string(36, ' '));
    }
  }
}

TEST_F(Refusal, OneUnitShortOrNoGroup) {
  // Units are level x energy, so 3 x 70 = 210, one below the 211 SHEILD needs although it would
  // cover the cost.
  caster(1, kWizardClass, 3, 70);  // 210 units: SHEILD needs more
  EXPECT_EQ(choose(1, "SHEILD").spell_units, 210);
  EXPECT_EQ(game().party[1].action, "Z");
  caster(1, kWizardClass, 1, 50);
  // Level and units now suffice for MAGIC, which leaves the empty group as the reason for the
  // refusal. The energy stays at 50.
  group(0, 1);
  choose(1, "MAGIC");  // needs a group: refused in the dungeon
  EXPECT_EQ(game().party[1].action, "Z");
  EXPECT_EQ(game().party[1].energy, 50);
}

}  // namespace
