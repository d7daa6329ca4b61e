// The transcript: one line per thing the game showed, in order, also for texts erased
// before any dump could show them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "frontends/common/transcript_device.h"
#include "frontends/headless/headless_device.h"
#include "frontends/headless/script.h"
#include "tests/support/scenario.h"

using namespace vorthane;
using vorthane::testing::TempDir;

namespace {

std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(Transcript, WritesEachEventWithItsPlaceInOrder) {
  TempDir dir;
  HeadlessDevice headless(parse_script("FRED{ENTER}12x{ENTER}7{ENTER}"), 0, "screen");
  {
    TranscriptDevice transcript(headless, "t.txt");
    ASSERT_TRUE(transcript.ok());
    Console console(transcript);
    console.select_graphics();
    console.select_text();
    console.clear();
    console.locate(3, 10);
    console.print("SPELL HAD NO EFFECT");
    console.idle(6000);
    console.clear();  // the message is gone before any key is read
    console.locate(5, 1);
    console.print("GOLD:");
    console.print_number(-12.5f, true);
    console.print_using("###%", 42);
    console.locate(7, 75);
    console.print("TOO LONG");            // does not fit: printed from the next line
    console.print("\xC9\"\\\x01", true);  // line characters, a quote, a backslash, a control
    console.locate(10, 1);
    EXPECT_EQ(console.read_text("NAME"), "FRED");
    console.tone(440, 18.2);
    console.beep();
    EXPECT_EQ(console.read_number("AGE", false), 7);  // "12x" is refused first
  }
  const std::vector<std::string> expected = {
      "MODE GRAPHICS",
      "MODE TEXT",
      "CLEAR",
      "TEXT 3 10 \"SPELL HAD NO EFFECT\"",
      "DELAY 6000",
      "CLEAR",
      "TEXT 5 1 \"GOLD:\"",
      "TEXT 5 6 \"-12.5 \"",
      "TEXT 6 1 \" 42%\"",
      "TEXT 8 1 \"TOO LONG\"",
      "TEXT 8 9 \"\\xC9\\\"\\\\\\x01\"",
      "PROMPT 10 1 \"NAME? \"",
      "LINE \"FRED\"",
      "TONE 440 1",
      "TONE 800 0.25",
      "PROMPT 11 1 \"AGE? \"",
      "LINE \"12x\"",
      "TEXT 12 1 \"?Redo from start\"",
      "PROMPT 13 1 \"AGE? \"",
      "LINE \"7\"",
  };
  EXPECT_EQ(lines_of("t.txt"), expected);
}

TEST(Transcript, HidesSecretLinesAndRefusesAFileItCannotWrite) {
  TempDir dir;
  HeadlessDevice headless(parse_script("ABC{ENTER}"), 0, "screen");
  {
    TranscriptDevice transcript(headless, "t.txt");
    Console console(transcript);
    HiddenInput hidden(console);
    console.read_text("", true);
  }
  EXPECT_EQ(lines_of("t.txt"), std::vector<std::string>{"LINE (hidden)"});
  TranscriptDevice nowhere(headless, "no/such/folder/t.txt");
  EXPECT_FALSE(nowhere.ok());
}
