// Whole-program walks onto special squares: stairs down and up with N and Y, the exit, the
// elevator to a lower floor and an arrow trap there.
#include <gtest/gtest.h>

#include "tests/exploration/dungeon_fixture.h"
#include "tests/roster/scenario_helpers.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

const std::string kIntoDungeon = "21{ENTER}a{ENTER}2{ENTER}b{ENTER}99{ENTER}1";
const std::string kOptions = "(F)oward (R)ight (L)eft (K)ick (S)pecial";

// Level 1: the exit at (4,1), the start (4,2), stairs down at (4,3), an elevator north of
// the start and a treasure south of it. Level 2: stairs up at (4,3), floor on either side. Level 3:
// the elevator's floor and an arrow trap north of it.
std::vector<FixtureLevel> event_levels() {
  FixtureLevel one, two, three;
  one.corridor(4, 1, 3)
      .floor(4, 1, content_value::kExit)
      .floor(4, 3, content_value::kStairsDown)
      .floor(5, 2, content_value::kElevator)
      .join(4, 2, kNorth)
      .floor(3, 2, content_value::kMediumTreasure)
      .join(4, 2, kSouth);
  two.corridor(4, 2, 4).floor(4, 3, content_value::kStairsUp);
  three.floor(5, 2).floor(6, 2, content_value::kArrowTrap).join(5, 2, kNorth);
  return {one, two, three};
}

class WalkEvents : public RosterScenario {
 protected:
  void SetUp() override {
    RosterScenario::SetUp();
    Member alice = sample_member("ALICE", "a");
    alice.level = 2;
    Member bob = sample_member("BOB", "b");
    bob.level = 6;
    write_roster({alice, bob});
    install_levels(event_levels());
    write_bytes("SEED.INF", Bytes(8, 0));
  }
};

// Health as the party panel shows it, member i on row 18 + i.
std::string panel_health(const ScenarioResult& r, int i) {
  return r.text(18 + i, 71, 4);
}

// Gold as the party panel shows it.
int panel_gold(const ScenarioResult& r, int i) {
  return std::stoi(r.text(18 + i, 49, 9));
}

// The screen written by {DUMP name}, as a result to read rows from.
ScenarioResult dumped(const std::string& name) {
  ScenarioResult d;
  std::string text = read_text("dump-" + name + ".txt");
  for (size_t at = 0; d.rows.size() < 25 && at < text.size();) {
    size_t end = text.find('\n', at);
    d.rows.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return d;
}

}  // namespace

TEST_F(WalkEvents, StairsBothWaysAndTheExit) {
  // Onto the stairs down: N stays; off and on again, Y goes down to level 2, where arriving
  // on the stairs up does nothing; off and on again, Y back up; then west to the exit. (An
  // idle poll lets a dump land while the event waits for its key.)
  const std::string keys = kIntoDungeon + "F{IDLE 1}{DUMP asked}N{DUMP stayed}" +
                           "RRFRRF{IDLE 1}{DUMP again}Y" + "FRRF{IDLE 1}{DUMP up}Y{DUMP back}" +
                           "FF";
  ScenarioResult r = run_scenario(keys);
  ASSERT_EQ(r.status, 0) << r.message;

  ScenarioResult asked = dumped("asked");
  EXPECT_EQ(asked.rows.at(5), placed({{31, "THERE ARE STAIRS GOING DOWN"}}));
  EXPECT_EQ(asked.rows.at(6), placed({{31, "DO YOU WISH TO TAKE THEM (Y/N)"}}));
  ScenarioResult stayed = dumped("stayed");
  EXPECT_EQ(stayed.rows.at(5), kBlankRow);
  EXPECT_EQ(stayed.rows.at(2), placed({{33, kOptions}}));
  EXPECT_EQ(dumped("again").text(6, 31, 27), "THERE ARE STAIRS GOING DOWN");
  EXPECT_EQ(dumped("up").text(6, 31, 25), "THERE ARE STAIRS GOING UP");
  // Back on level 1 on the stairs' square, facing as before (WEST), with the options shown.
  EXPECT_EQ(dumped("back").rows.at(5), kBlankRow);
  EXPECT_EQ(dumped("back").text(3, 33, 40), kOptions);
  // The exit leads to the group menu.
  EXPECT_EQ(r.mode, "text");
  EXPECT_NE(r.rows.at(10).find("(1) ENTER THE DUNGEON"), std::string::npos) << r.rows.at(10);
}

TEST_F(WalkEvents, ElevatorDownToAnArrowTrap) {
  // North onto the elevator; floor D is level 3; then north onto the arrow trap.
  const std::string keys = kIntoDungeon + "LF{IDLE 1}{DUMP elevator}xDF";
  ScenarioResult r = run_scenario(keys);
  ASSERT_EQ(r.status, 0) << r.message;
  EXPECT_EQ(dumped("elevator").text(5, 35, 23), "YOU ARE AT THE ELEVATOR");
  // Level 3: 50 x 3 / 2 = 75 off ALICE, or 50 x 3 / 6 = 25 off BOB.
  std::string alice = panel_health(r, 1), bob = panel_health(r, 2);
  EXPECT_TRUE((alice == " 25%" && bob == "100%") || (alice == "100%" && bob == " 75%"))
      << alice << " " << bob;
  EXPECT_EQ(r.text(3, 33, 40), kOptions);
  EXPECT_EQ(r.text(6, 31, 48), std::string(48, ' '));
}

TEST_F(WalkEvents, TreasureIsTakenOnceAndBackAfterAReload) {
  // South onto the treasure and the award; north and south again onto the empty square; then
  // the elevator's floor B reloads level 1 and the treasure is there again.
  const std::string keys = kIntoDungeon + "RF{IDLE 1}{DUMP first}{ENTER}" + "RRFRRF" +
                           "R{DUMP empty}RFF" + "B" + "RRFF{IDLE 1}{DUMP second}{ENTER}";
  ScenarioResult r = run_scenario(keys);
  ASSERT_EQ(r.status, 0) << r.message;

  int total = 0;
  for (const char* name : {"first", "second"}) {
    ScenarioResult award = dumped(name);
    EXPECT_EQ(award.text(3, 38, 32), "YOU HAVE DISCOVERED A TREASURE !") << name;
    EXPECT_EQ(award.text(6, 40, 27), " 200      EXPERIENCE POINTS") << name;  // 100 x 4 x 1 / 2
    int gold = std::stoi(award.text(7, 40, 10));
    EXPECT_EQ(gold % 4, 0) << name;
    EXPECT_GE(gold, 4);
    EXPECT_LE(gold, 400);
    total += gold;
  }
  ScenarioResult empty = dumped("empty");
  EXPECT_EQ(empty.rows.at(2), placed({{33, kOptions}}));
  EXPECT_EQ(empty.rows.at(3), kBlankRow) << "no award the second time";
  EXPECT_EQ(panel_gold(empty, 1), panel_gold(dumped("first"), 1));
  // Both awards reached both members.
  EXPECT_EQ(panel_gold(r, 1), 100 + total);
  EXPECT_EQ(panel_gold(r, 2), 100 + total);
}

TEST(WalkTeleporter, ChainsThroughTeleportersIntoAnArrowTrap) {
  // Level 1 is rock but for two teleporters (the start and the square east of it) and an
  // arrow trap far away: however the draws fall, the chain ends on the trap.
  TempDir dir;
  install_game_data();
  Member alice = sample_member("ALICE", "a");
  alice.level = 2;
  Member bob = sample_member("BOB", "b");
  bob.level = 6;
  write_roster({alice, bob});
  FixtureLevel level;
  level.corridor(4, 2, 3)
      .floor(4, 2, content_value::kTeleporter)
      .floor(4, 3, content_value::kTeleporter)
      .floor(20, 17, content_value::kArrowTrap);
  install_levels({level});
  write_bytes("SEED.INF", Bytes(8, 0));

  ScenarioResult r = run_scenario(kIntoDungeon + "F");
  ASSERT_EQ(r.status, 0) << r.message;
  // 50 x 1 / 2 = 25 off ALICE, or 50 / 6 = 8.33 off BOB.
  std::string alice_health = panel_health(r, 1), bob_health = panel_health(r, 2);
  EXPECT_TRUE((alice_health == " 75%" && bob_health == "100%") ||
              (alice_health == "100%" && bob_health == " 92%"))
      << alice_health << " " << bob_health;
  EXPECT_EQ(r.text(3, 33, 40), kOptions);
  EXPECT_EQ(r.text(5, 31, 48), std::string(48, ' '));
}
