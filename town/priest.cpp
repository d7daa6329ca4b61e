// The priest: heals a member for gold in proportion to the cost of a full healing, and
// raises the dead, surely when paid in full and by chance when paid in part.
#include <cmath>

#include "roster/roster_file.h"
#include "startup/game.h"
#include "town/party_panel.h"
#include "town/town_services.h"

namespace vorthane {

namespace {

constexpr int kTextColumn = 20;

// Moves to the given column of the row the cursor stands on (the line after the last).
void at_column(Console& c, int column) {
  c.locate(c.screen().row(), column);
}

}  // namespace

void priest(Game& game) {
  Console& c = game.console;
  c.clear();
  draw_party_panel(game);
  c.locate(5, kTextColumn);
  c.print_line("WHICH CHARACTER DO YOU WANT HEALED ?");
  int slot = choose_member(game);
  Member& m = game.member(slot);

  float cost = (100 - m.health) * m.level * 2;
  if (m.health <= 0) cost = cost * 2;
  at_column(c, kTextColumn);
  c.print("IT WILL COST");
  c.print_number(cost);
  c.print_line("GOLD TO TOTALY HEAL HIM");

  float payment = 0;
  do {
    at_column(c, kTextColumn);
    // The texts are printed; the line input adds only its question mark, so a line that
    // is not a number is asked for again with "? " alone.
    c.print("HE HAS");
    c.print_number(m.gold);
    c.print("GOLD, HOW MUCH WILL HE PAY ");
    payment = c.read_number("");
  } while (payment > m.gold);
  if (payment <= 0) return;
  // Nothing to heal (a living member at full health): the formula would divide by zero, so
  // the payment is not taken and nothing changes.
  if (cost == 0) return;

  bool dead = m.health <= 0;
  m.gold = m.gold - std::floor(payment);
  // The payment as typed, not its whole part, sets the share of the missing health.
  m.health = m.health + std::floor((100 - m.health) * payment / cost);
  if (dead && payment < cost) m.health = game.random_between(0, m.health - 10);
  if (m.health < 0) m.health = 0;
  if (m.health > 100) m.health = 100;
  write_member(game, m.record_number, slot);
}

}  // namespace vorthane
