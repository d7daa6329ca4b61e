/*
 * Decides what happens when the party enters a square. run_square_event reads the square's content
 * and passes it to a trap, a fight, a treasure, the stairs or the elevator, each of which answers
 * with the next DungeonStep. Level changes only set dungeon_level and return kLoadLevel; the load
 * itself happens later, in the dispatcher. One-time contents are emptied before their event runs.
 */
#include "dungeon/square_events.h"

#include "combat/encounter.h"
#include "dungeon/message_area.h"
#include "dungeon/traps.h"
#include "startup/game.h"

namespace vorthane {

namespace {

constexpr int kEscapeKey = 27;

// Floor selection: A leaves the dungeon, B to P are levels 1 to 15.
DungeonStep elevator(Game& game) {
  Console& console = game.console;
  clear_message_area(console);
  print_at(console, 5, 35, "YOU ARE AT THE ELEVATOR");
  print_at(console, 6, 35, "PLEASE SELECT FLOOR");
  print_at(console, 7, 40, "( A - P ) OR <ESC>");
  // Only the first wait drops the keys typed ahead; a key that is not offered is ignored.
  console.discard_keys();
  for (;;) {
    int code = upper_code(console.get_key());
    // kMessageReset clears the menu and prints the options, so only the floor choice below has to
    // do that itself.
    if (code == kEscapeKey) return DungeonStep::kMessageReset;
    if (code >= 'A' && code <= 'P') {
      game.expedition.dungeon_level = code - 'A';
      clear_message_area(console);
      print_options(console);
      return DungeonStep::kLoadLevel;
    }
  }
}

DungeonStep stairs(Game& game, bool up) {
  Console& console = game.console;
  clear_message_area(console);
  print_at(console, 6, 31, up ? "THERE ARE STAIRS GOING UP" : "THERE ARE STAIRS GOING DOWN");
  print_at(console, 7, 31, "DO YOU WISH TO TAKE THEM (Y/N)");
  bool take = console.get_yes_no();
  // Cleared before the answer is used, because a refusal goes on to kEncounterRoll, which does not
  // tidy the message area.
  clear_message_area(console);
  print_options(console);
  if (!take) return DungeonStep::kEncounterRoll;
  // Going up from level 1 gives 0, which the level load takes as leaving the dungeon.
  game.expedition.dungeon_level += up ? -1 : 1;
  return DungeonStep::kLoadLevel;
}

DungeonStep treasure(Game& game, int content) {
  float gold_factor =
      static_cast<float>(content) * static_cast<float>(game.expedition.dungeon_level);
  // A medium treasure (4) on level 3 has a factor of 12 and is worth 1200 experience in total.
  float experience_total = 100.0f * gold_factor;
  game.expedition.set_content(content_value::kEmpty);
  clear_message_area(game.console);
  print_at(game.console, 3, 38, "YOU HAVE DISCOVERED A TREASURE !");
  return award_step(game, experience_total, gold_factor);
}

bool is_trap(int content) {
  return content >= content_value::kArrowTrap && content <= content_value::kLastInertTrap;
}

}  // namespace

DungeonStep run_square_event(Game& game) {
  Expedition& expedition = game.expedition;
  // A teleporter runs the event of the square it lands on, which may be another teleporter.
  for (int hops = 0;; ++hops) {
    int content = expedition.content();
    if (is_trap(content)) {
      // The chain has gone on long enough: the party stays where it landed.
      if (content == content_value::kTeleporter && hops >= kMaxTeleportHops)
        return DungeonStep::kEncounterRoll;
      // An empty result means a teleporter has moved the party, so the loop goes round and reads
      // the content of the new square.
      if (std::optional<DungeonStep> step = spring_trap(game, content)) return *step;
      continue;
    }
    switch (content) {
      case content_value::kLair:
        // Emptied before the fight, so coming back to this square does not start another one while
        // this map stays loaded.
        expedition.set_content(content_value::kEmpty);
        return begin_encounter(game, false);
      case content_value::kElevator:
        return elevator(game);
      case content_value::kStairsUp:
        return stairs(game, true);
      case content_value::kStairsDown:
        return stairs(game, false);
      case content_value::kSmallTreasure:
      case content_value::kMediumTreasure:
      case content_value::kLargeTreasure:
        return treasure(game, content);
      case content_value::kFixedEncounter:
        expedition.set_content(content_value::kEmpty);
        return begin_encounter(game, true);
      case content_value::kExit:
        expedition.dungeon_level = 0;
        return DungeonStep::kLoadLevel;
      default:
        return DungeonStep::kEncounterRoll;
    }
  }
}

}  // namespace vorthane
