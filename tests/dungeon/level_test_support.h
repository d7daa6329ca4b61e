/*
 * Builds file paths under the source tree named by an environment variable and reads whole files
 * as bytes; an unset variable or unreadable file gives an empty string, not an error.
 */
#pragma once
// Paths and helpers shared by the level tests.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace vorthane::testing {

inline std::string env_path(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

inline std::string source_path(const std::string& relative) {
  return env_path("VORTHANE_SOURCE") + "/" + relative;
}

inline std::string fixture(const std::string& name) {
  return source_path("tests/fixtures/levels/" + name + ".txt");
}

inline std::string shipped_source(int level) {
  std::string n = std::to_string(level);
  // Pads to two digits: 7 gives level07.txt, 12 gives level12.txt.
  if (n.size() < 2) n.insert(0, "0");
  return source_path("data/levels/level" + n + ".txt");
}

inline std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace vorthane::testing
