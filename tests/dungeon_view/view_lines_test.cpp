// Which lines the view lists for a position: the walk along the line of sight, its early
// stops, dark squares, and the coordinates of the cases a player notices first.
#include <gtest/gtest.h>

#include "dungeon/expedition.h"
#include "dungeon/view.h"
#include "tests/dungeon_view/view_fixture.h"

namespace vorthane {
namespace {

using testing::corridor;
using testing::kViewStart;
using testing::sight_map;
using testing::SightLine;
using testing::SightSquare;
using Lines = std::vector<Polyline>;

constexpr uint8_t kO = side_value::kOpen;
constexpr uint8_t kW = side_value::kWall;
constexpr uint8_t kD = side_value::kDoor;
constexpr uint8_t kS = side_value::kSecretDoor;
constexpr uint8_t kP = side_value::kOpening;
constexpr uint8_t kDark = content_value::kDark;

Lines drawn(const SightLine& sight, int facing = kEast) {
  return view_lines(sight_map(sight, facing), kViewStart, facing, false);
}
Lines erased(const SightLine& sight, int facing = kEast) {
  return view_lines(sight_map(sight, facing), kViewStart, facing, true);
}
Lines concat(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Lines left(int depth, int value) {
  return side_lines(depth, value, ViewSide::kLeft);
}
Lines right(int depth, int value) {
  return side_lines(depth, value, ViewSide::kRight);
}

TEST(ViewLines, ABoundaryDirectlyAheadFillsTheViewWithoutTheSideWalls) {
  const Lines wall = {{{1, 10}, {229, 10}}, {{1, 115}, {229, 115}}, {{115, 115}, {115, 10}}};
  const Lines door = {
      {{1, 10}, {229, 10}}, {{1, 115}, {229, 115}}, {{60, 115}, {60, 40}, {170, 40}, {170, 115}}};
  for (uint8_t sides : {kO, kW, kD, kP}) {
    SCOPED_TRACE(int{sides});
    EXPECT_EQ(drawn({{sides, sides, kW}}), wall);
    EXPECT_EQ(drawn({{sides, sides, kS}}), wall);
    EXPECT_EQ(drawn({{sides, sides, kD}}), door);
  }
}

TEST(ViewLines, TheLongCorridorIsFourNestedTrapezoidsPerSideAndNoFront) {
  const Lines expected = {
      {{0, 0}, {45, 25}, {45, 100}, {0, 125}},      {{230, 0}, {185, 25}, {185, 100}, {230, 125}},
      {{45, 25}, {80, 44}, {80, 81}, {45, 100}},    {{185, 25}, {150, 44}, {150, 81}, {185, 100}},
      {{80, 44}, {105, 58}, {105, 67}, {80, 81}},   {{150, 44}, {125, 58}, {125, 67}, {150, 81}},
      {{105, 58}, {111, 61}, {111, 64}, {105, 67}}, {{125, 58}, {119, 61}, {119, 64}, {125, 67}},
  };
  EXPECT_EQ(drawn(corridor(kW, kW)), expected);
  // An opening ahead lets the sight pass like an open side.
  EXPECT_EQ(drawn(corridor(kW, kW, kP)), expected);
  // A wall beyond the fourth square is never reached.
  SightLine five = corridor(kW, kW);
  five.push_back({kW, kW, kW});
  EXPECT_EQ(drawn(five), expected);
}

TEST(ViewLines, DoorsAndOpeningsFurtherAhead) {
  // A door two squares ahead: its outline, then the top and bottom edge of frame 2.
  EXPECT_EQ(drawn({{kO, kO, kO}, {kO, kO, kD}}),
            (Lines{{{100, 81}, {100, 57}, {127, 57}, {127, 81}},
                   {{80, 44}, {150, 44}},
                   {{80, 81}, {150, 81}}}));
  // An opening on the left at depth 2 is a rectangle and nothing of a side wall.
  EXPECT_EQ(drawn({{kO, kO, kO}, {kP, kO, kO}, {}, {}}),
            (Lines{{{45, 44}, {80, 44}, {80, 81}, {45, 81}}}));
  // A side door is its outline, then the wall behind it. At depth 4 the two sides differ:
  // two lines on the left, one on the right.
  EXPECT_EQ(left(4, kD), (Lines{{{107, 66}, {108, 62}, {109, 65}},
                                {{105, 58}, {111, 61}, {111, 64}, {105, 67}}}));
  EXPECT_EQ(right(4, kD),
            (Lines{{{123, 66}, {122, 63}}, {{125, 58}, {119, 61}, {119, 64}, {125, 67}}}));
  // The depth-1 openings stop one pixel short of the frame.
  EXPECT_EQ(left(1, kP), (Lines{{{1, 25}, {45, 25}, {45, 100}, {1, 100}}}));
  EXPECT_EQ(right(1, kP), (Lines{{{229, 25}, {185, 25}, {185, 100}, {229, 100}}}));
}

TEST(ViewLines, ASecretDoorLooksLikeAWallInEveryPosition) {
  for (int depth = 1; depth <= 4; ++depth) {
    SCOPED_TRACE(depth);
    SightLine wall_ahead(static_cast<size_t>(depth), SightSquare{kW, kP, kO});
    SightLine secret_ahead = wall_ahead;
    wall_ahead.back().ahead = kW;
    secret_ahead.back().ahead = kS;
    EXPECT_EQ(drawn(secret_ahead), drawn(wall_ahead));
    EXPECT_EQ(erased(secret_ahead), erased(wall_ahead));

    SightLine wall_sides = corridor(kO, kO), secret_sides = corridor(kO, kO);
    wall_sides[static_cast<size_t>(depth - 1)] = {kW, kW, kO};
    secret_sides[static_cast<size_t>(depth - 1)] = {kS, kS, kO};
    EXPECT_EQ(drawn(secret_sides), drawn(wall_sides));
    EXPECT_FALSE(drawn(wall_sides).empty());
  }
}

TEST(ViewLines, DarkSquaresShowNoSidesAndEndTheViewBeforeABoundary) {
  struct Case {
    const char* name;
    SightLine sight;
    Lines expected;  // drawing and erasing alike
  };
  const Case cases[] = {
      {"own dark square, open ahead: depth 1 empty, the rest from depth 2 on",
       {{kW, kW, kO, kDark}, {kW, kP, kW}},
       concat({left(2, kW), right(2, kP), front_lines(2, kW)})},
      {"own dark square facing a wall", {{kW, kW, kW, kDark}}, {}},
      {"own dark square facing a door", {{kW, kW, kD, kDark}, {kW, kW, kW}}, {}},
      {"own dark square facing a secret door", {{kW, kW, kS, kDark}}, {}},
      {"dark square ahead with a wall beyond it",
       {{kW, kD, kO}, {kW, kW, kW, kDark}},
       concat({left(1, kW), right(1, kD)})},
      {"dark square ahead with a door beyond it",
       {{kW, kD, kO}, {kW, kW, kD, kDark}, {kW, kW, kW}},
       concat({left(1, kW), right(1, kD)})},
      {"dark square ahead that lets the sight pass",
       {{kW, kW, kO}, {kW, kW, kO, kDark}, {kP, kW, kD}},
       concat({left(1, kW), right(1, kW), left(3, kP), right(3, kW), front_lines(3, kD)})},
      {"two dark squares, then the fourth square",
       {{kO, kO, kO, kDark}, {kW, kW, kO, kDark}, {kO, kO, kO}, {kW, kW, kW}},
       concat({left(4, kW), right(4, kW), front_lines(4, kW)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(drawn(c.sight), c.expected);
    EXPECT_EQ(erased(c.sight), c.expected);
  }
}

TEST(ViewLines, ErasingAlwaysWalksAndCoversTheEarlyStops) {
  // Drawing stopped at the boundary ahead; the erasing walk also lists the square's sides
  // and then the same depth-1 front.
  EXPECT_EQ(erased({{kW, kP, kW}}), concat({left(1, kW), right(1, kP), front_lines(1, kW)}));
  EXPECT_EQ(erased({{kD, kW, kD}}), concat({left(1, kD), right(1, kW), front_lines(1, kD)}));
  EXPECT_EQ(erased({{kO, kO, kS}}), front_lines(1, kS));
  // Without an early stop both walks are the same.
  SightLine sight = {{kW, kD, kO}, {kP, kO, kO}, {kW, kW, kD}};
  EXPECT_EQ(erased(sight), drawn(sight));
}

TEST(ViewLines, EveryFacingSeesTheSameRelativeSquares) {
  const SightLine sights[] = {
      {{kW, kD, kO}, {kP, kO, kO}, {kO, kW, kO, kDark}, {kD, kP, kD}},
      {{kD, kW, kW}},
      {{kO, kO, kO, kDark}, {kW, kP, kS}},
  };
  for (const SightLine& sight : sights) {
    for (int facing = kNorth; facing <= kWest; ++facing) {
      SCOPED_TRACE(facing);
      EXPECT_EQ(drawn(sight, facing), drawn(sight, kEast));
      EXPECT_EQ(erased(sight, facing), erased(sight, kEast));
    }
  }
}

TEST(ViewLines, OnlyTheSidesOfTheSquaresOnTheLineOfSightAreRead) {
  const SightLine sight = {{kW, kW, kO}, {kO, kP, kO}, {kW, kO, kO}, {kW, kW, kO}};
  LevelMap map = sight_map(sight);
  const Lines before = view_lines(map, kViewStart, kEast, false);
  // A wall stored only on the far square's own side facing back (a one-way boundary), and
  // dark squares and walls beside the line of sight, change nothing.
  for (int offset = kViewStart, i = 0; i < 4; ++i, offset = neighbour(offset, kEast)) {
    map.set_side(offset, kWest, kW);
    for (int beside : {neighbour(offset, kNorth), neighbour(offset, kSouth)}) {
      map.set_content(beside, kDark);
      for (int d = kNorth; d <= kWest; ++d) map.set_side(beside, d, kD);
    }
  }
  EXPECT_EQ(view_lines(map, kViewStart, kEast, false), before);
}

TEST(ViewLines, TheEdgeOfTheGridIsSeenAsAWall) {
  // An open level: the side toward the edge counts as a wall, and the walk never leaves it.
  LevelMap open = sight_map({});
  struct Case {
    int offset;
    int facing;
    Lines expected;
  };
  const Case cases[] = {
      {square_offset(4, 23), kEast, front_lines(2, kW)},
      {square_offset(4, 24), kEast, front_lines(1, kW)},
      {square_offset(22, 4), kNorth, front_lines(3, kW)},
      {square_offset(0, 4), kSouth, front_lines(1, kW)},
      {square_offset(7, 1), kWest, front_lines(2, kW)},
      // Facing along the edge, the side toward it is a wall at every depth.
      {square_offset(0, 4), kEast,
       concat({right(1, kW), right(2, kW), right(3, kW), right(4, kW)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(view_lines(open, c.offset, c.facing, false), c.expected);
  }
  // A dark square at the edge stops the walk there as well.
  LevelMap dark = sight_map({});
  dark.set_content(square_offset(4, 24), kDark);
  EXPECT_EQ(view_lines(dark, square_offset(4, 24), kEast, false), Lines{});
  EXPECT_EQ(view_lines(dark, square_offset(4, 23), kEast, true), Lines{});
}

}  // namespace
}  // namespace vorthane
