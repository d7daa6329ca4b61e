/*
 * Turns the stats of a member and a monster group into chances and damage bounds, with no random
 * draw, stored state or clamping. A chance can therefore come out negative or above 100, and a
 * bound below 1; callers get the raw value. For a member's blow, fight_values gives the f that
 * goes into fight_chance and the b that goes into fight_damage_bound.
 */
#include "combat/combat_rules.h"

namespace vorthane {

FightValues fight_values(float character_class, float level) {
  if (character_class == 2) return {0.8f, 5 * level};  // WARLORD
  if (character_class == 3) return {0.45f, level};     // PRIEST
  if (character_class == 4) return {0.8f, 2 * level};  // SAMURAI
  if (character_class == 5) return {0.6f, 2 * level};  // NINJA
  if (character_class == 6) return {0.5f, level};      // THIEF
  if (character_class == 7) return {0.4f, level};      // BARD
  if (character_class == 8) return {1.0f, 3 * level};  // CAVALIER
  return {0.33f, level};  // WIZARD, and the classless, who fight no better
}

// The + 1 keeps the divisor above zero at monster level 0: level 5 with energy 100 gives 100
// there, but 20 against level 4.
float fight_bonus(float level, float energy, float monster_level) {
  return 0.2f * level * energy / (monster_level + 1);
}

float fight_chance(float weapon_base, float f, float strength, float level, float bonus,
                   float defence) {
  return weapon_base * f + strength + level + bonus - defence + 10;
}

float fight_damage_bound(float strength, float weapon_base, float b, float skill) {
  return strength + weapon_base + b - skill;
}

float grapple_bonus(float level, float monster_level) {
  return 10 * level / (monster_level + 1);
}

float charm_chance(float level, float monster_level, float charisma, float resistance) {
  return (level - monster_level) * 10 + (charisma - resistance) * 5 + 15;
}

float turn_chance(float level, float monster_level, float knowledge, float resistance) {
  return (level - monster_level) * 10 + (knowledge - resistance) * 5 + 40;
}

float monster_hit_chance(float monster_level, float level, float power, float agility,
                         float armour_base, float parry, float skill) {
  return (2 * monster_level + 2) / (level + 1) * power - agility - armour_base - parry + skill;
}

float blow_damage_bound(float monster_level, float level, float power, float stamina, float skill) {
  return (monster_level + 1.5f) / (level + 1) * power - stamina + skill;
}

float spell_damage_bound(float monster_level, float power, float knowledge, float resistance,
                         float level) {
  return 1.5f * monster_level * (power - knowledge + resistance) / level;
}

// At monster level 7, rolls of 41 and up pick one member; from level 67 on, no roll up to 100
// does.
bool spell_at_one_member(float roll, float monster_level) {
  return roll > monster_level + 33;
}

}  // namespace vorthane
