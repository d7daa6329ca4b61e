// Spells on the party's place in the dungeon: showing it, moving it, and raising or removing
// the boundary ahead. TELEP, WALL and DISIN end an encounter at once, without reward.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "dungeon/message_area.h"
#include "spells/spell_effects.h"
#include "startup/game.h"

namespace vorthane {

namespace {

constexpr int kLocatColumn = 42;
constexpr int kTelepColumn = 35;
// Far beyond any level number or grid offset, small enough that 5 x H + 125 x V stays an int.
constexpr float kTypedLimit = 1000000;

void locat(Game& game) {
  Console& c = game.console;
  const Expedition& e = game.expedition;
  clear_message_area(c);
  print_at(c, 6, 45, "POSITION");
  print_at(c, 8, kLocatColumn, "LEVEL      :");
  c.print_number(static_cast<float>(e.dungeon_level));
  print_at(c, 9, kLocatColumn, "HORIZONTAL :");
  c.print_number(static_cast<float>(square_column(e.square_offset)));
  print_at(c, 10, kLocatColumn, "VERTICAL   :");
  c.print_number(static_cast<float>(square_row(e.square_offset)));
  print_at(c, 11, kLocatColumn, "DIRECTION  : ");
  c.print(facing_name(e.facing));
  print_at(c, 14, 45, "(HIT A KEY)");
  c.discard_keys();
  c.get_key();
  clear_message_area(c);
}

int read_whole(Console& c, int row, const char* prompt) {
  c.locate(row, kTelepColumn);
  return whole_typed_value(c.read_number(prompt));
}

// In combat the party lands on a random square that is not solid rock, facing a random way,
// and the group stays behind; otherwise the player types the destination.
void telep(Game& game) {
  Console& c = game.console;
  Expedition& e = game.expedition;
  if (game.group.count >= 1) {
    do {
      e.square_offset = static_cast<int>(5 * game.random_between(1, 625) - 5);
    } while (e.map.content(e.square_offset) == content_value::kSolidRock);
    e.facing = static_cast<int>(game.random_between(1, 4));
    game.group.count = 0;
    message_delay(game);
    clear_message_area(c);
    return;
  }
  clear_message_area(c);
  // The party moves once all three are typed: a stop in between finds it where it stood.
  int level = read_whole(c, 5, "LEVEL ");
  int h = read_whole(c, 6, "HORIZONTAL ");
  int v = read_whole(c, 7, "VERTICAL ");
  e.dungeon_level = level;
  e.square_offset = kSquareBytes * h + kRowBytes * v;
  clear_message_area(c);
  print_options(c);
}

// Both copies of the boundary change; at the grid's edge only the party's own square has one.
void change_side(Game& game, uint8_t value) {
  Expedition& e = game.expedition;
  e.map.set_side(e.square_offset, e.facing, value);
  game.group.count = 0;
  game.group.experience_total = 0;
  message_delay(game);
  clear_message_area(game.console);
  print_options(game.console);
  if (!leaves_grid(e.square_offset, e.facing)) {
    e.map.set_side(neighbour(e.square_offset, e.facing), facing_back(e.facing), value);
  }
}

}  // namespace

int whole_typed_value(float typed) {
  if (std::isnan(typed)) return 0;
  return static_cast<int>(std::round(std::clamp(typed, -kTypedLimit, kTypedLimit)));
}

int facing_back(int d) {
  return (d + 1) % 4 + 1;
}

SpellResult cast_position_spell(SpellCast& cast, Spell spell) {
  Game& game = cast.game;
  switch (spell) {
    case Spell::kLocat:
      locat(game);
      return SpellResult::kNone;
    case Spell::kTelep:
      telep(game);
      return SpellResult::kPartyMoved;
    case Spell::kWall:
      change_side(game, side_value::kWall);
      return SpellResult::kMapChanged;
    default:  // DISIN
      change_side(game, side_value::kOpen);
      return SpellResult::kMapChanged;
  }
}

}  // namespace vorthane
