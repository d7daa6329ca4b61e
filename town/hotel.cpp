// The hotel: a free stay restores a member's energy and turns experience into at most one
// new level; then the member may rearrange items and gold.
#include <cmath>

#include "startup/game.h"
#include "town/party_panel.h"
#include "town/town_services.h"
#include "town/transfer_and_arm.h"

namespace vorthane {

void hotel(Game& game) {
  Console& c = game.console;
  int slot = 0;
  while (slot < 1 || slot > game.party_size) {
    c.locate(12, 1);
    c.print_line("WHICH MEMBER WANTS TO STAY AT THE HOTEL ?");
    slot = digit_value(c.get_key());
  }
  Member& m = game.member(slot);
  c.clear();
  // One level per stay, however far the experience lies above the threshold.
  float threshold = 1000 * std::pow(2.0f, m.level - 1);
  if (m.experience > threshold) {
    m.level = m.level + 1;
    c.print_line("YOU GAINED A NEW LEVEL !");
  }
  m.energy = 100;
  c.print_line();
  c.print_line("YOU ARE NOW AT 100% ENERGY");
  transfer_and_arm(game, slot);
}

}  // namespace vorthane
