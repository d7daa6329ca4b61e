// The character sheet: every label and value at its place, long item names, damaged
// records.
#include "roster/character_sheet.h"

#include <gtest/gtest.h>

#include "console/cp437.h"
#include "roster/roster_file.h"
#include "tests/roster/scenario_helpers.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

// Draws the sheet straight on a scripted console, without running the game. Items are named after
// their index, so a wrong lookup shows in the text, and item 0 stands for an empty slot.
class CharacterSheet : public ::testing::Test {
 protected:
  CharacterSheet() {
    for (int i = 0; i < kItemCount; ++i) game_.catalogue.item(i).name = "ITEM" + std::to_string(i);
    game_.catalogue.item(0).name = "NOTHING";
  }
  std::string row(int r) const { return screen_row(sc_.console.screen(), r); }

  // sc_ must be declared before game_, which is built on its console. The empty script means the
  // sheet has no key to wait for.
  ScriptedConsole sc_{""};
  Game game_{sc_.console};
};

}  // namespace

TEST_F(CharacterSheet, EveryLabelAndValueInPlace) {
  Member m = sample_member("ALICE");
  m.knowledge = 26;
  m.gold = 150;
  m.sex = 2;
  // The whole part is the item number and the tenths its bonus, so 12.3 shows as +3 ITEM12.
  m.item[1] = 12.3f;
  game_.party[4] = m;
  show_character_sheet(game_, 4);

  const std::string expected[] = {
      placed({{34, "ALICE"}}),
      repeated(220, 80),
      placed({}),
      placed({{1, "LEVEL:        1 "}, {31, "HEALTH     :  100 "}, {58, "CLASS:        PRIEST"}}),
      placed({{1, "EXPERIENCE:   0 "}, {31, "ENERGY :      100 "}, {58, "RACE:         HUMAN"}}),
      placed({{1, "GOLD:         150 "}, {31, "AGE:          20 "}, {58, "SEX:          FEMALE"}}),
      placed({}),
      placed({{33, "CHARACTERISTICS"}}),
      repeated(196, 80),
      placed({{1, "STRENGTH:     10 "}, {31, "KNOWLEDGE:    26 "}, {58, "STAMINA:      12 "}}),
      placed({{1, "AGILITY:      13 "}, {31, "CHARISMA:     14 "}, {58, "REGENERATION: 15 "}}),
      placed({}),
      placed({{33, "EQUIPMENT"}}),
      repeated(196, 80),
      placed({{10, "WEAPON AT HAND: +3 ITEM12"}, {50, "ARMOR WORN:    NOTHING"}}),
      placed({{17, "ITEM #3:    NOTHING"}, {53, "ITEM #4:    NOTHING"}}),
      placed({{17, "ITEM #5:    NOTHING"}, {53, "ITEM #6:    NOTHING"}}),
      repeated(220, 80),
  };
  for (int r = 1; r <= 18; ++r) EXPECT_EQ(row(r), expected[r - 1]) << "row " << r;
  // Nothing may be drawn below the final rule, yet the cursor has to end on row 20.
  for (int r = 19; r <= 25; ++r) EXPECT_EQ(row(r), placed({})) << "row " << r;
  EXPECT_EQ(sc_.console.screen().row(), 20);
  EXPECT_EQ(sc_.console.screen().column(), 1);
}

TEST_F(CharacterSheet, LongItemNamesAreCutAtTheScreenEdge) {
  game_.catalogue.item(5).name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  Member m = sample_member("BOB");
  m.item[2] = 5.1f;
  m.item[6] = 5;
  game_.party[1] = m;
  show_character_sheet(game_, 1);
  // From column 50 there are 31 places left: 15 go to the label and bonus, so 16 letters of the
  // name fit and the other ten are dropped.
  EXPECT_EQ(row(15).substr(49), "ARMOR WORN: +1 ABCDEFGHIJKLMNOP");
  // Here 28 places remain and the label takes 12, which again leaves 16. An item without a bonus
  // gets blanks in place of the +1.
  EXPECT_EQ(row(17).substr(52), "ITEM #6:    ABCDEFGHIJKLMNOP");
  EXPECT_EQ(row(16).substr(52), "ITEM #4:    NOTHING" + std::string(9, ' '));
  EXPECT_EQ(row(18), repeated(220, 80));  // the final rule stays on row 18
  EXPECT_EQ(row(19), placed({}));
  EXPECT_EQ(sc_.console.screen().row(), 20);
  EXPECT_EQ(sc_.console.screen().column(), 1);
}

TEST_F(CharacterSheet, DamagedRecordsShowWithoutHarm) {
  TempDir dir;
  Bytes record(79, 0xFF);
  // The pieces add up to 12 bytes, the full width of the name field. They mix control codes with
  // plain letters, so a code that moved the cursor would displace the Zs.
  const std::string name = std::string("\x01\r\n\t\x1B", 5) +
                           "\x08"
                           "\x07"
                           "ZZZZZ";
  for (size_t i = 0; i < 12; ++i) record[i] = static_cast<uint8_t>(name[i]);
  write_bytes("CHAR.TXT", record);
  // Record 1 goes into party slot 0. The file holds just those 79 bytes, with no padding to 128.
  read_member(game_, 1, 0);
  show_character_sheet(game_, 0);
  // Control codes are shown as their glyphs and move nothing.
  std::string glyphs;
  for (char ch : name) glyphs += cp437_utf8(static_cast<uint8_t>(ch));
  // Twelve glyphs between 33 and 35 blanks fill the 80 columns exactly.
  EXPECT_EQ(row(1), std::string(33, ' ') + glyphs + std::string(35, ' '));
  EXPECT_EQ(row(2), repeated(220, 80));
  EXPECT_EQ(row(4).substr(0, 17), "LEVEL:        255");
  // A class byte of 255 matches no class and falls back to the text for none chosen.
  EXPECT_EQ(row(4).substr(57), "CLASS:        UNDECIDED");
  // With all bits set an MBF double is the most negative number the format holds, close to minus 2
  // to the power 127.
  EXPECT_EQ(row(5).substr(0, 27), "EXPERIENCE:  -1.701412E+38 ");
  EXPECT_EQ(row(18), repeated(220, 80));
  EXPECT_EQ(sc_.console.screen().row(), 20);
}
