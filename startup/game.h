#pragma once
// Everything that lives longer than one screen. Subsystems take it by reference.
#include <array>
#include <string>

#include "combat/monster_group.h"
#include "console/console.h"
#include "dungeon/expedition.h"
#include "roster/member.h"
#include "startup/random.h"
#include "town/item_catalogue.h"

namespace vorthane {

// Where a formed party is, so that a stop asked for from outside the game (the window
// closed, a signal) puts it away as the player would: nothing out; at home (being chosen,
// at the group menu, in the town), written home as the group menu's EXIT does; in the
// dungeon, saved as the special menu's save does.
enum class PartyPlace { kNone, kHome, kDungeon };

struct Game {
  explicit Game(Console& c) : console(c) {}

  Console& console;
  Random random;
  ItemCatalogue catalogue;
  std::array<Member, kPartySlots> party{};  // slot 0 scratch, 1..6 the party
  int party_size = 0;
  int roster_count = 0;
  uint8_t stored_count_text = 0;  // the STAT.TXT byte as read at the last main-menu entry
  float delay_count = 6000;
  Expedition expedition;  // the party position, the level map and the exploration state
  MonsterGroup group;     // the group being fought; count 0 between encounters
  PartyPlace party_place = PartyPlace::kNone;  // kept by the main flow and the dungeon

  // Party slot `slot` (0 the scratch slot, 1..6 the party).
  Member& member(int slot) { return party[static_cast<size_t>(slot)]; }
  const Member& member(int slot) const { return party[static_cast<size_t>(slot)]; }

  float random_between(float low, float high) { return random.random_between(low, high); }
  // The idle pause after messages.
  void pause() { console.idle(delay_count); }
};

}  // namespace vorthane
