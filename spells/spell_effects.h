#pragma once
// The effects of the spells by family, called by cast_spell once a spell applies, and the
// formulas they use as plain functions.
#include "spells/cast_spell.h"
#include "spells/spell_table.h"

namespace vorthane {

struct Game;
struct Member;
struct MonsterGroup;

// One cast in progress: the caster and the spell units still held. The effects spend
// nothing themselves but RESTO's amount; cast_spell subtracts the table's cost.
struct SpellCast {
  Game& game;
  int caster;  // party slot 1..6
  Member& member;
  float units;
};

// Message places shared by the effects.
inline constexpr int kSpellMessageColumn = 43;
inline constexpr int kSpellMessageRow = 9;
inline constexpr int kSpellSecondRow = 10;

// Attack spells: damage, kills and the death sweep.
void cast_attack_spell(SpellCast& cast, Spell spell);
// Removes every monster with 0 or fewer hit points, one " DIES" message each; the slot that
// receives the last monster is examined next.
void death_sweep(Game& game);
// The upper bound of a spell's damage draw against a group of level L (the lower bound is 1).
float damage_bound(Spell spell, int group_level);
// DEATH: hit points of the first monsters set to 0 while a budget of 30 levels lasts.
void death_budget(MonsterGroup& group);

// Spells that hinder the group.
void cast_hinder_spell(SpellCast& cast, Spell spell);
// STUN's chance; a draw below it stuns.
float stun_chance(float caster_level, float knowledge, int group_level, float resistance);
// MASS and FEAR: whether a draw drives one monster away. Against level 0 every try succeeds.
bool drives_away(float draw, float caster_level, int group_level);

// Healing and restoring spells. The choosing pass asks for the member (and RESTO's amount)
// and records them in the caster's action.
void choose_member_for(SpellCast& cast, Spell spell);
void choose_resto(SpellCast& cast);
// The casting pass; false when the action carries no valid target (a pass run without its
// choosing pass), which the caller treats as a failed spell.
bool cast_heal_spell(SpellCast& cast, Spell spell);
// RESTO's gain for the target: INT(caster's level / target's level x amount).
float resto_gain(float caster_level, float target_level, int amount);

// Spells on the position and the map.
SpellResult cast_position_spell(SpellCast& cast, Spell spell);
// A typed TELEP value as a whole number: clamped to a range no level or offset can reach from
// inside, then rounded with halves away from zero (2.5 gives 3).
int whole_typed_value(float typed);
// The side of the neighbouring square that looks back along facing d.
int facing_back(int d);

}  // namespace vorthane
