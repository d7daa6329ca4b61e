// The town menu: a box of four choices over the party panel.
#include <string>

#include "startup/flow.h"
#include "town/party_panel.h"
#include "town/town_services.h"

namespace vorthane {

namespace {

constexpr int kBoxRow = 5;
constexpr int kBoxColumn = 25;

// Each row is 27 characters wide, so the box covers columns 25 to 51 and rows 5 to 10. hotel()
// asks its question on row 12 without clearing the screen, so the box must end above that.
void draw_town_box(Console& c) {
  const char kDownRight = '\xDA', kHorizontal = '\xC4', kDownLeft = '\xBF', kVertical = '\xB3';
  const char kUpRight = '\xC0', kUpLeft = '\xD9';
  // The texts are wrapped in std::string because a char plus a bare literal would move a pointer
  // instead of joining characters.
  const std::string rows[] = {
      kDownRight + std::string(25, kHorizontal) + kDownLeft,
      kVertical + std::string(" (1) BENIDCT THE PRIEST  ") + kVertical,
      kVertical + std::string(" (2) SAM'S TRADING POST  ") + kVertical,
      kVertical + std::string(" (3) THE HOTEL           ") + kVertical,
      kVertical + std::string(" (4) EXIT THE TOWN       ") + kVertical,
      kUpRight + std::string(25, kHorizontal) + kUpLeft,
  };
  int row = kBoxRow;
  for (const std::string& text : rows) {
    c.locate(row++, kBoxColumn);
    c.print(text, true);
  }
}

}  // namespace

// Loops until 4 is chosen; each pass redraws the panel, so gold, energy or health changed by a
// service shows on return.
Entry town_menu(Game& game) {
  Console& c = game.console;
  for (;;) {
    c.clear();
    draw_town_box(c);
    draw_party_panel(game);
    switch (c.get_digit(1, 4)) {
      case 1:
        priest(game);
        break;
      case 2:
        trading_post(game);
        break;
      case 3:
        hotel(game);
        break;
      default:
        return Entry::kGroupMenu;
    }
  }
}

}  // namespace vorthane
