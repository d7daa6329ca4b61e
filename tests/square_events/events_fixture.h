#pragma once
// A game standing on a square of a fixture level, with a party and a known random state,
// for calling the square events directly.
#include <initializer_list>
#include <string>
#include <vector>

#include "frontends/headless/headless_device.h"
#include "startup/game.h"

namespace vorthane::testing {

// The headless device, counting the discards of typed-ahead keys and listing the pauses
// (in steps of the message delay).
class CountingDevice : public HeadlessDevice {
 public:
  explicit CountingDevice(const std::string& script);
  void discard_keys() override { ++discards; }
  void sleep(double seconds, bool wake_on_key) override;
  int discards = 0;
  std::vector<double> pauses;
};

struct MemberSetup {
  float level;
  float health;
};

class EventFixture {
 public:
  // The party stands at row 4, column 2 facing EAST on `dungeon_level` of a level whose every
  // square holds `fill` and no walls.
  EventFixture(const std::string& keys, int dungeon_level, uint8_t fill = 0);

  void set_party(std::initializer_list<MemberSetup> members);
  // The content of the party's square, or of a square by row and column.
  void put(uint8_t content) { game.expedition.set_content(content); }
  void put(int row, int column, uint8_t content);
  // Row `r` from column `c`, `n` characters.
  std::string text(int r, int c, int n) const;
  // True when the message area (rows 1-16, columns 31-78) holds only blanks.
  bool message_area_blank() const;

  CountingDevice device;
  Console console;
  Game game;
};

// The generator's state after `draws` further draws from `from`.
uint32_t state_after(Random from, int draws);

}  // namespace vorthane::testing
