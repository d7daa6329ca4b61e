// The main loop: turning, forward and kick, bumps and fatigue, regeneration by the clock,
// the encounter roll's draws and squares on the edge of the grid.
#include <gtest/gtest.h>

#include "dungeon/exploration.h"
#include "startup/game.h"
#include "tests/exploration/dungeon_fixture.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

// Row 4, columns 1-7, with a door east of column 4 and a secret door east of column 5;
// above it (5,2) and (5,3), joined to the corridor and to each other one way only: open
// from the west, a wall from the east.
FixtureLevel hall() {
  FixtureLevel level;
  level.corridor(4, 1, 7)
      .join(4, 4, kEast, side_value::kDoor)
      .join(4, 5, kEast, side_value::kSecretDoor)
      .floor(5, 2)
      .floor(5, 3)
      .join(4, 2, kNorth)
      .join(4, 3, kNorth)
      .face(5, 2, kEast, side_value::kOpen);
  return level;
}

struct Walk {
  int offset;
  int facing;
  int tones;
};

Walk walk(const std::string& keys, int row, int column, int facing, FixtureLevel level = hall()) {
  TempDir dir;
  install_levels({level});
  DungeonGame d(keys);
  d.stand(1, row, column, facing);
  d.run(DungeonStep::kLoadLevel);
  return {d.game.expedition.square_offset, d.game.expedition.facing, d.sc.device.tones()};
}

}  // namespace

TEST(MainLoop, TurnsWalksAndKicksByTheSideAhead) {
  struct Case {
    const char* keys;
    int row, column, facing;  // the start
    int to_row, to_column, to_facing;
    int tones;
  } cases[] = {
      {"R", 4, 2, kEast, 4, 2, kSouth, 0},
      {"rrrr", 4, 2, kEast, 4, 2, kEast, 0},  // lower case counts as capital
      {"L", 4, 2, kNorth, 4, 2, kWest, 0},
      {"F", 4, 2, kEast, 4, 3, kEast, 0},
      {"FF", 4, 3, kEast, 4, 4, kEast, 1},  // a door stops walking
      {"K", 4, 4, kEast, 4, 5, kEast, 0},   // and gives way to a kick
      {"K", 4, 5, kEast, 4, 6, kEast, 0},   // so does a secret door
      {"F", 4, 5, kEast, 4, 5, kEast, 1},
      {"K", 4, 2, kEast, 4, 2, kEast, 1},    // a kick does not pass an open side
      {"K", 4, 2, kSouth, 4, 2, kSouth, 1},  // nor a wall
      {"F", 4, 2, kSouth, 4, 2, kSouth, 1},
      {"F", 4, 2, kNorth, 5, 2, kNorth, 0},
      {"Q7{F1} {ENTER}", 4, 2, kEast, 4, 2, kEast, 0},  // keys that mean nothing
  };
  for (const Case& k : cases) {
    Walk w = walk(k.keys, k.row, k.column, k.facing);
    EXPECT_EQ(w.offset, square_offset(k.to_row, k.to_column)) << k.keys;
    EXPECT_EQ(w.facing, k.to_facing) << k.keys;
    EXPECT_EQ(w.tones, k.tones) << k.keys;
  }
}

TEST(MainLoop, OneWayWallLetsThePartyThroughInItsDirectionOnly) {
  Walk there = walk("F", 5, 2, kEast);
  EXPECT_EQ(there.offset, square_offset(5, 3));
  Walk back = walk("F", 5, 3, kWest);
  EXPECT_EQ(back.offset, square_offset(5, 3));
  EXPECT_EQ(back.tones, 1);
  // Round the other way: down, along and up again.
  Walk round = walk("RFLLFLLFRFR", 5, 3, kWest);
  EXPECT_EQ(round.offset, square_offset(5, 3));
}

// A hand-edited level may leave an edge square's outer side open: the missing square
// beyond counts as a wall, so no step leaves the grid (or wraps to the next row).
TEST(MainLoop, OpenSidesOnTheEdgeOfTheGridAreWalls) {
  FixtureLevel level;
  level.floor(0, 0).floor(0, 24).floor(24, 24).floor(1, 0).floor(24, 0);
  level.face(0, 0, kSouth, side_value::kOpen).face(0, 0, kWest, side_value::kOpening);
  level.face(0, 24, kEast, side_value::kOpen).face(24, 24, kNorth, side_value::kOpen);
  level.face(24, 0, kWest, side_value::kDoor);
  struct Case {
    const char* keys;
    int row, column, facing;
  } cases[] = {
      {"F", 0, 0, kSouth},   {"F", 0, 0, kWest},  {"F", 0, 24, kEast},
      {"F", 24, 24, kNorth}, {"K", 24, 0, kWest},
  };
  for (const Case& k : cases) {
    Walk w = walk(k.keys, k.row, k.column, k.facing, level);
    EXPECT_EQ(w.offset, square_offset(k.row, k.column)) << k.row << "," << k.column;
    EXPECT_EQ(w.tones, 1) << k.row << "," << k.column;
  }
}

TEST(MainLoop, TenBlockedPressesCostOneFatigueStep) {
  TempDir dir;
  install_levels({hall()});
  DungeonGame d("FFFFFFFFF", {explorer("ANN"), explorer("BOB")});
  d.member(2).stamina = 18;
  d.stand(1, 4, 2, kSouth);
  d.run(DungeonStep::kLoadLevel);
  EXPECT_EQ(d.game.expedition.step_count, 9);
  EXPECT_EQ(d.member(1).energy, 100);

  DungeonGame ten("FFFFFFFFFF", {explorer("ANN"), explorer("BOB")});
  ten.member(1).stamina = 10;
  ten.member(2).stamina = 18;
  ten.stand(1, 4, 2, kSouth);
  ten.run(DungeonStep::kLoadLevel);
  EXPECT_EQ(ten.game.expedition.square_offset, 510);
  EXPECT_EQ(ten.game.expedition.step_count, 0);
  EXPECT_EQ(ten.sc.device.tones(), 10);
  EXPECT_EQ(ten.member(1).energy, 95);
  EXPECT_EQ(ten.member(2).energy, 96);
  EXPECT_EQ(ten.text(19, 63, 4), " 95%");
  EXPECT_EQ(ten.text(20, 63, 4), " 96%");
}

TEST(MainLoop, KicksCountTowardsTheNextForwardStep) {
  TempDir dir;
  install_levels({hall()});
  DungeonGame d("KKKKKKKKKKF");
  d.member(1).stamina = 10;
  d.stand(1, 4, 2, kSouth);
  d.run(DungeonStep::kLoadLevel);
  EXPECT_EQ(d.game.expedition.step_count, 0);
  EXPECT_EQ(d.member(1).energy, 95);  // one fatigue step, at the F
  EXPECT_EQ(d.sc.device.tones(), 11);
}

TEST(Fatigue, StaminaSetsTheLossAndExhaustionCostsHealth) {
  struct Case {
    float stamina, energy, health;
    float to_energy, to_health;
    const char* shown;
  } cases[] = {
      {10, 100, 100, 95, 100, " 95%"}, {18, 100, 100, 96, 100, " 96%"},
      {10, 5, 100, 0, 99, "  0%"},     {18, 2, 0.5f, 0, 0, "  0%"},
      {10, 3, 0, 0, 0, "  0%"},        {60, 99, 100, 100, 100, "100%"},
      {2, 50, 100, 44, 100, " 44%"},  // INT(-0.125) is -1
  };
  TempDir dir;
  for (const Case& k : cases) {
    DungeonGame d("");
    d.member(1).stamina = k.stamina;
    d.member(1).energy = k.energy;
    d.member(1).health = k.health;
    fatigue_step(d.game);
    EXPECT_EQ(d.member(1).energy, k.to_energy) << k.stamina << " " << k.energy;
    EXPECT_FLOAT_EQ(d.member(1).health, k.to_health) << k.stamina << " " << k.energy;
    EXPECT_EQ(d.text(19, 63, 4), k.shown);
    EXPECT_EQ(d.text(19, 71, 4), "    ");  // health is not printed here
  }
}

TEST(Regeneration, EveryPassWhileTheSecondsRead00) {
  TempDir dir;
  install_levels({hall()});
  struct Case {
    const char* keys;
    int passes;
  } cases[] = {
      {"{CLOCK 12:01:00}{IDLE 3}", 3},
      {"{CLOCK 12:01:00}FR{IDLE 1}", 3},  // passes with keys regenerate too
      {"{CLOCK 12:01:01}{IDLE 3}", 0},
      {"{CLOCK 23:59:59}{IDLE 2}", 0},
  };
  for (const Case& k : cases) {
    DungeonGame d(k.keys, {explorer("ANN"), explorer("DEAD"), explorer("FULL")});
    d.member(1).energy = 50;
    d.member(1).health = 50;
    d.member(2).energy = 50;
    d.member(2).health = 0;
    d.member(3).regeneration = 250;
    d.stand(1, 4, 2, kEast);
    d.run(DungeonStep::kLoadLevel);
    // Regeneration 12: energy INT(6) and health INT(2) a pass.
    EXPECT_EQ(d.member(1).energy, 50 + 6 * k.passes) << k.keys;
    EXPECT_EQ(d.member(1).health, 50 + 2 * k.passes) << k.keys;
    EXPECT_EQ(d.member(2).energy, 50 + 6 * k.passes) << k.keys;
    EXPECT_EQ(d.member(2).health, 0) << k.keys;
    EXPECT_EQ(d.member(3).energy, 100) << k.keys;
    if (k.passes > 0) {
      EXPECT_EQ(d.text(19, 63, 12), " " + std::to_string(50 + 6 * k.passes) + "%     " +
                                        std::to_string(50 + 2 * k.passes) + "%");
      EXPECT_EQ(d.text(20, 71, 4), "  0%");
      EXPECT_EQ(d.text(21, 63, 4), "100%");
    }
  }
}

TEST(Regeneration, GivesNothingAboveAHundred) {
  TempDir dir;
  DungeonGame d("");
  d.member(1).regeneration = 18;
  d.member(1).energy = 97;
  d.member(1).health = 99.5f;
  regenerate(d.game);
  EXPECT_EQ(d.member(1).energy, 100);
  EXPECT_EQ(d.member(1).health, 100);
}

namespace {

// The first generator state whose encounter roll meets a group on its first draw, and, when
// `kept_away_on_second`, whose second draw (an idle pass's) then keeps it away; 0 if none.
uint32_t lucky_state(bool kept_away_on_second) {
  Random probe;
  for (uint32_t state = 1; state < (1u << 24); ++state) {
    probe.set_state(state);
    if (probe.random_between(1, 3500) > 10) continue;
    if (!kept_away_on_second || probe.random_between(1, 105) > 10) return state;
  }
  return 0;
}

}  // namespace

// The roll draws once on a pass with a key, and a second time on an idle pass whose first
// draw came out at 10 or less.
TEST(EncounterRoll, DrawsOnceWithAKeyAndTwiceWhenIdleAndLucky) {
  TempDir dir;
  DungeonGame d("");
  // A state whose first draw meets a group and whose second keeps it away.
  const uint32_t lucky = lucky_state(true);
  ASSERT_NE(lucky, 0u);
  Random probe;
  auto after = [](uint32_t state, int draws) {
    Random r;
    r.set_state(state);
    for (int i = 0; i < draws; ++i) r.next();
    return r.state();
  };
  probe.set_state(lucky + 1);
  ASSERT_GT(probe.random_between(1, 3500), 10);
  struct Case {
    uint32_t state;
    bool key;
    int draws;
  } cases[] = {
      {lucky + 1, true, 1},
      {lucky + 1, false, 1},
      {lucky, false, 2},
  };
  for (const Case& k : cases) {
    d.game.random.set_state(k.state);
    d.game.expedition.pending_key.reset();
    if (k.key) d.game.expedition.pending_key = 'Q';
    EXPECT_EQ(encounter_roll(d.game), DungeonStep::kMainLoop);
    EXPECT_EQ(d.game.random.state(), after(k.state, k.draws)) << k.draws;
  }
}

// The full rebuild keeps the key of its command pending, so its roll draws once; a level
// load forgets the key, so the same draws are rolled as for an idle pass.
TEST(EncounterRoll, KeyStaysPendingThroughTheRebuildButNotTheLoad) {
  TempDir dir;
  install_game_data();
  install_levels({hall()});
  const uint32_t lucky = lucky_state(true);
  ASSERT_NE(lucky, 0u);
  struct Case {
    DungeonStep step;
    bool meets;
  } cases[] = {{DungeonStep::kFullRebuild, true}, {DungeonStep::kLoadLevel, false}};
  for (const Case& k : cases) {
    DungeonGame d("");
    d.stand(1, 4, 2, kEast);
    load_level(d.game);
    d.game.random.set_state(lucky);
    d.game.expedition.pending_key = 'S';
    d.run(k.step);
    EXPECT_EQ(d.game.group.count >= 1, k.meets) << (k.meets ? "rebuild" : "load");
  }
}

// A roll that comes out at 10 or less with a key pending brings on a wandering group.
TEST(EncounterRoll, ASuccessfulRollBeginsAnEncounter) {
  TempDir dir;
  install_game_data();
  install_levels({hall()});
  const uint32_t lucky = lucky_state(false);
  ASSERT_NE(lucky, 0u);
  DungeonGame d("");
  d.stand(1, 4, 2, kEast);
  load_level(d.game);
  d.game.random.set_state(lucky);
  d.game.expedition.pending_key = 'R';
  d.run(DungeonStep::kEncounterRoll);  // the fight waits for the members' options
  EXPECT_GE(d.game.group.count, 1);
}
