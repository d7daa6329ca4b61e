// The hotel through the headless game: energy, one level per stay, then the
// transfer-and-arm menu for the member who stayed.
#include <gtest/gtest.h>

#include "tests/town/town_scenario.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

class Hotel : public TownScenario {};

// Energy starts at 20 so that the 100 after a stay is a visible change.
Member guest(float level, float experience) {
  Member m = town_member("ALICE", 2);
  m.level = level;
  m.experience = experience;
  m.energy = 20;
  return m;
}

const std::string kPrompt = "WHICH MEMBER WANTS TO STAY AT THE HOTEL ?";

}  // namespace

// Follows the hotel from the question to the menu after the stay. In the first run 3 opens the
// hotel and 0, 7 and x name no member of this party of two, so the question is still waiting and
// nothing is echoed.
TEST_F(Hotel, StayScreens) {
  roster({town_member("BOB", 1), guest(1, 1001)});
  ScenarioResult ask = town(
      "3"
      "0"
      "7"
      "x");
  EXPECT_EQ(ask.rows[11], placed({{1, kPrompt}}));
  EXPECT_EQ(ask.rows[12], kBlankRow);

  ScenarioResult risen = town("32");
  EXPECT_EQ(risen.rows[0], placed({{1, "YOU GAINED A NEW LEVEL !"}}));
  EXPECT_EQ(risen.rows[1], kBlankRow);
  EXPECT_EQ(risen.rows[2], placed({{1, "YOU ARE NOW AT 100% ENERGY"}}));
  EXPECT_EQ(risen.rows[3], kBlankRow);
  EXPECT_EQ(risen.rows[4], placed({{1, "(T)RANSFER ITEM  (A)RM  (E)XIT"}}));
  EXPECT_EQ(risen.rows[5], placed({{1, "ENTER OPTION"}}));

  // BOB gains no level, so the first line stays blank while the energy line and the menu keep
  // their places.
  ScenarioResult rested = town("31");
  EXPECT_EQ(rested.rows[0], kBlankRow);
  EXPECT_EQ(rested.rows[1], placed({{1, "YOU ARE NOW AT 100% ENERGY"}}));
  EXPECT_EQ(rested.rows[3], placed({{1, "(T)RANSFER ITEM  (A)RM  (E)XIT"}}));

  // The menu runs for the member who stayed; E returns to the town menu.
  ScenarioResult sheet = town("32A");
  EXPECT_EQ(sheet.rows[0], placed({{34, "ALICE       "}}));
  // The 24 blanks before the box take one byte each, so byte 24 starts its left edge, a single
  // character of three bytes in UTF-8.
  EXPECT_EQ(town("32E").rows[5].substr(24, 3), repeated(179, 1));
}

// The experience must be above the threshold, not equal to it: 1000 leaves level 1 alone and
// 1000.5 raises it. With 5000, three stays give levels 2, 3 and 4, and a fourth changes nothing.
TEST_F(Hotel, OneLevelPerStayAboveTheThreshold) {
  struct Case {
    float level, experience;
    int stays;
    float level_after;
  } cases[] = {
      {1, 1000, 1, 1}, {1, 1000.5f, 1, 2}, {1, 1001, 1, 2}, {2, 2000, 1, 2},
      {1, 5000, 1, 2}, {1, 5000, 2, 3},    {1, 5000, 3, 4}, {1, 5000, 4, 4},
  };
  for (const Case& k : cases) {
    roster({guest(k.level, k.experience)});
    std::string keys;
    // One stay is 3 for the hotel, 1 for the member and E to leave the menu after it.
    for (int s = 0; s < k.stays; ++s) keys += "31E";
    town(keys + "4");
    // Nothing reaches the roster before the group menu's EXIT.
    EXPECT_EQ(char_record(1), record_of(chosen(guest(k.level, k.experience))));
    // town writes the starting roster again, so this run repeats the stays from the beginning
    // instead of adding to them.
    town(keys + "43");
    Member after = home(guest(k.level_after, k.experience));
    after.energy = 100;
    EXPECT_EQ(char_record(1), record_of(after)) << k.experience << " x" << k.stays;
  }
}

// Health 0 and the 7 gold must come back unchanged, while 1500 experience still earns level 2 and
// energy still rises to 100.
TEST_F(Hotel, DeadMembersStayFreeAndStayDead) {
  Member dead = guest(1, 1500);
  dead.health = 0;
  dead.gold = 7;
  roster({dead});
  town("31E43");
  Member after = home(dead);
  after.level = 2;
  after.energy = 100;
  EXPECT_EQ(char_record(1), record_of(after));
}
