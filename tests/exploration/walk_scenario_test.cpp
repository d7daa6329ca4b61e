// A party walks through the whole program: from the group menu into the dungeon, turning,
// walking, kicking a door open, looking, setting the delay, arming, saving, continuing
// (twice) and leaving by the exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "console/mbf.h"
#include "dungeon/expedition.h"
#include "roster/roster_file.h"
#include "startup/game.h"
#include "tests/exploration/dungeon_fixture.h"
#include "tests/roster/scenario_helpers.h"

using namespace vorthane;
using namespace vorthane::testing;
namespace fs = std::filesystem;

namespace {

// Row 4 from column 1 to 6 with a door east of column 4 and a spike trap at column 6; the
// exit north of column 5, and a room north of the start.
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

using Rows = std::vector<std::string>;

// The rows of a dump written by {DUMP name}, and its mode line.
Rows dump_rows(const std::string& name) {
  std::istringstream in(read_text("dump-" + name + ".txt"));
  Rows rows;
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

// The pixels of the view window (x 0..231, y 0..125), row by row.
using Window = std::vector<bool>;
constexpr int kWindowWidth = 232;
constexpr int kWindowHeight = 126;

Window window_of_dump(const std::string& name) {
  std::string pbm = read_text("dump-" + name + ".pbm");
  const std::string header = "P4\n640 200\n";
  Window window;
  if (pbm.size() != header.size() + 80 * 200) return window;
  for (int y = 0; y < kWindowHeight; ++y) {
    for (int x = 0; x < kWindowWidth; ++x) {
      auto byte = static_cast<uint8_t>(pbm[header.size() + static_cast<size_t>(80 * y + x / 8)]);
      window.push_back(((byte >> (7 - x % 8)) & 1) == 0);  // in PBM a set bit is black
    }
  }
  return window;
}

// The view window as a fresh level load draws it at that position.
Window expected_window(int row, int column, int facing) {
  DungeonGame d("");
  d.stand(1, row, column, facing);
  load_level(d.game);
  Window window;
  for (int y = 0; y < kWindowHeight; ++y) {
    for (int x = 0; x < kWindowWidth; ++x) {
      uint8_t byte = d.sc.console.screen().byte_at(Screen::byte_offset(x, y));
      window.push_back(((byte >> (7 - x % 8)) & 1) == 1);
    }
  }
  return window;
}

// The dump shows the view of that position: every line of it, and nothing of an earlier
// view. Erasing an old view by drawing it again in colour 0 may take pixels of the frame
// with it, so the frame is not compared.
void expect_view(const std::string& name, int row, int column, int facing) {
  Window shown = window_of_dump(name);
  Window expected = expected_window(row, column, facing);
  ASSERT_EQ(shown.size(), expected.size()) << name;
  int extra = 0, missing = 0;
  for (int y = 0; y < kWindowHeight; ++y) {
    for (int x = 0; x < kWindowWidth; ++x) {
      size_t i = static_cast<size_t>(y * kWindowWidth + x);
      bool frame = x == 0 || x == 230 || y == 0 || y == 125;
      if (shown[i] && !expected[i]) ++extra;
      if (expected[i] && !shown[i] && !frame) ++missing;
    }
  }
  EXPECT_EQ(extra, 0) << name;
  EXPECT_EQ(missing, 0) << name;
}

const std::string kOptions = "(F)oward (R)ight (L)eft (K)ick (S)pecial";
const std::string kPanelHead =
    " #  NAME          CLASS       WEAPON                 GOLD    ENERGY   HEALTH    ";

// The dungeon screen's text: options, the message area empty, the panel of the given rows.
void expect_dungeon_text(const Rows& rows, const Rows& panel, const std::string& name) {
  ASSERT_EQ(rows.size(), 26u) << name;
  EXPECT_EQ(rows[25], "mode: graphics") << name;
  EXPECT_EQ(rows[0], placed({{45, "OPTIONS:"}})) << name;
  EXPECT_EQ(rows[2], placed({{33, kOptions}})) << name;
  for (int row : {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}) {
    EXPECT_EQ(rows[static_cast<size_t>(row - 1)], kBlankRow) << name << " row " << row;
  }
  EXPECT_EQ(rows[16], kPanelHead) << name;
  EXPECT_EQ(rows[17], std::string(80, '_')) << name;
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(rows[18 + i], i < panel.size() ? panel[i] : kBlankRow) << name << " member " << i + 1;
  }
}

class Walk : public RosterScenario {
 protected:
  void SetUp() override {
    RosterScenario::SetUp();
    Member alice = sample_member("ALICE", "a");
    alice.character_class = 6;  // a THIEF of level 30 finds whatever lies ahead
    alice.level = 30;
    alice.item[3] = 2;  // a CUDGEL in the pack
    write_roster({alice, sample_member("BOB", "b")});
    install_levels({walk_level()});
  }
};

const std::string kAlice =
    " 1  ALICE         THIEF          NOTHING              100     100%    100%      ";
const std::string kAliceArmed =
    " 1  ALICE         THIEF          CUDGEL               100     100%    100%      ";
const std::string kBob =
    " 2  BOB           PRIEST         NOTHING              100     100%    100%      ";

}  // namespace

TEST_F(Walk, IntoTheDungeonAndBackThroughASave) {
  const std::string into = "21{ENTER}a{ENTER}2{ENTER}b{ENTER}99{ENTER}1{DUMP enter}";
  // A key of the main loop is followed by a pass without one, since a dump takes effect at
  // the next reading of the clock, which the pass of the key makes right after its poll.
  const std::string walk = "L{IDLE 1}{DUMP north}RFFF{IDLE 1}{DUMP door}K{IDLE 1}{DUMP kicked}";
  const std::string menu = "SQ{DUMP menu}L1{DUMP looked}SD100{ENTER}{DUMP delay}";
  const std::string arm = "SA1{DUMP options}A3E{DUMP armed}";
  // Onto the square of the trap the look disarmed: nobody is hurt.
  const std::string trap = "F{IDLE 1}{DUMP trap}";
  ScenarioResult r = run_scenario(into + walk + menu + arm + trap + "SS{DUMP saved}");
  EXPECT_EQ(r.status, 0);

  // In at the start square facing east; turned north; the door stops the third step.
  expect_dungeon_text(dump_rows("enter"), {kAlice, kBob}, "enter");
  expect_view("enter", 4, 2, kEast);
  expect_view("north", 4, 2, kNorth);
  expect_view("door", 4, 4, kEast);
  expect_view("kicked", 4, 5, kEast);
  expect_dungeon_text(dump_rows("kicked"), {kAlice, kBob}, "kicked");

  Rows menu_rows = dump_rows("menu");
  EXPECT_EQ(menu_rows[1], placed({{35, "(L)ook   (C)ast spell   (D)elay"}}));
  EXPECT_EQ(menu_rows[2], placed({{35, "(A)rm    (S)ave game    (E)xit"}}));
  // After the look and the delay the message area holds only the options again.
  expect_dungeon_text(dump_rows("looked"), {kAlice, kBob}, "looked");
  expect_dungeon_text(dump_rows("delay"), {kAlice, kBob}, "delay");

  // Arming goes through the text screen and comes back to a rebuilt dungeon screen.
  Rows options = dump_rows("options");
  EXPECT_EQ(options[25], "mode: text");
  EXPECT_EQ(options[1], placed({{1, "(T)RANSFER ITEM  (A)RM  (E)XIT"}}));
  expect_dungeon_text(dump_rows("armed"), {kAliceArmed, kBob}, "armed");
  expect_view("armed", 4, 5, kEast);

  expect_dungeon_text(dump_rows("trap"), {kAliceArmed, kBob}, "trap");
  expect_view("trap", 4, 6, kEast);

  // The save: the title screen, SAVE.RUN and both members written, still out.
  EXPECT_EQ(dump_rows("saved")[25], "mode: text");
  Bytes record(17, 0);
  std::array<uint8_t, 8> offset = mbf_double(square_offset(4, 6));
  std::copy(offset.begin(), offset.end(), record.begin());
  record[8] = 2;
  record[9] = 1;
  record[10] = kEast;
  record[11] = 1;
  record[12] = 2;
  Bytes file = file_bytes("SAVE.RUN");
  ASSERT_EQ(file.size(), 128u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 17), record);
  Member alice = member_on_disk(1);
  EXPECT_EQ(alice.item[1], 2);
  EXPECT_EQ(alice.item[3], 0);
  EXPECT_EQ(alice.out_flag, 1);
  EXPECT_EQ(member_on_disk(2).out_flag, 1);
  Bytes roster = file_bytes("CHAR.TXT");

  // Continuing: the same members in the same slots, on the same square facing the same way.
  ScenarioResult title = run_scenario("");
  run_scenario("34{DUMP continued}RRFRF{IDLE 1}{DUMP left}3");
  EXPECT_FALSE(fs::exists("SAVE.RUN"));
  expect_dungeon_text(dump_rows("continued"), {kAliceArmed, kBob}, "continued");
  expect_view("continued", 4, 6, kEast);
  // Back west and north onto the exit: the group menu, whose EXIT sends both home.
  Rows left = dump_rows("left");
  EXPECT_EQ(left[25], "mode: text");
  EXPECT_EQ(left[10],
            placed({{25, repeated(179, 1) + " (1) ENTER THE DUNGEON   " + repeated(179, 1)}}));
  EXPECT_EQ(member_on_disk(1).out_flag, 0);
  EXPECT_EQ(member_on_disk(1).item[1], 2);
  EXPECT_EQ(member_on_disk(2).out_flag, 0);

  // A second attempt to continue finds nothing and stays at the title screen.
  Bytes home = file_bytes("CHAR.TXT");
  ScenarioResult again = run_scenario("34");
  EXPECT_EQ(again.rows, title.rows);
  EXPECT_EQ(again.mode, "text");
  EXPECT_EQ(file_bytes("CHAR.TXT"), home);
  EXPECT_FALSE(fs::exists("SAVE.RUN"));
}
