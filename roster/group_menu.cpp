// The group menu, base of a formed party.
#include <string>

#include "roster/party_away.h"
#include "startup/flow.h"

namespace vorthane {

namespace {

void draw_group_box(Console& c) {
  const char kDownRight = '\xDA', kHorizontal = '\xC4', kDownLeft = '\xBF', kVertical = '\xB3';
  const char kUpRight = '\xC0', kUpLeft = '\xD9';
  const std::string rows[] = {
      kDownRight + std::string(25, kHorizontal) + kDownLeft,
      kVertical + std::string(" (1) ENTER THE DUNGEON   ") + kVertical,
      kVertical + std::string(" (2) ENTER THE TOWN      ") + kVertical,
      kVertical + std::string(" (3) EXIT                ") + kVertical,
      kUpRight + std::string(25, kHorizontal) + kUpLeft,
  };
  int row = 10;
  for (const std::string& text : rows) {
    c.locate(row++, 25);
    c.print(text, true);
  }
}

// Slots run from 1 to party_size because slot 0 is scratch. An empty party counts as nobody alive.
bool anyone_alive(const Game& game) {
  for (int s = 1; s <= game.party_size; ++s) {
    if (game.member(s).health > 0) return true;
  }
  return false;
}

}  // namespace

// Leaving for the dungeon or the town keeps the members marked out on disk; only the exit choice
// writes them home.
Entry group_menu(Game& game) {
  Console& c = game.console;
  c.clear();
  c.select_text();
  draw_group_box(c);
  c.locate(20, 20);
  c.print("ENTER OPTION ?", true);
  for (;;) {
    switch (c.get_digit(1, 3)) {
      // The continue below goes round the outer loop for another key, so the box and the prompt
      // stay as drawn.
      case 1:
        // A party of dead members cannot enter the dungeon; the key is ignored.
        if (!anyone_alive(game)) continue;
        return Entry::kDungeon;
      case 2:
        return Entry::kTown;
      // The members are stored with their out flags cleared before the main menu can offer them
      // again.
      default:
        write_party_home(game);
        return Entry::kMainMenu;
    }
  }
}

}  // namespace vorthane
