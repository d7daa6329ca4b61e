// How a won fight ends: the award shared by every member, also the treasure's reward.
#include <cmath>
#include <string>

#include "combat/combat_turns.h"
#include "combat/encounter.h"
#include "dungeon/message_area.h"
#include "startup/game.h"
#include "town/party_panel.h"

namespace vorthane {

DungeonStep victory(Game& game) {
  // Keys still waiting from the fight are dropped, because one of them would answer the wait at
  // the end of award_step and the award would be gone unread.
  game.console.discard_keys();
  game.group.resistance = 0;
  return award_step(game, game.group.experience_total, static_cast<float>(game.group.level));
}

// The experience is divided and rounded down, so 100 points among 3 members give 33 each and the
// odd point is lost. Gold is not divided: a draw of 40 with a factor of 3 gives every member 120.
DungeonStep award_step(Game& game, float experience_total, float gold_factor) {
  Console& c = game.console;
  float share =
      game.party_size > 0 ? std::floor(experience_total / static_cast<float>(game.party_size)) : 0;
  print_at(c, 4, 42, "EACH CHARACTER RECIEVES");
  float gold = game.random_between(1, 100) * gold_factor;
  print_at(c, 5, 40, std::string(27, '-'));
  c.locate(6, 40);
  c.print_number(share);
  print_at(c, 6, 50, "EXPERIENCE POINTS");
  c.locate(7, 40);
  c.print_number(gold);
  print_at(c, 7, 50, "GOLD PIECES");
  print_at(c, 9, 44, "(HIT A KEY)");
  for (int i = 1; i <= game.party_size; ++i) {
    Member& m = game.member(i);
    m.gold += gold;
    m.experience += share;
  }
  // Redrawn before the key wait, so the panel already has the new totals while the award is on
  // screen.
  draw_party_panel(game);
  c.get_key();
  return DungeonStep::kReturnToDungeon;
}

}  // namespace vorthane
