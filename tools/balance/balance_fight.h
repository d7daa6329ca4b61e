#pragma once
// Fights played through the real encounter code on a game whose keys come from a Player.
#include <array>

#include "console/console.h"
#include "startup/game.h"
#include "tools/balance/balance_party.h"
#include "tools/balance/balance_player.h"
#include "tools/balance/policy_device.h"

namespace vorthane::balance {

struct FightResult {
  bool encounter = false;  // a monster was met at all
  bool won = false;
  bool drawn = false;  // stopped at the round limit
  int rounds = 0;
  int lost = 0;  // members below 1 health at the end
};

// A game in the current folder (which holds the game data) played by a Player.
class Arena {
 public:
  explicit Arena(bool spells, uint32_t seed);

  // A fresh party of `party_level` meets a group of `dungeon_level` (the guardian when
  // `special`), at full health and energy.
  FightResult fight(int dungeon_level, int party_level, bool special);

 private:
  GoldCurve earned_;
  PolicyDevice device_;
  Console console_;
  Game game_;
  Player player_;
};

}  // namespace vorthane::balance
