// Placeholder until the view renderer is built.
#include "dungeon/view.h"

#include "startup/game.h"

namespace vorthane {

std::vector<Polyline> side_lines(int, int, ViewSide) {
  return {};
}
std::vector<Polyline> front_lines(int, int) {
  return {};
}
std::vector<Polyline> view_lines(const LevelMap&, int, int, bool) {
  return {};
}
void draw_polylines(Console& console, const std::vector<Polyline>& lines, int colour) {
  for (const Polyline& p : lines) {
    for (size_t i = 1; i < p.size(); ++i)
      console.line(p[i - 1].x, p[i - 1].y, p[i].x, p[i].y, colour);
  }
}
void draw_view(Game&, int) {}
void redraw_view_window_a(Game&) {}
void redraw_view_window_b(Game&) {}

}  // namespace vorthane
