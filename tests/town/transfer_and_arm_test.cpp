// The transfer-and-arm menu: the arming table, arming swaps, item and gold transfers.
#include "town/transfer_and_arm.h"

#include <gtest/gtest.h>

#include <array>

#include "console/number_format.h"
#include "tests/roster/scenario_helpers.h"
#include "tests/town/town_fixture.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

using Slots = std::array<float, 7>;  // [0] unused, like Member::item

// Every member made here is called GIVER; a test with two members that reads the party list has to
// rename the second.
Member holding(float character_class, Slots items) {
  Member m = town_member("GIVER", character_class);
  m.item = items;
  return m;
}

const std::string kUnable = "UNABLE TO EQUIP WITH THAT ITEM";

}  // namespace

// Cases come in pairs on both sides of a limit, such as 11 and 12 or 96 and 97 for class 1. Item
// 0, the empty slot, goes through the table too: class 2 may arm it, class 1 may not. Classes 0
// and 9 may arm nothing, and 2.5 is not cut down to class 2.
TEST(MayArm, ArmingTableAtItsBounds) {
  struct Case {
    float character_class;
    int item;
    bool allowed;
  } cases[] = {
      {1, 0, false},    {1, 11, false}, {1, 12, true},   {1, 47, true},  {1, 48, false},
      {1, 93, true},    {1, 96, true},  {1, 97, false},  {2, 0, true},   {2, 92, true},
      {2, 114, true},   {3, 23, true},  {3, 24, false},  {3, 106, true}, {3, 107, false},
      {4, 74, true},    {4, 75, false}, {4, 80, false},  {4, 114, true}, {5, 74, true},
      {5, 75, false},   {5, 101, true}, {5, 102, false}, {6, 75, false}, {6, 101, true},
      {6, 102, false},  {7, 37, true},  {7, 38, false},  {7, 98, true},  {7, 99, false},
      {8, 92, true},    {8, 114, true}, {0, 0, false},   {0, 93, false}, {9, 0, false},
      {2.5f, 0, false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(may_arm(k.character_class, k.item), k.allowed)
        << "class " << k.character_class << " item " << k.item;
  }
}

TEST(TransferAndArm, ArmingSwapsWithTheWeaponOrArmourSlot) {
  // Every case starts with weapon 12 in slot 1, armour 95 in slot 2 and the chosen code in slot 3.
  // Codes below 93 change places with slot 1, codes from 93 with slot 2. The whole part decides:
  // 47.9 counts as 47 and is allowed to a WIZARD, 11.5 as 11 and is refused. Arming the empty slot
  // puts the weapon away.
  struct Case {
    const char* what;
    float character_class;
    float chosen;  // the code put into slot 3
    const char* keys;
    Slots after;
    // After a refusal the prompt waits for another slot, which is why those keys have a 0 before
    // the E; a successful swap goes straight back to the menu.
    bool refused;
  } cases[] = {
      {"empty slot as WARLORD", 2, 0, "A3E", {0, 0, 95, 12, 0, 0, 0}, false},
      {"empty slot as WIZARD", 1, 0, "A30E", {0, 12, 95, 0, 0, 0, 0}, true},
      {"47.9 as WIZARD", 1, 47.9f, "A3E", {0, 47.9f, 95, 12, 0, 0, 0}, false},
      {"11.5 as WIZARD", 1, 11.5f, "A30E", {0, 12, 95, 11.5f, 0, 0, 0}, true},
      {"48 as WIZARD", 1, 48, "A30E", {0, 12, 95, 48, 0, 0, 0}, true},
      {"92.5 as WIZARD", 1, 92.5f, "A30E", {0, 12, 95, 92.5f, 0, 0, 0}, true},
      {"92.5 as WARLORD", 2, 92.5f, "A3E", {0, 92.5f, 95, 12, 0, 0, 0}, false},
      {"93 as WIZARD", 1, 93, "A3E", {0, 12, 93, 95, 0, 0, 0}, false},
      {"80 as SAMURAI", 4, 80, "A30E", {0, 12, 95, 80, 0, 0, 0}, true},
      {"slot 1 itself", 2, 0, "A1E", {0, 12, 95, 0, 0, 0, 0}, false},
      {"keys not offered", 2, 7, "A7x{F1}{ENTER}3E", {0, 7, 95, 12, 0, 0, 0}, false},
      {"0 leaves the prompt", 2, 7, "A0E", {0, 12, 95, 7, 0, 0, 0}, false},
  };
  for (const Case& k : cases) {
    TownGame t(k.keys, {holding(k.character_class, {0, 12, 95, k.chosen, 0, 0, 0})});
    // True means that the menu returned by itself, false that the keys ran out while it was still
    // asking.
    EXPECT_TRUE(t.run([](Game& g) { transfer_and_arm(g, 1); })) << k.what;
    EXPECT_EQ(t.member(1).item, k.after) << k.what;
    EXPECT_EQ(t.row(20), placed({{1, "WHICH ITEM DO YOU WISH TO ARM YOURSELF WITH ?(0-EXIT)"}}))
        << k.what;
    // Row 21 must stay blank after a swap, so a stray refusal shows up even when the slots are
    // right.
    EXPECT_EQ(t.row(21), k.refused ? placed({{1, kUnable}}) : kBlankRow) << k.what;
  }
}

TEST(TransferAndArm, MenuPrintsBelowWhateverCameLast) {
  // No E follows, so the run stops at the second menu with the screen as the player would see it.
  TownGame t("A3", {holding(2, {0, 12, 0, 0, 0, 0, 0})});
  EXPECT_FALSE(t.run([](Game& g) { transfer_and_arm(g, 1); }));
  // Entered at the top of a cleared screen, shown again after the arm prompt on row 20.
  EXPECT_EQ(t.row(21), kBlankRow);
  EXPECT_EQ(t.row(22), placed({{1, "(T)RANSFER ITEM  (A)RM  (E)XIT"}}));
  EXPECT_EQ(t.row(23), placed({{1, "ENTER OPTION"}}));

  // With no key at all the first menu is left on the screen: a blank row, then the options on row
  // 2. Here row() counts from 1, unlike the rows array of a ScenarioResult.
  TownGame first("", {holding(2, {})});
  EXPECT_FALSE(first.run([](Game& g) { transfer_and_arm(g, 1); }));
  EXPECT_EQ(first.row(1), kBlankRow);
  EXPECT_EQ(first.row(2), placed({{1, "(T)RANSFER ITEM  (A)RM  (E)XIT"}}));
  EXPECT_EQ(first.row(3), placed({{1, "ENTER OPTION"}}));
}

TEST(TransferAndArm, ItemTransfers) {
  // Full means slots 3 to 6; the empty hands in slots 1 and 2 do not count as room.
  const Slots full = {0, 0, 0, 1, 2, 3, 4};
  struct Case {
    const char* what;
    const char* keys;
    Slots receiver;  // member 2 before
    Slots giver_after, receiver_after;
    // False also switches on the checks of the refusal screen below.
    bool room;
  } cases[] = {
      {"to oneself from the hand", "T11E", {}, {0, 0, 95, 30, 12, 0, 0}, {}, true},
      {"to another",
       "T32E",
       {0, 0, 0, 9, 0, 0, 0},
       {0, 12, 95, 0, 0, 0, 0},
       {0, 0, 0, 9, 30, 0, 0},
       true},
      {"to a full pack with hands empty", "T22E", full, {0, 12, 95, 30, 0, 0, 0}, full, false},
      {"an empty slot ends the menu", "T5", {}, {0, 12, 95, 30, 0, 0, 0}, {}, true},
      {"keys not offered",
       "Tx0{F1}9T32E",
       {},
       {0, 12, 95, 0, 0, 0, 0},
       {0, 0, 0, 30, 0, 0, 0},
       true},
  };
  // An item goes to the receiver's first free slot from 3 on: in "T11E" the weapon 12 moves to
  // slot 4 because 30 fills slot 3. A refused gift stays with the giver. Choosing the empty slot 5
  // ends the menu at once, so "T5" needs neither a receiver nor an E.
  for (const Case& k : cases) {
    Member receiver = holding(2, k.receiver);
    // Padded with spaces to twelve characters, the width the party list on row 20 is compared
    // with.
    receiver.name = "TAKER       ";
    TownGame t(k.keys, {holding(2, {0, 12, 95, 30, 0, 0, 0}), receiver});
    EXPECT_TRUE(t.run([](Game& g) { transfer_and_arm(g, 1); })) << k.what;
    EXPECT_EQ(t.member(1).item, k.giver_after) << k.what;
    EXPECT_EQ(t.member(2).item, k.receiver_after) << k.what;
    if (!k.room) {
      EXPECT_EQ(t.row(1), placed({{1, "WHO DO YOU WANT TO GIVE IT TO ?"}}));
      EXPECT_EQ(t.row(2), placed({{1, "HE DOES NOT HAVE ENOUGH ROOM TO CARRY IT"}}));
      EXPECT_EQ(t.row(4), placed({{1, "(T)RANSFER ITEM  (A)RM  (E)XIT"}}));
      // The weapon column reads NOTHING because the receiver's slot 1 is empty, however full the
      // pack is.
      EXPECT_EQ(t.row(20), placed({{1, " 2  TAKER         WARLORD        NOTHING"},
                                   {49, "      100"},
                                   {63, "100%"},
                                   {71, "100%"}}));
    }
  }
  TownGame prompt("T", {holding(2, {})});
  EXPECT_FALSE(prompt.run([](Game& g) { transfer_and_arm(g, 1); }));
  EXPECT_EQ(prompt.row(20), placed({{1, "DO YOU WANT TO TRANSFER (G)OLD OR (#)ITEM "}}));
}

TEST(TransferAndArm, GoldTransfers) {
  // Both members hold whole amounts, and only whole gold moves: 10.4 out of 11 hands over 10 and
  // leaves 1. An amount above the purse or below zero is refused, and -0.5 is not cut to an
  // acceptable 0. Giving to oneself must neither lose nor double the gold.
  struct Case {
    float gold;
    std::string typed;
    int receiver;
    float giver_after, receiver_after;  // receiver_after for member 2
    bool accepted;
  } cases[] = {
      {10, "10.5", 2, 10, 100, false},  {11, "10.4", 2, 1, 110, true},
      {10, "10", 2, 0, 110, true},      {10, "-5", 2, 10, 100, false},
      {10, "-0.5", 2, 10, 100, false},  {10, "0", 2, 10, 100, true},
      {10, "abc", 2, 10, 100, true},                                  // no number at the start: 0
      {10, "7 COINS", 2, 3, 107, true}, {10, "5", 1, 10, 100, true},  // to oneself
      {10, "1E+30", 2, 10, 100, false}, {10, std::string(255, '9'), 2, 10, 100, false},
  };
  for (const Case& k : cases) {
    Member giver = holding(2, {});
    giver.gold = k.gold;
    // Small letters throughout, so these cases also show that the menu takes either case.
    std::string keys = "tg" + k.typed + "{ENTER}";
    // Only an accepted amount leads to the question for a receiver. After a refusal the keys end
    // here, the run stops at the repeated question, and run() returns false.
    if (k.accepted) keys += std::to_string(k.receiver) + "e";
    TownGame t(keys, {giver, holding(2, {})});
    EXPECT_EQ(t.run([](Game& g) { transfer_and_arm(g, 1); }), k.accepted) << k.typed;
    EXPECT_EQ(t.member(1).gold, k.giver_after) << k.typed;
    EXPECT_EQ(t.member(2).gold, k.receiver_after) << k.typed;
    if (!k.accepted) {
      // Shown again and asked again, the typed line gone with the cleared screen.
      EXPECT_EQ(t.row(1), placed({{1, "YOU HAVE " + format_number(k.gold) + "GOLD"}}));
      EXPECT_EQ(t.row(2), placed({{1, "HOW MUCH DO YOU WANT TO TRANSFER "}}));
      // The party list has to be drawn again after the clearing; the start of its heading is
      // enough to show that.
      EXPECT_EQ(t.row(17).substr(0, 4), " #  ");
    }
  }
}
