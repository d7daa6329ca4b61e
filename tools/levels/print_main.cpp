// level_print: prints a level in the terminal as its source text, from a source, a built
// level file, or a level of a built LEVEL.INF. The output reads back as a source.
#include <iostream>

#include "tools/levels/level_source.h"
#include "tools/levels/missing_file.h"
#include "tools/levels/tool_support.h"

namespace vorthane::levels {
namespace {

constexpr const char* kUsage =
    "[--level N] [--legend] FILE\n"
    "  FILE is a level source, a built level file, or a LEVEL.INF (then --level N says which)";

constexpr const char* kLegendText =
    "; squares: blank empty, ### solid rock, ::: dark, $ $$ $$$ treasure 3 4 5, EL elevator,\n"
    ";   up / dn stairs, X exit, L lair, G fixed encounter, a arrow trap, s spike trap, p pit,\n"
    ";   T teleporter, i14..i20 inert traps, a number: any other content value\n"
    "; boundaries: - | wall, D door, S secret door, o opening, blank open, # wall in rock,\n"
    ";   ^ v < > one-way (open the way the arrow points, a wall coming back),\n"
    ";   1-9 one-way marks declared by the 'oneway' lines (south/west face, north/east face)\n";

int print(Arguments& arguments) {
  int number = arguments.number("--level", 1, kLevelCount, 0);
  bool legend = arguments.flag("--legend");
  std::vector<std::string> paths = arguments.rest();
  if (paths.size() != 1) throw UsageError("name one level file");
  require_file(paths[0]);
  LevelSource level = read_any_level(paths[0], number);
  if (level.number == 0) {
    throw UsageError("a built level file does not say which level it is: give --level N");
  }
  std::cout << format_level_source(level);
  if (legend) std::cout << kLegendText;
  return 0;
}

}  // namespace
}  // namespace vorthane::levels

int main(int argc, char** argv) {
  return vorthane::levels::run_tool("level_print", vorthane::levels::kUsage,
                                    vorthane::levels::print, argc, argv);
}
