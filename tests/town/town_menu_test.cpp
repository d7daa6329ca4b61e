// The town menu and the priest through the headless game.
#include <gtest/gtest.h>

#include "startup/random.h"
#include "tests/town/town_scenario.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

class Town : public TownScenario {};

Member patient(const std::string& name, float health, float level, float gold) {
  Member m = town_member(name, 3);
  m.health = health;
  m.level = level;
  m.gold = gold;
  return m;
}

// The numbers are code page 437 box characters: 218, 196 and 191 make the top edge, 179 the sides,
// and 192, 196 and 217 the bottom. Each line takes columns 25 to 51, with 25 characters between
// the sides.
const std::string kBox[] = {
    placed({{25, repeated(218, 1) + repeated(196, 25) + repeated(191, 1)}}),
    placed({{25, repeated(179, 1) + " (1) BENIDCT THE PRIEST  " + repeated(179, 1)}}),
    placed({{25, repeated(179, 1) + " (2) SAM'S TRADING POST  " + repeated(179, 1)}}),
    placed({{25, repeated(179, 1) + " (3) THE HOTEL           " + repeated(179, 1)}}),
    placed({{25, repeated(179, 1) + " (4) EXIT THE TOWN       " + repeated(179, 1)}}),
    placed({{25, repeated(192, 1) + repeated(196, 25) + repeated(217, 1)}}),
};

}  // namespace

// Compares all 25 rows, so anything drawn outside the box and the panel fails as well.
TEST_F(Town, MenuBoxOverThePanelIgnoringOtherKeys) {
  roster({town_member("ALICE", 2), town_member("BOB", 1)});
  // None of these keys is a choice from 1 to 4, so the script runs out with the menu still on the
  // screen.
  ScenarioResult r = town("05x9{F1}{ENTER}");
  for (int row = 1; row <= 25; ++row) {
    std::string expected = kBlankRow;
    if (row >= 5 && row <= 10) expected = kBox[row - 5];
    if (row == 17)
      expected = placed({{1, " #  NAME          CLASS"},
                         {31, "WEAPON"},
                         {54, "GOLD"},
                         {62, "ENERGY"},
                         {71, "HEALTH"}});
    if (row == 18) expected = std::string(80, '_');
    if (row == 19)
      expected = placed({{1, " 1  ALICE         WARLORD        NOTHING"},
                         {49, "      100"},
                         {63, "100%"},
                         {71, "100%"}});
    if (row == 20)
      expected = placed({{1, " 2  BOB           WIZARD         NOTHING"},
                         {49, "      100"},
                         {63, "100%"},
                         {71, "100%"}});
    EXPECT_EQ(r.rows[static_cast<size_t>(row - 1)], expected) << "row " << row;
  }
  // Every service comes back to a freshly drawn menu; 4 leaves for the group menu.
  EXPECT_EQ(town("3"
                 "1"
                 "e")
                .rows[5],
            kBox[1]);
  // Index 19 is screen row 20, where the group menu asks for its option.
  EXPECT_EQ(town("4").rows[19], placed({{20, "ENTER OPTION ?"}}));
}

// The first run picks the priest, passes over 8, which is no member, and picks ALICE. Its payment
// has no Enter, so the game stops with 180 still on the input line. The cost is 2 gold for each
// missing health point and level: 60 x 2 x 3 = 360.
TEST_F(Town, PriestScreenAndPayments) {
  roster({patient("ALICE", 40, 3, 1000)});
  ScenarioResult r = town(
      "1"
      "8"
      "1"
      "180");
  EXPECT_EQ(r.rows[4], placed({{20, "WHICH CHARACTER DO YOU WANT HEALED ?"}}));
  EXPECT_EQ(r.rows[5], placed({{20, "IT WILL COST 360 GOLD TO TOTALY HEAL HIM"}}));
  EXPECT_EQ(r.rows[6], placed({{20, "HE HAS 1000 GOLD, HOW MUCH WILL HE PAY ? 180"}}));
  EXPECT_EQ(r.rows[18].substr(0, 10), " 1  ALICE ");

  // Over the gold: asked again on the next line; a non-number: the line input's answer.
  r = town(
      "11"
      "1001{ENTER}"
      "1E+30{ENTER}"
      "abc{ENTER}"
      "1001{ENTER}");
  EXPECT_EQ(r.rows[6], placed({{20, "HE HAS 1000 GOLD, HOW MUCH WILL HE PAY ? 1001"}}));
  EXPECT_EQ(r.rows[7], placed({{20, "HE HAS 1000 GOLD, HOW MUCH WILL HE PAY ? 1E+30"}}));
  EXPECT_EQ(r.rows[8], placed({{20, "HE HAS 1000 GOLD, HOW MUCH WILL HE PAY ? abc"}}));
  EXPECT_EQ(r.rows[9], placed({{1, "?Redo from start"}}));
  // The texts before the question mark are printed, not part of the prompt: the line input
  // asks again with its question mark alone.
  EXPECT_EQ(r.rows[10], placed({{1, "? 1001"}}));
  // The 1001 typed after the redo message is over her 1000 gold again, so the whole question
  // returns, and the script ends there.
  EXPECT_EQ(r.rows[11], placed({{20, "HE HAS 1000 GOLD, HOW MUCH WILL HE PAY ? "}}));
}

// A living member gets back the paid share of the missing health, with fractions dropped: 100 of
// 360 gold restores 16 of 60 points, from 40 to 56. A payment of 12.7 takes 12 gold and restores
// 6. Paying 500 for a cost of 360 still takes all 500. A dead member costs 400 gold for each
// level, and 20 of 400 is too little to bring one back.
TEST_F(Town, PriestHealsAndWritesTheMemberAtOnce) {
  struct Case {
    const char* what;
    float health, level, gold;
    std::string typed;  // payments, each ended by Enter
    float health_after, gold_after;
  } cases[] = {
      {"living, half the cost", 40, 3, 1000, "180", 70, 820},
      {"living, the full cost", 40, 3, 1000, "360", 100, 640},
      {"living, more than the cost", 40, 3, 1000, "500", 100, 500},
      {"dead, paid in full", 0, 2, 800, "800", 100, 0},
      {"dead, 20 of 400", 0, 1, 100, "20", 0, 80},
      {"payment as typed", 40, 1, 100, "12.7", 46, 88},
      {"exact gold after one more", 40, 3, 100, "101{ENTER}100", 56, 0},
      {"a huge payment asked again", 40, 3, 100, std::string(255, '9') + "{ENTER}-5", 40, 100},
  };
  for (const Case& k : cases) {
    Member m = patient("ALICE", k.health, k.level, k.gold);
    roster({town_member("BOB", 2), m});
    // Kept from before the run. town writes the same roster again, so these bytes still describe
    // BOB's record at the start.
    Bytes bob = char_record(1);
    ScenarioResult r = town("12" + k.typed + "{ENTER}");
    EXPECT_EQ(r.rows[5], kBox[1]) << k.what;  // back at the town menu
    // The script ends inside the town, without the group menu's EXIT, so the record on disk is
    // still marked out. The new health and gold found there must have been written by the priest
    // himself.
    Member after = chosen(m);
    after.health = k.health_after;
    after.gold = k.gold_after;
    EXPECT_EQ(char_record(2), record_of(after)) << k.what;
    bob[53] = 1;  // chosen, and not written again by the priest
    EXPECT_EQ(char_record(1), bob) << k.what;
  }
}

// Replays the game's random numbers to learn which health it drew. The sequence must match draw
// for draw: the same seed as in SEED.INF, one draw thrown away for the title screen, then the
// health. A further draw anywhere before the priest would shift the result.
TEST_F(Town, PriestDrawsTheHealthOfAPartlyPaidDeadMember) {
  roster({patient("ALICE", 0, 2, 1000)});
  town(
      "11"
      "400{ENTER}");
  Random expected;
  expected.reseed(kTestSeed);
  expected.random_between(-32600, 32600);  // the seed renewed at the title screen
  // 400 of the 800 gold for level 2 is 50 percent; less 10, the draw runs from 0 to 40.
  float health = expected.random_between(0, 50 - 10);
  Member after = chosen(patient("ALICE", health, 2, 600));
  EXPECT_EQ(char_record(1), record_of(after));
}

// The first three cases pay nothing to a wounded member's cure, and the last offers 50 gold where
// nothing is missing. Each must return to the town menu with the gold untouched.
TEST_F(Town, PriestChangesNothingWithoutAPaymentOrAWound) {
  struct Case {
    const char* what;
    float health;
    const char* typed;
  } cases[] = {
      {"nothing paid", 40, "0"},
      {"a negative payment", 40, "-5"},
      {"an empty line", 40, ""},
      {"full health, paid", 100, "50"},
  };
  for (const Case& k : cases) {
    roster({patient("ALICE", k.health, 3, 100)});
    Bytes before = char_record(1);
    // Byte 53 is the out mark, set when the member is chosen; it is the only change expected in
    // the record.
    before[53] = 1;
    ScenarioResult r = town(std::string("11") + k.typed + "{ENTER}");
    EXPECT_EQ(r.rows[5], kBox[1]) << k.what;
    // Bytes 48 to 56 are columns 49 to 57, the gold field of the first member.
    EXPECT_EQ(r.rows[18].substr(48, 9), "      100") << k.what;
    EXPECT_EQ(char_record(1), before) << k.what;
  }
  // No payment is typed here, so the question is still on the screen, with a cost of 0 at full
  // health.
  ScenarioResult full = town("11");
  EXPECT_EQ(full.rows[5], placed({{20, "IT WILL COST 0 GOLD TO TOTALY HEAL HIM"}}));
}
