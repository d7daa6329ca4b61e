// A member's turn: the action chosen for the round carried out at one monster, drawn first.
#include <cmath>
#include <string>

#include "combat/combat_rules.h"
#include "combat/combat_turns.h"
#include "dungeon/message_area.h"
#include "spells/cast_spell.h"
#include "startup/game.h"

namespace vorthane {

namespace {

// The cleared strip covers columns 42 to 78 (42 + 37 - 1).
constexpr int kPartyClearColumn = 42;
constexpr int kPartyClearWidth = 37;

void clear_turn_rows(Console& c) {
  for (int row = kActorRow; row <= kSecondResultRow; ++row)
    blanks_at(c, row, kPartyClearColumn, kPartyClearWidth);
}

// Returns a reference, so damage is subtracted in the group's own table. It needs a target within
// 1..count, and after remove_monster the same slot belongs to another monster.
float& target_hit_points(MonsterGroup& group) {
  return group.hit_points[static_cast<size_t>(group.target)];
}

// After a blow or a punch, hit or miss: a target below 1 hit point dies and leaves.
void death_test(Game& game) {
  MonsterGroup& group = game.group;
  // Hit points are fractional, so a monster left with 0.5 is dead too.
  if (target_hit_points(group) < 1) {
    print_at(game.console, kResultRow, kTurnColumn, group.name + " DIES");
    // With target 2 of 4, monster 4 moves into slot 2 and count becomes 3. The round compares
    // against the new count, so fewer monster turns follow.
    remove_monster(group, group.target);
  }
}

// The level bonus x counts twice: it enters the chance to hit and is added to the damage, so a
// draw of 8 with x = 2 takes 10 hit points. A roll equal to the chance misses.
void fight_blow(Game& game, const Member& m) {
  MonsterGroup& group = game.group;
  Console& c = game.console;
  float ml = static_cast<float>(group.level);
  print_at(c, kDeedRow, kTurnColumn, "SWINGS ");
  float w = game.catalogue.attack_base(m.item[1]);
  FightValues values = fight_values(m.character_class, m.level);
  float x = fight_bonus(m.level, m.energy, ml);
  float roll = game.random_between(1, 100);
  if (roll < fight_chance(w, values.f, m.strength, m.level, x, group.defence)) {
    float d = game.random_between(1, fight_damage_bound(m.strength, w, values.b, group.skill));
    target_hit_points(group) -= d + x;
    c.print("AND HITS");
  } else {
    c.print("AND MISSES");
  }
  death_test(game);
}

// Uses neither weapon nor strength nor the group's defence, only the bonus y from the two levels.
// With y = 5 a roll below 45 hits, for 1 to 30 points.
void grapple(Game& game, const Member& m) {
  MonsterGroup& group = game.group;
  Console& c = game.console;
  print_at(c, kDeedRow, kTurnColumn, "THROWS A PUNCH AND ");
  float y = grapple_bonus(m.level, static_cast<float>(group.level));
  float roll = game.random_between(1, 100);
  if (roll < 40 + y) {
    float d = game.random_between(1, std::floor(25 + y));
    target_hit_points(group) -= d;
    c.print("HITS");
  } else {
    c.print("MISSES");
  }
  death_test(game);
}

// A charmed monster leaves whatever its hit points, so no death test follows. The group's
// experience_total is not lowered for it here.
void charm(Game& game, const Member& m) {
  MonsterGroup& group = game.group;
  print_at(game.console, kDeedRow, kTurnColumn, "SINGS");
  float roll = game.random_between(1, 100);
  if (roll < charm_chance(m.level, static_cast<float>(group.level), m.charisma, group.resistance)) {
    print_at(game.console, kResultRow, kTurnColumn, group.name + " IS CHARMED");
    remove_monster(group, group.target);
  } else {
    print_at(game.console, kResultRow, kTurnColumn, group.name + " IS UNAFFECTED");
  }
}

// True when the prayer puts the group to flight.
bool turn(Game& game, const Member& m) {
  MonsterGroup& group = game.group;
  print_at(game.console, kDeedRow, kTurnColumn, "PRAYS");
  // The roll goes up to 150, not 100, so a chance of 100 still fails on every roll from 100
  // upwards.
  float roll = game.random_between(1, 150);
  if (roll < turn_chance(m.level, static_cast<float>(group.level), m.knowledge, group.resistance)) {
    print_at(game.console, kResultRow, kTurnColumn, group.name + " FLEE !!");
    // An empty group together with the true result makes the round end as a flight, which returns
    // to the dungeon without passing through victory and its award.
    group.count = 0;
    return true;
  }
  print_at(game.console, kResultRow, kTurnColumn, "BUT TO NO AVAIL ");
  return false;
}

// Carries out the spell text chosen in the menu, this time in the casting pass. The energy left is
// the outcome's units divided by the level and rounded down: 17 units at level 5 leave 3. Only a
// moved party or a changed map ends the fight.
TurnEnd cast(Game& game, int j) {
  print_at(game.console, kDeedRow, kTurnColumn, "CASTS A SPELL");
  CastOutcome outcome = cast_spell(game, j, SpellPass::kCasting);
  Member& m = game.member(j);
  m.energy = std::floor(outcome.spell_units / m.level);
  if (outcome.result == SpellResult::kPartyMoved) return TurnEnd::kPartyMoved;
  if (outcome.result == SpellResult::kMapChanged) return TurnEnd::kMapChanged;
  return TurnEnd::kGoOn;
}

}  // namespace

// Draws a target, shows the member's name and hands over to the method for the chosen action. Any
// result other than kGoOn makes fight() empty the group and leave the combat.
TurnEnd member_turn(Game& game, int j) {
  MonsterGroup& group = game.group;
  Member& m = game.member(j);
  // The round's length is fixed at its start, so members still get a call after the last monster
  // has gone. Leaving here keeps the target draw from running on an empty group, and skips the
  // delay.
  if (m.health < 1 || group.count < 1) {
    clear_turn_rows(game.console);
    return TurnEnd::kGoOn;
  }
  group.target = static_cast<int>(game.random_between(1, static_cast<float>(group.count)));
  print_at(game.console, kActorRow, kTurnColumn, m.name);

  // Menu choices are single letters, and a text of four or more characters is taken as a spell.
  // Anything else, such as the X given to a member who was dead at choosing time, shows the name
  // and passes the turn.
  const std::string action = m.action;
  if (action == "F") {
    fight_blow(game, m);
  } else if (action.size() >= 4) {
    TurnEnd end = cast(game, j);
    // Leaves at once, without the message delay or the clearing of the turn rows.
    if (end != TurnEnd::kGoOn) return end;
  } else if (action == "P") {
    print_at(game.console, kDeedRow, kTurnColumn, "PARRIES");
  } else if (action == "G") {
    grapple(game, m);
  } else if (action == "C") {
    charm(game, m);
  } else if (action == "T") {
    if (turn(game, m)) return TurnEnd::kFlight;
  }
  message_delay(game);
  clear_turn_rows(game.console);
  return TurnEnd::kGoOn;
}

}  // namespace vorthane
