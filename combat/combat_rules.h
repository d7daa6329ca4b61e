#pragma once
// The combat formulas as plain functions of their inputs, in single precision and in the
// order the rules write them. ML is the monster group's level, L the member's level.
namespace vorthane {

// The fight table by class: f multiplies the weapon's attack base in the chance to hit, b is
// added to the damage bound. Class 0 (UNDECIDED) and any unknown class fight like the
// weakest row: f = 0.33, b = L.
struct FightValues {
  float f = 0;
  float b = 0;
};
FightValues fight_values(float character_class, float level);

// X = 0.2 x L x E / (ML + 1): the member's bonus to the chance and to the damage.
float fight_bonus(float level, float energy, float monster_level);
// W x f + strength + L + X - defence + 10; rolls of 1..100 below it hit.
float fight_chance(float weapon_base, float f, float strength, float level, float bonus,
                   float defence);
// The high bound of the blow's random damage: strength + W + b - skill.
float fight_damage_bound(float strength, float weapon_base, float b, float skill);

// Y = 10 x L / (ML + 1); the punch hits below 40 + Y and does 1..INT(25 + Y).
float grapple_bonus(float level, float monster_level);
// (L - ML) x 10 + (charisma - resistance) x 5 + 15, against a roll of 1..100.
float charm_chance(float level, float monster_level, float charisma, float resistance);
// (L - ML) x 10 + (knowledge - resistance) x 5 + 40, against a roll of 1..150.
float turn_chance(float level, float monster_level, float knowledge, float resistance);

// A monster's blow: (2 ML + 2) / (L + 1) x power - agility - A - p + skill, where A is the
// attack base of the member's armour and p is 5 when the member parries, else -5.
float monster_hit_chance(float monster_level, float level, float power, float agility,
                         float armour_base, float parry, float skill);
// The high bound of a blow's damage: (ML + 1.5) / (L + 1) x power - stamina + skill.
float blow_damage_bound(float monster_level, float level, float power, float stamina, float skill);
// The high bound of a monster spell's damage: 1.5 x ML x (power - knowledge + resistance) / L.
float spell_damage_bound(float monster_level, float power, float knowledge, float resistance,
                         float level);
// A kind-5 attack goes at one member when its roll of 1..100 is above ML + 33.
bool spell_at_one_member(float roll, float monster_level);

}  // namespace vorthane
