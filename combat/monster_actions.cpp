// A monster's turn: a blow or a spell at one living member, or a spell at the whole party.
#include <string>

#include "combat/combat_rules.h"
#include "combat/combat_turns.h"
#include "combat/monster_catalogue.h"
#include "dungeon/message_area.h"
#include "startup/game.h"

namespace vorthane {

namespace {

constexpr int kMonsterClearColumn = 42;
constexpr int kMonsterClearWidth = 37;
constexpr int kLastClearedRow = 11;
constexpr int kGroupDeathBlanks = 35;
// Health is one byte in the roster: what a spell's negative damage gives is held there.
constexpr float kHighestSpellHealth = 255;
// Applied in blow_damage, so a spell at one member ends under this cap too; a spell at the group
// can leave health up to 255.
constexpr float kHighestBlowHealth = 99;

// Guards draw_target, which would loop forever with nobody at health 1 or more.
bool anyone_targetable(Game& game) {
  for (int i = 1; i <= game.party_size; ++i) {
    if (game.member(i).health >= 1) return true;
  }
  return false;
}

// Draws members until one with health 1 or more comes up (the caller has made sure one is
// there).
int draw_target(Game& game) {
  for (;;) {
    int t = static_cast<int>(game.random_between(1, static_cast<float>(game.party_size)));
    if (t >= 1 && t <= game.party_size && game.member(t).health >= 1) return t;
  }
}

// Health at or below 0 is stored as exactly 0. Group level 4 against member level 1 with power 20,
// stamina 10 and skill 0 gives a bound of 5.5 / 2 x 20 - 10 = 45.
void blow_damage(Game& game, Member& t) {
  const MonsterGroup& group = game.group;
  float bound = blow_damage_bound(static_cast<float>(group.level), t.level, group.power, t.stamina,
                                  group.skill);
  float d = game.random_between(1, bound);
  t.health -= d;
  if (t.health <= 0) {
    t.health = 0;
    print_at(game.console, kSecondResultRow, kTurnColumn, t.name + " DIES");
  }
  if (t.health > kHighestBlowHealth) t.health = kHighestBlowHealth;
}

// Parrying lowers the chance by 10 points in all, from +5 to -5. A death is printed one row below
// the hit, so both stay readable.
void blow(Game& game, Member& t) {
  const MonsterGroup& group = game.group;
  float armour = game.catalogue.attack_base(t.item[2]);
  float parry = t.action == "P" ? 5.0f : -5.0f;
  game.console.locate(kResultRow, kTurnColumn);
  float roll = game.random_between(1, 100);
  if (roll < monster_hit_chance(static_cast<float>(group.level), t.level, group.power, t.agility,
                                armour, parry, group.skill)) {
    game.console.print("AND HITS");
    blow_damage(game, t);
  } else {
    game.console.print("AND MISSES");
  }
}

float spell_bound(const MonsterGroup& group, const Member& m) {
  return spell_damage_bound(static_cast<float>(group.level), group.power, m.knowledge,
                            group.resistance, m.level);
}

// A negative d heals: 90 less -200 would be 290 and is held at 255. There is no floor here; the
// callers deal with health below 1.
void spell_health(Member& m, float d) {
  m.health -= d;
  if (m.health > kHighestSpellHealth) m.health = kHighestSpellHealth;
}

// The target loses health twice: first to the spell, drawn from the group's level upwards, then to
// an ordinary blow's damage with no roll to hit. Health 60 with draws of 20 and 15 ends at 25.
// blow_damage also does the zeroing and the death message for both losses.
void spell_at_member(Game& game, Member& t) {
  game.console.print(t.name, true);
  float d = game.random_between(static_cast<float>(game.group.level), spell_bound(game.group, t));
  spell_health(t, d);
  blow_damage(game, t);
}

void spell_at_group(Game& game) {
  game.console.print("GROUP");
  for (int i = 1; i <= game.party_size; ++i) {
    Member& m = game.member(i);
    if (m.health < 1) continue;
    float d = game.random_between(1, spell_bound(game.group, m));
    spell_health(m, d);
    if (m.health < 1) {
      m.health = 0;
      print_at(game.console, kResultRow, kTurnColumn, m.name + " DIES");
      message_delay(game);
      blanks_at(game.console, kResultRow, kTurnColumn, kGroupDeathBlanks);
    }
  }
}

// Prints at the cursor monster_turn has set on the deed row. The four blows differ only in their
// verb, and t is not used when a spell goes at the group.
void act(Game& game, int kind, Member& t) {
  MonsterGroup& group = game.group;
  Console& c = game.console;
  switch (kind) {
    case kBites:
      c.print("BITES AT " + t.name);
      return blow(game, t);
    case kClaws:
      c.print("CLAWS AT " + t.name);
      return blow(game, t);
    case kSwings:
      c.print("SWINGS AT " + t.name);
      return blow(game, t);
    case kLunges:
      c.print("LUNGES AT " + t.name);
      return blow(game, t);
    case kCastsSpell: {
      c.print("CASTS A SPELL AT ");
      float roll = game.random_between(1, 100);
      if (spell_at_one_member(roll, static_cast<float>(group.level)))
        return spell_at_member(game, t);
      return spell_at_group(game);
    }
    case kCastsUnheardSpell:
      c.print("CASTS A SPELL");
      print_at(c, kSecondResultRow, kTurnColumn, "BUT IS NOT HEARD");
      // Changes the whole group, not just this monster: later turns that pick the primary attack
      // lunge instead.
      group.primary_attack = kLunges;
      return;
    default:  // a damaged record's unknown kind does nothing
      return;
  }
}

}  // namespace

TurnEnd monster_turn(Game& game, int /*k*/) {
  MonsterGroup& group = game.group;
  // Counts single monster turns, not rounds: each call uses up one and returns before anything is
  // printed or delayed.
  if (group.frozen_turns > 0) {
    group.frozen_turns -= 1;
    return TurnEnd::kGoOn;
  }
  Console& c = game.console;
  print_at(c, kActorRow, kTurnColumn, group.name);
  c.locate(kDeedRow, kTurnColumn);
  float roll = game.random_between(1, 100);
  // Rolls of 1 to 25 take the secondary attack, 26 to 100 the primary.
  int kind = roll < 26 ? group.secondary_attack : group.primary_attack;
  // With nobody at health 1 or more there is no one to draw: the party counts as killed.
  bool targetable = anyone_targetable(game);
  if (targetable) act(game, kind, game.member(draw_target(game)));

  bool alive = false;
  // Looked at after the attack, so a death in this turn counts. Health between 0 and 1 is still
  // alive here, though draw_target would not pick it.
  for (int i = 1; i <= game.party_size; ++i) alive = alive || game.member(i).health > 0;
  message_delay(game);
  // Must follow the delay, or the messages would vanish before they could be read.
  for (int row = kActorRow; row <= kLastClearedRow; ++row)
    blanks_at(c, row, kMonsterClearColumn, kMonsterClearWidth);
  return alive && targetable ? TurnEnd::kGoOn : TurnEnd::kPartyKilled;
}

}  // namespace vorthane
