// level_compiler: checks a set of level sources and builds LEVEL.INF and the level files
// from them. Nothing is written unless every source reads and the set keeps every rule; each
// file is replaced atomically.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "console/block_image.h"
#include "console/fatal.h"
#include "console/record_file.h"
#include "tools/levels/level_rules.h"
#include "tools/levels/tool_support.h"

namespace vorthane::levels {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "[--catalogue-size N] [--level-count N] --out DIR SOURCE...\n"
    "  builds LEVEL.INF and every level file into DIR from the level sources";

// Writes one built file; a failure names the file.
void write_output(const fs::path& path, const std::vector<uint8_t>& bytes) {
  try {
    write_file_atomically(path.string(), bytes);
  } catch (const FatalError& e) {
    throw std::runtime_error(path.string() + ": " + e.what());
  }
}

// LEVEL.INF is built under a temporary name through the game's record-file code and then
// renamed, so a failure leaves the old directory (or none) in place.
void write_directory(const fs::path& out, const std::vector<LevelSource>& levels) {
  fs::path final_path = out / kLevelDirectoryName;
  fs::path temporary = out / (std::string(kLevelDirectoryName) + ".new");
  std::remove(temporary.c_str());
  try {
    RecordFile directory(temporary.string(), kLevelRecordLength);
    for (const LevelSource& level : levels) {
      directory.buffer().assign(static_cast<size_t>(kLevelRecordLength), 0);
      directory.put_text(0, kLevelFileNameWidth, level.file_name);
      directory.put_byte(kMonsterLowOffset, static_cast<float>(level.monster_low));
      directory.put_byte(kMonsterHighOffset, static_cast<float>(level.monster_high));
      directory.write(level.number);
    }
    if (std::rename(temporary.c_str(), final_path.c_str()) != 0) {
      throw FatalError(kDiskFull);
    }
  } catch (const FatalError& e) {
    std::remove(temporary.c_str());
    throw std::runtime_error(final_path.string() + ": " + e.what());
  }
}

int compile(Arguments& arguments) {
  ValidationOptions options;
  options.catalogue_size = arguments.number("--catalogue-size", 1, 255, options.catalogue_size);
  options.level_count = arguments.number("--level-count", 1, kLevelCount, options.level_count);
  fs::path out = arguments.text("--out", "");
  std::vector<std::string> paths = arguments.rest();
  if (out.empty()) throw UsageError("--out DIR is needed");
  if (paths.empty()) throw UsageError("no level sources given");
  if (!fs::is_directory(out)) throw UsageError(out.string() + " is not a folder");

  std::vector<LevelSource> levels = read_level_sources(paths);
  std::vector<Finding> findings = validate_levels(levels, options);
  for (const Finding& f : findings) std::cerr << format_finding(f) << "\n";
  if (!findings.empty()) {
    throw SetRefused(std::to_string(findings.size()) + " problems in the levels; nothing written");
  }
  std::sort(levels.begin(), levels.end(),
            [](const LevelSource& a, const LevelSource& b) { return a.number < b.number; });
  for (const LevelSource& level : levels) {
    const auto& bytes = level.map.bytes();
    // The segment and offset of a level file are ignored by the game.
    write_output(out / level.file_name,
                 make_block_image(std::vector<uint8_t>(bytes.begin(), bytes.end()), 0, 0));
  }
  write_directory(out, levels);
  return 0;
}

}  // namespace
}  // namespace vorthane::levels

int main(int argc, char** argv) {
  return vorthane::levels::run_tool("level_compiler", vorthane::levels::kUsage,
                                    vorthane::levels::compile, argc, argv);
}
