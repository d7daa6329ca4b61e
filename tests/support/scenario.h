#pragma once
// Scenario tests: the whole game driven by a key script through the headless device, in a
// temporary folder of its own.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "frontends/headless/headless_device.h"

namespace vorthane::testing {

// A fresh temporary folder that is the current directory while the object lives.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// Copies the built game data (WEAPON.DAT and the rest from build/data) into the current
// directory.
void install_game_data();

// A console on a headless device typing `script` (key-script syntax).
struct ScriptedConsole {
  explicit ScriptedConsole(const std::string& script, const std::string& clock = "12:00:30");
  HeadlessDevice device;
  Console console;
};

struct ScenarioResult {
  int status = 0;
  std::string message;            // a fatal error's message
  std::vector<std::string> rows;  // the 25 screen rows as UTF-8, 80 characters each
  std::string mode;               // "text" or "graphics"
  std::vector<uint8_t> buffer;    // the graphics buffer
  // Row `r` (1-based) from column `c` (1-based), `n` characters, as UTF-8.
  std::string text(int r, int c, int n) const;
};

// Runs the game in the current directory until the script is used up (or a fatal error).
ScenarioResult run_scenario(const std::string& script, const std::string& clock = "12:00:30");

// Raw file bytes ({} when missing) and writing a file for a fixture.
std::vector<uint8_t> file_bytes(const std::string& name);
void write_bytes(const std::string& name, const std::vector<uint8_t>& bytes);

// An environment variable, or "" when unset (the test main sets VORTHANE_DATA, _BIN, _SOURCE).
std::string env(const char* name);
// A whole file as text ("" when missing).
std::string read_text(const std::string& path);

// The text of row `row` of a screen, characters as UTF-8.
std::string screen_row(const Screen& screen, int row);

}  // namespace vorthane::testing
