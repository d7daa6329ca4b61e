/*
 * Runs the whole program on scripted keys in a temporary directory and checks what it leaves
 * behind: the screen rows, the exit status and message, and the files it wrote. Consecutive runs
 * within one test share that directory, so a later run starts from the files of the earlier one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scenario.h"

using namespace vorthane::testing;
using Bytes = std::vector<uint8_t>;

namespace {

class TitleScreen : public ::testing::Test {
 protected:
  // The directory member already exists when this runs, so the game data lands there and each test
  // starts from its own full set.
  void SetUp() override { install_game_data(); }
  TempDir dir_;
};

const char* const kTitleRows[] = {
    "                 ╔════════════════════════════════════════╗                     ",
    "                 ║                VORTHANE                ║                     ",
    "                 ║                               tm       ║                     ",
    "                 ║                                        ║                     ",
    "                 ║                                        ║                     ",
    "                 ║                                        ║                     ",
    "                 ╚════════════════════════════════════════╝                     ",
};
const char* const kMenuRows[] = {
    "                        ┌─────────────────────────┐                             ",
    "                        │ (1) CREATE CHARACTERS   │                             ",
    "                        │ (2) ORGANIZE GROUP      │                             ",
    "                        │ (3) AUXILARY MENU       │                             ",
    "                        └─────────────────────────┘                             ",
};

}  // namespace

TEST_F(TitleScreen, FirstStartDrawsTheTitleAndCreatesTheFiles) {
  ScenarioResult r = run_scenario("");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.mode, "text");
  // The rows array counts from 0 and the screen from 1, so the title on screen rows 5 to 11 is
  // read from index 4 on.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(r.rows[4 + i], kTitleRows[i]) << "row " << 5 + i;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r.rows[13 + i], kMenuRows[i]) << "row " << 14 + i;
  for (int row : {1, 2, 3, 4, 12, 13, 19, 20, 21, 22, 23, 24, 25}) {
    EXPECT_EQ(r.rows[row - 1], std::string(80, ' ')) << "row " << row;
  }
  EXPECT_TRUE(std::filesystem::exists("STAT.TXT"));
  EXPECT_EQ(std::filesystem::file_size("STAT.TXT"), 0u);
  // The seed file starts at seed 0; the first draw from it is -21662.
  Bytes seed = file_bytes("SEED.INF");
  ASSERT_EQ(seed.size(), 128u);
  // The seed is a signed 16-bit number with its low byte first: 62 AB is 0xAB62 = 43874, and 43874
  // - 65536 = -21662.
  EXPECT_EQ(seed[0], 0x62);
  EXPECT_EQ(seed[1], 0xAB);
  EXPECT_EQ(Bytes(seed.begin() + 2, seed.end()), Bytes(126, 0));
}

TEST_F(TitleScreen, EachRunStartsFromTheSeedTheLastOneLeft) {
  Bytes seed(128, 0);
  seed[0] = 0x62, seed[1] = 0xAB;  // -21662
  seed[2] = 7, seed[7] = 9;        // filler is kept as it was
  write_bytes("SEED.INF", seed);
  run_scenario("");
  Bytes after = file_bytes("SEED.INF");
  // The value is read as unsigned here, so -20172 appears as 65536 - 20172 = 45364.
  EXPECT_EQ(after[0] | (after[1] << 8), 45364);  // -20172
  EXPECT_EQ(after[2], 7);
  EXPECT_EQ(after[7], 9);
}

TEST_F(TitleScreen, OtherKeysChangeNothing) {
  ScenarioResult before = run_scenario("");
  // The keys 1, 2 and 3 are left out because they are the menu's choices.
  ScenarioResult after = run_scenario("a0456789Z {UP}{F1}{ENTER}{ESC}");
  EXPECT_EQ(after.rows, before.rows);
}

TEST_F(TitleScreen, DiskIsFullWithThirtyCharacters) {
  write_bytes("STAT.TXT", Bytes(128, 0));
  Bytes stat = file_bytes("STAT.TXT");
  // The first byte holds the character count; at 30, choosing 1 is refused with a message.
  stat[0] = 30;
  write_bytes("STAT.TXT", stat);
  ScenarioResult r = run_scenario("1");
  EXPECT_EQ(r.text(20, 30, 12), "DISK IS FULL");
  EXPECT_EQ(r.rows[14], kMenuRows[1]);  // the menu stays, waiting for another key
}

TEST_F(TitleScreen, MissingOrShortCatalogueStopsTheProgram) {
  std::filesystem::remove("WEAPON.DAT");
  ScenarioResult missing = run_scenario("");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.message, "File not found");
  // One short line is too little for the catalogue, so reading runs off the end of the file. The
  // missing file above gives a different message with the same status.
  write_bytes("WEAPON.DAT", Bytes{'C', 'L', 'U', 'B', ',', '2', '\r', '\n'});
  ScenarioResult short_file = run_scenario("");
  EXPECT_EQ(short_file.status, 1);
  EXPECT_EQ(short_file.message, "Input past end");
  EXPECT_FALSE(std::filesystem::exists("STAT.TXT"));  // nothing else ran
}
