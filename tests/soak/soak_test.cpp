// Random keys through the whole game on the shipped data: a party of six walks, fights,
// falls into traps, takes stairs and the elevator, casts, arms, shops and dies, again and
// again, for at least 100000 keys from one seeded generator. The game must never crash,
// hang (a watchdog aborts after a long time without a key) or leave the party off the grid.
//
// The seed is printed first; VORTHANE_SOAK_SEED=<seed> replays a run and
// VORTHANE_SOAK_KEYS=<n> sets its length.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "console/fatal.h"
#include "console/record_file.h"
#include "roster/roster_file.h"
#include "roster/saved_expedition.h"
#include "startup/flow.h"
#include "tests/roster/scenario_helpers.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

constexpr uint64_t kDefaultSeed = 20250101;
constexpr long kDefaultKeys = 100000;
constexpr long kLifeKeys = 4000;  // then the party starts again somewhere else

// Ends one life of the party: the harness writes a fresh roster and starts the game again.
struct LifeOver {};

std::string text_at(const Screen& s, int row, int column, int n) {
  std::string t;
  for (int c = column; c < column + n; ++c) t += static_cast<char>(s.char_at(row, c));
  return t;
}

// The title screen and the group menu are text screens; the dungeon is not looked at.
bool on_screen(const Screen& s, const std::string& text) {
  if (s.mode() != ScreenMode::kText) return false;
  for (int row = 1; row <= kRows; ++row) {
    if (text_at(s, row, 1, kColumns).find(text) != std::string::npos) return true;
  }
  return false;
}

// Keys from the generator, weighted towards walking; a scripted way into the dungeon at the
// title screen; the end of a life at the title screen after that, or at the group menu of a
// dead party.
class SoakDevice : public Device {
 public:
  SoakDevice(uint64_t seed, long budget) : random_(seed), budget_(budget) {}

  void begin_life(Game& game) {
    game_ = &game;
    queued_.clear();
    into_dungeon_ = false;
    life_start_ = keys_.load();
  }
  // A number from the generator for the harness (the life's starting square).
  uint64_t draw() { return random_(); }
  long keys() const { return keys_.load(); }
  bool spent() const { return keys_.load() >= budget_; }
  const std::string& fault() const { return fault_; }

  std::optional<Key> poll_key() override {
    check_position();
    if (spent() || !fault_.empty()) throw SessionEnd(0);
    ++keys_;
    if (queued_.empty()) plan();
    Key key = queued_.front();
    queued_.pop_front();
    return key;
  }
  void wait_key() override {}
  void sleep(double seconds, bool) override { clock_ += seconds; }
  double time_of_day() override {
    while (clock_ >= 86400) clock_ -= 86400;
    return clock_;
  }
  void tone(double, double) override {}
  void present(const Screen& screen) override { screen_ = &screen; }
  void hold(double) override {}

 private:
  void type(const std::string& text) {
    for (char ch : text) queued_.push_back(Key{static_cast<unsigned char>(ch), 0});
  }

  void check_position() {
    const Expedition& e = game_->expedition;
    if (e.dungeon_level != last_level_) {
      ++level_changes_;
      last_level_ = e.dungeon_level;
      if (e.dungeon_level >= 1 && e.dungeon_level <= kLevelCount) {
        levels_seen_ |= 1u << e.dungeon_level;
      }
    }
    if (screen_ && text_at(*screen_, 10, 40, 20) == "Is it correct? (Y/N)" && !confirming_) {
      ++rounds_;
    }
    confirming_ = screen_ && text_at(*screen_, 10, 40, 20) == "Is it correct? (Y/N)";
    if (e.dungeon_level >= 1 && e.dungeon_level <= kLevelCount && !on_grid(e.square_offset)) {
      fault_ = "party off the grid at offset " + std::to_string(e.square_offset) + " on level " +
               std::to_string(e.dungeon_level);
    }
  }

  // At the title screen a saved expedition is continued; without one the party is
  // organised, once a life (checking six passwords is slow). A dead party at the group
  // menu is raised in memory and sent down again, so the keys are spent in the dungeon.
  void plan() {
    if (keys_.load() - life_start_ > kLifeKeys) throw LifeOver{};
    if (screen_ && on_screen(*screen_, "(2) ORGANIZE GROUP")) {
      bool saved = !file_bytes("SAVE.RUN").empty();
      if (!into_dungeon_ && !saved) {
        into_dungeon_ = true;
        type("2");
        for (int n = 1; n <= 6; ++n) {
          type(std::to_string(n) + "\r" + std::string(1, static_cast<char>('a' + n - 1)) + "\r");
        }
        return;
      }
      if (!saved) throw LifeOver{};
      into_dungeon_ = true;
      return type("34");
    }
    if (screen_ && on_screen(*screen_, "(1) ENTER THE DUNGEON")) {
      bool alive = false;
      for (int i = 1; i <= game_->party_size; ++i) alive = alive || game_->party[i].health > 0;
      if (!alive) {
        for (int i = 1; i <= game_->party_size; ++i) game_->party[i].health = 100;
        ++raised_;
      }
      if (pick(100) < 85) return type("1");
    }
    queued_.push_back(random_key());
  }

 public:
  int raised() const { return raised_; }
  int level_changes() const { return level_changes_; }
  int levels_seen() const { return std::popcount(levels_seen_); }
  int rounds() const { return rounds_; }

 private:
  int pick(int n) { return static_cast<int>(random_() % static_cast<uint64_t>(n)); }

  Key random_key() {
    static const std::string kWalk = "FFFFFFFFFFLLLRRRKKK";
    static const std::string kChoices = "123456YNSPGTCEADLX0789";
    int roll = pick(100);
    if (roll < 60) return Key{static_cast<unsigned char>(kWalk[static_cast<size_t>(pick(19))]), 0};
    if (roll < 88)
      return Key{static_cast<unsigned char>(kChoices[static_cast<size_t>(pick(22))]), 0};
    if (roll < 93) return Key{13, 0};
    if (roll < 95) return Key{27, 0};
    if (roll < 97) return Key{0, 72 + pick(10)};  // an extended key
    return Key{static_cast<unsigned char>(32 + pick(95)), 0};
  }

  std::mt19937_64 random_;
  long budget_;
  std::atomic<long> keys_{0};
  std::deque<Key> queued_;
  Game* game_ = nullptr;
  const Screen* screen_ = nullptr;
  bool into_dungeon_ = false;
  long life_start_ = 0;
  double clock_ = 43230;
  std::string fault_;
  int raised_ = 0;
  int last_level_ = 0;
  int level_changes_ = 0;
  uint32_t levels_seen_ = 0;
  int rounds_ = 0;
  bool confirming_ = false;
};

// A party of six of every class that fights, casts and survives a while (its passwords
// hashed once: hashing is slow on purpose).
void write_party() {
  const float classes[] = {2, 8, 5, 3, 1, 7};
  static std::vector<Member> members;
  if (!members.empty()) {
    write_roster(members);
    return;
  }
  for (int n = 1; n <= 6; ++n) {
    Member m = sample_member("SOAK" + std::to_string(n), std::string(1, 'a' + n - 1));
    m.character_class = classes[n - 1];
    m.level = 8;
    m.gold = 5000;
    m.strength = m.knowledge = m.stamina = m.agility = m.charisma = 18;
    m.item[1] = n <= 2 ? 92 : 20;
    m.item[2] = n <= 2 ? 114 : 93;
    members.push_back(m);
  }
  write_roster(members);
}

// Seven lives in eight start from a saved expedition on an empty square of a level drawn
// at random; the eighth organises the party (checking six passwords, which is slow on
// purpose) and enters the first level from the group menu.
void write_start(SoakDevice& device, Console& console) {
  std::remove("SAVE.RUN");
  if (device.draw() % 8 == 0) return;
  Game game(console);
  game.party_size = 6;
  for (int i = 1; i <= 6; ++i) {
    read_member(game, i, i);
    game.party[static_cast<size_t>(i)].out_flag = 1;
  }
  Expedition& e = game.expedition;
  e.dungeon_level = 1 + static_cast<int>(device.draw() % kLevelCount);
  e.facing = 1 + static_cast<int>(device.draw() % 4);
  RecordFile directory(kLevelDirectoryName, kLevelRecordLength);
  load_level_map(directory, e.dungeon_level, e.map);
  std::vector<int> empty;
  for (int offset = 0; offset <= kLastSquareOffset; offset += kSquareBytes) {
    if (e.map.content(offset) == content_value::kEmpty) empty.push_back(offset);
  }
  e.square_offset = empty.empty() ? kStartOffset : empty[device.draw() % empty.size()];
  save_expedition(game);
}

// Aborts the process when the game takes no key for a long time: a hang.
class Watchdog {
 public:
  Watchdog(const SoakDevice& device, uint64_t seed)
      : thread_([this, &device, seed] {
          long last = -1;
          std::unique_lock<std::mutex> lock(mutex_);
          while (!done_) {
            if (wake_.wait_for(lock, std::chrono::seconds(30), [this] { return done_; })) return;
            long now = device.keys();
            if (now == last) {
              std::fprintf(stderr, "soak: no key taken for 30 seconds after key %ld, seed %llu\n",
                           now, static_cast<unsigned long long>(seed));
              std::abort();
            }
            last = now;
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

uint64_t soak_seed() {
  std::string s = env("VORTHANE_SOAK_SEED");
  return s.empty() ? kDefaultSeed : std::strtoull(s.c_str(), nullptr, 10);
}

long soak_keys() {
  std::string s = env("VORTHANE_SOAK_KEYS");
  return s.empty() ? kDefaultKeys : std::strtol(s.c_str(), nullptr, 10);
}

}  // namespace

TEST(Soak, RandomKeysThroughFightsTrapsAndLevels) {
  const uint64_t seed = soak_seed();
  std::fprintf(stderr, "soak seed %llu (VORTHANE_SOAK_SEED=%llu replays it)\n",
               static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
  SCOPED_TRACE("soak seed " + std::to_string(seed));
  TempDir dir;
  install_game_data();
  SoakDevice device(seed, soak_keys());
  Watchdog watchdog(device, seed);
  Console console(device);
  int lives = 0;
  while (!device.spent() && device.fault().empty()) {
    write_party();
    write_start(device, console);
    Game game(console);
    device.begin_life(game);
    ++lives;
    try {
      run_flow(game, start_up(game));
    } catch (const LifeOver&) {
    } catch (const SessionEnd&) {
    } catch (const FatalError& e) {
      FAIL() << "fatal error \"" << e.what() << "\" after key " << device.keys();
    }
  }
  EXPECT_EQ(device.fault(), "") << "after key " << device.keys();
  EXPECT_GE(device.keys(), soak_keys());
  std::fprintf(stderr,
               "soak: %ld keys, %d lives, %d parties raised, %d combat rounds, %d level changes, "
               "%d levels seen\n",
               device.keys(), lives, device.raised(), device.rounds(), device.level_changes(),
               device.levels_seen());
}
