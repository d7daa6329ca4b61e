#pragma once
// Parties as a player would bring them to a depth: six members of the classes a player
// picks, characteristics rolled as at creation and given to the class they suit, the level
// of the depth, and the best weapon and armour the class may arm that the gold buys.
#include <array>
#include <string>

#include "roster/member.h"

namespace vorthane {
struct Game;
}

namespace vorthane::balance {

// The classes of the party in slot order: WARLORD, CAVALIER, NINJA, PRIEST, WIZARD, BARD.
inline constexpr std::array<float, 6> kPartyClasses = {2, 8, 5, 3, 1, 7};

// The gold a member has earned by the time the party reaches level n, beyond the starting
// gold: an award brings every member 1..100 x the group's level (50.5 x on average), and a
// party spends about ten fights on each level, each on the dungeon level of its own level.
// Index n = 1..15; read from the level directory and the catalogue in the current folder.
using GoldCurve = std::array<float, 17>;
GoldCurve earned_gold();

// Rolls and equips a party of six of level `level` into slots 1..6 and sets party_size.
// Rolls use the game's generator, so a party depends only on the generator's state.
void make_party(Game& game, int level, const GoldCurve& earned);

// The best weapon and armour (plain items) that `character_class` may arm for `gold`.
struct Equipment {
  float weapon = 0;
  float armour = 0;
  float price = 0;
};
Equipment best_equipment(const Game& game, float character_class, float gold);

}  // namespace vorthane::balance
