#pragma once
// The party panel (rows 17-24) and the member choice of the town's services.
namespace vorthane {

struct Game;

// Draws the panel for members 1 to party_size and leaves the cursor at row 1, column 1.
void draw_party_panel(Game& game);

}  // namespace vorthane
