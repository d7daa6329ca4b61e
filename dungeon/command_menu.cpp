// The special menu: look, cast a spell, delay, arm, save game and exit.
#include "dungeon/command_menu.h"

#include <cmath>
#include <string>

#include "dungeon/message_area.h"
#include "dungeon/view.h"
#include "roster/saved_expedition.h"
#include "spells/cast_spell.h"
#include "startup/game.h"
#include "town/party_panel.h"
#include "town/transfer_and_arm.h"

namespace vorthane {

namespace {

// Class codes of the members the menu treats apart.
constexpr float kWizard = 1;
constexpr float kPriest = 3;
constexpr float kNinja = 5;
constexpr float kThief = 6;
constexpr float kBard = 7;

constexpr float kLongestDelay = 32767;

bool in_party(const Game& game, int i) {
  return i >= 1 && i <= game.party_size;
}

// Waits for the digit of a member `accept` allows; "0" gives 0 when `zero_cancels`.
template <typename Accept>
int choose_member(Game& game, bool zero_cancels, Accept accept) {
  // Keys that name no acceptable member are ignored without a message. Without zero_cancels the
  // only way out is a member that passes `accept`, so one must exist.
  for (;;) {
    Key key = game.console.get_key();
    if (zero_cancels && key.code == '0') return 0;
    int i = digit_value(key);
    if (in_party(game, i) && accept(game.member(i))) return i;
  }
}

DungeonStep arm(Game& game) {
  Console& c = game.console;
  print_at(c, 6, 35, "WHO DO YOU WISH TO SEE ?");
  c.locate(8, 35);
  int i = choose_member(game, true, [](const Member&) { return true; });
  // Cancelling leaves before the mode changes, so clearing the message area is enough; after the
  // text screen the dungeon picture has to be rebuilt.
  if (i == 0) return DungeonStep::kMessageReset;
  c.select_text();
  transfer_and_arm(game, i);
  c.select_graphics();
  print_options(c);
  return DungeonStep::kFullRebuild;
}

DungeonStep delay(Game& game) {
  Console& c = game.console;
  c.locate(5, 35);
  float count = c.read_number("ENTER DELAY ");
  if (count > kLongestDelay) count = kLongestDelay;
  // Written as a negation so that a NaN, which passes the cap above, also becomes 0. An entry of
  // 40000 is stored as 32767 and -5 as 0.
  if (!(count > 0)) count = 0;
  game.delay_count = count;
  return DungeonStep::kMessageReset;
}

bool can_cast(const Member& m) {
  bool caster =
      m.character_class == kWizard || m.character_class == kPriest || m.character_class == kBard;
  return caster && m.health >= 1;
}

// The outer loop picks the caster, the inner one reads spells for that member. An empty entry goes
// back to choosing a caster, where 0 leaves the menu.
DungeonStep cast(Game& game) {
  Console& c = game.console;
  for (;;) {
    print_at(c, 6, 35, "WHO WILL CAST SPELL (0-EXIT)");
    int i = choose_member(game, true, can_cast);
    if (i == 0) return DungeonStep::kMessageReset;
    Member& m = game.member(i);
    for (;;) {
      blanks_at(c, 6, 35, 40);
      c.locate(6, 35);
      m.action = c.read_text("ENTER SPELL");
      if (m.action.empty()) break;
      // The spell travels in the member's action field, not as an argument. If that field holds
      // "Z" after the choosing pass, another spell is asked for and neither the casting pass nor
      // the energy update runs.
      cast_spell(game, i, SpellPass::kChoosing);
      if (m.action == "Z") continue;
      // The energy kept is the outcome's spell units divided by the level, rounded down: 17 units
      // at level 5 leave 3. It is stored before the result is examined, so it also holds when the
      // spell moves the party or changes the map.
      CastOutcome outcome = cast_spell(game, i, SpellPass::kCasting);
      // A member of level 0 exists only in a damaged record; it keeps no energy.
      m.energy = m.level > 0 ? std::floor(outcome.spell_units / m.level) : 0;
      // These two steps redraw the party panel on their way, so only the ordinary outcome draws it
      // here.
      if (outcome.result == SpellResult::kPartyMoved) return DungeonStep::kLoadLevel;
      if (outcome.result == SpellResult::kMapChanged) return DungeonStep::kFullRebuild;
      draw_party_panel(game);
      return DungeonStep::kMessageReset;
    }
  }
}

// Prints the first half of a sentence that the finding on row 9 completes, such as "BEHIND THE
// WALL" and "IS SOLID ROCK". An open side prints nothing.
void print_boundary(Game& game) {
  const Expedition& e = game.expedition;
  const char* text = nullptr;
  switch (e.side(e.facing)) {
    case side_value::kWall:
      text = "BEHIND THE WALL";
      break;
    case side_value::kDoor:
      text = "BEHIND THE DOOR";
      break;
    case side_value::kSecretDoor:
      text = "BEHIND THE SECRET DOOR";
      break;
    default:
      break;
  }
  if (text) print_at(game.console, 8, 35, text);
}

// What the look finds on the square ahead; a trap found is disarmed.
const char* find(Game& game, int i) {
  Expedition& e = game.expedition;
  std::optional<int> target = e.square_ahead();
  // With no square ahead the content counts as solid rock, which is why the trap cases below can
  // use *target unchecked.
  int content = target ? e.map.content(*target) : content_value::kSolidRock;
  // The look succeeds when the roll is no higher than the chance, so 30 succeeds on 1 to 30. A
  // failed roll and an empty square give the same answer, so the player cannot tell them apart.
  if (game.random_between(1, 100) > look_chance(game, i) || content == content_value::kEmpty) {
    return "NOTHING FOUND";
  }
  switch (content) {
    case content_value::kLair:
      return "YOU HEAR HEAVY BREATHING";
    case content_value::kArrowTrap:
    case content_value::kSpikeTrap:
    case content_value::kPit:
      // Disarming empties the square in the loaded map; a lair is only reported and stays.
      e.map.set_content(*target, content_value::kEmpty);
      return "YOU FIND AND DISARM A TRAP";
    case content_value::kSolidRock:
      return "IS SOLID ROCK";
    default:
      return "IS AN UNIDENTIFIABLE OJECT";
  }
}

DungeonStep look(Game& game) {
  Console& c = game.console;
  print_at(c, 6, 35, "WHO WILL LOOK ?");
  int i = choose_member(game, false, [](const Member& m) { return m.health >= 1; });
  print_boundary(game);
  const char* found = find(game, i);
  print_at(c, 9, 35, found);
  // The wait comes before the return because kMessageReset clears the lines just printed.
  message_delay(game);
  return DungeonStep::kMessageReset;
}

}  // namespace

float look_chance(const Game& game, int i) {
  const Member& m = game.member(i);
  // At level 5 with agility 12 the base is 14; a ninja gets 2 * 14 + 12 + 10 = 50 and a thief 3 *
  // 14 + 12 + 20 = 74. The result is not capped at 100.
  float chance = m.level + 9;
  if (m.character_class == kNinja) chance = 2 * chance + m.agility + 10;
  if (m.character_class == kThief) chance = 3 * chance + m.agility + 20;
  return chance;
}

DungeonStep command_menu(Game& game) {
  Console& c = game.console;
  print_at(c, 2, 35, "(L)ook   (C)ast spell   (D)elay");
  print_at(c, 3, 33, "  (A)rm    (S)ave game    (E)xit             ");
  for (;;) {
    switch (upper_code(c.get_key())) {
      case 'E':
        return DungeonStep::kReturnToDungeon;
      case 'A':
        return arm(game);
      case 'D':
        return delay(game);
      case 'C':
        return cast(game);
      case 'L':
        return look(game);
      case 'S':
        save_expedition(game);
        return DungeonStep::kTitleScreen;
      default:
        // Leaves only the switch, so an unknown key is dropped and the next one is read.
        break;
    }
  }
}

}  // namespace vorthane
