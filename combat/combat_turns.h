#pragma once
// The pieces of a fight that the encounter runs one after another: the combat rounds, the
// members' and the monsters' turns and the victory. Each turn says whether the fight goes on.
#include "dungeon/dungeon_step.h"

namespace vorthane {

struct Game;

// How a turn left the fight.
enum class TurnEnd {
  kGoOn,         // the round goes on
  kFlight,       // the group fled from a prayer: back to the dungeon, no award
  kPartyMoved,   // a spell moved the party: the level is loaded again
  kMapChanged,   // a spell changed the map: the full rebuild
  kPartyKilled,  // nobody in the party is alive
};

// The place of the actor's messages in the message area.
inline constexpr int kActorRow = 7;
inline constexpr int kDeedRow = 8;
inline constexpr int kResultRow = 9;
inline constexpr int kSecondResultRow = 10;
inline constexpr int kTurnColumn = 43;

// Combat rounds until the group is gone or the party is; the fight's next step.
DungeonStep fight(Game& game);
// Choosing every member's action and confirming the whole choice.
void choose_actions(Game& game);
// Member j's turn (1..party_size) and monster k's turn (1..count).
TurnEnd member_turn(Game& game, int j);
TurnEnd monster_turn(Game& game, int k);
// The group is beaten: the award, then the return to the dungeon.
DungeonStep victory(Game& game);
// Where the dungeon goes on after a turn that ended the fight.
DungeonStep step_after(TurnEnd end);

}  // namespace vorthane
