// Character creation: name, password, the rolls, then class, sex and race, each followed
// by the character sheet; the character is appended to the roster.
#include <algorithm>
#include <string>

#include "roster/blanks.h"
#include "roster/character_sheet.h"
#include "roster/password.h"
#include "roster/roster_file.h"
#include "startup/flow.h"
#include "startup/seed_file.h"

namespace vorthane {

namespace {

constexpr int kSlot = 1;  // the new character is built in party slot 1
constexpr int kBoxColumn = 9;
constexpr int kCreationBoxInterior = 62;
constexpr int kExitChoice = 9;

void roll(Game& game, Member& m) {
  m.level = 1;
  m.gold = game.random_between(50, 200);
  m.health = 100;
  m.energy = 100;
  m.age = game.random_between(18, 35);
  m.sex = 0;
  m.race = 0;
  m.character_class = 0;
  m.out_flag = 0;
  // The six characteristics, strength to regeneration, in this order.
  for (int a = kFirstCharacteristic; a < kFirstCharacteristic + 6; ++a) {
    m.attribute(a) = game.random_between(5, 25);
  }
}

void draw_class_box(Console& c) {
  const char kDownRight = '\xDA', kHorizontal = '\xC4', kDownLeft = '\xBF', kVertical = '\xB3';
  const char kUpRight = '\xC0', kUpLeft = '\xD9';
  const std::string rows[] = {
      kDownRight + std::string(kCreationBoxInterior, kHorizontal) + kDownLeft,
      kVertical + std::string(" (1) WIZARD     (2) WARLORD       (3) PRIEST     (4) SAMURAI  ") +
          kVertical,
      kVertical + std::string(" (5) NINJA      (6) THEIF         (7) BARD       (8) CAVALIER ") +
          kVertical,
      // "(9) EXIT" from column 37, the right edge in column 72.
      kVertical + std::string(27, ' ') + "(9) EXIT" + std::string(27, ' ') + kVertical,
      kUpRight + std::string(kCreationBoxInterior, kHorizontal) + kUpLeft,
  };
  int row = 19;
  for (const std::string& text : rows) {
    c.locate(row++, kBoxColumn);
    c.print(text, true);
  }
}

bool sex_key(const Key& key) {
  return key.code == 'M' || key.code == 'm' || key.code == 'F' || key.code == 'f';
}

}  // namespace

Entry create_character(Game& game) {
  Console& c = game.console;
  Member& m = game.party[kSlot];
  for (int a = 1; a <= kAttributeCount; ++a) m.attribute(a) = 0;

  // Wipe the main menu box below the title.
  c.locate(13, 24);
  wipe(c, 235);
  wipe(c, 255);
  c.print_line();

  // Already past column 19, the tab moves the prompt to row 14.
  c.locate(13, 25);
  c.tab(19);
  m.name = (c.read_text("ENTER CHARACTERS NAME ") + std::string(kNameLength, ' '))
               .substr(0, kNameLength);
  c.locate(16, 26);
  c.print("ENTER PASSWORD ?");
  m.password = read_password(c, m.name);
  renew_seed(game);
  roll(game, m);
  show_character_sheet(game, kSlot);

  draw_class_box(c);
  c.locate(25, 30);
  c.print("ENTER CLASS ?");
  c.locate(10, 10);
  int choice = c.get_digit(1, 9);
  if (choice == kExitChoice) return Entry::kMainMenu;
  m.character_class = static_cast<float>(choice);
  show_character_sheet(game, kSlot);

  c.locate(23, 30);
  c.print("ENTER SEX (M/F)", true);
  c.locate(6, 72);  // where the sheet shows the sex
  Key key;
  do key = c.get_key();
  while (!sex_key(key));
  if (upper_code(key) == 'M') {
    m.sex = 1;
    c.print("MALE     ");
  } else {
    m.sex = 2;
    c.print("FEMALE   ");
  }

  c.locate(20, 20);
  c.print("(1) DWARF   (2) HUMAN   (3) GNOME");
  c.locate(21, 20);
  c.print("(4) HOBBIT  (5) ELF     (6) BARBARIAN");
  c.locate(23, 30);
  c.print("ENTER RACE ?   ");
  int race = c.get_digit(1, 6);
  m.race = static_cast<float>(race);
  m.attribute(race + 9) += 1;  // the racial bonus: dwarf strength ... barbarian regeneration
  show_character_sheet(game, kSlot);

  int record = std::min(game.stored_count_text + 1, kMaxRoster);
  game.roster_count = record;
  write_member(game, record, kSlot);  // the record and the new count together
  return Entry::kMainMenu;
}

}  // namespace vorthane
