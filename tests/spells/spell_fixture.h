#pragma once
// A game with a party and a monster group for calling cast_spell directly, and control over
// the random draws: forcing the next draws to chosen values, or predicting them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontends/headless/headless_device.h"
#include "frontends/headless/script.h"
#include "spells/cast_spell.h"
#include "spells/spell_table.h"
#include "startup/game.h"
#include "tests/support/scenario.h"

namespace vorthane::testing {

// Sets the generator so that its next fraction is next / 2^24.
inline void set_next_state(Random& random, uint32_t next) {
  // 214013 is odd, so it has an inverse modulo 2^24: the state before a given one.
  uint32_t inverse = 214013u;
  for (int i = 0; i < 5; ++i) inverse *= 2u - 214013u * inverse;
  random.set_state(((next - 1744579u) * inverse) & 0xFFFFFFu);
}

// One draw of random_between(low, high) that should give `value`.
struct Draw {
  float low, high, value;
};

// Sets the generator so that its next draws give the values asked for. Searches the states
// whose first draw fits for one whose following draws fit too (a few draws at most).
inline void force_draws(Random& random, const std::vector<Draw>& draws) {
  const Draw& first = draws.front();
  double span = first.high - first.low + 1;
  // The fractions that give the first value lie between these two (either way round when
  // high is below low).
  double a = (first.value - first.low) / span, b = (first.value - first.low + 1) / span;
  auto lo = static_cast<uint32_t>(std::max(0.0, std::min(a, b)) * 16777216.0);
  auto hi = static_cast<uint32_t>(std::min(1.0, std::max(a, b)) * 16777216.0);
  for (uint32_t next = lo; next <= hi && next < 16777216u; ++next) {
    Random probe;
    set_next_state(probe, next);
    bool fits = true;
    for (const Draw& d : draws) fits = fits && probe.random_between(d.low, d.high) == d.value;
    if (fits) {
      set_next_state(random, next);
      return;
    }
  }
  FAIL() << "no generator state gives these draws";
}

// A headless device that keeps the screen's rows at every pause, so a message that is wiped
// after its delay can still be checked.
class PauseRecorder : public HeadlessDevice {
 public:
  explicit PauseRecorder(const std::string& script)
      : HeadlessDevice(parse_script(script), 12 * 3600 + 30, "dump") {}
  void present(const Screen& screen) override {
    screen_ = &screen;
    HeadlessDevice::present(screen);
  }
  void sleep(double seconds, bool wake_on_key) override {
    pauses.push_back(rows());
    HeadlessDevice::sleep(seconds, wake_on_key);
  }
  void wait_key() override {
    key_waits.push_back(rows());
    HeadlessDevice::wait_key();
  }
  using Rows = std::vector<std::string>;
  std::vector<Rows> pauses;     // the screen at each message delay
  std::vector<Rows> key_waits;  // the screen whenever the game waits for a key

 private:
  Rows rows() const {
    Rows rows;
    for (int r = 1; screen_ && r <= kRows; ++r) rows.push_back(screen_row(*screen_, r));
    return rows;
  }
  const Screen* screen_ = nullptr;
};

struct RecordingConsole {
  explicit RecordingConsole(const std::string& script) : device(script), console(device) {}
  PauseRecorder device;
  Console console;
};

// A game in a folder of its own with a scripted keyboard, a party and a group.
class SpellTest : public ::testing::Test {
 protected:
  SpellTest() { keys(""); }

  // A fresh game whose keyboard types `script`; call it before setting anything up.
  void keys(const std::string& script) {
    game_ptr_.reset();
    sc_ = std::make_unique<RecordingConsole>(script);
    game_ptr_ = std::make_unique<Game>(sc_->console);
  }
  Game& game() { return *game_ptr_; }

  // Puts a caster of the class in slot `slot`; with knowledge 30 no failure roll can fail.
  Member& caster(int slot, float character_class, float level, float energy = 100,
                 float knowledge = 30) {
    Member& m = game().party[static_cast<size_t>(slot)];
    m.name = "CASTER      ";
    m.character_class = character_class;
    m.level = level;
    m.energy = energy;
    m.health = 100;
    m.knowledge = knowledge;
    if (game().party_size < slot) game().party_size = slot;
    return m;
  }

  // A group of `count` monsters of `level`, each with 25 x level + 50 hit points.
  MonsterGroup& group(int count, int level) {
    MonsterGroup& g = game().group;
    g = MonsterGroup{};
    g.name = "ORC";
    g.count = count;
    g.level = level;
    for (int k = 1; k <= count; ++k) g.hit_points[static_cast<size_t>(k)] = 25.0f * level + 50;
    g.target = count > 0 ? 1 : 0;
    return g;
  }

  // Types `text` as the caster's spell and runs the choosing pass.
  CastOutcome choose(int slot, const std::string& text) {
    game().party[static_cast<size_t>(slot)].action = text;
    return cast_spell(game(), slot, SpellPass::kChoosing);
  }
  CastOutcome cast(int slot) { return cast_spell(game(), slot, SpellPass::kCasting); }
  // Both passes, as the dungeon runs them; the choosing pass must accept the spell.
  CastOutcome cast_typed(int slot, const std::string& text) {
    choose(slot, text);
    EXPECT_NE(game().party[static_cast<size_t>(slot)].action, "Z") << text;
    return cast(slot);
  }

  // A copy of the generator that has made the casting pass's failure roll.
  Random after_failure_roll() {
    Random probe = game().random;
    probe.next();
    return probe;
  }

  // The text at row r, column c, n characters long, at each message delay so far.
  std::vector<std::string> paused_at(int r, int c, int n) {
    return texts_at(sc_->device.pauses, r, c, n);
  }
  // The same at each wait for a key.
  std::vector<std::string> waiting_at(int r, int c, int n) {
    return texts_at(sc_->device.key_waits, r, c, n);
  }
  static std::vector<std::string> texts_at(const std::vector<PauseRecorder::Rows>& screens, int r,
                                           int c, int n) {
    std::vector<std::string> texts;
    for (const auto& rows : screens) {
      texts.push_back(rows[static_cast<size_t>(r - 1)].substr(static_cast<size_t>(c - 1),
                                                              static_cast<size_t>(n)));
    }
    return texts;
  }
  int pauses() const { return static_cast<int>(sc_->device.pauses.size()); }

  std::string row(int r) { return screen_row(game().console.screen(), r); }
  // `n` characters of row `r` from column `c` (the spells print plain ASCII).
  std::string at(int r, int c, int n) {
    return row(r).substr(static_cast<size_t>(c - 1), static_cast<size_t>(n));
  }

  TempDir dir_;
  std::unique_ptr<RecordingConsole> sc_;
  std::unique_ptr<Game> game_ptr_;
};

}  // namespace vorthane::testing
