// The traps: who is hit and by how much, the draws they make, the teleporter's moves and
// chains, and the party-killed test.
#include "dungeon/traps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "console/number_format.h"
#include "dungeon/message_area.h"
#include "dungeon/square_events.h"
#include "dungeon/view.h"
#include "tests/square_events/events_fixture.h"
#include "tests/support/scenario.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

constexpr uint8_t kArrow = content_value::kArrowTrap;
constexpr uint8_t kSpike = content_value::kSpikeTrap;
constexpr uint8_t kPit = content_value::kPit;
constexpr uint8_t kTeleporter = content_value::kTeleporter;
constexpr uint8_t kRock = content_value::kSolidRock;

}  // namespace

// The event picks one member and takes 50 x level / member level from him alone. Seeds are tried
// until each of the three members has been the victim once.
TEST(Traps, ArrowTrapHitsTheDrawnVictimBy50TimesLevelOverHisLevel) {
  // Level 3: a level-2 member loses 75, a level-6 member 25, and 20 health drops to 0.
  const float after[] = {0, 25, 75, 0};
  std::set<int> victims;
  // The cap of 99 seeds keeps the loop finite if some member can never be drawn; the count after
  // the loop then fails the test.
  for (uint32_t seed = 1; victims.size() < 3 && seed < 100; ++seed) {
    TempDir dir;
    EventFixture f("", 3);
    f.set_party({{2, 100}, {6, 100}, {2, 20}});
    f.put(kArrow);
    f.game.random.set_state(seed);
    // Making the same draw on a copy names the victim in advance. Since the copy draws just once,
    // equal states at the end also prove that the event drew nothing more.
    Random copy = f.game.random;
    int victim = static_cast<int>(copy.random_between(1, 3));
    victims.insert(victim);

    EXPECT_EQ(run_square_event(f.game), DungeonStep::kMessageReset);
    const float before[] = {0, 100, 100, 20};
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(f.game.party[static_cast<size_t>(i)].health, i == victim ? after[i] : before[i])
          << "seed " << seed << " member " << i;
    }
    EXPECT_EQ(f.text(5, 35, 12), f.game.party[static_cast<size_t>(victim)].name);
    EXPECT_EQ(f.text(6, 35, 23), "SET OFF AND ARROW TRAP ");
    EXPECT_EQ(f.game.random.state(), copy.state()) << "one draw only";
    EXPECT_EQ(f.game.expedition.content(), kArrow) << "the trap stays";
  }
  EXPECT_EQ(victims.size(), 3u);
}

// On level 1 a level-3 member loses 50 / 3 = 16.67 and keeps 83.33. Health is a fraction, so
// rounding the loss to 17 would fail here.
TEST(Traps, ArrowLossIsNotRounded) {
  TempDir dir;
  EventFixture f("", 1);
  f.set_party({{3, 100}});
  f.put(kArrow);
  run_square_event(f.game);
  EXPECT_FLOAT_EQ(f.game.party[1].health, 100.0f - 50.0f / 3.0f);
}

// The greatest loss is 50 x 1 / 50 = 1, so a roll of 1 to 1 makes the result certain for any seed.
// The third member has only half a point and must stop at 0, not go to -0.5.
TEST(Traps, SpikeTrapCostsLevel50MembersExactlyOneOnLevel1) {
  TempDir dir;
  EventFixture f("", 1);
  f.set_party({{50, 100}, {50, 40}, {50, 0.5f}});
  f.put(kSpike);
  f.game.random.set_state(777);
  // The victim is drawn although spikes hit everybody, and each member's loss is rolled even when
  // it can only be 1. Leaving out either draw would shift the random sequence.
  uint32_t expected = state_after(f.game.random, 1 + 3);  // the victim, then each member
  EXPECT_EQ(run_square_event(f.game), DungeonStep::kMessageReset);
  EXPECT_EQ(f.game.party[1].health, 99);
  EXPECT_EQ(f.game.party[2].health, 39);
  EXPECT_EQ(f.game.party[3].health, 0);
  EXPECT_EQ(f.text(5, 35, 35), "THE GROUP JUST SET OFF A SPIKE TRAP");
  EXPECT_EQ(f.game.random.state(), expected);
}

// Each member rolls his own loss, in party order, after the unused victim draw. The test repeats
// these draws on a copy and compares the exact health left.
TEST(Traps, PitLossIsOneToHWithHNotRounded) {
  // Level 2: H = 100 for a level-1 member and 33.33... for a level-3 member.
  int lowest = 1000, highest = 0;
  for (uint32_t seed = 0; seed < 400; ++seed) {
    TempDir dir;
    EventFixture f("", 2);
    f.set_party({{1, 100}, {3, 100}});
    f.put(kPit);
    f.game.random.set_state(seed * 40503u);
    Random copy = f.game.random;
    copy.next();  // the victim
    float first = std::floor(copy.next() * 100.0f + 1.0f);
    // Because H keeps its fraction, 34 is possible: a draw of 0.995 gives 33.17 + 1, which floors
    // to 34. With H cut to 33 the highest loss would be 33.
    float second = std::floor(copy.next() * (100.0f / 3.0f) + 1.0f);

    EXPECT_EQ(run_square_event(f.game), DungeonStep::kMessageReset);
    EXPECT_EQ(f.game.party[1].health, 100 - first) << "seed " << seed;
    EXPECT_EQ(f.game.party[2].health, 100 - second) << "seed " << seed;
    EXPECT_GE(second, 1);
    EXPECT_LE(second, 34);
    lowest = std::min(lowest, static_cast<int>(first));
    highest = std::max(highest, static_cast<int>(first));
    if (seed == 0) {
      EXPECT_EQ(f.text(5, 35, 30), "THE GROUP JUST FELL INTO A PIT");
    }
  }
  EXPECT_GE(lowest, 1);
  EXPECT_LE(highest, 100);
  // The wide margins check that the 400 rolls spread over the range, without demanding that both 1
  // and 100 turn up.
  EXPECT_LE(lowest, 5);
  EXPECT_GE(highest, 95);
}

// These values go through the common trap path without an effect of their own: one draw for the
// victim, old text cleared from the message area, then the message reset. One living member is
// enough to keep the result from being kPartyKilled.
TEST(Traps, InertValuesDrawTheVictimAndChangeNothing) {
  for (uint8_t value = 14; value <= 20; ++value) {
    TempDir dir;
    EventFixture f("", 4);
    f.set_party({{1, 10}, {1, 0}});
    f.put(value);
    print_at(f.console, 8, 40, "OLD TEXT");
    uint32_t expected = state_after(f.game.random, 1);
    EXPECT_EQ(run_square_event(f.game), DungeonStep::kMessageReset) << int{value};
    EXPECT_EQ(f.game.random.state(), expected);
    EXPECT_EQ(f.game.party[1].health, 10);
    EXPECT_TRUE(f.message_area_blank());
    EXPECT_EQ(f.game.expedition.content(), value);
  }
}

TEST(Traps, PanelRedrawnThenOneMessageDelay) {
  // Every trap but the teleporter shows its result in the party panel and waits once. Level
  // 3 and a level-2 member: the arrow costs 75, spikes and the pit 1..75, an inert trap 0.
  for (uint8_t trap : {kArrow, kSpike, kPit, uint8_t{17}}) {
    SCOPED_TRACE(int{trap});
    TempDir dir;
    EventFixture f("", 3);
    f.set_party({{2, 100}});
    f.put(trap);
    EXPECT_EQ(run_square_event(f.game), DungeonStep::kMessageReset);
    // Comparing the whole list checks both the length of the delay and that there is just one.
    EXPECT_EQ(f.device.pauses, std::vector<double>{10});
    float health = f.game.party[1].health;
    EXPECT_EQ(f.text(19, 71, 4), format_using("###%", health));
    // A loss of 75 leaves 25, and the smallest loss of 1 leaves 99. The inert trap must leave
    // exactly 100.
    float lowest = trap == kArrow ? 25 : trap == 17 ? 100 : 25;
    float highest = trap == kArrow ? 25 : trap == 17 ? 100 : 99;
    EXPECT_GE(health, lowest);
    EXPECT_LE(health, highest);
  }
}

// The test for a dead party runs after the damage and looks at all members. Spikes cost a level-50
// member 1 point here, so healths 1 and 1 end the party while 1 and 2 leave one survivor. Any
// health above 0 counts as alive, even 0.25.
TEST(Traps, PartyKilledWhenNobodyHasHealthAboveZero) {
  struct Case {
    uint8_t trap;
    std::initializer_list<MemberSetup> party;
    DungeonStep step;
  } cases[] = {
      {kSpike, {{50, 1}, {50, 1}}, DungeonStep::kPartyKilled},
      {kSpike, {{50, 1}, {50, 2}}, DungeonStep::kMessageReset},
      {kArrow, {{1, 50}}, DungeonStep::kPartyKilled},
      {15, {{1, 0}, {1, 0}}, DungeonStep::kPartyKilled},  // already dead: an inert trap too
      {15, {{1, 0}, {1, 0.25f}}, DungeonStep::kMessageReset},
  };
  for (const Case& c : cases) {
    TempDir dir;
    EventFixture f("", 1);
    f.set_party(c.party);
    f.put(c.trap);
    EXPECT_EQ(run_square_event(f.game), c.step) << int{c.trap};
  }
}

// With an infinite H a roll can give infinity, or not a number when 0 is multiplied by it.
// Comparisons with such a value are false, so health must end at a plain 0 for the party-killed
// test to work.
TEST(Traps, Level0MemberEndsAtZeroHealthNotANumberlessValue) {
  // Damaged roster data: 50 x L / 0 is infinite.
  for (uint8_t trap : {kArrow, kSpike, kPit}) {
    TempDir dir;
    EventFixture f("", 2);
    f.set_party({{0, 100}});
    f.put(trap);
    f.game.random.set_state(0xFFFFFF);
    EXPECT_EQ(run_square_event(f.game), DungeonStep::kPartyKilled);
    EXPECT_EQ(f.game.party[1].health, 0) << int{trap};
  }
}

// The level is filled with rock except for the teleporter and square (20,20). A landing back on
// the teleporter springs it again, so whatever the seed, the chain has to finish on the empty
// square.
TEST(Teleporter, LandsOnTheOnlySquareThatIsNotRockFacingARandomWay) {
  std::set<int> facings;
  for (uint32_t seed = 0; seed < 40; ++seed) {
    TempDir dir;
    EventFixture f("", 5, kRock);
    f.set_party({{1, 100}});
    f.put(kTeleporter);
    f.put(20, 20, content_value::kEmpty);
    f.game.random.set_state(seed * 123457u);
    print_at(f.console, 12, 40, "OLD TEXT");

    DungeonStep step = run_square_event(f.game);
    // An assertion that stops the test, as the screen and facing checks below mean nothing on
    // another square.
    ASSERT_EQ(f.game.expedition.square_offset, square_offset(20, 20)) << "seed " << seed;
    EXPECT_EQ(step, DungeonStep::kEncounterRoll);
    facings.insert(f.game.expedition.facing);
    EXPECT_EQ(f.text(1, 31, 48), std::string(14, ' ') + "OPTIONS:" + std::string(26, ' '));
    EXPECT_EQ(f.text(3, 33, 40), "(F)oward (R)ight (L)eft (K)ick (S)pecial");
    EXPECT_EQ(f.text(5, 31, 48), std::string(48, ' '));
    EXPECT_EQ(f.text(12, 31, 48), std::string(48, ' '));
  }
  // Forty seeds are enough for each of the four facings to come up, and the set would also show a
  // value outside 1 to 4.
  EXPECT_EQ(facings, (std::set<int>{1, 2, 3, 4}));
}

TEST(Teleporter, WaitsOnceThenRedrawsTheWholeWindowAtTheDestination) {
  TempDir dir;
  EventFixture f("", 5, kRock);
  f.set_party({{1, 100}});
  f.put(kTeleporter);
  const int destination = square_offset(20, 20);
  f.put(20, 20, content_value::kEmpty);
  Expedition& e = f.game.expedition;
  // Three different sides give the redrawn view something to show, so that a view drawn for the
  // wrong facing is more likely to differ.
  e.map.set_side(destination, kNorth, side_value::kDoor);
  e.map.set_side(destination, kEast, side_value::kWall);
  e.map.set_side(destination, kWest, side_value::kOpening);
  // A solid screen makes leftovers visible: a pixel the redraw fails to touch keeps colour 1 and
  // differs from the fresh window.
  f.console.fill(0, 0, 639, 199, 1);  // whatever the window held before
  // A seed whose first landing is the destination (square 521), not the teleporter (103).
  for (uint32_t seed = 1;; ++seed) {
    Random copy;
    copy.set_state(seed);
    // The copy must follow the game's draw order: victim first, then squares until one is not
    // rock. Square numbers count from 1 along rows of 25, so (20,20) is 20 x 25 + 20 + 1 = 521.
    copy.next();  // the victim
    float r = 0;
    do r = copy.random_between(1, 625);
    while (r != 521 && r != 103);
    // A first landing on the party's own teleporter would start a second hop, so such seeds are
    // passed over.
    if (r != 521) continue;
    f.game.random.set_state(seed);
    break;
  }

  EXPECT_EQ(run_square_event(f.game), DungeonStep::kEncounterRoll);
  EXPECT_EQ(f.device.pauses, std::vector<double>{10}) << "the message delay, no other pause";

  // The window is cleared, framed and drawn for the new square and facing, nothing else.
  EventFixture fresh("", 5, kRock);
  // Copying the expedition gives the second fixture the same map, square and facing. Its own
  // redraw then serves as the expected picture.
  fresh.game.expedition = e;
  redraw_view_window_a(fresh.game);
  for (int y = 0; y <= 125; ++y) {
    for (int x = 0; x <= 230; ++x) {
      ASSERT_EQ(f.console.screen().pixel(x, y), fresh.console.screen().pixel(x, y))
          << x << "," << y << " facing " << e.facing;
    }
  }
  EXPECT_EQ(f.console.screen().pixel(231, 0), 1) << "the column right of the window stays";
}

// Replays the whole chain on a copy of the generator. Equal final states prove the order and
// number of draws, which the landing square alone would not.
TEST(Teleporter, DrawOrderVictimSquaresFacing) {
  TempDir dir;
  EventFixture f("", 5, kRock);
  f.set_party({{1, 100}, {1, 100}});
  f.put(kTeleporter);
  f.put(24, 24, content_value::kEmpty);
  f.game.random.set_state(4242);
  Random copy = f.game.random;
  // Square 625 is the empty one, 103 the party's own teleporter, which springs again.
  constexpr float kEmptySquare = 625, kOwnSquare = 103;
  int draws = 0;
  float facing = 0;
  // One pass is one hop. Rock only repeats the square draw, but a landing on the teleporter
  // repeats everything, including the victim draw. The facing is drawn on each hop and the last
  // one counts.
  for (;;) {
    copy.random_between(1, 2);  // the victim
    float r = 0;
    do {
      r = copy.random_between(1, 625);
      ++draws;
    } while (r != kEmptySquare && r != kOwnSquare);
    facing = copy.random_between(1, 4);
    if (r == kEmptySquare) break;
  }

  EXPECT_EQ(run_square_event(f.game), DungeonStep::kEncounterRoll);
  EXPECT_EQ(f.game.expedition.square_offset, square_offset(24, 24));
  EXPECT_EQ(f.game.expedition.facing, facing);
  EXPECT_EQ(f.game.random.state(), copy.state()) << draws << " square draws";
}

// Level 3 against a level-2 member costs 50 x 3 / 2 = 75, leaving 25. The step returned is that of
// the trap, not of the teleporter.
TEST(Teleporter, RunsTheEventOfTheSquareItLandsOn) {
  // Every other square is an arrow trap: the party is hit at once after landing.
  TempDir dir;
  EventFixture f("", 3, kArrow);
  f.set_party({{2, 100}});
  f.put(kTeleporter);
  EXPECT_EQ(run_square_event(f.game), DungeonStep::kMessageReset);
  EXPECT_NE(f.game.expedition.square_offset, kStartOffset);
  EXPECT_EQ(f.game.party[1].health, 25);
  EXPECT_EQ(f.text(6, 35, 22), "SET OFF AND ARROW TRAP");
}

// The Y is still there for the question on arrival, so the teleporter must not consume a key on
// the way.
TEST(Teleporter, StairsAtTheDestinationAskTheirQuestion) {
  TempDir dir;
  EventFixture f("Y", 3, content_value::kStairsDown);
  f.set_party({{2, 100}});
  f.put(kTeleporter);
  EXPECT_EQ(run_square_event(f.game), DungeonStep::kLoadLevel);
  EXPECT_EQ(f.game.expedition.dungeon_level, 4);
}

// No square on these levels can end the chain, so only the hop limit does. The party then stays on
// a teleporter, unhurt, and play goes on to the encounter roll.
TEST(Teleporter, ChainEndsAfter625Hops) {
  struct Case {
    uint8_t fill;
    const char* what;
  } cases[] = {{kTeleporter, "teleporters only"}, {kRock, "teleporter and rock"}};
  for (const Case& c : cases) {
    TempDir dir;
    EventFixture f("", 7, c.fill);
    f.set_party({{1, 100}});
    f.put(kTeleporter);
    f.game.random.set_state(99);
    Random before = f.game.random;
    EXPECT_EQ(run_square_event(f.game), DungeonStep::kEncounterRoll) << c.what;
    EXPECT_EQ(f.game.expedition.content(), kTeleporter) << c.what;
    EXPECT_EQ(f.game.party[1].health, 100);
    // With teleporters everywhere the first square drawn is accepted, so each hop costs exactly
    // three draws. On the rock level the number of square draws varies, and no fixed total can be
    // checked.
    if (c.fill == kTeleporter) {
      // Every hop: the victim, one square, the facing.
      EXPECT_EQ(f.game.random.state(), state_after(before, 3 * kMaxTeleportHops));
    }
  }
}

// Nothing is put on the rock, so each square drawn is refused. The search must stop after
// kMaxTeleportDraws draws and report no destination instead of looping forever.
TEST(Teleporter, DestinationSearchGivesUpOnALevelOfRock) {
  TempDir dir;
  EventFixture f("", 7, kRock);
  Random before = f.game.random;
  EXPECT_EQ(teleport_destination(f.game), std::nullopt);
  EXPECT_EQ(f.game.random.state(), state_after(before, kMaxTeleportDraws));
}
