// The dungeon view in the headless console: one step (erase the view, move or turn, draw the
// new view), a full window redraw (variant A) and the full rebuild of the dungeon screen. The level
// is a corridor with walls and doors on both sides, close to the most lines a view ever draws.
#include <benchmark/benchmark.h>

#include "console/console.h"
#include "dungeon/expedition.h"
#include "dungeon/exploration.h"
#include "dungeon/view.h"
#include "frontends/headless/headless_device.h"
#include "startup/game.h"

namespace vorthane {
namespace {

constexpr int kRow = 12;
constexpr int kFirstColumn = 1;
constexpr int kLastColumn = 23;

// An east-west corridor on row 12 closed at both ends, a door on every third square's sides.
LevelMap corridor_level() {
  LevelMap map;
  map.assign(std::vector<uint8_t>(kMapBytes, 0));
  for (int column = kFirstColumn; column <= kLastColumn; ++column) {
    int offset = square_offset(kRow, column);
    uint8_t side = column % 3 == 0 ? side_value::kDoor : side_value::kWall;
    map.set_side(offset, kNorth, side);
    map.set_side(offset, kSouth, side);
  }
  map.set_side(square_offset(kRow, kFirstColumn), kWest, side_value::kWall);
  map.set_side(square_offset(kRow, kLastColumn), kEast, side_value::kWall);
  return map;
}

struct BenchGame {
  BenchGame() {
    console.select_graphics();
    game.expedition.map = corridor_level();
    game.expedition.square_offset = square_offset(kRow, kFirstColumn);
    game.expedition.facing = kEast;
    redraw_view_window_a(game);
  }
  HeadlessDevice device{{}, 12 * 3600, "bench"};
  Console console{device};
  Game game{console};
};

// Walks to the end of the corridor, turns round (two steps) and walks back.
void BM_ViewStep(benchmark::State& state) {
  BenchGame b;
  Expedition& e = b.game.expedition;
  for (auto _ : state) {
    draw_view(b.game, 0);
    if (e.side(e.facing) == side_value::kOpen) {
      e.step_forward();
    } else {
      e.turn_right();
    }
    draw_view(b.game, 1);
    benchmark::DoNotOptimize(b.console.screen().buffer().data());
  }
}
BENCHMARK(BM_ViewStep);

void BM_RedrawWindowA(benchmark::State& state) {
  BenchGame b;
  for (auto _ : state) {
    redraw_view_window_a(b.game);
    benchmark::DoNotOptimize(b.console.screen().buffer().data());
  }
}
BENCHMARK(BM_RedrawWindowA);

// The whole dungeon screen rebuilt as after arming: the panel of six members, the options,
// the position check and window redraw A.
void BM_FullRebuild(benchmark::State& state) {
  BenchGame b;
  b.game.party_size = 6;
  for (int i = 1; i <= 6; ++i) {
    Member& m = b.game.member(i);
    m.name = "MEMBER " + std::to_string(i) + "    ";
    m.character_class = static_cast<float>(i);
    m.gold = 1234.0f * static_cast<float>(i);
    m.energy = 100;
    m.health = 90;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(full_rebuild(b.game));
    benchmark::DoNotOptimize(b.console.screen().buffer().data());
  }
}
BENCHMARK(BM_FullRebuild);

// The renderer alone: the lines of one view, nothing drawn.
void BM_ViewLines(benchmark::State& state) {
  BenchGame b;
  const Expedition& e = b.game.expedition;
  for (auto _ : state)
    benchmark::DoNotOptimize(view_lines(e.map, e.square_offset, e.facing, false));
}
BENCHMARK(BM_ViewLines);

}  // namespace
}  // namespace vorthane

BENCHMARK_MAIN();
