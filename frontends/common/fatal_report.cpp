#include "frontends/common/fatal_report.h"

#include <sys/stat.h>

#include <filesystem>

#include "combat/monster_catalogue.h"
#include "console/fatal.h"
#include "dungeon/level_map.h"
#include "frontends/headless/script.h"

namespace vorthane {

namespace {

namespace fs = std::filesystem;

// Files every game folder holds: the item catalogue, the title picture, the level directory
// and the monster catalogue. A folder with none of them is not a game folder at all.
constexpr const char* kDataFiles[] = {"WEAPON.DAT", "PICTURE.EXE", kLevelDirectoryName,
                                      kMonsterCatalogue};

fs::path current_folder() {
  std::error_code error;
  fs::path here = fs::current_path(error);
  return error ? fs::path(".") : here;
}

// The folder as an absolute path without "." and ".." steps.
fs::path absolute_folder(const fs::path& folder) {
  fs::path path = folder.is_absolute() ? folder : current_folder() / folder;
  path = path.lexically_normal();
  if (path.has_filename() || path == path.root_path()) return path;
  return path.parent_path();  // a trailing separator
}

}  // namespace

bool game_data_missing(const std::string& folder) {
  for (const char* name : kDataFiles) {
    struct stat info {};
    if (::stat((fs::path(folder) / name).c_str(), &info) == 0) return false;
  }
  return true;
}

std::string fatal_report(const std::string& message, const std::string& file,
                         const std::string& folder) {
  std::string line = "VORTHANE: " + printable(message);
  if (file.empty()) return line;
  fs::path where = folder.empty() ? fs::path(".") : fs::path(folder);
  fs::path name(file);
  if (name.has_parent_path()) {
    where /= name.parent_path();
    name = name.filename();
  }
  const fs::path searched = absolute_folder(where);
  line += ": " + printable(name.string()) + " (in " + printable(searched.string()) + ")";
  // Only a file of the game folder tells whether the game was started in the right place.
  if (searched == absolute_folder(".") && game_data_missing(searched.string())) {
    line += kNoGameDataHint;
  }
  return line;
}

void keep_fatal_message_on_show(Device& device) {
  try {
    device.sleep(kFatalShowSeconds, true);
  } catch (const SessionEnd&) {
    // The window was closed: nothing left to keep on show.
  }
}

}  // namespace vorthane
