#pragma once
// Spell casting: the two passes of every cast, the three classes' tables and the effects.
namespace vorthane {

struct Game;

enum class SpellPass { kChoosing, kCasting };
enum class SpellResult { kNone, kPartyMoved, kMapChanged };

struct CastOutcome {
  float spell_units = 0;  // what is left; the caller writes the energy back from it
  SpellResult result = SpellResult::kNone;
};

// Checks and carries out the spell in the `action` of party member `caster` (1..6). The
// caller writes the caster's energy back after the casting pass: INT(spell_units / level).
CastOutcome cast_spell(Game& game, int caster, SpellPass pass);

// The caster's energy after a cast: the integer part of spell_units / level.
float energy_after_cast(float spell_units, float level);

// The casting pass's failure roll: a roll (1..100) above knowledge + level - resistance + 75
// makes the spell fail.
bool spell_fails(float roll, float knowledge, float level, float resistance);

}  // namespace vorthane
