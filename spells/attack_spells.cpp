// Spells that take hit points from the monster group or kill monsters outright.
#include <string>

#include "dungeon/message_area.h"
#include "spells/spell_effects.h"
#include "startup/game.h"

namespace vorthane {

namespace {

constexpr int kSweepBlanks = 25;
constexpr int kPowerBlanks = 27;
constexpr float kDeathBudget = 30;
constexpr float kCarnaLevelLimit = 8;
constexpr float kKillLevelLimit = 4;
constexpr float kPowerHitBelow = 75;

float& hit_points(MonsterGroup& group, int k) {
  return group.hit_points[static_cast<size_t>(k)];
}

void say(Game& game, int row, const std::string& text) {
  print_at(game.console, row, kSpellMessageColumn, text);
}

// The target chosen for the caster's action; cast without a group (LIGHT in the dungeon) the
// spell has nothing to strike.
void damage_target(Game& game, float damage) {
  MonsterGroup& group = game.group;
  if (group.target >= 1 && group.target <= group.count) hit_points(group, group.target) -= damage;
  death_sweep(game);
}

float draw_damage(Game& game, Spell spell) {
  return game.random_between(1, damage_bound(spell, game.group.level));
}

// Every monster present at the start is struck once, in slot order; a monster moved into a
// freed slot has not been struck yet and is struck next in that slot.
void power(Game& game) {
  MonsterGroup& group = game.group;
  int present = group.count;
  int k = 1;
  for (int struck = 0; struck < present; ++struck) {
    float draw = game.random_between(1, 100);
    if (draw < kPowerHitBelow) {
      hit_points(group, k) -= draw_damage(game, Spell::kPower);
      say(game, kSpellMessageRow, group.name + " TAKES DAMAGE");
    } else {
      say(game, kSpellMessageRow, group.name + " AVOIDS SPELL");
    }
    if (hit_points(group, k) < 1) {
      say(game, kSpellSecondRow, "AND DIES !!");
      remove_monster(group, k);
    } else {
      ++k;
    }
    message_delay(game);
    blanks_at(game.console, kSpellMessageRow, kSpellMessageColumn, kPowerBlanks);
    blanks_at(game.console, kSpellSecondRow, kSpellMessageColumn, kPowerBlanks);
  }
}

void carna(Game& game) {
  MonsterGroup& group = game.group;
  if (static_cast<float>(group.level) < kCarnaLevelLimit) {
    for (int k = 1; k <= group.count; ++k) hit_points(group, k) = 0;
    death_sweep(game);
  } else {
    say(game, kSpellMessageRow, group.name + " ARE UNAFFECTED");
  }
}

// The last monster leaves whatever its hit points; no sweep follows.
void kill(Game& game) {
  MonsterGroup& group = game.group;
  if (static_cast<float>(group.level) < kKillLevelLimit) {
    group.count -= 1;
    say(game, kSpellMessageRow, group.name + " DIES !!");
  } else {
    say(game, kSpellMessageRow, group.name + " LIVES");
  }
}

}  // namespace

float damage_bound(Spell spell, int group_level) {
  auto level = static_cast<float>(group_level);
  switch (spell) {
    case Spell::kPriestFire:
      return (11 - level) * 10 + 15;
    case Spell::kFireb:
      return (11 - level) * 5;
    case Spell::kPower:
      return (30 - level) * 5;
    default:  // GRIP and MAGIC
      return (11 - level) * 10;
  }
}

void death_sweep(Game& game) {
  MonsterGroup& group = game.group;
  int k = 1;
  while (k <= group.count) {
    if (hit_points(group, k) <= 0) {
      say(game, kSpellMessageRow, group.name + " DIES");
      remove_monster(group, k);
      message_delay(game);
      blanks_at(game.console, kSpellMessageRow, kSpellMessageColumn, kSweepBlanks);
      message_delay(game);
    } else {
      ++k;
    }
  }
}

void death_budget(MonsterGroup& group) {
  float budget = kDeathBudget;
  auto level = static_cast<float>(group.level);
  for (int k = 1; k <= group.count; ++k) {
    if (budget >= level) {
      hit_points(group, k) = 0;
      budget -= level;
    }
  }
}

void cast_attack_spell(SpellCast& cast, Spell spell) {
  Game& game = cast.game;
  MonsterGroup& group = game.group;
  switch (spell) {
    case Spell::kGrip:
    case Spell::kMagic:
    case Spell::kPriestFire:
      damage_target(game, draw_damage(game, spell));
      break;
    case Spell::kLight:
      damage_target(game, 100);
      break;
    case Spell::kFireb:
      for (int k = 1; k <= group.count; ++k) hit_points(group, k) -= draw_damage(game, spell);
      death_sweep(game);
      break;
    case Spell::kWizardFire:
      for (int k = 1; k <= group.count; ++k) hit_points(group, k) -= 100;
      death_sweep(game);
      break;
    case Spell::kPower:
      power(game);
      break;
    case Spell::kCarna:
      carna(game);
      break;
    case Spell::kKill:
      kill(game);
      break;
    default:  // DEATH
      death_budget(group);
      death_sweep(game);
      break;
  }
}

}  // namespace vorthane
