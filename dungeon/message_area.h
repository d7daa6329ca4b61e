#pragma once
// The dungeon screen's text areas: the message area (rows 1-16, columns 31-78), shared by
// the dungeon, combat and spells, and the movement options printed in it.
#include <string_view>

#include "console/console.h"

namespace vorthane {

struct Game;

inline constexpr int kMessageTop = 1;
inline constexpr int kMessageBottom = 16;
inline constexpr int kMessageColumn = 31;
inline constexpr int kMessageWidth = 48;

// Prints `text` at row, column without a line end.
void print_at(Console& console, int row, int column, std::string_view text);
// Prints `count` blanks at row, column (they wipe what was there).
void blanks_at(Console& console, int row, int column, int count);
// 48 blanks at column 31 of each of rows 1 to 16.
void clear_message_area(Console& console);
// "OPTIONS:" at row 1, column 45 and the movement keys at row 3, column 33.
void print_options(Console& console);
// The message delay: an empty count from 1 to `delay_count`.
void message_delay(Game& game);

}  // namespace vorthane
