#include "dungeon/traps.h"

#include <limits>

#include "dungeon/message_area.h"
#include "dungeon/view.h"
#include "startup/game.h"
#include "town/party_panel.h"

namespace vorthane {

namespace {

constexpr int kTrapRow = 5;
constexpr int kTrapColumn = 35;
constexpr int kSquares = kMapRows * kMapColumns;  // 625

// Health after a loss; nothing below 0. A member of level 0 (damaged roster data) takes an
// infinite loss, and the spike trap's draw then yields no number at all: both count as 0.
float after_loss(float health, float loss) {
  float result = health - loss;
  return result > 0 ? result : 0;
}

// The trap's base loss for one member: 50 x L / the member's level, not rounded. Level 0
// gives the limit of the quotient without dividing by zero.
float trap_loss(const Game& game, const Member& member) {
  float loss = 50.0f * static_cast<float>(game.expedition.dungeon_level);
  if (member.level == 0) return std::numeric_limits<float>::infinity();
  return loss / member.level;
}

void arrow_trap(Game& game, int victim) {
  Console& console = game.console;
  Member& member = game.member(victim);
  print_at(console, kTrapRow, kTrapColumn, member.name);
  print_at(console, kTrapRow + 1, kTrapColumn, "SET OFF AND ARROW TRAP");
  member.health = after_loss(member.health, trap_loss(game, member));
}

// The spike trap and the pit: every member loses a random 1..H, H = 50 x L / level.
void spikes_or_pit(Game& game, int content) {
  print_at(game.console, kTrapRow, kTrapColumn,
           content == content_value::kSpikeTrap ? "THE GROUP JUST SET OFF A SPIKE TRAP"
                                                : "THE GROUP JUST FELL INTO A PIT");
  for (int i = 1; i <= game.party_size; ++i) {
    Member& member = game.member(i);
    // With a low of 1 the draw is INT(R x H + 1) to the last bit.
    float loss = game.random_between(1, trap_loss(game, member));
    member.health = after_loss(member.health, loss);
  }
}

// Moves the party to a random square that is not solid rock, facing a random way, and
// shows it. False when no such square was found: the party stays where it is.
bool teleport(Game& game) {
  std::optional<int> destination = teleport_destination(game);
  if (!destination) return false;
  Expedition& expedition = game.expedition;
  expedition.square_offset = *destination;
  expedition.facing = static_cast<int>(game.random_between(1, 4));
  Console& console = game.console;
  print_at(console, kTrapRow, kTrapColumn, "YOU HAVE JUST BEEN TELEPORTED");
  message_delay(game);
  clear_message_area(console);
  print_options(console);
  redraw_view_window_a(game);
  return true;
}

bool nobody_alive(const Game& game) {
  for (int i = 1; i <= game.party_size; ++i) {
    if (game.member(i).health > 0) return false;
  }
  return true;
}

}  // namespace

std::optional<int> teleport_destination(Game& game) {
  for (int draw = 0; draw < kMaxTeleportDraws; ++draw) {
    int r = static_cast<int>(game.random_between(1, kSquares));
    int offset = kSquareBytes * (r - 1);
    if (game.expedition.map.content(offset) != content_value::kSolidRock) return offset;
  }
  return std::nullopt;
}

std::optional<DungeonStep> spring_trap(Game& game, int content) {
  Console& console = game.console;
  clear_message_area(console);
  console.locate(kTrapRow, kTrapColumn);
  // The victim is drawn for every trap, though only the arrow trap has one.
  int victim = static_cast<int>(game.random_between(1, static_cast<float>(game.party_size)));

  switch (content) {
    case content_value::kArrowTrap:
      // A party always has a member; the guard keeps a damaged count from reaching past it.
      if (victim >= 1 && victim <= game.party_size) arrow_trap(game, victim);
      break;
    case content_value::kTeleporter:
      if (teleport(game)) return std::nullopt;
      // Only rock was drawn: the party stays on the teleporter and the step ends.
      clear_message_area(console);
      print_options(console);
      return DungeonStep::kEncounterRoll;
    case content_value::kSpikeTrap:
    case content_value::kPit:
      spikes_or_pit(game, content);
      break;
    default:  // 14..20 are inert
      break;
  }

  draw_party_panel(game);
  message_delay(game);
  return nobody_alive(game) ? DungeonStep::kPartyKilled : DungeonStep::kMessageReset;
}

}  // namespace vorthane
