// Placeholder until the square events are built: every square is empty.
#include "dungeon/square_events.h"

namespace vorthane {

DungeonStep run_square_event(Game&) {
  return DungeonStep::kEncounterRoll;
}

}  // namespace vorthane
