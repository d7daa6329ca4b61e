/*
 * Prints the roster in two columns, then asks for one character until a number and its password
 * match. Both jobs read records into party slot 0, each read replacing the one before, so after a
 * refused password the slot still holds the refused character.
 */
#include "roster/roster_list.h"

#include <cctype>
#include <cmath>

#include "console/number_format.h"
#include "roster/blanks.h"
#include "roster/password.h"
#include "roster/roster_file.h"

namespace vorthane {

namespace {

constexpr char kListHorizontal = '\xC4';  // code 196
constexpr int kLeftColumn = 5;
constexpr int kRightColumn = 50;
constexpr int kPromptRow = 19;
constexpr int kMessageRow = 20;
constexpr int kPromptColumn = 20;

std::string status_text(const Member& m) {
  std::string status;
  // Anything but "at home" cannot be chosen, so it is shown as out.
  if (m.out_flag != 0) status += "-OUT";
  if (m.health < 1) status += "-DEAD";
  return status;
}

void list_entry(Game& game, int record, int row, int column) {
  Console& c = game.console;
  read_member(game, record, 0);
  c.locate(row, column);
  c.print("(");
  c.print_number(static_cast<float>(record));
  c.print(")");
  c.print(game.party[0].name);
  c.print(status_text(game.party[0]), true);
}

void message(Console& c, std::string_view text) {
  c.locate(kMessageRow, kPromptColumn);
  c.print(text);
  wipe(c, 200);
  c.print_line();
}

bool is_digit(char ch) {
  // isdigit is undefined for negative values other than EOF, which codes above 127 become where
  // char is signed.
  return std::isdigit(static_cast<unsigned char>(ch)) != 0;
}

}  // namespace

// Finds the longest numeric start and parses only that: "12abc" gives 12, while " 5" gives 0
// because blanks are not skipped.
float leading_number(const std::string& text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  // An exponent counts only when digits follow it.
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    // j tries the exponent ahead of i, so "5E+" leaves i at 1 and reads as 5.
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && is_digit(text[j])) {
      while (j < text.size() && is_digit(text[j])) ++j;
      i = j;
    }
  }
  float value = 0;
  if (!parse_number(std::string_view(text).substr(0, i), value)) return 0;
  return value;
}

void show_roster(Game& game) {
  Console& c = game.console;
  c.clear();
  c.tab(34);
  c.print("CHARACTERS", true);
  c.print(std::string(kColumns, kListHorizontal), true);
  // Integer division pairs the rows: records 1 and 2 share row 3, records 29 and 30 row 17.
  for (int r = 1; r <= game.roster_count; r += 2) list_entry(game, r, r / 2 + 3, kLeftColumn);
  for (int r = 2; r <= game.roster_count; r += 2) list_entry(game, r, r / 2 + 2, kRightColumn);
  c.locate(17, 33);
  c.print("( 99 )QUIT", true);
  c.print(std::string(kColumns, kListHorizontal), true);
}

int choose_character(Game& game) {
  Console& c = game.console;
  for (;;) {
    c.locate(kPromptRow, kPromptColumn);
    c.print(std::string(60, ' '));
    c.locate(kPromptRow, kPromptColumn);
    std::string typed = c.read_text("ENTER CHARACTER'S # ");
    float n = leading_number(typed);
    // Tested before the range check, which would refuse 99 as above roster_count.
    if (n == kQuitChoice) return kQuitChoice;
    // leading_number gives 0 for text without a number too, so the text itself decides; a typed
    // "0" goes on to the range check.
    if (n == 0 && typed != "0") {
      message(c, "PLEASE ENTER A NUMBER");
      continue;
    }
    // Checked before rounding: 0.9 is refused, and a value within 1..roster_count cannot round out
    // of it.
    if (n > static_cast<float>(game.roster_count) || n < 1) {
      message(c, "NO SUCH CHARACTER");
      continue;
    }
    int record = static_cast<int>(std::round(n));  // halves away from zero: 2.5 is 3
    // Must come before the password prompt, since the name salts the typed password and the record
    // holds the stored form to compare.
    read_member(game, record, 0);
    c.locate(kMessageRow, kPromptColumn);
    c.print("ENTER PASSWORD ?     ", true);
    std::string typed_password = read_password(c, game.party[0].name);
    if (!same_password(typed_password, game.party[0].password)) {
      message(c, "INVALID PASSWORD");
      continue;
    }
    c.locate(kMessageRow, kPromptColumn);
    c.print(std::string(40, ' '), true);
    return record;
  }
}

}  // namespace vorthane
