#pragma once
// The roster list screen and the choice of one character by number and password, shared
// by organising a group and the auxiliary menu.
#include <string>

#include "startup/game.h"

namespace vorthane {

// Typed at the number prompt, ends the choosing (or cancels the auxiliary menu's option).
inline constexpr int kQuitChoice = 99;

// Clears the screen and lists records 1..roster_count in two columns (odd left, even
// right), each read into the scratch slot 0, with its "-OUT" and "-DEAD" marks.
void show_roster(Game& game);

// Asks for a record number until the player types 99 or the number and password of a
// character; returns 99 or the record number, rounded to the nearest whole number, whose
// record is then in slot 0. Wrong entries are answered in place and asked again.
int choose_character(Game& game);

// The decimal number a text starts with (sign, digits, point, fraction, exponent), or 0
// when it does not start with one.
float leading_number(const std::string& text);

}  // namespace vorthane
