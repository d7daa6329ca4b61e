/*
 * Feeds scripted keys to a console and checks what its input calls return and what they leave on
 * the screen. Line input echoes the keys, splits the line at commas and asks again when the items
 * do not fit the request; reading a digit passes over keys outside the range asked for. The script
 * also drives the clock, and waiting for a key after its end ends the session.
 */
#include <gtest/gtest.h>

#include "console/fatal.h"
#include "tests/support/scenario.h"

using namespace vorthane;
using vorthane::testing::screen_row;
using vorthane::testing::ScriptedConsole;

namespace {
// A blank row gives an empty string: find_last_not_of returns npos, and npos + 1 wraps to 0.
std::string trimmed(const Screen& s, int row) {
  std::string t = screen_row(s, row);
  return t.substr(0, t.find_last_not_of(' ') + 1);
}
}  // namespace

TEST(LineInput, WrongItemCountIsAskedAgain) {
  ScriptedConsole sc("AB,CD{ENTER}AB{ENTER}");
  Console& c = sc.console;
  c.locate(3, 1);
  EXPECT_EQ(c.read_text("NAME"), "AB");
  const Screen& s = c.screen();
  EXPECT_EQ(trimmed(s, 3), "NAME? AB,CD");
  EXPECT_EQ(trimmed(s, 4), "?Redo from start");
  EXPECT_EQ(trimmed(s, 5), "NAME? AB");
  EXPECT_EQ(s.row(), 6);
  EXPECT_EQ(s.column(), 1);
}

TEST(LineInput, SplitsItemsQuotesAndBlanks) {
  ScriptedConsole sc("  \"A, B \" ,  12 , x y  {ENTER}");
  // Blanks around an item are dropped, but those inside quotes stay, as does a comma there: the
  // first item keeps its trailing blank.
  auto items = sc.console.read_line("", {ItemKind::kText, ItemKind::kNumber, ItemKind::kText});
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, "A, B ");
  EXPECT_FLOAT_EQ(items[1].number, 12);
  EXPECT_EQ(items[2].text, "x y");
}

TEST(LineInput, BadNumbersAndStrayTextAfterQuotesRedo) {
  ScriptedConsole sc("12abc{ENTER}\"A\"B{ENTER}2.5{ENTER}");
  Console& c = sc.console;
  c.locate(1, 1);
  EXPECT_FLOAT_EQ(c.read_number("N"), 2.5f);
  // Each refused line takes two rows, the prompt with its echo and then the message, so the
  // messages stand in rows 2 and 4.
  EXPECT_EQ(trimmed(c.screen(), 2), "?Redo from start");
  EXPECT_EQ(trimmed(c.screen(), 4), "?Redo from start");
}

TEST(LineInput, EmptyLineGivesEmptyTextAndZero) {
  ScriptedConsole sc("{ENTER}{ENTER}");
  Console& c = sc.console;
  EXPECT_EQ(c.read_text("T"), "");
  auto items = c.read_line("", {ItemKind::kNumber, ItemKind::kText});
  EXPECT_FLOAT_EQ(items[0].number, 0);
  EXPECT_EQ(items[1].text, "");
}

TEST(LineInput, BackspaceEditsAndPromptAloneHasNoQuestionMark) {
  ScriptedConsole sc("ABX{BS}C{LEFT}{F1}{ENTER}");
  Console& c = sc.console;
  c.locate(1, 1);
  EXPECT_EQ(c.read_text("GIVE ", true), "ABC");
  EXPECT_EQ(trimmed(c.screen(), 1), "GIVE ABC");
}

TEST(LineInput, TypingBeyond255CharactersBeeps) {
  ScriptedConsole sc(std::string(260, 'A') + "{ENTER}");
  EXPECT_EQ(sc.console.read_text(""), std::string(255, 'A'));
  // 260 keys less the 255 kept leave 5, one tone for each.
  EXPECT_EQ(sc.device.tones(), 5);
}

TEST(Keys, DigitValuesAndIgnoredKeys) {
  ScriptedConsole sc("{UP}x04{F3}9{CODE 0}2");
  Console& c = sc.console;
  EXPECT_EQ(c.get_digit(1, 3), 2);  // cursor key, letter, 0, 4, F3 and 9 are ignored
  EXPECT_EQ(digit_value(Key{0, scan::kF1}), 0);
  EXPECT_EQ(digit_value(Key{'7', 0}), 7);
  EXPECT_EQ(upper_code(Key{'y', 0}), 'Y');
}

TEST(Keys, ScriptUsedUpWhileWaitingEndsTheSession) {
  ScriptedConsole sc("{IDLE 2}A");
  Console& c = sc.console;
  EXPECT_FALSE(c.poll_key());
  EXPECT_FALSE(c.poll_key());
  EXPECT_EQ(c.poll_key()->code, 'A');
  EXPECT_THROW(c.get_key(), SessionEnd);
}

TEST(Clock, TimeOfDayAdvancesWithWaits) {
  ScriptedConsole sc("A{CLOCK 23:59:59}B", "08:00:00");
  Console& c = sc.console;
  EXPECT_EQ(c.time_of_day(), "08:00:00");
  c.idle(6000);  // 1.5 seconds
  // The half second past 08:00:01 is not shown: the time is cut to whole seconds.
  EXPECT_EQ(c.time_of_day(), "08:00:01");
  c.poll_key();
  EXPECT_EQ(c.time_of_day(), "23:59:59");
  c.wait_pass(1.0);
  EXPECT_EQ(c.time_of_day(), "00:00:00");
}
