// Spells on the party: healing one member or all, reviving, and RESTO's gift of energy. The
// choosing pass records the target (and RESTO's amount) in the caster's action; the casting
// pass reads them back from there and prints nothing.
#include <algorithm>
#include <cmath>
#include <string>

#include "dungeon/message_area.h"
#include "spells/spell_effects.h"
#include "startup/game.h"

namespace vorthane {

namespace {

constexpr float kFull = 100;
constexpr int kMemberRow = 10;
constexpr int kReviveRow = 11;
constexpr int kMemberColumn = 34;
constexpr int kMemberBlanks = 30;
constexpr int kRestoColumn = 35;
constexpr int kRestoPromptRow = 10;
constexpr int kRestoRefusalRow = 9;
constexpr int kRestoRefusalColumn = 67;
constexpr int kRestoRefusalBlanks = 12;
constexpr int kRestoMemberRow = 12;
constexpr char kRestoName[] = "RESTO";
constexpr size_t kRestoActionLength = 7;  // "RESTO", the member's digit, the amount's code

char digit_char(int member) {
  return static_cast<char>('0' + member);
}

// The member named by a digit character, or 0 when it names none of the party.
int member_of(Game& game, char c) {
  int v = c - '0';
  return v >= 1 && v <= game.party_size ? v : 0;
}

}  // namespace

float resto_gain(float caster_level, float target_level, int amount) {
  float ratio = caster_level / std::max(target_level, 1.0f);
  return std::floor(ratio * static_cast<float>(amount));
}

void choose_member_for(SpellCast& cast, Spell spell) {
  Game& game = cast.game;
  bool living_only = spell == Spell::kMild;
  if (spell == Spell::kMild || spell == Spell::kRejuv) {
    print_at(game.console, kMemberRow, kMemberColumn, "ON WHO ?" + std::string(kMemberBlanks, ' '));
  } else {
    print_at(game.console, kReviveRow, kMemberColumn, "ON WHO ?");
  }
  for (;;) {
    int v = digit_value(game.console.get_key());
    if (v < 1 || v > game.party_size) continue;
    if (living_only && game.member(v).health < 1) continue;
    cast.member.action += digit_char(v);
    return;
  }
}

void choose_resto(SpellCast& cast) {
  Game& game = cast.game;
  Console& c = game.console;
  cast.member.action = std::string(kRestoName);
  float amount = 0;
  for (;;) {
    c.locate(kRestoPromptRow, kRestoColumn);
    amount = c.read_number("HOW MANY FATIGUE POINTS ");
    if (amount <= cast.member.energy && amount >= 0) break;
    blanks_at(c, kRestoRefusalRow, kRestoRefusalColumn, kRestoRefusalBlanks);
  }
  print_at(c, kRestoMemberRow, kRestoColumn, "ON WHO ?");
  int v = c.get_digit(1, game.party_size);
  // Energy never exceeds 100, so the amount's code stays 0..100.
  int code = static_cast<int>(std::min(std::floor(amount), kFull));
  cast.member.action = std::string(kRestoName) + digit_char(v) + static_cast<char>(code);
}

bool cast_heal_spell(SpellCast& cast, Spell spell) {
  Game& game = cast.game;
  if (spell == Spell::kPanac) {
    for (int k = 1; k <= game.party_size; ++k) game.member(k).health = kFull;
    return true;
  }
  const std::string& action = cast.member.action;
  if (spell == Spell::kResto) {
    if (action.size() != kRestoActionLength) return false;
    int t = member_of(game, action[5]);
    int amount = static_cast<unsigned char>(action.back());
    if (t == 0 || amount > kFull) return false;
    cast.units -= static_cast<float>(amount) * cast.member.level;
    Member& target = game.member(t);
    target.energy += resto_gain(cast.member.level, target.level, amount);
    target.energy = std::min(target.energy, kFull);
    return true;
  }

  // The target is not checked again: a member who died since the choice is healed all the same.
  int t = member_of(game, action.back());
  if (t == 0) return false;
  Member& target = game.member(t);
  switch (spell) {
    case Spell::kMild:
      target.health += game.random_between(5, 15);
      target.health = std::min(target.health, kFull);
      break;
    case Spell::kRejuv:
      target.health += game.random_between(10, 35);
      target.health = std::min(target.health, kFull);
      break;
    case Spell::kBless:
      if (target.health > 0) target.health = kFull;
      break;
    default:  // REVIV
      if (target.health < 1) target.health = 1;
      break;
  }
  return true;
}

}  // namespace vorthane
