/*
 * Sets up a game on an artificial level and lets tests fill the party, place square contents, read
 * the screen and predict the generator. The constructor passes the scripted device to the console
 * and the console to the game, then replaces the map and position. Tests add members and contents
 * before calling an event, then compare text, pauses and random state.
 */
#include "tests/square_events/events_fixture.h"

#include <vector>

#include "frontends/headless/script.h"
#include "tests/support/scenario.h"

namespace vorthane::testing {

CountingDevice::CountingDevice(const std::string& script)
    : HeadlessDevice(parse_script(script), 12 * 3600 + 30, "dump") {}

void CountingDevice::sleep(double seconds, bool wake_on_key) {
  pauses.push_back(seconds / kDelayStepSeconds);
  HeadlessDevice::sleep(seconds, wake_on_key);
}

EventFixture::EventFixture(const std::string& keys, int dungeon_level, uint8_t fill)
    : device(keys), console(device), game(console) {
  // Only the first byte of each square, its content, gets `fill`; the side bytes stay 0, so there
  // are no walls.
  std::vector<uint8_t> bytes(kMapBytes, 0);
  for (int offset = 0; offset < kMapBytes; offset += kSquareBytes)
    bytes[static_cast<size_t>(offset)] = fill;
  game.expedition.map.assign(bytes);
  game.expedition.dungeon_level = dungeon_level;
  game.expedition.square_offset = kStartOffset;
  game.expedition.facing = kEast;
  game.expedition.pending_key = 'F';
  game.delay_count = 10;
  console.select_graphics();
}

void EventFixture::set_party(std::initializer_list<MemberSetup> members) {
  int slot = 0;
  for (const MemberSetup& setup : members) {
    // Slots count from 1, so party[0] is never filled.
    Member& m = game.party[static_cast<size_t>(++slot)];
    m.name = "MEMBER" + std::to_string(slot) + "     ";
    m.level = setup.level;
    m.health = setup.health;
    m.energy = 100;
  }
  game.party_size = slot;
}

void EventFixture::put(int row, int column, uint8_t content) {
  game.expedition.map.set_content(square_offset(row, column), content);
}

std::string EventFixture::text(int r, int c, int n) const {
  return screen_row(console.screen(), r).substr(static_cast<size_t>(c - 1), static_cast<size_t>(n));
}

bool EventFixture::message_area_blank() const {
  for (int r = 1; r <= 16; ++r) {
    if (text(r, 31, 48) != std::string(48, ' ')) return false;
  }
  return true;
}

// `from` is a copy, so the caller's generator does not move.
uint32_t state_after(Random from, int draws) {
  for (int i = 0; i < draws; ++i) from.next();
  return from.state();
}

}  // namespace vorthane::testing
