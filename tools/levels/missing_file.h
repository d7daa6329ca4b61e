#pragma once
// The level tools name a file they were given that is not there, and the folder a relative
// name was looked for in, before the game's loader would only say "File not found".
#include <filesystem>
#include <stdexcept>
#include <string>

namespace vorthane::levels {

inline void require_file(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) return;
  std::string where;
  if (std::filesystem::path(path).is_relative()) {
    where = " (looked for in " + std::filesystem::current_path(error).string() + ")";
  }
  throw std::runtime_error(path + ": no such file" + where);
}

}  // namespace vorthane::levels
