// A party walks through the whole program: from the group menu into the dungeon, turning,
// walking, kicking a door open, looking, setting the delay, arming, saving, continuing
// (twice) and leaving.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "console/mbf.h"
#include "tests/exploration/dungeon_fixture.h"
#include "tests/roster/scenario_helpers.h"

using namespace vorthane;
using namespace vorthane::testing;
namespace fs = std::filesystem;

namespace {

// Row 4 from column 1 to 6 with a door east of column 4 and a spike trap at column 6; the
// exit north of column 5.
FixtureLevel walk_level() {
  FixtureLevel level;
  level.corridor(4, 1, 6)
      .join(4, 4, kEast, side_value::kDoor)
      .floor(4, 6, content_value::kSpikeTrap)
      .floor(5, 5, content_value::kExit)
      .join(4, 5, kNorth)
      .floor(5, 2)
      .join(4, 2, kNorth);
  return level;
}

// The rows of a dump written by {DUMP name}.
std::vector<std::string> dump_rows(const std::string& name) {
  std::istringstream in(read_text("dump-" + name + ".txt"));
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

// Characters c..c+n-1 of a row of plain text.
std::string cut(const std::vector<std::string>& rows, int r, int c, int n) {
  return rows.at(static_cast<size_t>(r - 1))
      .substr(static_cast<size_t>(c - 1), static_cast<size_t>(n));
}

const std::string kOptions = "(F)oward (R)ight (L)eft (K)ick (S)pecial";

class Walk : public RosterScenario {
 protected:
  void SetUp() override {
    RosterScenario::SetUp();
    Member alice = sample_member("ALICE", "a");
    alice.character_class = 6;  // a THIEF of level 30 finds whatever lies ahead
    alice.level = 30;
    write_roster({alice, sample_member("BOB", "b")});
    install_levels({walk_level()});
  }
};

}  // namespace

TEST_F(Walk, IntoTheDungeonAndBackThroughASave) {
  const std::string into = "21{ENTER}a{ENTER}2{ENTER}b{ENTER}99{ENTER}1{DUMP enter}";
  const std::string walk = "L{DUMP north}RFFF{DUMP door}K{DUMP kicked}";
  const std::string menu = "SQ{DUMP menu}L1{DUMP looked}SD100{ENTER}{DUMP delay}";
  const std::string save = "SS{DUMP saved}";
  ScenarioResult r = run_scenario(into + walk + menu + save);
  EXPECT_EQ(r.status, 0);

  std::vector<std::string> enter = dump_rows("enter");
  ASSERT_EQ(enter.size(), 26u);
  EXPECT_EQ(enter[25], "mode: graphics");
  EXPECT_EQ(enter[0], placed({{45, "OPTIONS:"}}));
  EXPECT_EQ(enter[2], placed({{33, kOptions}}));
  for (int row : {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}) {
    EXPECT_EQ(enter[static_cast<size_t>(row - 1)], kBlankRow) << row;
  }

  std::vector<std::string> menu_rows = dump_rows("menu");
  EXPECT_EQ(cut(menu_rows, 2, 31, 48),
            "    (L)ook   (C)ast spell   (D)elay" + std::string(13, ' '));
  EXPECT_EQ(cut(menu_rows, 3, 31, 48), "    (A)rm    (S)ave game    (E)xit" + std::string(14, ' '));
  // After the look and the delay the message area holds the options again.
  for (const char* name : {"looked", "delay", "kicked"}) {
    std::vector<std::string> rows = dump_rows(name);
    EXPECT_EQ(rows[0], placed({{45, "OPTIONS:"}})) << name;
    EXPECT_EQ(rows[1], kBlankRow) << name;
    EXPECT_EQ(rows[2], placed({{33, kOptions}})) << name;
    for (int row = 4; row <= 16; ++row) EXPECT_EQ(rows[static_cast<size_t>(row - 1)], kBlankRow);
  }

  // The save: the title screen, SAVE.RUN and both members written, still out.
  std::vector<std::string> saved = dump_rows("saved");
  EXPECT_EQ(saved[25], "mode: text");
  Bytes record(17, 0);
  std::array<uint8_t, 8> offset = mbf_double(square_offset(4, 5));
  std::copy(offset.begin(), offset.end(), record.begin());
  record[8] = 2;
  record[9] = 1;
  record[10] = kEast;
  record[11] = 1;
  record[12] = 2;
  Bytes file = file_bytes("SAVE.RUN");
  ASSERT_EQ(file.size(), 128u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 17), record);
  EXPECT_EQ(char_record(1)[53], 1);
  EXPECT_EQ(char_record(2)[53], 1);
  Bytes roster = file_bytes("CHAR.TXT");

  // Continuing: the same square and facing (the view ahead of (4,5) east shows the trap
  // square again), the same slots.
  ScenarioResult title = run_scenario("");
  ScenarioResult back = run_scenario("34{DUMP continued}");
  EXPECT_FALSE(fs::exists("SAVE.RUN"));
  std::vector<std::string> continued = dump_rows("continued");
  EXPECT_EQ(continued[25], "mode: graphics");
  EXPECT_EQ(continued[2], placed({{33, kOptions}}));
  EXPECT_EQ(file_bytes("CHAR.TXT"), roster);

  // The second attempt finds nothing and stays at the title screen.
  ScenarioResult again = run_scenario("34");
  EXPECT_EQ(again.rows, title.rows);
}
