#pragma once
// The party panel (rows 17-24) and the member choice of the town's services.
namespace vorthane {

struct Game;

// Draws the panel for members 1 to party_size and leaves the cursor at row 1, column 1.
void draw_party_panel(Game& game);

// Waits for a key that is a digit from 1 to party_size, without echo; every other key is
// ignored. Returns the member's slot.
int choose_member(Game& game);

}  // namespace vorthane
