#pragma once
// The first-person wireframe view in the window (0,0)-(230,125) of the graphics screen.
// The renderer is a pure function of the map, the position and the facing: it lists the
// polylines to draw, and drawing them in colour 0 erases what colour 1 drew.
#include <vector>

#include "dungeon/level_map.h"

namespace vorthane {

class Console;
struct Game;

struct ViewPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ViewPoint&) const = default;
};
// A chain of straight lines through its points, each line including both end points.
using Polyline = std::vector<ViewPoint>;

enum class ViewSide { kLeft, kRight };

// The polylines of one side of the square at `depth` (1..4) for a side value.
std::vector<Polyline> side_lines(int depth, int value, ViewSide side);
// The polylines of the boundary ahead at `depth` (1..4) for a side value.
std::vector<Polyline> front_lines(int depth, int value);
// Every polyline of the view for the position, in drawing order; `erasing` gives the walk
// that erasing always takes.
std::vector<Polyline> view_lines(const LevelMap& map, int square_offset, int facing, bool erasing);

// Draws polylines in a colour.
void draw_polylines(Console& console, const std::vector<Polyline>& lines, int colour);
// Draws one side of the square at `depth`, or the boundary ahead at `depth`, in a colour.
void draw_side(Console& console, int depth, int value, ViewSide side, int colour);
void draw_front(Console& console, int depth, int value, int colour);
// `draw_view` for the party's position in colour 1 (drawing) or 0 (erasing).
void draw_view(Game& game, int colour);
// Window redraw A (after a level load, the position check and a teleporter): clear, frame,
// view. B (after combat, an award and closing the special menu): short pause, clear, the
// colour-0 line at x = 231, view, frame.
enum class WindowRedraw { kA, kB };
void redraw_view_window(Game& game, WindowRedraw variant);
void redraw_view_window_a(Game& game);
void redraw_view_window_b(Game& game);

}  // namespace vorthane
