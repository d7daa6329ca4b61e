#pragma once
// The soak's device: keys are made up when the game asks for one, from a seeded generator,
// weighted by what the screen shows; time is virtual, as in the headless device.
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <string_view>

#include "console/device.h"
#include "frontends/common/virtual_clock.h"

namespace vorthane {
struct Game;
}

namespace vorthane::soak {

// Thrown when the game keeps polling and sleeping without ever taking the keys it is given.
struct SoakHang {};

class SoakDevice : public Device {
 public:
  SoakDevice(uint32_t seed, long key_budget);

  // The game being played (its position is watched while the party is in the dungeon).
  void watch(const Game* game) { game_ = game; }

  std::optional<Key> poll_key() override;
  void wait_key() override;
  void sleep(double seconds, bool) override;
  double time_of_day() override { return clock_.seconds(); }
  void tone(double, double) override {}
  void present(const Screen& screen) override { screen_ = &screen; }
  void hold(double) override {}

  long keys_typed() const { return typed_; }
  long device_calls() const { return calls_; }
  // How often each kind of screen asked for keys.
  const std::map<std::string, long>& seen() const { return seen_; }
  int deepest_level() const { return deepest_; }
  // A party found off the squares of the grid while the game asked for a key ("" if never).
  const std::string& position_fault() const { return position_fault_; }

 private:
  void call();
  // Queues the next few keys for what the screen shows.
  void plan();
  void plan_dungeon();
  int roll(int sides) { return static_cast<int>(random_() % static_cast<uint32_t>(sides)); }
  bool chance(int percent) { return roll(100) < percent; }
  void type(std::string_view text);
  void type_key(Key key) { queue_.push_back(key); }
  void type_enter() { type_key(Key{13, 0}); }

  std::mt19937 random_;
  long budget_;
  long typed_ = 0;
  long calls_ = 0;
  long calls_since_key_ = 0;
  int idle_polls_ = 0;
  std::map<std::string, long> seen_;
  int deepest_ = 0;
  std::string position_fault_;
  std::deque<Key> queue_;
  VirtualClock clock_{12 * 3600};
  const Screen* screen_ = nullptr;
  const Game* game_ = nullptr;
};

}  // namespace vorthane::soak
