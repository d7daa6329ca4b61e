// Placeholder until the transfer-and-arm menu is built.
#include "town/transfer_and_arm.h"

namespace vorthane {

void transfer_and_arm(Game&, int) {}
bool may_arm(float, int) {
  return false;
}

}  // namespace vorthane
