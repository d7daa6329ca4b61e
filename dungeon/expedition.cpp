#include "dungeon/expedition.h"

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

}  // namespace vorthane
