#include "roster/character_sheet.h"

#include <string>
#include <string_view>

#include "roster/roster_file.h"

namespace vorthane {

namespace {

constexpr char kUpperHalfBlock = '\xDC';   // code 220
constexpr char kSheetHorizontal = '\xC4';  // code 196
constexpr int kRuleRow = 18;

void label(Console& c, int row, int column, std::string_view text) {
  c.locate(row, column);
  c.print(text);
}

void number_at(Console& c, int row, int column, std::string_view text, float value) {
  label(c, row, column, text);
  c.print_number(value, true);
}

void text_at(Console& c, int row, int column, std::string_view text, std::string_view value) {
  label(c, row, column, text);
  c.print(value, true);
}

// An item text that would run past column 80 is cut at the screen edge, so a long name
// never spills into the next row or pushes the final rule down.
void item_at(Game& game, const Member& m, int row, int column, std::string_view text, int slot) {
  Console& c = game.console;
  label(c, row, column, text);
  std::string item = game.catalogue.item_text(m.item[static_cast<size_t>(slot)]);
  size_t room = static_cast<size_t>(kColumns - c.screen().column() + 1);
  if (item.size() > room) item.resize(room);
  c.print(item, true);
}

}  // namespace

void show_character_sheet(Game& game, int slot) {
  Console& c = game.console;
  const Member& m = game.party.at(static_cast<size_t>(slot));
  c.clear();
  // The name is centred: half of what the row leaves beside it, rounded.
  int name_column = (kColumns - static_cast<int>(m.name.size()) + 1) / 2;
  c.locate(1, name_column < 1 ? 1 : name_column);
  c.print(m.name);
  c.print(std::string(kColumns, kUpperHalfBlock), true);

  number_at(c, 4, 1, "LEVEL:       ", m.level);
  text_at(c, 4, 58, "CLASS:        ", class_name(m.character_class));
  number_at(c, 4, 31, "HEALTH     : ", m.health);
  number_at(c, 5, 1, "EXPERIENCE:  ", m.experience);
  number_at(c, 6, 1, "GOLD:        ", m.gold);
  number_at(c, 5, 31, "ENERGY :     ", m.energy);
  text_at(c, 5, 58, "RACE:         ", race_name(m.race));
  number_at(c, 6, 31, "AGE:         ", m.age);
  text_at(c, 6, 58, "SEX:          ", sex_name(m.sex));
  label(c, 8, 33, "CHARACTERISTICS");
  c.locate(9, 1);
  c.print(std::string(kColumns, kSheetHorizontal), true);
  number_at(c, 10, 1, "STRENGTH:    ", m.strength);
  number_at(c, 10, 31, "KNOWLEDGE:   ", m.knowledge);
  number_at(c, 10, 58, "STAMINA:     ", m.stamina);
  number_at(c, 11, 1, "AGILITY:     ", m.agility);
  number_at(c, 11, 31, "CHARISMA:    ", m.charisma);
  number_at(c, 11, 58, "REGENERATION:", m.regeneration);
  label(c, 13, 33, "EQUIPMENT");
  c.locate(14, 1);
  c.print(std::string(kColumns, kSheetHorizontal), true);
  item_at(game, m, 15, 10, "WEAPON AT HAND: ", 1);
  item_at(game, m, 15, 50, "ARMOR WORN: ", 2);
  item_at(game, m, 16, 17, "ITEM #3: ", 3);
  item_at(game, m, 16, 53, "ITEM #4: ", 4);
  item_at(game, m, 17, 17, "ITEM #5: ", 5);
  item_at(game, m, 17, 53, "ITEM #6: ", 6);
  // The final rule and its line end leave the cursor at row 20, column 1.
  c.locate(kRuleRow, 1);
  c.print(std::string(kColumns, kUpperHalfBlock), true);
}

}  // namespace vorthane
