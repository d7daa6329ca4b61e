/*
 * Checks how an item code such as 12.3 splits into item 12 and bonus digit 3, and how the text,
 * price and attack base follow from the two. The first three tests use a catalogue built in memory
 * with known powers; the last loads the shipped one from a temporary folder.
 */
#include "town/item_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/scenario.h"

using namespace vorthane;

namespace {
// Items not listed keep power 1, and that includes item 0, so the empty slot is not worthless in
// these tests.
ItemCatalogue catalogue_with(std::initializer_list<std::pair<int, float>> powers) {
  ItemCatalogue c;
  for (int i = 0; i < kItemCount; ++i) c.item(i) = {"ITEM" + std::to_string(i), 1};
  c.item(0).name = "NOTHING";
  for (auto [n, p] : powers) c.item(n).power = p;
  return c;
}
}  // namespace

TEST(ItemCatalogue, ItemTextShowsTheBonusDigit) {
  ItemCatalogue c = catalogue_with({});
  EXPECT_EQ(c.item_text(0), "   NOTHING");
  EXPECT_EQ(c.item_text(12), "   ITEM12");
  EXPECT_EQ(c.item_text(12.3f), "+3 ITEM12");
  EXPECT_EQ(c.item_text(114.9f), "+9 ITEM114");
  EXPECT_EQ(item_number(12.3f), 12);
  EXPECT_EQ(bonus_digit(12.3f), 3);
  EXPECT_EQ(bonus_digit(92.9f), 9);
}

// Without a bonus the price is a base taken from the power. A bonus digit d multiplies it by 2 to
// the power d + 2: item 12 has base 6, so 12.3 costs 6 x 32 = 192. Items 92 and 93 share power 10
// but cost 15 and 100, so the item number matters too. The attack base is the digit plus twice the
// power.
TEST(ItemCatalogue, PricesAtTheThresholds) {
  ItemCatalogue c =
      catalogue_with({{1, 19}, {2, 20}, {3, 30}, {4, 40}, {92, 10}, {93, 10}, {12, 4}});
  struct Case {
    float code;
    float price;
  } cases[] = {
      {1, 28},
      {2, 45},
      {3, 101},
      {4, 202},
      {92, 15},
      {92.5f, 15 * 128},
      {93, 100},
      {93.1f, 800},
      {93.9f, 100 * 2048},
      {12.3f, 6 * 32},
      {4.9f, 202.5f * 2048},
  };
  for (const Case& k : cases) EXPECT_EQ(c.item_price(k.code), k.price) << k.code;
  // The bonus multiplies before the rounding down: 202.5 x 2048.
  EXPECT_EQ(c.attack_base(12.3f), 3 + 2 * 4);
  EXPECT_EQ(c.attack_base(0), 2);  // the entry 0 of this fixture has power 1
}

TEST(ItemCatalogue, CodesFromADamagedRosterReadAsTheEmptySlot) {
  // Power 4 gives item 0 the price 6, which tells a fallback to it from a price of 0.
  ItemCatalogue c = catalogue_with({{0, 4}});
  for (float code : {-1.0f, 115.0f, 1.7e38f, 114.96f}) {
    EXPECT_NO_FATAL_FAILURE(c.item_text(code));
    EXPECT_GE(c.item_price(code), 0) << code;
  }
  for (float code : {-1.0f, 115.0f, 1.7e38f}) EXPECT_EQ(c.item_price(code), 6) << code;
  EXPECT_EQ(c.item_text(-5), "   NOTHING");
}

TEST(ItemCatalogue, ShippedCatalogueLoadsWithShortNames) {
  vorthane::testing::TempDir dir;
  vorthane::testing::install_game_data();
  ItemCatalogue c;
  c.load();
  EXPECT_EQ(c.item(0).power, 0);
  for (int i = 0; i < kItemCount; ++i) {
    EXPECT_FALSE(c.item(i).name.empty()) << i;
    // With the three characters in front for the bonus, 14 fill the 17-character weapon column of
    // the party panel.
    EXPECT_LE(c.item(i).name.size(), 14u) << i;
  }
  // Only items 1 to 92 must rise in power; the step from 92 to 93 is not compared.
  for (int i = 2; i <= 92; ++i) EXPECT_GE(c.item(i).power, c.item(i - 1).power) << i;
  EXPECT_LE(c.item_price(1), 10);      // a new character can buy a first weapon
  EXPECT_GE(c.item_price(114), 1000);  // and the best armour is a long way off
}
