/*
 * Turns the text of a cast into an entry of the caster's class list. spell_key cuts and raises the
 * text, and its result is what find_spell expects, since find_spell compares keys exactly and
 * folds nothing itself. The search walks the one list that class_list gives and lets applies judge
 * each entry whose key matches. The tables are constant, so a returned pointer stays valid for the
 * whole run. A known word that fails its level, units or group test gives the same null as an
 * unknown one.
 */
#include "spells/spell_table.h"

#include <array>
#include <span>

namespace vorthane {

namespace {

// Each list in the order its entries are tried. A key of four letters and a blank matches
// only a text whose first word is those letters; four letters alone match only themselves.
constexpr std::array kBardSpells{
    SpellEntry{"GRIP ", Spell::kGrip, 1, 50, false, 50, 1},
    SpellEntry{"LOCAT", Spell::kLocat, 1, 40, false, 40, 0},
    SpellEntry{"EXPOS", Spell::kExpos, 2, 130, false, 130, 1},
    SpellEntry{"MASS ", Spell::kMass, 3, 180, false, 180, 1},
    SpellEntry{"SILEN", Spell::kSilen, 5, 325, false, 325, 1},
    SpellEntry{"RESTO", Spell::kResto, 4, 0, false, 0, 0},
    SpellEntry{"PARAL", Spell::kParal, 6, 360, false, 360, 1},
};

constexpr std::array kPriestSpells{
    SpellEntry{"MILD ", Spell::kMild, 1, 40, false, 40, 0},
    SpellEntry{"FUMBL", Spell::kFumbl, 1, 30, false, 30, 1},
    SpellEntry{"FIRE ", Spell::kPriestFire, 2, 120, false, 120, 1},
    SpellEntry{"PROTE", Spell::kProte, 2, 80, false, 80, 0},
    SpellEntry{"STUN", Spell::kStun, 3, 150, false, 150, 1},
    SpellEntry{"REJUV", Spell::kRejuv, 3, 120, false, 120, 0},
    SpellEntry{"FEAR", Spell::kFear, 4, 200, false, 200, 1},
    SpellEntry{"BLESS", Spell::kBless, 5, 350, false, 350, 0},
    SpellEntry{"REVIV", Spell::kReviv, 5, 350, false, 350, 0},
    SpellEntry{"CARNA", Spell::kCarna, 6, 480, false, 480, 1},
    SpellEntry{"PANAC", Spell::kPanac, 7, 630, false, 630, 0},
};

// FIREB and FIRE cannot be confused, whatever their order: "fireball" is cut to "FIREB", while
// "fire" followed by a blank keeps that blank as its fifth character. CHARM demands 100 units but
// lists a cost of 0.
constexpr std::array kWizardSpells{
    SpellEntry{"MAGIC", Spell::kMagic, 1, 50, false, 50, 1},
    SpellEntry{"FIREB", Spell::kFireb, 2, 120, false, 120, 1},
    SpellEntry{"MINOR", Spell::kMinor, 1, 50, false, 50, 0},
    SpellEntry{"CHARM", Spell::kCharm, 2, 100, false, 0, 1},
    SpellEntry{"SHEIL", Spell::kSheild, 3, 210, true, 210, 0},
    SpellEntry{"POWER", Spell::kPower, 4, 340, false, 340, 1},
    SpellEntry{"KILL", Spell::kKill, 3, 225, false, 225, 1},
    SpellEntry{"TELEP", Spell::kTelep, 7, 455, false, 455, 0},
    SpellEntry{"WALL ", Spell::kWall, 5, 275, false, 275, 0},
    SpellEntry{"DISIN", Spell::kDisin, 6, 360, false, 360, 0},
    SpellEntry{"TIME ", Spell::kTime, 8, 560, false, 560, 1},
    SpellEntry{"LIGHT", Spell::kLight, 1, 200, false, 200, 0},
    SpellEntry{"FIRE ", Spell::kWizardFire, 6, 510, false, 510, 2},
    SpellEntry{"DEATH", Spell::kDeath, 9, 855, false, 855, 1},
};

constexpr size_t kKeyLength = 5;

// Another class number gets an empty span, so the search loop runs zero times and ends in null.
std::span<const SpellEntry> class_list(float character_class) {
  if (character_class == kBardClass) return kBardSpells;
  if (character_class == kPriestClass) return kPriestSpells;
  if (character_class == kWizardClass) return kWizardSpells;
  return {};
}

bool applies(const SpellEntry& e, float level, float units, int count) {
  // Holding exactly 210 units is too little for SHEIL, while exactly 455 is enough for TELEP.
  bool enough_units = e.units_above ? units > e.least_units : units >= e.least_units;
  return level >= e.least_level && enough_units && count >= e.least_count;
}

}  // namespace

std::string spell_key(std::string_view action) {
  // The cut also drops the member's digit and the amount's code that follow RESTO in a recorded
  // action.
  std::string key(action.substr(0, kKeyLength));
  for (char& c : key) {
    // Without the unsigned reading, codes from 128 up would be negative where char is signed and
    // would escape the lowering.
    auto code = static_cast<unsigned char>(c);
    if (code > 96) c = static_cast<char>(code - 32);
  }
  return key;
}

const SpellEntry* find_spell(float character_class, std::string_view key, float level, float units,
                             int count) {
  for (const SpellEntry& e : class_list(character_class)) {
    if (key == e.key && applies(e, level, units, count)) return &e;
  }
  return nullptr;
}

}  // namespace vorthane
