#pragma once
#include "startup/game.h"

namespace vorthane {

// Fills the text screen with the sheet of the member in party slot `slot` (0..6): name,
// the numbers, the characteristics and the six equipment slots. Changes no data; leaves
// the cursor at row 20, column 1 for the caller's prompts.
void show_character_sheet(Game& game, int slot);

}  // namespace vorthane
