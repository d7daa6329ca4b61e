#pragma once
// Shared pieces of the fuzz targets: a private game folder as the current directory, the
// input split into the files a target writes, and a game on a headless console.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/fatal.h"
#include "frontends/headless/headless_device.h"
#include "startup/game.h"

namespace vorthane::fuzzing {

// Once per process: makes a fresh temporary folder holding a copy of the built game data the
// current directory (the game reads and writes there); it is removed when the process exits.
void enter_game_folder();

// Puts the shipped copy of a game file back (or removes the file when none is shipped), so one
// input's writes never reach the next.
void restore_file(const std::string& name);
void write_file(const std::string& name, std::string_view bytes);
// Before each input: the shipped SEED.INF and no roster files, journal or saved expedition,
// so that every input runs the same way whatever ran before it.
void fresh_game_files();
void remove_file(const std::string& name);

// Reads an input front to back: header bytes, then length-prefixed parts, then the rest.
class InputReader {
 public:
  InputReader(const uint8_t* data, size_t size)
      : text_(reinterpret_cast<const char*>(data), size) {}
  // The next byte, 0 once the input is used up.
  uint8_t byte();
  // A part whose 16-bit little-endian length comes first (cut short at the end of the input).
  std::string_view part();
  std::string_view rest();

 private:
  std::string_view text_;
  size_t at_ = 0;
};

// One key step for each byte: the byte as the character code typed.
std::vector<ScriptStep> typed(std::string_view bytes);

// A game on a headless console typing `keys`; once they are used up, the next key wait ends
// the session (SessionEnd).
struct Session {
  explicit Session(std::vector<ScriptStep> keys = {});
  HeadlessDevice device;
  Console console;
  Game game;
};

// Runs `body`: a fatal error and the end of the key script are outcomes the game designs, so
// they end the run quietly; anything else escapes and libFuzzer reports it.
template <typename Body>
void run_guarded(Body&& body) {
  try {
    body();
  } catch (const FatalError&) {
  } catch (const SessionEnd&) {
  }
}

// A party of `size` members with sound numbers in slots 1..size (records 1..size).
void sample_party(Game& game, int size);

}  // namespace vorthane::fuzzing
