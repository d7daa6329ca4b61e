#pragma once
// The spell lists of the three casting classes and how a typed text picks an entry.
#include <string>
#include <string_view>

namespace vorthane {

// Class numbers of the casters.
inline constexpr float kWizardClass = 1;
inline constexpr float kPriestClass = 3;
inline constexpr float kBardClass = 7;

enum class Spell {
  // BARD
  kGrip,
  kLocat,
  kExpos,
  kMass,
  kSilen,
  kResto,
  kParal,
  // PRIEST
  kMild,
  kFumbl,
  kPriestFire,
  kProte,
  kStun,
  kRejuv,
  kFear,
  kBless,
  kReviv,
  kCarna,
  kPanac,
  // WIZARD
  kMagic,
  kFireb,
  kMinor,
  kCharm,
  kSheild,
  kPower,
  kKill,
  kTelep,
  kWall,
  kDisin,
  kTime,
  kLight,
  kWizardFire,
  kDeath,
};

struct SpellEntry {
  const char* key;  // compared with the spell key: five characters, or four for a word alone
  Spell spell;
  float least_level;
  float least_units;  // 0 for RESTO, whose cost depends on the amount given
  bool units_above;   // SHEILD: the units must be above least_units, not merely reach it
  float cost;         // 0 for RESTO and CHARM
  int least_count;    // monsters the group must hold: 0, 1, or 2 for the wizard's FIRE
};

// The first five characters of the text with every code above 96 lowered by 32 (lower-case
// letters raised). A text of four characters gives a four-character key.
std::string spell_key(std::string_view action);

// The entry of the caster's class list that applies: the first whose key equals `key` and
// whose level, units and group requirements are met. Null when none applies, or for a class
// that casts no spells.
const SpellEntry* find_spell(float character_class, std::string_view key, float level, float units,
                             int count);

}  // namespace vorthane
