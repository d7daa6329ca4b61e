// Sam's trading post through the headless game: the catalogue pages, the close view, buying,
// selling and the class warning.
#include <gtest/gtest.h>

#include "tests/town/town_scenario.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

// Adds nothing to TownScenario; the name only groups the store's tests.
class Store : public TownScenario {};

// Stands at column 20 on entering the store, but at column 1 right after a purchase, a sale or a
// refusal for lack of room.
const std::string kStorePrompt = "DO YOU WANT TO (B)UY (S)ELL OR (E)XIT ?      ";
const std::string kDashes(40, '-');

// Array index equals slot number, so items[0] stays unused; leaving the array out gives a shopper
// with empty hands and an empty pack.
Member shopper(float character_class, float gold, std::array<float, 7> items = {}) {
  Member m = town_member("ALICE", character_class);
  m.gold = gold;
  m.item = items;
  return m;
}

// Pads the number to three places, as in "(  7)" and "(114)". Item 50 is the one with a different
// name, and page_row(12) puts it in the last column, since 12 + 38 = 50.
std::string entry(int item) {
  char number[8];
  std::snprintf(number, sizeof number, "(%3d)", item);
  return std::string(number) +
         (item == 50 ? "   A VERY LONG NAME" : "   ITEM" + std::to_string(item));
}

// The catalogue row for items j, j + 19 and j + 38.
std::string page_row(int j) {
  // With j from 1 to 19 the columns hold items 1-19, 20-38 and 39-57; with j from 58 to 76 they
  // hold 58-76, 77-95 and 96-114. Two pages of 57 thus cover the whole catalogue.
  return placed({{1, entry(j)}, {31, entry(j + 19)}, {55, entry(j + 38)}});
}

// Enters the store as member 1 of the town.
const std::string kEnter = "21";

}  // namespace

TEST_F(Store, EntryPromptOverTheTownScreen) {
  roster({shopper(3, 100)});
  // Neither x nor F1 answers the prompt, so the screen must look as it did on entry. The rows
  // array counts from 0: rows[5] is screen row 6.
  ScenarioResult r = town(kEnter + "x{F1}");
  EXPECT_EQ(r.rows[5], placed({{25, repeated(179, 1) + " (1) BENIDCT THE PRIEST  " +
                                        repeated(179, 1)}}));  // not cleared
  EXPECT_EQ(r.rows[11], placed({{1, "WHICH MEMBER WANTS TO ENTER THE STORE ?"}}));
  EXPECT_EQ(r.rows[12], placed({{20, kStorePrompt}}));
  EXPECT_EQ(town(kEnter + "e").rows[11], kBlankRow);  // back at a fresh town menu
}

TEST_F(Store, CataloguePagesAlternate) {
  roster({shopper(3, 100)});
  ScenarioResult first = town(kEnter + "B");
  EXPECT_EQ(first.rows[0], placed({{31, "SAM'S TRADING POST"}}));
  EXPECT_EQ(first.rows[1], std::string(80, '-'));
  EXPECT_EQ(first.rows[2], kBlankRow);
  // Item 1 lands on rows[3] and item 19 on rows[21], below the title, the dashes and a blank row.
  for (int j = 1; j <= 19; ++j) EXPECT_EQ(first.rows[static_cast<size_t>(j + 2)], page_row(j));
  EXPECT_EQ(first.rows[22], kBlankRow);
  EXPECT_EQ(first.rows[23], placed({{1, "HIT ANY KEY TO VIEW MORE( OR ESC IF YOU HAVE CHOSEN )"}}));

  ScenarioResult second = town(kEnter + "Bx");
  // The second page fills the same rows as the first: 58 - 55 = 3 up to 76 - 55 = 21.
  for (int j = 58; j <= 76; ++j) {
    EXPECT_EQ(second.rows[static_cast<size_t>(j - 55)], page_row(j));
  }
  EXPECT_EQ(second.rows[23], first.rows[23]);
  // There are only two pages, so a second key returns to the first one. Comparing all rows also
  // shows that nothing of the other page is left behind.
  EXPECT_EQ(town(kEnter + "Bx{F1}").rows, first.rows);
  EXPECT_EQ(town(kEnter + "Bx{F1}{ENTER}").rows, second.rows);

  // ESC leaves the paging from either page; the question replaces the bottom line while the list
  // stays readable above it.
  ScenarioResult ask = town(kEnter + "Bx{ESC}");
  EXPECT_EQ(ask.rows[23], placed({{1, "ENTER THE ITEM(#) TO BE VIEWED  MORE CLOSELY? "}}));
  EXPECT_EQ(ask.rows[3], page_row(58));
}

TEST_F(Store, ItemNumbersOutsideTheCatalogueLeadBackToTheStorePrompt) {
  roster({shopper(3, 100)});
  for (const std::string& typed :
       {std::string("0"), std::string("115"), std::string("-5"), std::string("1E+30"),
        std::string("0.9"), std::string(), std::string(255, '9')}) {
    ScenarioResult r = town(kEnter + "B{ESC}" + typed + "{ENTER}");
    // Checks all 25 rows, so a leftover of the catalogue anywhere fails the test.
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(r.rows[static_cast<size_t>(row - 1)],
                row == 13 ? placed({{20, kStorePrompt}}) : kBlankRow)
          << typed << " row " << row;
    }
  }
  // Text that is no number is not taken as 0 here: the question is put again instead of leading
  // back to the store prompt.
  ScenarioResult redo = town(kEnter + "B{ESC}abc{ENTER}");
  EXPECT_EQ(redo.rows[23], placed({{1, "ENTER THE ITEM(#) TO BE VIEWED  MORE CLOSELY? "}}));
  EXPECT_EQ(redo.rows[22], placed({{1, "?Redo from start"}}));
}

TEST_F(Store, CloseViewAndBuyingWithExactlyThePrice) {
  // Item 12 has power 12: 18 gold plain, times 8, 16, ... 2048 with bonus digits 1 to 9.
  roster({shopper(3, 576, {0, 0, 0, 5, 0, 0, 0})});
  // The fraction typed is dropped: 12.6 shows item 12, neither item 13 nor bonus 6.
  ScenarioResult view = town(kEnter + "B{ESC}12.6{ENTER}");
  EXPECT_EQ(view.rows[0], placed({{1, " # )  ITEM                       COST"}}));
  EXPECT_EQ(view.rows[1], placed({{1, kDashes}}));
  // Each bonus after the first doubles the price: 18 x 8 = 144 for +1, then 288, 576 and so on up
  // to 18 x 2048 = 36,864 for +9.
  const char* prices[] = {"      18", "     144", "     288", "     576", "   1,152",
                          "   2,304", "   4,608", "   9,216", "  18,432", "  36,864"};
  for (int g = 0; g <= 9; ++g) {
    std::string text = g == 0 ? "   ITEM12" : "+" + std::to_string(g) + " ITEM12";
    EXPECT_EQ(view.rows[static_cast<size_t>(2 + g)],
              placed({{1, " " + std::to_string(g) + " )  " + text}, {30, prices[g]}}));
  }
  EXPECT_EQ(view.rows[12], placed({{1, kDashes}}));  // no warning for a PRIEST
  EXPECT_EQ(view.rows[13], kBlankRow);
  EXPECT_EQ(view.rows[14], placed({{1, "YOU HAVE  576 GOLD"}}));
  EXPECT_EQ(view.rows[15], placed({{1, "WHAT ITEM DO YOU WANT TO BUY (ESC -NONE) ?"}}));

  // Keys other than digits and ESC are ignored; 3 buys 12.3 into slot 4, the first free.
  // Only the group menu's EXIT writes the purchase home.
  const std::string buy = kEnter + "B{ESC}12{ENTER}x{F1}3";
  ScenarioResult bought = town(buy);
  EXPECT_EQ(bought.rows[16], placed({{1, kStorePrompt}}));
  // E leaves the store and 4 the town, which is not yet enough to store the purchase: the record
  // still shows 576 gold and no new item.
  town(buy + "E4");
  EXPECT_EQ(char_record(1), record_of(chosen(shopper(3, 576, {0, 0, 0, 5, 0, 0, 0}))));
  // The further 3 is the group menu's EXIT. The gold is then 576 - 576 = 0, and 12.3 stands for
  // item 12 with bonus 3.
  town(buy + "E43");
  EXPECT_EQ(char_record(1), record_of(home(shopper(3, 0, {0, 0, 0, 5, 12.3f, 0, 0}))));

  // ESC at the buy prompt: the store prompt at row 13 of a cleared screen.
  ScenarioResult none = town(kEnter + "B{ESC}12{ENTER}{ESC}");
  EXPECT_EQ(none.rows[12], placed({{20, kStorePrompt}}));
  EXPECT_EQ(none.rows[0], kBlankRow);
}

TEST_F(Store, NotEnoughMoneyAndNoRoom) {
  // One gold piece short of the 576 that a +3 ITEM12 costs.
  roster({shopper(3, 575)});
  ScenarioResult poor = town(kEnter + "B{ESC}12{ENTER}3");
  EXPECT_EQ(poor.rows[16], placed({{1, "YOU DO NOT HAVE ENOUGH MONEY "}}));
  EXPECT_EQ(poor.rows[17], placed({{1, kDashes}}));
  EXPECT_EQ(poor.rows[18], kBlankRow);
  EXPECT_EQ(poor.rows[19], placed({{1, "YOU HAVE  575 GOLD"}}));
  EXPECT_EQ(poor.rows[20], placed({{1, "WHAT ITEM DO YOU WANT TO BUY (ESC -NONE) ?"}}));
  // The cheaper plain item can still be bought at the same prompt.
  town(kEnter + "B{ESC}12{ENTER}30E43");
  // The refused 3 costs nothing; the 0 after it buys the plain item, leaving 575 - 18 = 557 and
  // filling slot 3.
  EXPECT_EQ(char_record(1), record_of(home(shopper(3, 557, {0, 0, 0, 12, 0, 0, 0}))));

  // Slots 3 to 6 are taken while 1 and 2 are free: a purchase goes only into the pack, never
  // straight into the weapon or armour slot.
  roster({shopper(3, 5000, {0, 0, 0, 1, 2, 3, 4})});
  ScenarioResult full = town(kEnter + "B{ESC}12{ENTER}0");
  EXPECT_EQ(full.rows[16], placed({{1, "YOU DO NOT HAVE ENOUGH ROOM TO CARRY IT"}}));
  EXPECT_EQ(full.rows[17], placed({{1, kStorePrompt}}));
  town(kEnter + "B{ESC}12{ENTER}0E43");
  // The refusal for lack of room leaves the gold at 5000, so the price is not taken before a slot
  // is found.
  EXPECT_EQ(char_record(1), record_of(home(shopper(3, 5000, {0, 0, 0, 1, 2, 3, 4}))));
}

TEST_F(Store, SellingAnySlot) {
  roster({shopper(3, 100, {0, 12.3f, 0, 12, 0, 0, 0})});
  ScenarioResult list = town(kEnter + "S");
  EXPECT_EQ(list.rows[0], placed({{1, " # )     ITEM                    VALUE"}}));
  EXPECT_EQ(list.rows[1], placed({{1, kDashes}}));
  // A quarter of the buying price is offered: 576 / 4 = 144 for the +3 item, and 18 / 4 = 4.5,
  // shown as 4, for the plain one in slot 3.
  EXPECT_EQ(list.rows[2], placed({{1, " 1 )  +3 ITEM12"}, {30, "     144"}}));
  EXPECT_EQ(list.rows[3], placed({{1, " 2 )     NOTHING"}, {30, "       0"}}));
  EXPECT_EQ(list.rows[4], placed({{1, " 3 )     ITEM12"}, {30, "       4"}}));
  EXPECT_EQ(list.rows[7], placed({{1, " 6 )     NOTHING"}, {30, "       0"}}));
  EXPECT_EQ(list.rows[8], kBlankRow);
  EXPECT_EQ(list.rows[9], placed({{1, "WHICH ITEM TO YOU WANT TO SELL (0-NONE)"}}));

  struct Case {
    const char* keys;
    float gold;
    std::array<float, 7> items;
  } cases[] = {
      {"7891", 244, {0, 0, 0, 12, 0, 0, 0}},   // 7-9 ignored; the weapon at hand sold
      {"3", 104, {0, 12.3f, 0, 0, 0, 0, 0}},   // 18 / 4 rounded down
      {"2", 100, {0, 12.3f, 0, 12, 0, 0, 0}},  // an empty slot pays a quarter of nothing
      {"x", 100, {0, 12.3f, 0, 12, 0, 0, 0}},  // not a digit: no sale
      {"0", 100, {0, 12.3f, 0, 12, 0, 0, 0}},
  };
  // Each town() call has to start from the roster set above: the second case expects 12.3 back in
  // slot 1 although the first has sold it.
  for (const Case& k : cases) {
    // Played twice: once stopping at the prompt to look at the screen, once going on to the group
    // menu's EXIT to look at the stored record.
    ScenarioResult r = town(kEnter + "S" + k.keys);
    EXPECT_EQ(r.rows[10], placed({{1, kStorePrompt}})) << k.keys;
    town(kEnter + "S" + k.keys + "E43");
    EXPECT_EQ(char_record(1), record_of(home(shopper(3, k.gold, k.items)))) << k.keys;
  }
}

// The pairs sit at the edges of what a class may use, such as 11 against 12 and 47 against 48 for
// class 1. Class 4 gets no warning for item 80, although may_arm refuses it that item, so the two
// tables must not be merged.
TEST_F(Store, ClassWarningFromTheStoresOwnTable) {
  const std::string kWarning = "YOU ARE UNABLE TO USE THIS TYPE OF ITEM";
  struct Case {
    float character_class;
    int item;
    bool warned;
  } cases[] = {
      {1, 11, true}, {1, 12, false},  {1, 47, false}, {1, 48, true}, {1, 96, false},
      {1, 97, true}, {4, 80, false},  {4, 92, false}, {3, 24, true}, {5, 75, true},
      {7, 99, true}, {8, 114, false}, {0, 1, true},
  };
  for (const Case& k : cases) {
    roster({shopper(k.character_class, 100)});
    ScenarioResult r = town(kEnter + "B{ESC}" + std::to_string(k.item) + "{ENTER}");
    // The warning takes the place of the closing dashes on rows[12], so exactly one of the two can
    // stand there.
    EXPECT_EQ(r.rows[12], k.warned ? placed({{1, kWarning}}) : placed({{1, kDashes}}))
        << k.character_class << " " << k.item;
  }
}

TEST_F(Store, SamuraiBuysWhatHeCannotArm) {
  // Item 80 has power 80: 80 x 1.5 x 1.5 x 1.5 x 1.5 = 405.
  roster({shopper(4, 405)});
  // 0 buys the plain item with the last gold and E returns to the town, where 31 opens the
  // transfer-and-arm menu for member 1. A3 then tries the new item in slot 3, and it must still
  // lie there after the refusal.
  ScenarioResult r = town(kEnter +
                          "B{ESC}80{ENTER}0"
                          "E"
                          "31"
                          "A3");
  EXPECT_EQ(r.rows[15], placed({{17, "ITEM #3:    ITEM80"}, {53, "ITEM #4:    NOTHING"}}));
  EXPECT_EQ(r.rows[20], placed({{1, "UNABLE TO EQUIP WITH THAT ITEM"}}));
}
