/*
 * Plays the whole game with generated keys and gathers whatever goes wrong as lines of text in
 * run.faults. run_soak first writes a roster and a saved expedition to disk, then starts the game
 * again and again until the key budget is spent or a fault turns up. One SoakDevice outlives all
 * the starts, so its key count, random sequence and statistics run on, while Console and Game are
 * new each time. At the end check_files reads back what the last session left on disk.
 */
#include "tests/whole_soak/soak_driver.h"

#include <cmath>
#include <set>

#include "console/fatal.h"
#include "console/record_file.h"
#include "dungeon/level_map.h"
#include "frontends/headless/headless_device.h"
#include "roster/password.h"
#include "roster/roster_file.h"
#include "roster/saved_expedition.h"
#include "startup/flow.h"
#include "startup/game.h"
#include "tests/support/scenario.h"
#include "tests/whole_soak/soak_device.h"

namespace vorthane::soak {

namespace {

// Eight records give each character class exactly once, by 1 + (n - 1) % 8.
constexpr int kFixtureMembers = 8;
constexpr int kSavedMembers = 4;

// A strong character of each class, password "PW".
Member strong_member(int n) {
  Member m;
  // The eight spaces are there to be cut: "HERO1" becomes a name of exactly kNameLength
  // characters.
  m.name = ("HERO" + std::to_string(n) + "        ").substr(0, kNameLength);
  // The hash takes the name as well, so the padded name has to be set first.
  m.password = password_hash("PW", m.name);
  m.level = 14;
  m.experience = 400000;
  m.gold = 20000;
  // Health and energy stay below 255, the highest value check_files accepts.
  m.health = 240;
  m.energy = 240;
  m.age = 25;
  m.sex = static_cast<float>(1 + n % 2);
  // Runs through 2, 3, 4, 5, 6, 1 and so stays within the six races.
  m.race = static_cast<float>(1 + n % 6);
  m.character_class = static_cast<float>(1 + (n - 1) % 8);
  m.strength = m.knowledge = m.stamina = m.agility = m.charisma = 18;
  m.regeneration = 12;
  // Slots 1 and 2 hold a weapon and armour with bonus 3 and 2; slot 3 is the first of the pack.
  m.item[1] = 40.3f;
  m.item[2] = 100.2f;
  m.item[3] = 110;
  return m;
}

// Records 1..8, the first four out in an expedition saved on a deep level at a square the
// level's map offers.
void write_fixture(uint32_t seed) {
  // No keys are given: this game is never played, it only carries the state that the writing
  // functions take.
  HeadlessDevice device({}, 12 * 3600, "soak");
  Console console(device);
  Game game(console);
  game.roster_count = kFixtureMembers;
  game.stored_count_text = 0;
  for (int n = 1; n <= kFixtureMembers; ++n) {
    game.party[0] = strong_member(n);
    // The flags must agree with the expedition saved below, since check_files reports a saved
    // member whose record is not out.
    game.party[0].out_flag = n <= kSavedMembers ? 1 : 0;
    write_member(game, n, 0);
    // The first write runs with a stored count of 0, the later ones with 8.
    game.stored_count_text = static_cast<uint8_t>(game.roster_count);
  }
  // The changed seed keeps these draws from repeating the sequence that SoakDevice starts from the
  // plain seed.
  std::mt19937 random(seed ^ 0x5eedu);
  Expedition& e = game.expedition;
  // Gives levels 3 to 15.
  e.dungeon_level = 3 + static_cast<int>(random() % 13);
  e.facing = 1 + static_cast<int>(random() % 4);
  {
    RecordFile directory(kLevelDirectoryName, kLevelRecordLength);
    // The map has to be loaded before a square is chosen, as the loop below looks at the square's
    // content.
    load_level_map(directory, e.dungeon_level, e.map);
  }
  do {
    // Draws a square number and multiplies it, so the offset always falls on the start of a
    // square. Solid rock is drawn again, which relies on the level having at least one other
    // square.
    e.square_offset = kSquareBytes * static_cast<int>(random() % (kMapBytes / kSquareBytes));
  } while (e.content() == content_value::kSolidRock);
  game.party_size = kSavedMembers;
  for (int i = 1; i <= kSavedMembers; ++i) {
    game.party[static_cast<size_t>(i)] = strong_member(i);
    game.party[static_cast<size_t>(i)].out_flag = 1;
    // Ties each party place to its roster record; places and records both count from 1 here.
    game.party[static_cast<size_t>(i)].record_number = i;
  }
  // Comes last because it saves the expedition and party set up above.
  save_expedition(game);
}

// Notes the fault and carries on, so code that depends on the condition still needs its own guard.
void check(bool sound, std::vector<std::string>& faults, const std::string& what) {
  if (!sound) faults.push_back(what);
}

// The roster files and the saved expedition as the game would read them next.
void check_files(std::vector<std::string>& faults) {
  std::vector<uint8_t> stat = testing::file_bytes(kStatFile);
  std::vector<uint8_t> chars = testing::file_bytes(kCharFile);
  int count = stat.empty() ? 0 : stat[0];
  check(count <= kMaxRoster, faults, "STAT.TXT counts " + std::to_string(count));
  check(chars.size() >= static_cast<size_t>(count) * kCharRecordLength, faults,
        "CHAR.TXT holds " + std::to_string(chars.size()) + " bytes for " + std::to_string(count) +
            " records");
  // Clamped only after the true count has been reported, so that the loop below stays within the
  // roster's limit.
  count = std::min(count, kMaxRoster);

  HeadlessDevice device({}, 12 * 3600, "soak");
  Console console(device);
  // A new Game, so the records come from disk and not from the memory of the session just played.
  Game game(console);
  std::set<std::string> seen;
  // One element more than the count, because records are numbered from 1; out[0] stays 0.
  std::vector<float> out(static_cast<size_t>(count) + 1, 0);
  for (int n = 1; n <= count; ++n) {
    read_member(game, n, 0);
    const Member& m = game.party[0];
    std::string at = "record " + std::to_string(n) + " (" + m.name + "): ";
    // The length 2 is needed: without it the string would end at the zero byte, and a name of zero
    // bytes would not count as blank.
    check(m.name.find_first_not_of(std::string(" \0", 2)) != std::string::npos, faults,
          at + "a blank record inside the count");
    // Two records may share a name as long as their password hashes differ.
    check(seen.insert(m.name + m.password).second, faults, at + "stored twice");
    check(m.level >= 1 && m.level <= 255, faults, at + "level " + std::to_string(m.level));
    check(m.health >= 0 && m.health <= 255, faults, at + "health " + std::to_string(m.health));
    check(m.energy >= 0 && m.energy <= 255, faults, at + "energy " + std::to_string(m.energy));
    check(m.out_flag == 0 || m.out_flag == 1, faults,
          at + "out flag " + std::to_string(m.out_flag));
    check(m.character_class >= 1 && m.character_class <= 8, faults,
          at + "class " + std::to_string(m.character_class));
    check(m.race >= 1 && m.race <= 6, faults, at + "race " + std::to_string(m.race));
    check(m.sex >= 1 && m.sex <= 2, faults, at + "sex " + std::to_string(m.sex));
    // Infinity would pass the comparison with 0, hence isfinite; NaN fails both.
    check(std::isfinite(m.gold) && m.gold >= 0, faults, at + "gold " + std::to_string(m.gold));
    check(std::isfinite(m.experience) && m.experience >= 0, faults,
          at + "experience " + std::to_string(m.experience));
    for (int i = 1; i <= 6; ++i) {
      float item = m.item[static_cast<size_t>(i)];
      // The highest code is item 114 with bonus 9, or 114.9. The limit leaves room for float
      // rounding and still shuts out 115.
      check(item >= 0 && item < 114.95f, faults,
            at + "item " + std::to_string(i) + " is " + std::to_string(item));
    }
    out[static_cast<size_t>(n)] = m.out_flag;
  }

  // SAVE.RUN: absent, empty (no party), or a party of distinct records within the roster,
  // each out, on a square of a level.
  std::vector<uint8_t> save = testing::file_bytes(kSaveFile);
  if (save.empty()) return;
  check(save.size() >= static_cast<size_t>(kSaveRecordLength), faults,
        "SAVE.RUN is " + std::to_string(save.size()) + " bytes");
  // The bytes below are read by index, so a short file has to stop here and not only be reported.
  if (save.size() < static_cast<size_t>(kSaveRecordLength)) return;
  int size = save[8], level = save[9], facing = save[10];
  // Without a party the level, facing and members are not checked.
  if (size == 0) return;
  check(size <= kMaxPartySize, faults, "SAVE.RUN party of " + std::to_string(size));
  check(level >= 1 && level <= kLevelCount, faults, "SAVE.RUN level " + std::to_string(level));
  check(facing >= 1 && facing <= 4, faults, "SAVE.RUN facing " + std::to_string(facing));
  SavedExpedition saved = read_saved_expedition();
  // Compares the raw count byte with the number of members that read_saved_expedition arrived at.
  check(saved.saved_party_size == size, faults, "SAVE.RUN names a record twice or none");
  float offset = saved.saved_offset;
  // The range is tested before the cast, so only a value that fits reaches the int; NaN already
  // fails the first comparison.
  check(offset >= 0 && offset <= kLastSquareOffset && offset == std::floor(offset) &&
            static_cast<int>(offset) % kSquareBytes == 0,
        faults, "SAVE.RUN offset " + std::to_string(offset));
  for (int i = 1; i <= saved.saved_party_size; ++i) {
    int record = saved.saved_member[static_cast<size_t>(i)];
    check(record <= count, faults,
          "SAVE.RUN names record " + std::to_string(record) + " of " + std::to_string(count));
    // The check above does not return, so the index needs this guard. A record number of 0 would
    // find out[0] and be reported as not out.
    if (record <= count) {
      check(out[static_cast<size_t>(record)] == 1, faults,
            "SAVE.RUN names record " + std::to_string(record) + ", which is not out");
    }
  }
}

}  // namespace

SoakRun run_soak(uint32_t seed, long keys) {
  SoakRun run;
  run.seed = seed;
  // Must come before the first start, which is to find the roster and the saved expedition in
  // place.
  write_fixture(seed);
  SoakDevice device(seed, keys);
  while (device.keys_typed() < keys && run.faults.empty()) {
    ++run.starts;
    Console console(device);
    Game game(console);
    device.watch(&game);
    try {
      // A SessionEnd, thrown by the device once the budget is spent, is a normal end and adds no
      // fault; the loop condition then stops the run.
      run_flow(game, start_up(game));
      // The game quit: the player starts it again.
    } catch (const SessionEnd&) {
    } catch (const FatalError& e) {
      run.faults.push_back(std::string("fatal error: ") + e.what());
    } catch (const SoakHang&) {
      run.faults.push_back("hung: no key taken in the last calls to the device");
    }
    // The Game is destroyed at the end of this pass, so the device must let go of its pointer
    // first.
    device.watch(nullptr);
    // A quit that takes no key at all would start the game for ever.
    if (run.starts > keys + 1) run.faults.push_back("the game quits without taking a key");
  }
  run.keys = device.keys_typed();
  run.seen = device.seen();
  run.deepest_level = device.deepest_level();
  run.device_calls = device.device_calls();
  // Added only after the loop: a party off the grid does not stop the play, and the first such
  // position is the one kept.
  if (!device.position_fault().empty()) run.faults.push_back(device.position_fault());
  check_files(run.faults);
  return run;
}

// Both numbers are needed, since the key budget decides where the run stops.
std::string replay_command(uint32_t seed, long keys) {
  return "VORTHANE_SOAK_SEED=" + std::to_string(seed) +
         " VORTHANE_SOAK_KEYS=" + std::to_string(keys) +
         " bin/whole_soak_tests --gtest_filter=WholeSoak.Replay";
}

}  // namespace vorthane::soak
