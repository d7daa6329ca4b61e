// The wireframe view: fixed coordinate tables for the sides and fronts of the four squares
// on the line of sight, and the walk that picks which of them to draw.
#include "dungeon/view.h"

#include "dungeon/expedition.h"
#include "startup/game.h"

namespace vorthane {
namespace {

constexpr int kDepths = 4;

// The view window and its frame.
constexpr int kWindowLeft = 0;
constexpr int kWindowTop = 0;
constexpr int kWindowRight = 230;
constexpr int kWindowBottom = 125;
// Redraw B blackens the column just right of the window, where a monster picture may reach.
constexpr int kPictureEdgeX = 231;
// Redraw B's short pause, in steps of the message delay.
constexpr double kRedrawPauseSteps = 250;

// One side's drawings at one depth.
struct SideEntry {
  Polyline wall;
  Polyline door;
  Polyline opening;
};

// One front's drawings at one depth: each a list of separate polylines in drawing order.
struct FrontEntry {
  std::vector<Polyline> wall;
  std::vector<Polyline> door;
};

const SideEntry kLeftSides[kDepths] = {
    {{{0, 0}, {45, 25}, {45, 100}, {0, 125}},
     {{12, 118}, {12, 25}, {34, 37}, {34, 106}},
     {{1, 25}, {45, 25}, {45, 100}, {1, 100}}},
    {{{45, 25}, {80, 44}, {80, 81}, {45, 100}},
     {{55, 95}, {55, 44}, {70, 52}, {70, 85}},
     {{45, 44}, {80, 44}, {80, 81}, {45, 81}}},
    {{{80, 44}, {105, 58}, {105, 67}, {80, 81}},
     {{88, 77}, {88, 58}, {98, 63}, {98, 71}},
     {{80, 58}, {105, 58}, {105, 67}, {80, 67}}},
    {{{105, 58}, {111, 61}, {111, 64}, {105, 67}},
     {{107, 66}, {108, 62}, {109, 65}},
     {{105, 61}, {111, 61}, {111, 64}, {105, 64}}},
};

// Not a mirror of the left side everywhere: the depth-3 door leans differently and the
// depth-4 door is a single line.
const SideEntry kRightSides[kDepths] = {
    {{{230, 0}, {185, 25}, {185, 100}, {230, 125}},
     {{218, 118}, {218, 25}, {196, 36}, {196, 106}},
     {{229, 25}, {185, 25}, {185, 100}, {229, 100}}},
    {{{185, 25}, {150, 44}, {150, 81}, {185, 100}},
     {{174, 95}, {174, 44}, {160, 52}, {160, 85}},
     {{185, 44}, {150, 44}, {150, 81}, {185, 81}}},
    {{{150, 44}, {125, 58}, {125, 67}, {150, 81}},
     {{142, 77}, {142, 58}, {134, 62}, {134, 72}},
     {{150, 58}, {125, 58}, {125, 67}, {150, 67}}},
    {{{125, 58}, {119, 61}, {119, 64}, {125, 67}},
     {{123, 66}, {122, 63}},
     {{125, 61}, {119, 61}, {119, 64}, {125, 64}}},
};

// The depth-1 front spans the whole window inside the frame; deeper fronts are the top and
// bottom edges of their depth's frame, and a door there comes before those edges.
const FrontEntry kFronts[kDepths] = {
    {{{{1, 10}, {229, 10}}, {{1, 115}, {229, 115}}, {{115, 115}, {115, 10}}},
     {{{1, 10}, {229, 10}}, {{1, 115}, {229, 115}}, {{60, 115}, {60, 40}, {170, 40}, {170, 115}}}},
    {{{{80, 44}, {150, 44}}, {{80, 81}, {150, 81}}},
     {{{100, 81}, {100, 57}, {127, 57}, {127, 81}}, {{80, 44}, {150, 44}}, {{80, 81}, {150, 81}}}},
    {{{{105, 58}, {125, 58}}, {{105, 67}, {125, 67}}},
     {{{112, 67}, {112, 61}, {119, 61}, {119, 67}},
      {{105, 58}, {125, 58}},
      {{105, 67}, {125, 67}}}},
    {{{{111, 61}, {119, 61}}, {{111, 64}, {119, 64}}},
     {{{113, 64}, {115, 62}, {117, 64}}, {{111, 61}, {119, 61}}, {{111, 64}, {119, 64}}}},
};

bool valid_depth(int depth) {
  return depth >= 1 && depth <= kDepths;
}

// A wall, door or secret door: what stops the line of sight.
bool blocks_sight(int value) {
  return value == side_value::kWall || value == side_value::kDoor ||
         value == side_value::kSecretDoor;
}

bool is_dark(const LevelMap& map, int offset) {
  return map.content(offset) == content_value::kDark;
}

void append(std::vector<Polyline>& to, const std::vector<Polyline>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

}  // namespace

std::vector<Polyline> side_lines(int depth, int value, ViewSide side) {
  if (!valid_depth(depth)) return {};
  const SideEntry& entry = (side == ViewSide::kLeft ? kLeftSides : kRightSides)[depth - 1];
  switch (value) {
    case side_value::kWall:
    case side_value::kSecretDoor:
      return {entry.wall};
    case side_value::kDoor:
      return {entry.door, entry.wall};
    case side_value::kOpening:
      return {entry.opening};
    default:  // open, and values that valid level data never holds
      return {};
  }
}

std::vector<Polyline> front_lines(int depth, int value) {
  if (!valid_depth(depth)) return {};
  const FrontEntry& entry = kFronts[depth - 1];
  switch (value) {
    case side_value::kWall:
    case side_value::kSecretDoor:
      return entry.wall;
    case side_value::kDoor:
      return entry.door;
    default:  // open and opening ahead let the sight pass
      return {};
  }
}

std::vector<Polyline> view_lines(const LevelMap& map, int square_offset, int facing, bool erasing) {
  std::vector<Polyline> lines;
  if (facing < kNorth || facing > kWest) return lines;

  // A lit square with a wall, secret door or door directly ahead shows only that front.
  // Erasing skips this and takes the walk, which covers these lines and the square's sides.
  int ahead = map.boundary(square_offset, facing);
  if (!erasing && !is_dark(map, square_offset) && blocks_sight(ahead)) return front_lines(1, ahead);

  int offset = square_offset;
  int depth = 0;
  for (int square = 0; square < kDepths; ++square) {
    ahead = map.boundary(offset, facing);
    bool dark = is_dark(map, offset);
    if (dark && blocks_sight(ahead)) break;
    ++depth;
    if (!dark) {
      append(lines, side_lines(depth, map.boundary(offset, left_of(facing)), ViewSide::kLeft));
      append(lines, side_lines(depth, map.boundary(offset, right_of(facing)), ViewSide::kRight));
      if (blocks_sight(ahead)) {
        append(lines, front_lines(depth, ahead));
        break;
      }
    }
    // Open or opening ahead, or a dark square that does not block: never the grid's edge,
    // which reads as a wall.
    offset = neighbour(offset, facing);
  }
  return lines;
}

void draw_polylines(Console& console, const std::vector<Polyline>& lines, int colour) {
  for (const Polyline& p : lines) {
    for (size_t i = 1; i < p.size(); ++i)
      console.line(p[i - 1].x, p[i - 1].y, p[i].x, p[i].y, colour);
  }
}

void draw_side(Console& console, int depth, int value, ViewSide side, int colour) {
  draw_polylines(console, side_lines(depth, value, side), colour);
}

void draw_front(Console& console, int depth, int value, int colour) {
  draw_polylines(console, front_lines(depth, value), colour);
}

void draw_view(Game& game, int colour) {
  const Expedition& e = game.expedition;
  draw_polylines(game.console, view_lines(e.map, e.square_offset, e.facing, colour == 0), colour);
}

void redraw_view_window_a(Game& game) {
  Console& c = game.console;
  c.fill(kWindowLeft, kWindowTop, kWindowRight, kWindowBottom, 0);
  c.rectangle(kWindowLeft, kWindowTop, kWindowRight, kWindowBottom, 1);
  draw_view(game, 1);
}

void redraw_view_window_b(Game& game) {
  Console& c = game.console;
  c.idle(kRedrawPauseSteps);
  c.fill(kWindowLeft, kWindowTop, kWindowRight, kWindowBottom, 0);
  c.line(kPictureEdgeX, kWindowTop, kPictureEdgeX, kWindowBottom, 0);
  draw_view(game, 1);
  c.rectangle(kWindowLeft, kWindowTop, kWindowRight, kWindowBottom, 1);
}

void redraw_view_window(Game& game, WindowRedraw variant) {
  if (variant == WindowRedraw::kA) {
    redraw_view_window_a(game);
  } else {
    redraw_view_window_b(game);
  }
}

}  // namespace vorthane
