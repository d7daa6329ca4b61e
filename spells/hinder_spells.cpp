// Spells that weaken, silence, freeze or drive away the monster group. None has a lower
// limit: repeated weakening takes a value below 0.
#include <string>

#include "dungeon/message_area.h"
#include "spells/spell_effects.h"
#include "startup/game.h"

namespace vorthane {

namespace {

constexpr int kParalColumn = 42;
constexpr int kDriveRow = 10;
constexpr int kDriveBlanks = 27;
constexpr int kSpellAttack = 5;
constexpr int kUnheardSpellAttack = 6;

// One draw from 1 to 3 serves the whole group.
void freeze(Game& game) {
  MonsterGroup& group = game.group;
  float turns = game.random_between(1, 3);
  group.frozen_turns += static_cast<int>(turns) * group.count;
}

void stun(SpellCast& cast) {
  Game& game = cast.game;
  MonsterGroup& group = game.group;
  float draw = game.random_between(1, 100);
  float chance =
      stun_chance(cast.member.level, cast.member.knowledge, group.level, group.resistance);
  print_at(game.console, kSpellMessageRow, kSpellMessageColumn,
           group.name + (draw < chance ? " IS STUNNED" : " IS UNAFFECTED"));
  if (draw < chance) group.frozen_turns += 1;
}

// Every monster present at the start gets one try; one that is driven away is always the
// last of the group, and its hit point slot is left as it was.
void drive_away(SpellCast& cast, const char* success) {
  Game& game = cast.game;
  MonsterGroup& group = game.group;
  int present = group.count;
  for (int i = 0; i < present; ++i) {
    float draw = game.random_between(1, 100);
    bool away = drives_away(draw, cast.member.level, group.level);
    if (away) group.count -= 1;
    print_at(game.console, kDriveRow, kSpellMessageColumn,
             group.name + (away ? success : " IS UNAFFECTED"));
    message_delay(game);
    blanks_at(game.console, kDriveRow, kSpellMessageColumn, kDriveBlanks);
  }
}

void silence(int& attack) {
  if (attack == kSpellAttack) attack = kUnheardSpellAttack;
}

}  // namespace

float stun_chance(float caster_level, float knowledge, int group_level, float resistance) {
  float chance = (caster_level - static_cast<float>(group_level)) * 10;
  chance = chance + (knowledge - resistance) * 5;
  return chance + 25;
}

bool drives_away(float draw, float caster_level, int group_level) {
  if (group_level == 0) return true;  // the chance has no bound: every try succeeds
  float chance = caster_level * 25 / static_cast<float>(group_level);
  return draw < chance;
}

void cast_hinder_spell(SpellCast& cast, Spell spell) {
  Game& game = cast.game;
  MonsterGroup& group = game.group;
  switch (spell) {
    case Spell::kExpos:
      group.resistance -= 3;
      break;
    case Spell::kFumbl:
      group.defence -= 2;
      break;
    case Spell::kProte:
    case Spell::kMinor:
      group.skill -= 2;
      break;
    case Spell::kSheild:
      group.skill -= 5;
      break;
    case Spell::kSilen:
      silence(group.primary_attack);
      silence(group.secondary_attack);
      break;
    case Spell::kParal:
      freeze(game);
      print_at(game.console, kSpellMessageRow, kParalColumn, group.name + "(S) ARE PARALYZED");
      message_delay(game);
      break;
    case Spell::kTime:
      freeze(game);
      print_at(game.console, kSpellMessageRow, kSpellMessageColumn, group.name + "(S) ARE FROZEN");
      break;
    case Spell::kStun:
      stun(cast);
      break;
    case Spell::kMass:
      drive_away(cast, " IS CHARMED");
      break;
    case Spell::kFear:
      drive_away(cast, " FLEES !!");
      break;
    default:
      break;
  }
}

}  // namespace vorthane
