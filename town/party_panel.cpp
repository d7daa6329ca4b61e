// The party panel: a header, a rule of underscores and one row per member at the foot of
// the screen.
#include "town/party_panel.h"

#include <string>
#include <string_view>

#include "console/number_format.h"
#include "roster/roster_file.h"
#include "startup/game.h"

namespace vorthane {

namespace {

constexpr int kHeaderRow = 17;
constexpr int kWeaponWidth = 17;
constexpr std::string_view kHeader =
    " #  NAME          CLASS       WEAPON                 GOLD    ENERGY   HEALTH";

// Prints a field at its column, cut so that it never reaches column 80: writing the last
// column moves the cursor on, which scrolls the screen on row 24.
void field_at(Console& c, int row, int column, std::string text) {
  size_t room = static_cast<size_t>(kColumns - column);
  if (text.size() > room) text.resize(room);
  c.locate(row, column);
  c.print(text);
}

}  // namespace

void draw_party_panel(Game& game) {
  Console& c = game.console;
  c.locate(kHeaderRow, 1);
  c.print(kHeader);
  c.locate(kHeaderRow + 1, 1);
  c.print(std::string(kColumns, '_'));
  for (int j = 1; j <= game.party_size; ++j) {
    const Member& m = game.member(j);
    int row = kHeaderRow + 1 + j;
    c.locate(row, 1);
    c.print_number(static_cast<float>(j));
    field_at(c, row, 5, m.name);
    field_at(c, row, 19, std::string(class_name(m.character_class)));
    field_at(c, row, 31, game.catalogue.item_text(m.item[1]).substr(0, kWeaponWidth));
    field_at(c, row, 49, format_using("########,", m.gold));
    field_at(c, row, 63, format_using("###%", m.energy));
    field_at(c, row, 71, format_using("###%", m.health));
  }
  c.locate(1, 1);
}

int choose_member(Game& game) {
  return game.console.get_digit(1, game.party_size);
}

}  // namespace vorthane
