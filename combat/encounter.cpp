// Placeholder until combat is built: no monster appears.
#include "combat/encounter.h"

namespace vorthane {

DungeonStep begin_encounter(Game&, bool) {
  return DungeonStep::kMainLoop;
}

DungeonStep award_step(Game&, float, float) {
  return DungeonStep::kReturnToDungeon;
}

}  // namespace vorthane
