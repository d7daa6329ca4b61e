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

}  // namespace vorthane
