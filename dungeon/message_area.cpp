/*
 * Places text on the dungeon screen by row and column; the options lie inside the message area, so
 * they must be printed again after each clearing that should leave them visible.
 */
#include "dungeon/message_area.h"

#include <string>

#include "startup/game.h"

namespace vorthane {

void print_at(Console& console, int row, int column, std::string_view text) {
  console.locate(row, column);
  console.print(text);
}

void blanks_at(Console& console, int row, int column, int count) {
  print_at(console, row, column, std::string(static_cast<size_t>(count), ' '));
}

void clear_message_area(Console& console) {
  for (int row = kMessageTop; row <= kMessageBottom; ++row) {
    // Columns 31 to 78 are wiped.
    blanks_at(console, row, kMessageColumn, kMessageWidth);
  }
}

void print_options(Console& console) {
  print_at(console, 1, 45, "OPTIONS:");
  print_at(console, 3, 33, "(F)oward (R)ight (L)eft (K)ick (S)pecial");
}

void message_delay(Game& game) {
  game.pause();
}

}  // namespace vorthane
