// level_render: draws a level from above as a PNG, from a source, a built level file, or a
// level of a built LEVEL.INF. The PNG is replaced atomically.
#include "console/fatal.h"
#include "console/record_file.h"
#include "tools/levels/level_png.h"
#include "tools/levels/missing_file.h"
#include "tools/levels/tool_support.h"

namespace vorthane::levels {
namespace {

constexpr const char* kUsage =
    "[--level N] FILE OUT.png\n"
    "  FILE is a level source, a built level file, or a LEVEL.INF (then --level N says which)";

int render(Arguments& arguments) {
  int number = arguments.number("--level", 1, kLevelCount, 0);
  std::vector<std::string> paths = arguments.rest();
  if (paths.size() != 2) throw UsageError("name a level file and the PNG to write");
  require_file(paths[0]);
  LevelSource level = read_any_level(paths[0], number);
  if (level.number == 0) level.number = number;
  std::vector<uint8_t> png = encode_png(draw_level(level));
  try {
    write_file_atomically(paths[1], png);
  } catch (const FatalError& e) {
    throw std::runtime_error(paths[1] + ": " + e.what());
  }
  return 0;
}

}  // namespace
}  // namespace vorthane::levels

int main(int argc, char** argv) {
  return vorthane::levels::run_tool("level_render", vorthane::levels::kUsage,
                                    vorthane::levels::render, argc, argv);
}
