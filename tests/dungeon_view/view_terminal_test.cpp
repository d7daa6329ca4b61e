// The view in the terminal's braille picture: each cell shows 8 x 8 pixels as 2 x 4 dots, so
// the far squares come down to a few dots. Walls, doors and openings must still look
// different from each other and from nothing at depths 1 to 3.
#include <gtest/gtest.h>

#include <string>

#include "dungeon/view.h"
#include "frontends/terminal/cell_picture.h"
#include "tests/dungeon_view/view_fixture.h"

namespace vorthane {
namespace {

using testing::kViewStart;
using testing::sight_map;
using testing::SightLine;

constexpr uint8_t kO = side_value::kOpen;
constexpr uint8_t kW = side_value::kWall;
constexpr uint8_t kD = side_value::kDoor;
constexpr uint8_t kP = side_value::kOpening;

// The braille cells over the view window (rows 1..16, columns 1..29), as one string.
std::u32string window_cells(const SightLine& sight) {
  Screen screen;
  screen.select(ScreenMode::kGraphics);
  for (const Polyline& p : view_lines(sight_map(sight), kViewStart, kEast, false)) {
    for (size_t i = 1; i < p.size(); ++i) screen.line(p[i - 1].x, p[i - 1].y, p[i].x, p[i].y);
  }
  CellGrid cells = render_cells(screen, true);
  std::u32string out;
  for (int row = 0; row < 16; ++row) out.append(cells[row].begin(), cells[row].begin() + 29);
  return out;
}

TEST(ViewInTheTerminal, WallsDoorsAndOpeningsStayApartAtDepthsOneToThree) {
  for (int depth = 1; depth <= 3; ++depth) {
    SCOPED_TRACE(depth);
    struct Case {
      const char* name;
      uint8_t left, right, ahead;
    };
    const Case cases[] = {
        {"nothing", kO, kO, kO},    {"wall ahead", kO, kO, kW}, {"door ahead", kO, kO, kD},
        {"left wall", kW, kO, kO},  {"left door", kD, kO, kO},  {"left opening", kP, kO, kO},
        {"right wall", kO, kW, kO}, {"right door", kO, kD, kO}, {"right opening", kO, kP, kO},
    };
    std::vector<std::u32string> seen;
    for (const Case& c : cases) {
      SightLine sight(static_cast<size_t>(depth));
      sight.back() = {c.left, c.right, c.ahead};
      seen.push_back(window_cells(sight));
    }
    for (size_t i = 0; i < seen.size(); ++i) {
      for (size_t j = i + 1; j < seen.size(); ++j)
        EXPECT_NE(seen[i], seen[j]) << cases[i].name << " and " << cases[j].name;
    }
  }
}

}  // namespace
}  // namespace vorthane
