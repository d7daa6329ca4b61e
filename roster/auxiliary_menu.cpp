// The auxiliary menu: roster maintenance, resuming a saved expedition and quitting.
#include <string>

#include "console/record_file.h"
#include "roster/character_sheet.h"
#include "roster/roster_file.h"
#include "roster/roster_list.h"
#include "roster/saved_expedition.h"
#include "startup/flow.h"

namespace vorthane {

namespace {

void draw_auxiliary_box(Console& c) {
  const char kDownRight = '\xDA', kHorizontal = '\xC4', kDownLeft = '\xBF', kVertical = '\xB3';
  const char kUpRight = '\xC0', kUpLeft = '\xD9';
  const char* const options[] = {
      " (1) CLEAR OFF DISK      ", " (2) DELETE A CHARACTER  ", " (3) RESTORE A LOST CHAR.",
      " (4) CONTINUE SAVED GAME ", " (5) SEE A CHARACTER     ", " (6) EXIT TO MAIN MENU   ",
      " (7) QUIT GAME           ",
  };
  int row = 12;
  c.locate(row++, 25);
  c.print(kDownRight + std::string(25, kHorizontal) + kDownLeft, true);
  for (const char* option : options) {
    c.locate(row++, 25);
    c.print(kVertical + std::string(option) + kVertical, true);
  }
  c.locate(row, 25);
  c.print(kUpRight + std::string(25, kHorizontal) + kUpLeft, true);
}

Entry clear_off_disk(Game& game) {
  Console& c = game.console;
  c.locate(23, 20);
  c.print("ARE YOU SURE (Y/N) ", true);
  if (!c.get_yes_no()) return Entry::kMainMenu;
  // Opening each file first makes a folder that refuses changes say so before anything goes.
  { RecordFile stat(kStatFile, 1); }
  { RecordFile chars(kCharFile, 1); }
  { RecordFile save(kSaveFile, 1); }
  RosterTransaction transaction;
  transaction.remove(kSaveFile);
  transaction.remove(kCharFile);
  transaction.remove(kStatFile);
  transaction.commit();
  return Entry::kMainMenu;
}

// The last record in use takes the place of the deleted one, so the roster has no gaps.
Entry delete_character(Game& game) {
  show_roster(game);
  int record = choose_character(game);
  if (record == kQuitChoice) return Entry::kMainMenu;
  RosterTransaction transaction;
  follow_deleted_record(transaction, record, game.roster_count);
  read_member(game, game.roster_count, 0);
  game.roster_count -= 1;
  write_member(game, transaction, record, 0);
  transaction.commit();
  return Entry::kMainMenu;
}

// A lost character comes home dead and drained; any saved expedition is given up.
Entry restore_character(Game& game) {
  show_roster(game);
  int record = choose_character(game);
  if (record == kQuitChoice) return Entry::kMainMenu;
  { RecordFile save(kSaveFile, 1); }
  RosterTransaction transaction;
  transaction.remove(kSaveFile);
  read_member(game, record, 0);
  Member& m = game.party[0];
  if (m.out_flag == 0) {
    transaction.commit();
    return Entry::kMainMenu;
  }
  m.health = 0;
  m.energy = 0;
  m.out_flag = 0;
  write_member(game, transaction, record, 0);
  transaction.commit();
  return Entry::kMainMenu;
}

Entry see_character(Game& game) {
  Console& c = game.console;
  show_roster(game);
  int record = choose_character(game);
  if (record == kQuitChoice) return Entry::kMainMenu;
  read_member(game, record, 0);
  show_character_sheet(game, 0);
  c.tab(30);
  c.print("HIT A KEY", true);
  c.get_key();
  return Entry::kMainMenu;
}

}  // namespace

Entry auxiliary_menu(Game& game) {
  Console& c = game.console;
  draw_auxiliary_box(c);
  switch (c.get_digit(1, 7)) {
    case 1:
      return clear_off_disk(game);
    case 2:
      return delete_character(game);
    case 3:
      return restore_character(game);
    case 4:
      return Entry::kContinueExpedition;
    case 5:
      return see_character(game);
    case 6:
      return Entry::kMainMenu;
    default:
      return Entry::kQuit;  // the flow ends on the cleared text screen
  }
}

}  // namespace vorthane
