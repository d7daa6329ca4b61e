// level_validator: checks a set of level sources against every rule and lists what breaks,
// each with its file, line, level, row, column and rule.
#include <iostream>

#include "tools/levels/level_rules.h"
#include "tools/levels/tool_support.h"

namespace vorthane::levels {
namespace {

constexpr const char* kUsage =
    "[--catalogue-size N] [--level-count N] SOURCE...\n"
    "  checks the level sources; exit status 1 when a rule is broken";

int validate(Arguments& arguments) {
  ValidationOptions options;
  options.catalogue_size = arguments.number("--catalogue-size", 1, 255, options.catalogue_size);
  options.level_count = arguments.number("--level-count", 1, kLevelCount, options.level_count);
  std::vector<std::string> paths = arguments.rest();
  if (paths.empty()) throw UsageError("no level sources given");
  std::vector<LevelSource> levels = read_level_sources(paths);
  std::vector<Finding> findings = validate_levels(levels, options);
  for (const Finding& f : findings) std::cerr << format_finding(f) << "\n";
  if (!findings.empty()) {
    std::cerr << "level_validator: " << findings.size() << " problems\n";
    return 1;
  }
  std::cout << "level_validator: " << levels.size() << " levels, no problems\n";
  return 0;
}

}  // namespace
}  // namespace vorthane::levels

int main(int argc, char** argv) {
  return vorthane::levels::run_tool("level_validator", vorthane::levels::kUsage,
                                    vorthane::levels::validate, argc, argv);
}
