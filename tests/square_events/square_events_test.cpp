// The elevator, the stairs, treasure, lairs, the fixed encounter, the exit and the squares
// without an event.
#include "dungeon/square_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "combat/monster_catalogue.h"
#include "console/fatal.h"
#include "console/record_file.h"
#include "dungeon/message_area.h"
#include "tests/square_events/events_fixture.h"
#include "tests/support/scenario.h"

using namespace vorthane;
using namespace vorthane::testing;

// Runs each key script against a fresh party on level 6. A letter picks its place in the alphabet
// counted from 0, in either case, so A gives 0, b gives 1 and P gives 15. The elevator changes
// only the level: the square and the facing stay, since the same shaft is used on each floor.
TEST(Elevator, FloorsEscapeAndIgnoredKeys) {
  struct Case {
    const char* keys;
    DungeonStep step;
    int level;
  } cases[] = {
      {"A", DungeonStep::kLoadLevel, 0},  // out of the dungeon
      {"b", DungeonStep::kLoadLevel, 1},
      {"P", DungeonStep::kLoadLevel, 15},
      {"{ESC}", DungeonStep::kMessageReset, 6},
      {"q9{F1}{ENTER}@[{CODE 129}e", DungeonStep::kLoadLevel, 4},  // keys not offered
      {"Z{ESC}", DungeonStep::kMessageReset, 6},
  };
  for (const Case& c : cases) {
    TempDir dir;
    EventFixture f(c.keys, 6);
    f.set_party({{1, 100}});
    f.put(content_value::kElevator);
    EXPECT_EQ(run_square_event(f.game), c.step) << c.keys;
    EXPECT_EQ(f.game.expedition.dungeon_level, c.level) << c.keys;
    EXPECT_EQ(f.game.expedition.square_offset, kStartOffset);
    EXPECT_EQ(f.game.expedition.facing, kEast);
    // One discard per visit, even for the script that goes through several refused keys. A discard
    // inside the key loop would raise this count and lose keys typed after a refused one.
    EXPECT_EQ(f.device.discards, 1) << "only before the first key: " << c.keys;
    if (c.step == DungeonStep::kLoadLevel) {
      // The two outcomes leave different screens. A chosen floor brings back the options line and
      // blanks the question at once, while Escape leaves the question up for the caller's message
      // reset to clear.
      EXPECT_EQ(f.text(1, 45, 8), "OPTIONS:");
      EXPECT_EQ(f.text(5, 31, 48), std::string(48, ' '));
    } else {
      // The message reset that follows clears the area.
      EXPECT_EQ(f.text(5, 35, 23), "YOU ARE AT THE ELEVATOR");
    }
  }
}

// An empty key script makes the wait for a floor end in SessionEnd, which freezes the screen as
// the player would see it while being asked.
TEST(Elevator, AskingScreen) {
  TempDir dir;
  EventFixture f("", 6);
  f.set_party({{1, 100}});
  f.put(content_value::kElevator);
  // The row of X marks stands for old text. Finding it blank afterwards proves that the whole
  // message area is cleared before the question, not just the rows the question is printed on.
  print_at(f.console, 10, 31, std::string(48, 'X'));
  EXPECT_THROW(run_square_event(f.game), SessionEnd);  // waits for a floor
  EXPECT_EQ(f.text(5, 31, 48), "    YOU ARE AT THE ELEVATOR" + std::string(21, ' '));
  EXPECT_EQ(f.text(6, 31, 48), "    PLEASE SELECT FLOOR" + std::string(25, ' '));
  EXPECT_EQ(f.text(7, 31, 48), "         ( A - P ) OR <ESC>" + std::string(21, ' '));
  EXPECT_EQ(f.text(10, 31, 48), std::string(48, ' '));
}

// Y moves one level in the direction of the stairs and asks for a load; N keeps the level and goes
// on to the encounter roll. Escape is not a way out here, unlike in the elevator: the second case
// passes over it and waits for y.
TEST(Stairs, YesTakesThemNoRollsForEncounters) {
  struct Case {
    uint8_t stairs;
    const char* keys;
    DungeonStep step;
    int level;
  } cases[] = {
      {content_value::kStairsUp, "Y", DungeonStep::kLoadLevel, 2},
      {content_value::kStairsUp, "x1{ESC}y", DungeonStep::kLoadLevel, 2},
      {content_value::kStairsUp, "N", DungeonStep::kEncounterRoll, 3},
      {content_value::kStairsDown, "y", DungeonStep::kLoadLevel, 4},
      {content_value::kStairsDown, "{ENTER}n", DungeonStep::kEncounterRoll, 3},
  };
  for (const Case& c : cases) {
    TempDir dir;
    EventFixture f(c.keys, 3);
    f.set_party({{1, 100}});
    f.put(c.stairs);
    EXPECT_EQ(run_square_event(f.game), c.step) << c.keys;
    EXPECT_EQ(f.game.expedition.dungeon_level, c.level) << c.keys;
    EXPECT_EQ(f.device.discards, 0) << "keys typed ahead count";
    EXPECT_EQ(f.text(6, 31, 48), std::string(48, ' '));
    EXPECT_EQ(f.text(3, 33, 40), "(F)oward (R)ight (L)eft (K)ick (S)pecial");
    // Stairs are not used up by either answer, so the party can come back to the same square and
    // be asked again.
    EXPECT_EQ(f.game.expedition.content(), c.stairs);
  }
}

// The level is moved by one with no clamping at either end: 1 becomes 0 and 15 becomes 16. What
// those levels mean is left to the load that follows.
TEST(Stairs, QuestionsAndTheLevelsAtEitherEnd) {
  struct Case {
    uint8_t stairs;
    int level;
    const char* question;
    int after;
  } cases[] = {
      {content_value::kStairsUp, 1, "THERE ARE STAIRS GOING UP", 0},        // out of the dungeon
      {content_value::kStairsDown, 15, "THERE ARE STAIRS GOING DOWN", 16},  // the load kills
  };
  for (const Case& c : cases) {
    TempDir dir;
    {
      // The first fixture has no keys and stops at the question so that its text can be read. The
      // inner scope destroys it before the second fixture, which answers Y, is built in the same
      // directory.
      EventFixture f("", c.level);
      f.set_party({{1, 100}});
      f.put(c.stairs);
      EXPECT_THROW(run_square_event(f.game), SessionEnd);
      EXPECT_EQ(f.text(6, 31, 30),
                std::string(c.question) + std::string(30 - strlen(c.question), ' '));
      EXPECT_EQ(f.text(7, 31, 30), "DO YOU WISH TO TAKE THEM (Y/N)");
    }
    EventFixture f("Y", c.level);
    f.set_party({{1, 100}});
    f.put(c.stairs);
    EXPECT_EQ(run_square_event(f.game), DungeonStep::kLoadLevel);
    EXPECT_EQ(f.game.expedition.dungeon_level, c.after);
  }
}

TEST(Treasure, AwardsItsValueTimesTheLevelAndEmptiesTheSquare) {
  // Gold factor G = value x level, experience total 100 x G shared out; the same gold of
  // 1..100 x G for every member, living or dead.
  struct Case {
    uint8_t value;
    int level;
    int members;
    // The share is 100 x factor / members. For the first case the value 4 on level 3 gives factor
    // 12, so 1200 points among 5 members are 240 each.
    float share;
    float factor;
  } cases[] = {
      {content_value::kMediumTreasure, 3, 5, 240, 12},
      {content_value::kSmallTreasure, 1, 6, 50, 3},
      {content_value::kLargeTreasure, 15, 4, 1875, 75},
  };
  for (const Case& c : cases) {
    float lowest = 1e9f, highest = 0;
    for (uint32_t seed = 0; seed < 60; ++seed) {
      TempDir dir;
      EventFixture f("{ENTER}", c.level);
      // Member 2 has no health, yet counts in the division and receives a share. Six members are
      // always set up; party_size then cuts the party down to the number the case needs.
      f.set_party({{1, 100}, {1, 0}, {1, 100}, {1, 100}, {1, 100}, {1, 100}});
      f.game.party_size = c.members;
      f.put(c.value);
      f.game.random.set_state(seed * 279470u);
      // The copy predicts the roll without disturbing the game's generator. This holds only while
      // the gold roll is the first draw the event makes; a draw added before it would break the
      // match. A roll of 7 with factor 12 must give everyone 84.
      Random copy = f.game.random;
      float gold = copy.random_between(1, 100) * c.factor;
      print_at(f.console, 12, 31, std::string(48, 'X'));

      EXPECT_EQ(run_square_event(f.game), DungeonStep::kReturnToDungeon);
      EXPECT_EQ(f.game.expedition.content(), content_value::kEmpty);
      for (int i = 1; i <= c.members; ++i) {
        const Member& m = f.game.party[static_cast<size_t>(i)];
        EXPECT_EQ(m.experience, c.share) << int{c.value} << " member " << i;
        EXPECT_EQ(m.gold, gold) << int{c.value} << " member " << i;
      }
      lowest = std::min(lowest, gold);
      highest = std::max(highest, gold);
      if (seed == 0) {
        EXPECT_EQ(f.text(3, 38, 32), "YOU HAVE DISCOVERED A TREASURE !");
        EXPECT_EQ(f.text(4, 42, 23), "EACH CHARACTER RECIEVES");
        EXPECT_EQ(f.text(12, 31, 48), std::string(48, ' '));
      }
    }
    // For factor 12 the gold must lie between 12 and 1200. The last check shows that it really
    // varies over the 60 seeds.
    EXPECT_GE(lowest, c.factor);
    EXPECT_LE(highest, 100 * c.factor);
    EXPECT_LT(lowest, highest);
  }
}

TEST(SquareEvents, ALairMeetsTheLevelsMonstersTheFixedEncounterRecord102) {
  // Both fights begin at once with the square already empty; only the lair draws its
  // monster from the level's range.
  for (bool lair : {true, false}) {
    SCOPED_TRACE(lair ? "lair" : "fixed encounter");
    TempDir dir;
    // The catalogue and the level directory must be in place before the event runs, and the test
    // itself reads both to work out which monster to expect.
    install_game_data();
    EventFixture f("", 2);
    f.set_party({{1, 100}});
    f.put(lair ? content_value::kLair : content_value::kFixedEncounter);
    f.game.random.set_state(31337);
    // Taken before the event, so that the lair's monster number is the first draw of both
    // generators.
    Random copy = f.game.random;
    int number = kFixedEncounterRecord;
    if (lair) {
      RecordFile directory(kLevelDirectoryName, kLevelRecordLength);
      LevelRecord level = read_level_record(directory, 2);
      number = static_cast<int>(copy.random_between(static_cast<float>(level.monster_low),
                                                    static_cast<float>(level.monster_high)));
      // If the seed happened to draw the fixed record, a lair that ignored the level's range would
      // pass unnoticed.
      ASSERT_NE(number, kFixedEncounterRecord);
    }
    std::optional<MonsterRecord> record = read_monster_record(number);
    ASSERT_TRUE(record);

    EXPECT_THROW(run_square_event(f.game), SessionEnd);  // the fight waits for an option
    EXPECT_EQ(f.game.group.name, monster_group_name(record->name));
    EXPECT_EQ(f.game.expedition.content(), content_value::kEmpty);
  }
}

TEST(SquareEvents, LairFixedEncounterExitAndSquaresWithoutEvent) {
  struct Case {
    uint8_t content;
    uint8_t after;
  } encounters[] = {{content_value::kLair, 0}, {content_value::kFixedEncounter, 0}};
  for (const Case& c : encounters) {
    TempDir dir;  // no monster catalogue: no fight, but the square is used up
    EventFixture f("", 2);
    f.set_party({{1, 100}});
    f.put(c.content);
    run_square_event(f.game);
    EXPECT_EQ(f.game.expedition.content(), c.after) << int{c.content};
  }

  {
    TempDir dir;
    // Starting from level 9 shows that the exit goes straight to level 0 rather than one level up.
    // It needs no key and leaves its square as it was.
    EventFixture f("", 9);
    f.set_party({{1, 100}});
    f.put(content_value::kExit);
    EXPECT_EQ(run_square_event(f.game), DungeonStep::kLoadLevel);
    EXPECT_EQ(f.game.expedition.dungeon_level, 0);
    EXPECT_EQ(f.game.expedition.content(), content_value::kExit);
  }

  // Contents without an event must go directly to the encounter roll. The unchanged generator
  // state matters because a stray draw here would shift every later roll of the game.
  for (uint8_t content : {0, 1, 2, 7, 8, 21, 24, 27, 65, 68, 255}) {
    TempDir dir;
    EventFixture f("", 2);
    f.set_party({{1, 100}});
    f.put(content);
    print_at(f.console, 8, 40, "OLD TEXT");
    Random before = f.game.random;
    EXPECT_EQ(run_square_event(f.game), DungeonStep::kEncounterRoll) << int{content};
    EXPECT_EQ(f.game.random.state(), before.state()) << "no draw";
    EXPECT_EQ(f.text(8, 40, 8), "OLD TEXT");
    EXPECT_EQ(f.game.expedition.dungeon_level, 2);
  }
}
