// The two passes of a cast: the spell key, the failure roll, the class lists and the
// failure path; the effects live in the family files.
#include "spells/cast_spell.h"

#include <cmath>
#include <string>

#include "dungeon/message_area.h"
#include "spells/spell_effects.h"
#include "spells/spell_table.h"
#include "startup/game.h"

namespace vorthane {

namespace {

constexpr int kFailureRow = 13;
constexpr int kFailureColumn = 43;
constexpr int kFailureBlanks = 36;
constexpr size_t kShortestName = 3;

// Hands the units back unchanged, so a failed cast costs nothing: level 3 with energy 5 gives 15
// units, and 15 / 3 is 5 again. In the choosing pass the action becomes the single letter Z, too
// short for cast_spell's length check, so it cannot be cast as a spell later.
CastOutcome fail(Game& game, Member* member, float units, SpellPass pass) {
  print_at(game.console, kFailureRow, kFailureColumn,
           pass == SpellPass::kChoosing ? "UNABLE TO CAST SPELL" : "SPELL HAD NO EFFECT");
  if (member && pass == SpellPass::kChoosing) member->action.assign(1, 'Z');
  message_delay(game);
  blanks_at(game.console, kFailureRow, kFailureColumn, kFailureBlanks);
  return {units, SpellResult::kNone};
}

bool aims_at_member(Spell spell) {
  return spell == Spell::kMild || spell == Spell::kRejuv || spell == Spell::kBless ||
         spell == Spell::kReviv;
}

// The choosing pass changes nothing in the game: it only records the target member, RESTO's
// amount or CHARM's switch to the song in the caster's action.
void choose(SpellCast& cast, Spell spell) {
  if (aims_at_member(spell)) {
    choose_member_for(cast, spell);
  } else if (spell == Spell::kResto) {
    choose_resto(cast);
  } else if (spell == Spell::kCharm) {
    cast.member.action.assign(1, 'C');
  }
}

enum class Family { kAttack, kHinder, kHeal, kPosition, kCharm };

// A spell not listed here counts as a hindering one, so a new spell of another family needs its
// own case.
Family family_of(Spell spell) {
  switch (spell) {
    case Spell::kGrip:
    case Spell::kPriestFire:
    case Spell::kCarna:
    case Spell::kMagic:
    case Spell::kFireb:
    case Spell::kPower:
    case Spell::kKill:
    case Spell::kLight:
    case Spell::kWizardFire:
    case Spell::kDeath:
      return Family::kAttack;
    case Spell::kMild:
    case Spell::kRejuv:
    case Spell::kBless:
    case Spell::kReviv:
    case Spell::kPanac:
    case Spell::kResto:
      return Family::kHeal;
    case Spell::kLocat:
    case Spell::kTelep:
    case Spell::kWall:
    case Spell::kDisin:
      return Family::kPosition;
    case Spell::kCharm:
      return Family::kCharm;
    default:
      return Family::kHinder;
  }
}

}  // namespace

// The remainder is lost: at level 3, 15 units less a cost of 4 leave 11, and 11 / 3 gives energy
// 3.
float energy_after_cast(float spell_units, float level) {
  return std::floor(spell_units / level);
}

// With knowledge 10, level 3 and resistance 20 the limit is 68: a roll of 68 works and 69 fails.
// Once knowledge + level exceeds resistance by 25 or more, no roll up to 100 can fail.
bool spell_fails(float roll, float knowledge, float level, float resistance) {
  float limit = knowledge + level;
  limit = limit - resistance;
  limit = limit + 75;
  return roll > limit;
}

// Both passes run the same length check and table lookup. The casting pass looks the spell up
// afresh with the current units and group count, so a spell accepted while choosing can still be
// refused here.
CastOutcome cast_spell(Game& game, int caster, SpellPass pass) {
  // Checked before game.member is called, so fail gets no member and leaves every action alone.
  if (caster < 1 || caster > kMaxPartySize) return fail(game, nullptr, 0, pass);
  Member& m = game.member(caster);
  SpellCast cast{game, caster, m, m.level * m.energy};

  if (m.action.size() < kShortestName) return fail(game, &m, cast.units, pass);
  std::string key = spell_key(m.action);

  // Only the casting pass rolls, and it does so before the lookup, so a name the table then
  // refuses has already used up a random draw.
  if (pass == SpellPass::kCasting) {
    float roll = game.random_between(1, 100);
    if (spell_fails(roll, m.knowledge, m.level, game.group.resistance)) {
      return fail(game, &m, cast.units, pass);
    }
  }

  const SpellEntry* entry =
      find_spell(m.character_class, key, m.level, cast.units, game.group.count);
  if (!entry) return fail(game, &m, cast.units, pass);

  if (pass == SpellPass::kChoosing) {
    choose(cast, entry->spell);
    return {cast.units, SpellResult::kNone};
  }

  SpellResult result = SpellResult::kNone;
  switch (family_of(entry->spell)) {
    case Family::kAttack:
      cast_attack_spell(cast, entry->spell);
      break;
    case Family::kHinder:
      cast_hinder_spell(cast, entry->spell);
      break;
    case Family::kHeal:
      // A healing spell can still refuse at this point; returning through fail skips the cost
      // below.
      if (!cast_heal_spell(cast, entry->spell)) return fail(game, &m, cast.units, pass);
      break;
    case Family::kPosition:
      result = cast_position_spell(cast, entry->spell);
      break;
    case Family::kCharm:
      break;  // CHARM works in the choosing pass; its units are never spent
  }
  // Reached only when no check or effect has refused the cast, so this is where the cost is taken.
  cast.units -= entry->cost;
  return {cast.units, result};
}

}  // namespace vorthane
