// The main-menu entry, the title box and the main menu.
#include <string>

#include "console/record_file.h"
#include "startup/flow.h"
#include "startup/seed_file.h"

namespace vorthane {

namespace {

constexpr int kTitleColumn = 18;
constexpr int kMenuColumn = 25;
// Interior widths leave out the two edge characters: the title box is 42 wide and covers columns
// 18 to 59, the menu 27 wide and covers 25 to 51.
constexpr int kTitleBoxInterior = 40;
constexpr int kMenuInterior = 25;

std::string repeat(char code, int count) {
  return std::string(static_cast<size_t>(count), code);
}

std::string boxed(const std::string& inside, char edge) {
  return edge + inside + edge;
}

void draw_title_box(Console& c) {
  const char kDoubleDownRight = '\xC9', kDoubleHorizontal = '\xCD', kDoubleDownLeft = '\xBB';
  const char kDoubleVertical = '\xBA', kDoubleUpRight = '\xC8', kDoubleUpLeft = '\xBC';
  // The spaces around each text must bring it to the interior width, or the right edge breaks: 16
  // + 8 + 16 and 31 + 2 + 7 both give 40.
  const std::string rows[] = {
      kDoubleDownRight + repeat(kDoubleHorizontal, kTitleBoxInterior) + kDoubleDownLeft,
      boxed(repeat(' ', 16) + "VORTHANE" + repeat(' ', 16), kDoubleVertical),
      boxed(repeat(' ', 31) + "tm" + repeat(' ', 7), kDoubleVertical),
      boxed(repeat(' ', kTitleBoxInterior), kDoubleVertical),
      boxed(repeat(' ', kTitleBoxInterior), kDoubleVertical),
      boxed(repeat(' ', kTitleBoxInterior), kDoubleVertical),
      kDoubleUpRight + repeat(kDoubleHorizontal, kTitleBoxInterior) + kDoubleUpLeft,
  };
  int row = 5;
  for (const std::string& text : rows) {
    c.locate(row++, kTitleColumn);
    c.print(text);
  }
}

void draw_main_menu(Console& c) {
  const char kDownRight = '\xDA', kHorizontal = '\xC4', kDownLeft = '\xBF', kVertical = '\xB3';
  const char kUpRight = '\xC0', kUpLeft = '\xD9';
  const std::string rows[] = {
      kDownRight + repeat(kHorizontal, kMenuInterior) + kDownLeft,
      boxed(" (1) CREATE CHARACTERS   ", kVertical),
      boxed(" (2) ORGANIZE GROUP      ", kVertical),
      boxed(" (3) AUXILARY MENU       ", kVertical),
      kUpRight + repeat(kHorizontal, kMenuInterior) + kUpLeft,
  };
  // The title box fills rows 5 to 11, so the menu's five rows, 14 to 18, stay clear of it and of
  // the refusal on row 20.
  int row = 14;
  for (const std::string& text : rows) {
    c.locate(row++, kMenuColumn);
    c.print(text, true);
  }
}

}  // namespace

// The title screen tests roster_count without reading the file, so a changed count on disk is seen
// only by passing through here.
Entry main_menu_entry(Game& game) {
  RecordFile stat("STAT.TXT", 1);
  stat.read(1);
  game.stored_count_text = stat.get_byte(0);
  // A damaged count above the roster's size reads as a full roster.
  game.roster_count = std::min<int>(game.stored_count_text, kMaxRoster);
  return Entry::kTitleScreen;
}

Entry title_screen(Game& game) {
  Console& c = game.console;
  c.clear();
  // The seed is renewed at each showing of the title screen, not just once per run.
  renew_seed(game);
  c.select_text();
  draw_title_box(c);
  draw_main_menu(c);
  for (;;) {
    switch (c.get_digit(1, 3)) {
      case 1:
        // A roster of 29 still admits one more; from 30 on the choice is refused.
        if (game.roster_count > 29) {
          c.locate(20, 30);
          c.print("DISK IS FULL");
          // Inside the switch this continues the surrounding loop, so the menu waits for another
          // digit.
          continue;
        }
        return Entry::kCreateCharacter;
      case 2:
        return Entry::kOrganiseGroup;
      default:
        return Entry::kAuxiliaryMenu;
    }
  }
}

}  // namespace vorthane
