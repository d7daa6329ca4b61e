// The special menu: its lines, exit, look, delay, cast and arm.
#include "dungeon/command_menu.h"

#include <gtest/gtest.h>

#include "console/fatal.h"
#include "dungeon/exploration.h"
#include "startup/game.h"
#include "tests/exploration/dungeon_fixture.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

constexpr float kWizard = 1, kWarlord = 2, kPriest = 3, kNinja = 5, kThief = 6, kBard = 7;

// The party on level 1 at (4,2) (or `column` of `row`) facing east; what lies ahead is set
// per test.
struct Menu {
  explicit Menu(const std::string& keys, std::vector<Member> party = {explorer("ANN")},
                FixtureLevel level = FixtureLevel().corridor(4, 1, 3), int row = 4, int column = 2)
      : d(keys, std::move(party)) {
    install_levels({level});
    d.stand(1, row, column, kEast);
    load_level(d.game);
  }
  // The special menu on its own; nothing when the script ran out first.
  std::optional<DungeonStep> run() {
    try {
      return command_menu(d.game);
    } catch (const SessionEnd&) {
      return std::nullopt;
    }
  }
  DungeonGame d;
};

// A generator state whose next draw from 1..100 is `value`.
uint32_t state_drawing(float value) {
  Random r;
  for (uint32_t state = 1;; ++state) {
    r.set_state(state);
    if (r.random_between(1, 100) == value) return state;
  }
}

}  // namespace

TEST(SpecialMenu, ShowsItsLinesAndExitsToMovement) {
  TempDir dir;
  Menu m("");
  m.run();
  EXPECT_EQ(m.d.text(2, 35, 31), "(L)ook   (C)ast spell   (D)elay");
  EXPECT_EQ(m.d.text(3, 31, 48), "    (A)rm    (S)ave game    (E)xit" + std::string(14, ' '));
  // Other keys are ignored; E goes back to movement with the view window redrawn.
  Menu e("QF1{ESC}e");
  EXPECT_EQ(e.run(), DungeonStep::kReturnToDungeon);

  DungeonGame d("SE");
  d.stand(1, 4, 2, kEast);
  d.run(DungeonStep::kLoadLevel);
  EXPECT_EQ(d.text(2, 31, 48), std::string(48, ' '));
  EXPECT_EQ(d.text(3, 31, 48), "  (F)oward (R)ight (L)eft (K)ick (S)pecial" + std::string(6, ' '));
}

TEST(Look, ChanceByClassLevelAndAgility) {
  TempDir dir;
  struct Case {
    float character_class, level, agility, chance;
  } cases[] = {
      {kThief, 1, 12, 62}, {kNinja, 1, 12, 42},  {kThief, 4, 15, 74},
      {kNinja, 3, 18, 52}, {kWizard, 1, 18, 10}, {kPriest, 7, 3, 16},
  };
  DungeonGame d("");
  for (const Case& k : cases) {
    d.member(1).character_class = k.character_class;
    d.member(1).level = k.level;
    d.member(1).agility = k.agility;
    EXPECT_EQ(look_chance(d.game, 1), k.chance) << k.character_class << " " << k.level;
  }
}

TEST(Look, ReportsWhatLiesAheadAndDisarmsTraps) {
  TempDir dir;
  struct Case {
    uint8_t side;
    uint8_t content;
    float draw;  // chance 62: a THIEF of level 1 with agility 12
    const char* behind;
    const char* found;
    uint8_t after;
  } cases[] = {
      {side_value::kWall, content_value::kSpikeTrap, 62, "BEHIND THE WALL",
       "YOU FIND AND DISARM A TRAP", 0},
      {side_value::kDoor, content_value::kArrowTrap, 1, "BEHIND THE DOOR",
       "YOU FIND AND DISARM A TRAP", 0},
      {side_value::kSecretDoor, content_value::kPit, 40, "BEHIND THE SECRET DOOR",
       "YOU FIND AND DISARM A TRAP", 0},
      {side_value::kOpen, content_value::kSpikeTrap, 63, "", "NOTHING FOUND", 11},
      {side_value::kOpening, content_value::kTeleporter, 5, "", "IS AN UNIDENTIFIABLE OJECT", 13},
      {side_value::kOpen, content_value::kLair, 5, "", "YOU HEAR HEAVY BREATHING", 9},
      {side_value::kWall, content_value::kSolidRock, 5, "BEHIND THE WALL", "IS SOLID ROCK", 1},
      {side_value::kOpen, content_value::kEmpty, 5, "", "NOTHING FOUND", 0},
      {side_value::kOpen, content_value::kExit, 5, "", "IS AN UNIDENTIFIABLE OJECT", 67},
      {side_value::kOpen, 14, 5, "", "IS AN UNIDENTIFIABLE OJECT", 14},  // inert trap
  };
  for (const Case& k : cases) {
    FixtureLevel level;
    level.corridor(4, 1, 3).join(4, 2, kEast, k.side).floor(4, 3, k.content);
    Member thief = explorer("TOM", kThief);
    Menu m("L1", {thief}, level);
    m.d.game.random.set_state(state_drawing(k.draw));
    ASSERT_EQ(m.run(), DungeonStep::kMessageReset);
    std::string behind = k.behind;
    EXPECT_EQ(m.d.text(6, 35, 15), "WHO WILL LOOK ?");
    EXPECT_EQ(m.d.text(8, 35, 30), behind + std::string(30 - behind.size(), ' ')) << k.found;
    EXPECT_EQ(m.d.text(9, 35, 26), std::string(k.found) + std::string(26 - strlen(k.found), ' '));
    EXPECT_EQ(m.d.game.expedition.map.content(square_offset(4, 3)), k.after) << k.found;
  }
}

TEST(Look, OnlyTheLivingLookAndBeyondTheEdgeIsRock) {
  TempDir dir;
  // Member 2 would find the trap for certain but is dead; member 1 never finds anything.
  FixtureLevel level;
  level.corridor(4, 1, 3).floor(4, 3, content_value::kSpikeTrap);
  Member dead = explorer("TOM", kThief, 30);
  dead.health = 0;
  Member weak = explorer("ANN", kWizard, 1);
  Menu m("L2931", {weak, dead}, level);
  m.d.game.random.set_state(state_drawing(11));
  EXPECT_EQ(m.run(), DungeonStep::kMessageReset);
  EXPECT_EQ(m.d.text(9, 35, 13), "NOTHING FOUND");
  EXPECT_EQ(m.d.game.expedition.map.content(square_offset(4, 3)), content_value::kSpikeTrap);

  // A hand-edited edge square open to the east: beyond it lies rock, not the next row.
  FixtureLevel edge;
  edge.floor(4, 24).floor(5, 0, content_value::kSpikeTrap).face(4, 24, kEast, side_value::kOpen);
  Menu e("L1", {explorer("TOM", kThief, 30)}, edge, 4, 24);
  EXPECT_EQ(e.run(), DungeonStep::kMessageReset);
  EXPECT_EQ(e.d.text(8, 35, 15), "BEHIND THE WALL");
  EXPECT_EQ(e.d.text(9, 35, 13), "IS SOLID ROCK");
  EXPECT_EQ(e.d.game.expedition.map.content(square_offset(5, 0)), content_value::kSpikeTrap);
}

TEST(Look, IsFollowedByTheMessageResetAndNoRoll) {
  TempDir dir;
  install_levels({FixtureLevel().corridor(4, 1, 3)});
  DungeonGame d("SL1");
  d.stand(1, 4, 2, kEast);
  const uint32_t start = 77;
  d.game.random.set_state(start);
  d.run(DungeonStep::kLoadLevel);
  EXPECT_EQ(d.text(9, 35, 13), std::string(13, ' '));  // the message area cleared again
  EXPECT_EQ(d.text(3, 33, 40), "(F)oward (R)ight (L)eft (K)ick (S)pecial");
  // The draws: the idle roll after the load, then only the look's.
  Random r;
  r.set_state(start);
  if (r.random_between(1, 3500) <= 10) r.next();
  r.next();
  EXPECT_EQ(d.game.random.state(), r.state());
}

TEST(Delay, TakesANumberWithinBounds) {
  TempDir dir;
  struct Case {
    const char* keys;
    float delay;
  } cases[] = {
      {"D100{ENTER}", 100},  {"D40000{ENTER}", 32767}, {"D32767{ENTER}", 32767},
      {"D-5{ENTER}", 0},     {"D0{ENTER}", 0},         {"dTEN{ENTER}12{ENTER}", 12},
      {"D2.5{ENTER}", 2.5f},
  };
  for (const Case& k : cases) {
    Menu m(k.keys);
    EXPECT_EQ(m.run(), DungeonStep::kMessageReset) << k.keys;
    EXPECT_EQ(m.d.game.delay_count, k.delay) << k.keys;
  }
  Menu m("D");
  m.run();
  EXPECT_EQ(m.d.text(5, 35, 14), "ENTER DELAY ? ");
}

TEST(Cast, ZeroLeavesAndOnlyLivingCastersAreChosen) {
  TempDir dir;
  Member dead = explorer("DEAD", kWizard);
  dead.health = 0.5f;
  std::vector<Member> party = {explorer("WAR", kWarlord), dead, explorer("BARD", kBard)};
  Menu zero("C0", party);
  EXPECT_EQ(zero.run(), DungeonStep::kMessageReset);
  EXPECT_EQ(zero.d.text(6, 35, 28), "WHO WILL CAST SPELL (0-EXIT)");

  // The WARLORD, the dead WIZARD and a digit past the party are ignored: 0 still leaves.
  Menu ignored("C1240", party);
  EXPECT_EQ(ignored.run(), DungeonStep::kMessageReset);
  EXPECT_EQ(ignored.d.text(6, 35, 28), "WHO WILL CAST SPELL (0-EXIT)");

  // The BARD is asked for a spell; an empty one goes back to the choice of caster.
  Menu empty("C3{ENTER}", party);
  EXPECT_FALSE(empty.run().has_value());
  EXPECT_EQ(empty.d.text(6, 35, 40), "WHO WILL CAST SPELL (0-EXIT)            ");
  Menu asked("C3", party);
  asked.run();
  EXPECT_EQ(asked.d.text(6, 35, 40), "ENTER SPELL? " + std::string(27, ' '));
}

TEST(Arm, ZeroCancelsAndAMemberGetsTheTextScreen) {
  TempDir dir;
  std::vector<Member> party = {explorer("ANN"), explorer("BOB")};
  Menu zero("A370", party);
  EXPECT_EQ(zero.run(), DungeonStep::kMessageReset);
  EXPECT_EQ(zero.d.text(6, 35, 24), "WHO DO YOU WISH TO SEE ?");
  EXPECT_EQ(zero.d.sc.console.screen().row(), 8);

  Menu chosen("A2E", party);
  EXPECT_EQ(chosen.run(), DungeonStep::kFullRebuild);
  EXPECT_EQ(chosen.d.sc.console.screen().mode(), ScreenMode::kGraphics);
  EXPECT_EQ(chosen.d.text(3, 33, 40), "(F)oward (R)ight (L)eft (K)ick (S)pecial");
}

// A refused spell asks for the spell again, not for the caster; what is typed then is cast.
TEST(Cast, ARefusedSpellIsAskedForAgain) {
  TempDir dir;
  Member bard = explorer("BARD", kBard);
  bard.knowledge = 30;  // no spell fails
  Menu asked("C1XYZZY{ENTER}", {bard});
  EXPECT_FALSE(asked.run().has_value());
  EXPECT_EQ(asked.d.text(6, 35, 40), "ENTER SPELL? " + std::string(27, ' '));
  EXPECT_EQ(asked.d.text(13, 43, 36), std::string(36, ' '));  // the refusal is wiped
  EXPECT_EQ(asked.d.member(1).action, "Z");

  Menu cast("C1XYZZY{ENTER}LOCAT{ENTER}x", {bard});
  EXPECT_EQ(cast.run(), DungeonStep::kMessageReset);
  EXPECT_EQ(cast.d.member(1).energy, 60);
}

// A cast goes on by what the spell did: the panel and the message reset, the full rebuild
// after a changed map, the level load after a move; the energy left is INT(units / level).
TEST(Cast, EnergyIsWrittenBackAndTheResultDecidesWhatFollows) {
  TempDir dir;
  struct Case {
    const char* keys;
    float character_class, level;
    DungeonStep next;
    float energy;
  } cases[] = {
      {"C1LOCAT{ENTER}x", kBard, 1, DungeonStep::kMessageReset, 60},    // 100 - 40 units
      {"C1WALL UP{ENTER}", kWizard, 7, DungeonStep::kFullRebuild, 60},  // INT((700 - 275) / 7)
      {"C1TELEP{ENTER}1{ENTER}3{ENTER}4{ENTER}", kWizard, 7, DungeonStep::kLoadLevel, 35},
  };
  for (const Case& k : cases) {
    Member caster = explorer("MAGE", k.character_class, k.level);
    caster.knowledge = 30;  // no spell fails
    Menu m(k.keys, {caster});
    EXPECT_EQ(m.run(), k.next) << k.keys;
    EXPECT_EQ(m.d.member(1).energy, k.energy) << k.keys;
  }
}

TEST(Cast, AMovedPartyLoadsTheLevelAndAWallRebuildsTheScreen) {
  TempDir dir;
  Member wizard = explorer("MAGE", kWizard, 7);
  wizard.knowledge = 30;
  install_levels({FixtureLevel().corridor(4, 1, 3).floor(4, 3, content_value::kSpikeTrap)});
  DungeonGame moved("SC1TELEP{ENTER}1{ENTER}3{ENTER}4{ENTER}", {wizard});
  moved.stand(1, 4, 1, kEast);
  moved.run(DungeonStep::kLoadLevel);
  EXPECT_EQ(moved.game.expedition.square_offset, square_offset(4, 3));
  EXPECT_EQ(moved.member(1).health, 100);  // arriving by a load springs no trap
  EXPECT_EQ(moved.text(3, 33, 40), "(F)oward (R)ight (L)eft (K)ick (S)pecial");

  DungeonGame walled("SC1WALL UP{ENTER}F", {wizard});
  walled.stand(1, 4, 1, kEast);
  walled.run(DungeonStep::kLoadLevel);
  EXPECT_EQ(walled.game.expedition.square_offset, square_offset(4, 1));
  EXPECT_EQ(walled.sc.device.tones(), 1);
  EXPECT_EQ(walled.text(3, 33, 40), "(F)oward (R)ight (L)eft (K)ick (S)pecial");
}
