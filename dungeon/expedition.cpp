/*
 * Brings the party onto a dungeon level and decides how the expedition goes on. load_level reads
 * the map and draws the panel and options, then hands over to check_position, which draws the view
 * or ends the party. Both report the outcome as a DungeonStep for the caller to act on.
 */
#include "dungeon/expedition.h"

#include "console/record_file.h"
#include "dungeon/message_area.h"
#include "dungeon/view.h"
#include "startup/game.h"
#include "town/party_panel.h"

namespace vorthane {

const char* facing_name(int facing) {
  switch (facing) {
    case kNorth:
      return "NORTH";
    case kEast:
      return "EAST";
    case kSouth:
      return "SOUTH";
    case kWest:
      return "WEST";
    default:
      return "";
  }
}

DungeonStep load_level(Game& game) {
  Expedition& e = game.expedition;
  // A level below 1 means the party has left the dungeon.
  if (e.dungeon_level < 1) return DungeonStep::kLeaveDungeon;
  if (e.dungeon_level <= kLevelCount) {
    // LEVEL.INF is opened for each load: the record file service holds nothing open.
    RecordFile directory(kLevelDirectoryName, kLevelRecordLength);
    load_level_map(directory, e.dungeon_level, e.map);
    e.pending_key.reset();
    draw_party_panel(game);
    print_options(game.console);
    return check_position(game);
  }
  // Fallen below the deepest level: nowhere to stand.
  for (int i = 1; i <= game.party_size; ++i) game.member(i).health = 0;
  return DungeonStep::kPartyKilled;
}

DungeonStep check_position(Game& game) {
  Expedition& e = game.expedition;
  // The position is tested first, so content() is asked only when the party stands on a square.
  if (!e.on_square() || e.content() == content_value::kSolidRock) {
    for (int i = 1; i <= game.party_size; ++i) game.member(i).health = 0;
    return DungeonStep::kPartyKilled;
  }
  redraw_view_window_a(game);
  return DungeonStep::kEncounterRoll;
}

}  // namespace vorthane
