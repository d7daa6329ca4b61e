// The party panel: every field at its column and format, six members ending on row 24
// without scrolling, and the cursor left at the top.
#include "town/party_panel.h"

#include <gtest/gtest.h>

#include "tests/roster/scenario_helpers.h"
#include "tests/town/town_fixture.h"

using namespace vorthane;
using namespace vorthane::testing;

// Compares whole rows, so a stray character or a field one column off fails. Members 4 and 5, on
// rows 22 and 23, are not compared.
TEST(PartyPanel, SixMembersFillRowsSeventeenToTwentyFourWithoutScrolling) {
  std::vector<Member> party;
  for (int i = 1; i <= 6; ++i) party.push_back(town_member("MEMBER" + std::to_string(i), 2));
  party[0].gold = 1234567;   // exactly fills "########,"
  party[0].item[1] = 50.3f;  // "+3 A VERY LONG NAME", cut to 17 characters
  party[1].character_class = 0;
  party[1].gold = 12345678;  // too wide: "%" in front
  // Shown as "  8%": rounded to a whole number and set in three columns.
  party[1].energy = 7.5f;
  party[1].health = 0;
  party[2].character_class = 4;
  party[2].item[1] = 12;
  // Twelve characters fill columns 5 to 16, which leaves two blanks before the class at column 19.
  party[5].name = "ZED12CHARSXX";
  TownGame t("", party);
  Console& c = t.sc.console;
  // The text marks row 1, so a scroll of even one line would show. Printing it also moves the
  // cursor to column 9, so finding the cursor at column 1 afterwards proves that the panel put it
  // back.
  c.locate(1, 1);
  c.print("TOP LINE");
  draw_party_panel(t.game);

  EXPECT_EQ(c.screen().row(), 1);
  EXPECT_EQ(c.screen().column(), 1);
  EXPECT_EQ(t.row(1), placed({{1, "TOP LINE"}}));  // nothing scrolled
  EXPECT_EQ(t.row(17), placed({{1,
                                " #  NAME          CLASS       WEAPON                 GOLD    "
                                "ENERGY   HEALTH"}}));
  EXPECT_EQ(t.row(18), std::string(80, '_'));
  const std::string rows[] = {
      placed({{1, " 1  MEMBER1"},
              {19, "WARLORD"},
              {31, "+3 A VERY LONG NA"},
              {49, "1,234,567"},
              {63, "100%"},
              {71, "100%"}}),
      placed({{1, " 2  MEMBER2"},
              {19, "UNDECIDED"},
              {31, "   NOTHING"},
              {49, "%12,345,678"},
              {63, "  8%"},
              {71, "  0%"}}),
      placed({{1, " 3  MEMBER3"},
              {19, "SAMURAI"},
              {31, "   ITEM12"},
              {49, "      100"},
              {63, "100%"},
              {71, "100%"}}),
  };
  for (int j = 0; j < 3; ++j) EXPECT_EQ(t.row(19 + j), rows[j]) << "member " << j + 1;
  EXPECT_EQ(t.row(24), placed({{1, " 6  ZED12CHARSXX  WARLORD     "},
                               {31, "   NOTHING"},
                               {49, "      100"},
                               {63, "100%"},
                               {71, "100%"}}));
}

// With three members, 0, 7, the letter and the two special keys must all be passed over, and the
// final 3 is accepted. If it were not, the script would run out and run would return false. The
// blank rows show that no key was echoed.
TEST(PartyPanel, MemberChoiceTakesOnlyDigitsOfThePartyWithoutEcho) {
  TownGame t("0a7{F1}{ENTER}3", {town_member("A", 1), town_member("B", 1), town_member("C", 1)});
  // Starts at 0, which is no party slot, so the 3 can only come from choose_member.
  int chosen = 0;
  EXPECT_TRUE(t.run([&](Game& g) { chosen = choose_member(g); }));
  EXPECT_EQ(chosen, 3);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(t.row(r), kBlankRow) << r;
}
