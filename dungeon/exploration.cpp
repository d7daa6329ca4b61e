// Entering the dungeon, the main loop, forward and kick, regeneration and fatigue, the
// encounter roll, the full rebuild and the party-killed ending.
#include "dungeon/exploration.h"

#include <cmath>

#include "combat/encounter.h"
#include "dungeon/command_menu.h"
#include "dungeon/message_area.h"
#include "dungeon/square_events.h"
#include "dungeon/view.h"
#include "startup/seed_file.h"
#include "town/party_panel.h"

namespace vorthane {

namespace {

constexpr int kForward = 'F';
constexpr int kKick = 'K';
constexpr int kRight = 'R';
constexpr int kLeft = 'L';
constexpr int kSpecial = 'S';

constexpr int kStepsPerFatigue = 10;
constexpr double kBumpHertz = 1000;
constexpr double kBumpTicks = 5;

void print_energy(Game& game, int i) {
  game.console.locate(kPanelFirstRow + i, kEnergyColumn);
  game.console.print_using("###%", game.member(i).energy);
}

void print_health(Game& game, int i) {
  game.console.locate(kPanelFirstRow + i, kHealthColumn);
  game.console.print_using("###%", game.member(i).health);
}

bool passable_by_forward(int side) {
  return side == side_value::kOpen || side == side_value::kOpening;
}

bool passable_by_kick(int side) {
  return side == side_value::kDoor || side == side_value::kSecretDoor;
}

// The view changes on this key, so the old one is erased first.
bool changes_view(const Expedition& e, int key) {
  int ahead = e.side(e.facing);
  // These are the same tests that forward and kick make, so the picture is erased just when the
  // party will turn or move. A blocked F or K leaves it standing.
  return key == kRight || key == kLeft || (key == kForward && passable_by_forward(ahead)) ||
         (key == kKick && passable_by_kick(ahead));
}

// After a turn or a move: the new view, then the square's event for a move.
DungeonStep after_move(Game& game) {
  draw_view(game, 1);
  int key = game.expedition.pending_key.value_or(-1);
  // The key stays in pending_key until the next pass. A turn ends here, so turning round on a
  // stairs square does not ask about the stairs again.
  if (key != kForward && key != kKick) return DungeonStep::kEncounterRoll;
  return run_square_event(game);
}

DungeonStep bump(Game& game) {
  game.console.tone(kBumpHertz, kBumpTicks);
  return DungeonStep::kEncounterRoll;
}

// The press is counted before the side is tested, so walking into a wall tires the party as well.
// With a count of 9 this press makes 10, the count goes back to 0 and fatigue_step runs.
DungeonStep forward(Game& game) {
  Expedition& e = game.expedition;
  if (++e.step_count >= kStepsPerFatigue) {
    e.step_count = 0;
    fatigue_step(game);
  }
  if (!passable_by_forward(e.side(e.facing))) return bump(game);
  e.step_forward();
  return after_move(game);
}

// Kicking counts a step too; the fatigue test waits for the next forward step.
DungeonStep kick(Game& game) {
  Expedition& e = game.expedition;
  // The count is not reset here: from 9, two kicks make 11 and the next F makes 12, which is why
  // forward tests with >= and not ==.
  ++e.step_count;
  if (!passable_by_kick(e.side(e.facing))) return bump(game);
  e.step_forward();
  return after_move(game);
}

bool seconds_read_00(Game& game) {
  std::string time = game.console.time_of_day();
  // Characters 6 and 7 are the seconds of an HH:MM:SS text. The test holds for that whole second,
  // so at ten passes a second regenerate runs about ten times a minute.
  return time.size() >= 8 && time.compare(6, 2, "00") == 0;
}

}  // namespace

void regenerate(Game& game) {
  for (int i = 1; i <= game.party_size; ++i) {
    Member& m = game.member(i);
    // Both gains are rounded down: a regeneration of 15 gives 7 energy and 2 health. A member at 0
    // health gets energy only, so the dead are not revived here.
    m.energy += std::floor(m.regeneration * 0.5f);
    if (m.health > 0) m.health += std::floor(m.regeneration / 6.0f);
    if (m.energy > 100) m.energy = 100;
    if (m.health > 100) m.health = 100;
    print_energy(game, i);
    print_health(game, i);
  }
}

// Only the energy is printed again: a health point lost here shows at the next panel.
void fatigue_step(Game& game) {
  for (int i = 1; i <= game.party_size; ++i) {
    Member& m = game.member(i);
    // Stamina 19 gives 2 - 5, a loss of 3; stamina 43 breaks even, and from 51 up the result is a
    // gain, which the cap at 100 below has to hold.
    m.energy += std::floor(m.stamina * 0.125f - 0.375f) - 5;
    if (m.energy <= 0) {
      m.energy = 0;
      m.health = m.health - 1 < 0 ? 0 : m.health - 1;
    }
    if (m.energy > 100) m.energy = 100;
    print_energy(game, i);
  }
}

DungeonStep main_loop_pass(Game& game) {
  Expedition& e = game.expedition;
  std::optional<Key> key = game.console.poll_key();
  e.pending_key.reset();
  if (key) e.pending_key = upper_code(*key);
  if (seconds_read_00(game)) regenerate(game);
  int pressed = e.pending_key.value_or(-1);
  if (changes_view(e, pressed)) {
    // Erasing has to come before the turn or step, because draw_view works from the current square
    // and facing.
    e.drawing_colour = 0;
    draw_view(game, 0);
  }
  e.drawing_colour = 1;
  switch (pressed) {
    case kSpecial:
      return command_menu(game);
    case kRight:
      e.turn_right();
      return after_move(game);
    case kLeft:
      e.turn_left();
      return after_move(game);
    case kForward:
      return forward(game);
    case kKick:
      return kick(game);
    default:
      return DungeonStep::kEncounterRoll;
  }
}

DungeonStep encounter_roll(Game& game) {
  if (game.random_between(1, 3500) > 10) return DungeonStep::kMainLoop;
  // A pass with a key meets monsters once in 350, an idle one once in 350 x 10.5 = 3675. An
  // extended key, held as code 0, counts as a key.
  if (!game.expedition.pending_key && game.random_between(1, 105) > 10) {
    return DungeonStep::kMainLoop;
  }
  return begin_encounter(game, false);
}

DungeonStep full_rebuild(Game& game) {
  draw_party_panel(game);
  print_options(game.console);
  return check_position(game);
}

void party_killed_ending(Game& game) {
  Console& c = game.console;
  c.discard_keys();
  draw_party_panel(game);
  print_at(c, 10, 40, "THE ENTIRE PARTY HAS BEEN KILLED");
  print_at(c, 12, 44, "(HIT A KEY)");
  // Keys typed while the text was being drawn are dropped, so the message stays until a fresh key.
  c.discard_keys();
  c.get_key();
}

// Each case either puts the next step in `step` or returns an Entry, so steps follow one another
// without nesting calls. Ordinary play alternates between kMainLoop and kEncounterRoll.
Entry run_expedition(Game& game, DungeonStep step) {
  Console& c = game.console;
  for (;;) {
    switch (step) {
      case DungeonStep::kMainLoop:
        c.wait_pass(kPassSeconds);
        step = main_loop_pass(game);
        break;
      case DungeonStep::kEncounterRoll:
        step = encounter_roll(game);
        break;
      case DungeonStep::kMessageReset:
        clear_message_area(c);
        print_options(c);
        step = DungeonStep::kMainLoop;
        break;
      case DungeonStep::kReturnToDungeon:
        clear_message_area(c);
        print_options(c);
        redraw_view_window_b(game);
        step = DungeonStep::kMainLoop;
        break;
      case DungeonStep::kFullRebuild:
        step = full_rebuild(game);
        break;
      case DungeonStep::kLoadLevel:
        step = load_level(game);
        break;
      case DungeonStep::kPartyKilled:
        // The party is out of the maze now: its next stop is the group menu.
        game.party_place = PartyPlace::kHome;
        party_killed_ending(game);
        return Entry::kGroupMenu;
      case DungeonStep::kLeaveDungeon:
        return Entry::kGroupMenu;
      case DungeonStep::kTitleScreen:
        return Entry::kTitleScreen;
    }
  }
}

Entry resume_expedition(Game& game) {
  return run_expedition(game, DungeonStep::kLoadLevel);
}

// The start position must be in place before the level load, which checks it. A continued save
// enters at resume_expedition and keeps its own position.
Entry enter_dungeon(Game& game) {
  renew_seed(game);
  Expedition& e = game.expedition;
  e.dungeon_level = kStartLevel;
  e.square_offset = kStartOffset;
  e.facing = kStartFacing;
  game.console.select_graphics();
  game.console.clear();
  e.drawing_colour = 1;
  return resume_expedition(game);
}

}  // namespace vorthane
