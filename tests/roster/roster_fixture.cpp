/*
 * Builds members in memory and moves them to and from the roster files for the tests. Members are
 * written and read by the game's own write_member and read_member on a short-lived Game, with
 * party slot 0 as the buffer. Single records and the count are also fetched as raw bytes, so a
 * test can check the stored form without relying on read_member.
 */
#include "tests/roster/roster_fixture.h"

#include <filesystem>

#include "console/record_file.h"
#include "roster/password.h"
#include "roster/roster_file.h"
#include "startup/game.h"

namespace vorthane::testing {

std::string padded(const std::string& name) {
  return (name + std::string(12, ' ')).substr(0, 12);
}

Member sample_member(const std::string& name, const std::string& typed) {
  Member m = sample_member(name);
  // The padded name is the salt, so m.name must be set before hashing.
  m.password = password_hash(typed, m.name);
  return m;
}

Member sample_member(const std::string& name) {
  Member m;
  m.name = padded(name);
  m.password = "not a hash!!";
  m.level = 1;
  m.gold = 100;
  m.health = 100;
  m.energy = 100;
  m.age = 20;
  m.sex = 1;
  m.race = 2;
  m.character_class = 3;
  m.strength = 10;
  m.knowledge = 11;
  m.stamina = 12;
  m.agility = 13;
  m.charisma = 14;
  m.regeneration = 15;
  return m;
}

void write_roster(const std::vector<Member>& members) {
  ScriptedConsole sc("");
  Game game(sc.console);
  for (size_t i = 0; i < members.size(); ++i) {
    game.party[0] = members[i];
    write_member(game, static_cast<int>(i) + 1, 0);
  }
  // write_member touches STAT.TXT only when the count changed, so the count is written here
  // directly.
  write_count(static_cast<int>(members.size()));
}

void write_count(int count) {
  RecordFile stat(kStatFile, 1);
  stat.put_byte(0, static_cast<float>(count));
  stat.write(1);
}

Bytes char_record(int n) {
  Bytes all = file_bytes(kCharFile);
  Bytes record(79, 0);
  for (size_t i = 0; i < 79; ++i) {
    size_t at = static_cast<size_t>(n - 1) * 79 + i;
    // Bytes past the end stay 0, so a short or empty file still gives a full record.
    if (at < all.size()) record[i] = all[at];
  }
  return record;
}

int stored_count() {
  if (!std::filesystem::exists(kStatFile)) return -1;
  Bytes stat = file_bytes(kStatFile);
  return stat.empty() ? 0 : stat[0];
}

Member member_on_disk(int n) {
  ScriptedConsole sc("");
  Game game(sc.console);
  read_member(game, n, 0);
  return game.party[0];
}

}  // namespace vorthane::testing
