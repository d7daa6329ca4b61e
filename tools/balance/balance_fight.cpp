/*
 * Plays encounters one after another on a single game. Each fight gets a new party, and the player
 * and the device's key queue are cleared first, so nothing typed or counted in the last fight
 * leaks in. The generator is seeded only at construction, so a fight's course depends on those
 * before it.
 */
#include "tools/balance/balance_fight.h"

#include "combat/encounter.h"
#include "console/fatal.h"
#include "tools/balance/balance_party.h"

namespace vorthane::balance {

Arena::Arena(bool spells, uint32_t seed)
    : earned_(earned_gold()), console_(device_), game_(console_), player_(game_, device_, spells) {
  device_.set_policy([this](const Screen& screen) { return player_(screen); });
  console_.select_graphics();
  game_.catalogue.load();
  game_.delay_count = 0;
  game_.random.set_state(seed);
}

FightResult Arena::fight(int dungeon_level, int party_level, bool special) {
  make_party(game_, party_level, earned_);
  game_.expedition.dungeon_level = dungeon_level;
  player_.reset();
  device_.clear_queue();
  FightResult result;
  DungeonStep step = DungeonStep::kMainLoop;
  try {
    step = begin_encounter(game_, special);
  } catch (const SessionEnd&) {
    // The device throws SessionEnd when the player returns no key. That is a draw only at the
    // round limit.
    if (!player_.gave_up()) throw FatalError("the player met a screen it does not know");
    result.drawn = true;
  }
  result.encounter = step != DungeonStep::kMainLoop;
  result.won = step == DungeonStep::kReturnToDungeon;
  result.rounds = player_.rounds();
  for (int i = 1; i <= game_.party_size; ++i) {
    if (game_.party[static_cast<size_t>(i)].health < 1) ++result.lost;
  }
  return result;
}

}  // namespace vorthane::balance
