// The view as the player sees it: golden 640 x 200 pictures of the view window drawn through
// a console on the headless device, erasing, turning and the two window redraws.
//
// The pictures are tests/fixtures/view/NAME.pbm. After a deliberate change to the view, run
// the tests with VORTHANE_UPDATE_GOLDENS=1 to rewrite them, look at them, and commit them.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dungeon/expedition.h"
#include "dungeon/view.h"
#include "startup/game.h"
#include "tests/dungeon_view/view_fixture.h"
#include "tests/support/scenario.h"

namespace vorthane {
namespace {

using testing::corridor;
using testing::kViewStart;
using testing::ScriptedConsole;
using testing::sight_map;
using testing::SightLine;
using testing::TempDir;
using testing::window_pixels;

constexpr uint8_t kO = side_value::kOpen;
constexpr uint8_t kW = side_value::kWall;
constexpr uint8_t kD = side_value::kDoor;
constexpr uint8_t kS = side_value::kSecretDoor;
constexpr uint8_t kP = side_value::kOpening;
constexpr uint8_t kDark = content_value::kDark;

// The four frame corners, where erasing a depth-1 side wall leaves a black point.
bool frame_corner(int x, int y) {
  return (x == 0 || x == 230) && (y == 0 || y == 125);
}

// The screen as a binary PBM (a set bit is black there, white in the buffer).
std::string pbm(const Screen& screen) {
  std::string out = "P4\n640 200\n";
  for (int y = 0; y < kHeight; ++y) {
    for (int b = 0; b < kColumns; ++b)
      out.push_back(static_cast<char>(~screen.byte_at(Screen::byte_offset(b * 8, y))));
  }
  return out;
}

std::string golden_path(const std::string& name) {
  return testing::env("VORTHANE_SOURCE") + "/tests/fixtures/view/" + name + ".pbm";
}

// Compares the screen with its golden picture, or rewrites the picture when asked to.
void expect_golden(const Screen& screen, const std::string& name) {
  std::string actual = pbm(screen);
  std::string path = golden_path(name);
  if (testing::env("VORTHANE_UPDATE_GOLDENS") == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::string expected = testing::read_text(path);
  ASSERT_FALSE(expected.empty()) << path << " is missing; VORTHANE_UPDATE_GOLDENS=1 writes it";
  ASSERT_EQ(expected.size(), actual.size()) << path;
  if (expected == actual) return;
  int differ = 0, first = -1;
  for (size_t i = 11; i < actual.size(); ++i) {
    int bits = __builtin_popcount(static_cast<uint8_t>(expected[i] ^ actual[i]));
    if (bits && first < 0) first = static_cast<int>(i - 11);
    differ += bits;
  }
  ADD_FAILURE() << name << ": " << differ << " pixels differ, the first near x "
                << first % kColumns * 8 << " y " << first / kColumns;
}

// A game on the headless console in graphics mode standing at the start of `sight`.
struct ViewGame {
  explicit ViewGame(const SightLine& sight, int facing = kEast) {
    sc.console.select_graphics();
    game.expedition.map = sight_map(sight, facing);
    game.expedition.square_offset = kViewStart;
    game.expedition.facing = facing;
  }
  const Screen& screen() const { return sc.console.screen(); }

  TempDir dir;
  ScriptedConsole sc{""};
  Game game{sc.console};
};

struct PictureCase {
  const char* name;
  SightLine sight;
};

SightLine ahead_at(int depth, uint8_t value) {
  SightLine sight = corridor(kW, kW);
  sight.resize(static_cast<size_t>(depth));
  sight.back().ahead = value;
  return sight;
}

std::vector<PictureCase> picture_cases() {
  std::vector<PictureCase> cases;
  const char* wall_names[] = {"wall_ahead_1", "wall_ahead_2", "wall_ahead_3", "wall_ahead_4"};
  const char* door_names[] = {"door_ahead_1", "door_ahead_2", "door_ahead_3", "door_ahead_4"};
  for (int depth = 1; depth <= 4; ++depth) {
    cases.push_back({wall_names[depth - 1], ahead_at(depth, kW)});
    cases.push_back({door_names[depth - 1], ahead_at(depth, kD)});
  }
  cases.push_back({"long_corridor", corridor(kW, kW)});
  cases.push_back({"side_doors", corridor(kD, kD)});
  cases.push_back({"side_openings", corridor(kP, kP)});
  cases.push_back({"mixed_sides", {{kW, kD}, {kP, kW}, {kD, kP}, {kO, kD, kW}}});
  cases.push_back({"dark_own_square_open", {{kW, kW, kO, kDark}, {kW, kW}, {kP, kD, kD}}});
  cases.push_back({"dark_own_square_wall", {{kW, kW, kW, kDark}}});
  cases.push_back({"dark_ahead_wall", {{kW, kW}, {kW, kW, kW, kDark}}});
  cases.push_back({"dark_ahead_open", {{kW, kW}, {kW, kW, kO, kDark}, {kP, kW, kW}}});
  return cases;
}

TEST(ViewPicture, GoldenPicturesAndErasingLeavesOnlyTheFrame) {
  for (const PictureCase& c : picture_cases()) {
    SCOPED_TRACE(c.name);
    ViewGame v(c.sight);
    redraw_view_window_a(v.game);
    expect_golden(v.screen(), c.name);

    // Erasing leaves the bare frame, but for the corners a depth-1 side wall blackens.
    draw_view(v.game, 0);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        bool frame = x <= 230 && y <= 125 && (x == 0 || x == 230 || y == 0 || y == 125);
        if (frame_corner(x, y)) continue;
        ASSERT_EQ(v.screen().pixel(x, y), frame ? 1 : 0) << x << "," << y;
      }
    }
  }
}

TEST(ViewPicture, SecretDoorsArePixelForPixelWalls) {
  for (int depth = 1; depth <= 4; ++depth) {
    SCOPED_TRACE(depth);
    ViewGame wall(ahead_at(depth, kW)), secret(ahead_at(depth, kS));
    draw_view(wall.game, 1);
    draw_view(secret.game, 1);
    EXPECT_EQ(secret.screen().buffer(), wall.screen().buffer());
  }
  ViewGame wall(corridor(kW, kW)), secret(corridor(kS, kS));
  draw_view(wall.game, 1);
  draw_view(secret.game, 1);
  EXPECT_EQ(secret.screen().buffer(), wall.screen().buffer());
}

TEST(ViewPicture, TurningAwayFromAWallLeavesNoTrace) {
  // Erase, turn, draw, compared with the turned view drawn on a cleared window. The erasing
  // walk goes over the party square's side walls, which start at the frame corners; a
  // corner stays black until the next window redraw unless the turned view draws a depth-1
  // side wall over it (turning to face a wall draws the front alone).
  struct Case {
    const char* name;
    bool turn_right;
    std::array<uint8_t, 4> own;  // the party square's NORTH, EAST, SOUTH and WEST sides
    int black_corners;
  };
  const Case cases[] = {
      {"away from a wall, to the right", true, {kW, kW, kO, kW}, 0},
      {"away from a wall, to the left through an opening", false, {kP, kS, kW, kO}, 0},
      {"away from a door, to the left", false, {kO, kD, kW, kW}, 0},
      {"from a corridor to face a wall", true, {kW, kO, kW, kO}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewGame v({});
    Expedition& e = v.game.expedition;
    for (int d = kNorth; d <= kWest; ++d)
      e.map.set_side(kViewStart, d, c.own[static_cast<size_t>(d - 1)]);
    int turned = c.turn_right ? right_of(kEast) : left_of(kEast);
    for (int offset = neighbour(kViewStart, turned), i = 0; i < 3; ++i) {
      e.map.set_side(offset, left_of(turned), i == 1 ? kP : kW);
      e.map.set_side(offset, right_of(turned), i == 2 ? kD : kW);
      offset = neighbour(offset, turned);
    }
    redraw_view_window_a(v.game);
    draw_view(v.game, 0);
    c.turn_right ? e.turn_right() : e.turn_left();
    draw_view(v.game, 1);

    ViewGame fresh({});
    fresh.game.expedition = e;
    redraw_view_window_a(fresh.game);

    int corners = 0;
    std::vector<int> got = window_pixels(v.screen()), want = window_pixels(fresh.screen());
    for (int y = 0; y <= 125; ++y) {
      for (int x = 0; x <= 230; ++x) {
        size_t i = static_cast<size_t>(y * 231 + x);
        if (frame_corner(x, y) && got[i] == 0 && want[i] == 1) {
          ++corners;
          continue;
        }
        ASSERT_EQ(got[i], want[i]) << x << "," << y;
      }
    }
    EXPECT_EQ(corners, c.black_corners);
  }
}

TEST(ViewPicture, ErasingTheSideWallsBlackensTheFrameCorners) {
  ViewGame v(corridor(kW, kW));
  redraw_view_window_a(v.game);
  draw_view(v.game, 0);
  for (auto [x, y] : {std::pair{0, 0}, {0, 125}, {230, 0}, {230, 125}})
    EXPECT_EQ(v.screen().pixel(x, y), 0) << x << "," << y;
  EXPECT_EQ(v.screen().pixel(1, 0), 1);
  redraw_view_window_a(v.game);
  EXPECT_EQ(v.screen().pixel(0, 0), 1);
}

TEST(ViewPicture, RedrawBClearsTheColumnRightOfTheWindowAndRedrawADoesNot) {
  SightLine sight = {{kW, kD}, {kP, kW, kD}};
  ViewGame a(sight), b(sight), clean(sight);
  // A monster picture covering the screen.
  a.sc.console.fill(0, 0, 639, 199, 1);
  b.sc.console.fill(0, 0, 639, 199, 1);
  double a_start = a.sc.device.time_of_day(), b_start = b.sc.device.time_of_day();
  redraw_view_window(a.game, WindowRedraw::kA);
  redraw_view_window(b.game, WindowRedraw::kB);
  redraw_view_window_a(clean.game);
  // Only B pauses: 250 steps of the message delay.
  EXPECT_EQ(a.sc.device.time_of_day() - a_start, 0);
  EXPECT_NEAR(b.sc.device.time_of_day() - b_start, 250 * kDelayStepSeconds, 1e-9);
  EXPECT_EQ(window_pixels(a.screen()), window_pixels(clean.screen()));
  EXPECT_EQ(window_pixels(b.screen()), window_pixels(clean.screen()));
  for (int y = 0; y < kHeight; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(a.screen().pixel(231, y), 1);
    EXPECT_EQ(b.screen().pixel(231, y), y <= 125 ? 0 : 1);
    EXPECT_EQ(b.screen().pixel(232, y), 1);
    if (y > 125) {
      EXPECT_EQ(b.screen().pixel(100, y), 1);
    }
  }
}

}  // namespace
}  // namespace vorthane
