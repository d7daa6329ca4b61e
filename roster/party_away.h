#pragma once
// Putting a party that is out away when the game is stopped from outside (the window
// closed, a signal): the same files as the player's own way out of where the party is.
#include "startup/game.h"

namespace vorthane {

// The group menu's "(3) EXIT": every member written home (no longer out), all at once.
void write_party_home(Game& game);

// At home, the party is written home; in the dungeon, the expedition is saved as the
// special menu's "(S)ave game" saves it (the members as they stand, the current square; a
// fight in progress is left behind). A party outside the levels (climbing out, or fallen
// past the deepest one, at the party-killed ending) is written home. Nothing is out
// afterwards.
void put_party_away(Game& game);

}  // namespace vorthane
