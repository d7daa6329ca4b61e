// Combat rounds: the menus by class, the spell prompt, the confirmation, and the order of
// turns with `count` read at each turn.
#include <gtest/gtest.h>

#include <optional>

#include "combat/combat_turns.h"
#include "console/fatal.h"
#include "dungeon/message_area.h"
#include "tests/combat/combat_fixture.h"

using namespace vorthane;
using vorthane::testing::CombatTable;
using vorthane::testing::fighter;
using vorthane::testing::harmless_group;
using vorthane::testing::screen_row;

namespace {

using Names = std::vector<std::string>;

// Columns count from 1 as on the screen, so column 54 is index 53 of the row's string.
std::string row_text(CombatTable& t, int row, int column, int n) {
  return screen_row(t.console.screen(), row)
      .substr(static_cast<size_t>(column - 1), static_cast<size_t>(n));
}

TEST(CombatRound, TwoMembersAgainstFiveMonsters) {
  // One F for each member, then Y at the confirmation. The keys run out at the next round's menu,
  // which run_fight returns as nothing.
  CombatTable t("FFY");
  t.add(fighter("ANNA"));
  t.add(fighter("BORIS"));
  t.game.group = harmless_group(5);
  EXPECT_FALSE(t.run_fight());
  // Each slot gives the member his turn and then the monster: ANNA and ORC, BORIS and ORC. Slots 3
  // to 5 have no member, so the last three monsters act in a row.
  EXPECT_EQ(t.log.actors(), (Names{"ANNA", "ORC", "BORIS", "ORC", "ORC", "ORC", "ORC"}));
}

TEST(CombatRound, FourMembersAgainstOneMonster) {
  struct Case {
    float hit_points;
    Names actors;
  };
  // The first blow kills, or the monster lives through every blow of the round.
  for (Case c : {Case{1, {"ANNA"}}, Case{1e6f, {"ANNA", "ORC", "BORIS", "CARLA", "DORA"}}}) {
    // The blank after Y is the key the award waits for when the first blow kills.
    CombatTable t("FFFFY ");
    for (const char* name : {"ANNA", "BORIS", "CARLA", "DORA"}) t.add(fighter(name));
    t.game.group = harmless_group(1, c.hit_points);
    // Overrides the 255 of harmless_group so that the party's blows land; the hit points alone
    // then decide the two cases.
    t.game.group.defence = -1000;
    std::optional<DungeonStep> step = t.run_fight();
    EXPECT_EQ(t.log.actors(), c.actors);
    if (c.hit_points == 1) {
      EXPECT_EQ(step, DungeonStep::kReturnToDungeon);  // the award's key
    }
  }
}

TEST(CombatRound, ThreeFrozenTurnsAgainstTwoMonsters) {
  // Two rounds are needed: with two monsters, three frozen turns reach into the second.
  CombatTable t("FYFY");
  t.add(fighter("ANNA"));
  t.game.group = harmless_group(2);
  t.game.group.frozen_turns = 3;
  t.run_fight();
  // Round 1: both monster turns skipped; round 2: the first skipped, the second acts.
  EXPECT_EQ(t.log.actors(), (Names{"ANNA", "ANNA", "ORC"}));
  EXPECT_EQ(t.game.group.frozen_turns, 0);
}

TEST(CombatRound, AMonsterMovedIntoAPassedSlotWaitsForTheNextRound) {
  // ANNA charms one of three monsters at her turn; the survivors act in slots 1 and 2 and
  // the round ends there.
  CombatTable t("CY");
  Member bard = fighter("ANNA", 7);
  // Charisma this high takes the charm out of the generator's hands.
  bard.charisma = 1000;
  t.add(bard);
  t.game.group = harmless_group(3);
  t.run_fight();
  EXPECT_EQ(t.log.actors(), (Names{"ANNA", "ORC", "ORC"}));
  EXPECT_EQ(t.game.group.count, 2);
}

TEST(CombatRound, MenusByClassWithThePromptBelowTheLastOption) {
  struct Case {
    float character_class;
    Names options;
  };
  for (const Case& c : {Case{2, {"(F)ight", "(P)arry"}},
                        Case{3, {"(F)ight", "(P)arry", "(S)pell         ", "(T)urn          "}},
                        Case{5, {"(F)ight", "(P)arry", "(G)rapple      "}},
                        Case{7, {"(F)ight", "(P)arry", "(S)pell         ", "(C)harm         "}}}) {
    SCOPED_TRACE(c.character_class);
    // With no keys the fight stops at the first menu, which stays on the screen to be read.
    CombatTable t("");
    t.add(fighter("ANNA", c.character_class));
    t.game.group = harmless_group(3);
    // A longer menu of an earlier member, to be erased.
    for (int row = 3; row <= 13; ++row)
      vorthane::print_at(t.console, row, 34, std::string(45, '#'));
    t.run_fight();
    EXPECT_EQ(row_text(t, 1, 54, 24), "ANNA" + std::string(20, ' '));
    int row = 3;
    for (const std::string& option : c.options) {
      // The blanks at the end of the longer options are compared too, so a '#' left behind them
      // fails.
      EXPECT_EQ(row_text(t, row++, 50, static_cast<int>(option.size())), option);
    }
    // Here `row` is the first row below the options. Two options fill rows 3 and 4, so row 5 is
    // blank and the prompt stands on row 6; four options put it on row 8. Sixteen blanks from
    // column 34 line it up with the options at column 50.
    for (int erased = row; erased <= 13; ++erased) {
      std::string text = erased == row + 1 ? std::string(16, ' ') + "CHOOSE OPTION ?" : "";
      text += std::string(45 - text.size(), ' ');
      EXPECT_EQ(row_text(t, erased, 34, 45), text) << "row " << erased;
    }
    EXPECT_EQ(row_text(t, 14, 50, 10), "( 3 )ORC  ");
  }
}

TEST(CombatRound, KeysNotOfferedAreIgnoredAndLowerCaseCounts) {
  // Class 2 is offered only F and P, so the seven keys before p do nothing. The p is stored as a
  // capital, and the keys end at the confirmation, leaving its question on the screen.
  CombatTable t("GSTCx{F1}1p");
  t.add(fighter("ANNA", 2));
  t.game.group = harmless_group(1);
  t.run_fight();
  EXPECT_EQ(t.member(1).action, "P");
  EXPECT_EQ(row_text(t, 10, 40, 20), "Is it correct? (Y/N)");
}

TEST(CombatRound, ASpellPromptBelowThePriestsMenuAsksAgainAfterARefusal) {
  // A refused spell blanks the prompt and asks again; an empty line shows the menu again.
  CombatTable t("SXYZZY{ENTER}");
  t.add(fighter("ANNA", 3));
  t.game.group = harmless_group(1);
  t.run_fight();
  EXPECT_EQ(t.member(1).action, "Z");
  // The prompt takes 13 of the 40 columns; the 27 blanks show that the refused XYZZY was wiped.
  EXPECT_EQ(row_text(t, 10, 35, 40), "ENTER SPELL? " + std::string(27, ' '));
  EXPECT_EQ(t.console.screen().row(), 10);

  // The F after the empty line is taken as a menu choice, not as the letter of a spell.
  CombatTable back("S{ENTER}F");
  back.add(fighter("ANNA", 3));
  back.game.group = harmless_group(1);
  back.run_fight();
  EXPECT_EQ(back.member(1).action, "F");
}

TEST(CombatRound, NoChoosesEveryActionAgainAndDeadMembersGetNoMenu) {
  // F is refused with N, then P is confirmed with Y. BORIS must take no key: a menu for him would
  // swallow the N and shift the rest.
  CombatTable t("FNPY");
  t.add(fighter("ANNA"));
  t.add(fighter("BORIS"));
  t.member(2).health = 0;
  t.game.group = harmless_group(1);
  t.game.group.defence = -1000;
  t.run_fight();
  EXPECT_EQ(t.member(1).action, "P");
  EXPECT_EQ(t.member(2).action, "X");
  EXPECT_EQ(t.log.actors(), (Names{"ANNA", "ORC"}));  // BORIS does nothing
}

TEST(CombatRound, ADefeatEndsTheFightWithTheGroupGone) {
  CombatTable t("FY");
  t.add(fighter("ANNA"));
  t.member(1).health = 1;
  t.game.group = harmless_group(2);
  t.game.group.power = 100;
  // Power 100 and skill 1000 make the first blow hit and kill a member with 1 health. The second
  // monster then gets no turn, and the group is emptied though neither monster was killed.
  t.game.group.skill = 1000;
  EXPECT_EQ(t.run_fight(), DungeonStep::kPartyKilled);
  EXPECT_EQ(t.log.actors(), (Names{"ANNA", "ORC"}));
  EXPECT_EQ(t.game.group.count, 0);
}

TEST(CombatRound, APrayerThatSucceedsEndsTheFightAtOnceWithoutAnAward) {
  // T for the priest, F for BORIS and Y, with no key for an award: a fight that waited for one
  // would run out of keys and return nothing.
  CombatTable t("TFY");
  Member priest = fighter("ANNA", 3);
  priest.knowledge = 1000;
  t.add(priest);
  t.add(fighter("BORIS"));
  t.game.group = harmless_group(4);
  t.game.group.hit_points[1] = 0.5f;
  float experience = t.member(1).experience, gold = t.member(1).gold;
  EXPECT_EQ(t.run_fight(), DungeonStep::kReturnToDungeon);
  EXPECT_TRUE(t.log.actors().empty());  // no pause, no monster turn, no award
  EXPECT_EQ(t.game.group.count, 0);
  EXPECT_EQ(t.member(1).experience, experience);
  EXPECT_EQ(t.member(1).gold, gold);
}

}  // namespace
