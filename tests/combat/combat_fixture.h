#pragma once
// A game on a headless console for driving fights directly: a party and a group set up in
// memory, the actors' messages as they stood at each pause, and a copy of the generator to
// tell which draws a turn took.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "combat/combat_turns.h"
#include "combat/monster_group.h"
#include "console/fatal.h"
#include "console/console.h"
#include "frontends/headless/headless_device.h"
#include "frontends/headless/script.h"
#include "startup/game.h"
#include "tests/support/scenario.h"

namespace vorthane::testing {

// A headless device that notes rows 7 to 10 from column 43 whenever the game pauses (the
// message delay): one entry per acting turn and per death in a group spell. The screen
// shown while a picture is drawn (held, which takes no time headless) is noted as well.
class PauseLog : public HeadlessDevice {
 public:
  explicit PauseLog(const std::string& keys) : HeadlessDevice(parse_script(keys), 43230, "dump") {}
  void present(const Screen& screen) override {
    HeadlessDevice::present(screen);
    screen_ = &screen;
  }
  void sleep(double seconds, bool wake_on_key) override {
    HeadlessDevice::sleep(seconds, wake_on_key);
    note(0);
  }
  void hold(double seconds) override {
    HeadlessDevice::hold(seconds);
    note(seconds);
  }
  struct Entry {
    std::vector<std::string> rows;    // rows 7..10, columns 43..78, trailing blanks dropped
    std::vector<std::string> screen;  // the whole text screen, rows 1..25
    double held = 0;                  // the seconds a hold asked for; 0 for a pause
    const std::string& actor() const { return rows[0]; }
  };
  std::vector<Entry> entries;
  // The actor of every entry that has one.
  std::vector<std::string> actors() const {
    std::vector<std::string> out;
    for (const Entry& e : entries) {
      if (!e.actor().empty()) out.push_back(e.actor());
    }
    return out;
  }

 private:
  const Screen* screen_ = nullptr;
  void note(double held) {
    if (!screen_) return;
    Entry e;
    for (int row = 7; row <= 10; ++row) e.rows.push_back(text_at(*screen_, row));
    for (int row = 1; row <= 25; ++row) e.screen.push_back(screen_row(*screen_, row));
    e.held = held;
    entries.push_back(e);
  }
  static std::string text_at(const Screen& screen, int row) {
    std::string s;
    for (int c = 43; c <= 78; ++c) s += static_cast<char>(screen.char_at(row, c));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

// A member's name as combat prints it: padded to 12 characters.
inline std::string shown(const std::string& name) {
  return name + std::string(12 - name.size(), ' ');
}

// A member with plain numbers: level 1, every characteristic 10, full health and energy,
// no items, parrying nothing.
inline Member fighter(const std::string& name, float character_class = 2, float level = 1) {
  Member m;
  m.name = shown(name);
  m.level = level;
  m.health = 100;
  m.energy = 100;
  m.character_class = character_class;
  m.strength = m.knowledge = m.stamina = m.agility = m.charisma = m.regeneration = 10;
  return m;
}

// A group of `count` monsters that neither hits nor is hit unless a test says so.
inline MonsterGroup harmless_group(int count, float hit_points = 1000) {
  MonsterGroup g;
  g.name = "ORC";
  g.count = count;
  for (int k = 1; k <= count; ++k) g.hit_points[static_cast<size_t>(k)] = hit_points;
  g.level = 1;
  g.power = 0;  // its blows never hit
  g.primary_attack = g.secondary_attack = 3;
  g.defence = 255;  // the party's blows never hit
  g.experience_total = 100;
  return g;
}

// A fight on a game of its own in a temporary folder.
struct CombatTable {
  TempDir dir;
  explicit CombatTable(const std::string& keys = "")
      : dir(), log(keys), console(log), game(console) {
    game.delay_count = 1;
  }
  void add(const Member& m) { game.party[static_cast<size_t>(++game.party_size)] = m; }
  // Runs the fight until it ends or the keys run out (then nothing).
  std::optional<DungeonStep> run_fight() {
    try {
      return fight(game);
    } catch (const SessionEnd&) {
      return std::nullopt;
    }
  }
  Member& member(int i) { return game.party[static_cast<size_t>(i)]; }
  // The values `n` draws from the game's generator would give for these bounds, without
  // touching it.
  std::vector<float> next_draws(const std::vector<std::pair<float, float>>& bounds) const {
    Random copy = game.random;
    std::vector<float> out;
    for (auto [low, high] : bounds) out.push_back(copy.random_between(low, high));
    return out;
  }
  // Sets the generator to the first state from which the next draws with these bounds
  // satisfy `ok`: a fixture for a particular roll.
  template <typename Ok>
  void seek(const std::vector<std::pair<float, float>>& bounds, Ok ok) {
    for (uint32_t state = 1; state < (1u << 24); ++state) {
      game.random.set_state(state);
      if (ok(next_draws(bounds))) return;
    }
    ADD_FAILURE() << "no generator state gives those draws";
  }
  // How many draws took the generator from `before` to its state now (up to 64).
  int draws_since(const Random& before) const {
    Random copy = before;
    for (int n = 0; n <= 64; ++n) {
      if (copy.state() == game.random.state()) return n;
      copy.next();
    }
    return -1;
  }

  PauseLog log;
  Console console;
  Game game;
};

}  // namespace vorthane::testing
