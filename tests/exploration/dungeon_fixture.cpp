/*
 * Builds level bytes in memory, writes them out as level files with a directory, and sets up a
 * party in a game to walk them. A test shapes a FixtureLevel with chained calls, passes it to
 * install_levels, places the party with stand, and then runs from the load step. The files must be
 * written before that load, because stand only sets the position and reads nothing.
 */
#include "tests/exploration/dungeon_fixture.h"

#include "console/block_image.h"
#include "console/fatal.h"
#include "console/record_file.h"
#include "dungeon/exploration.h"
#include "startup/game.h"

namespace vorthane::testing {

namespace {
// Facings run from 1 to 4 clockwise, so north (1) gives 2 % 4 + 1 = 3, south, and west (4) gives 5
// % 4 + 1 = 2, east.
int opposite(int d) {
  return (d + 1) % 4 + 1;
}
}  // namespace

FixtureLevel::FixtureLevel() : bytes_(kMapBytes, 0) {
  for (int offset = 0; offset < kMapBytes; offset += kSquareBytes) {
    bytes_[static_cast<size_t>(offset)] = content_value::kSolidRock;
    for (int d = kNorth; d <= kWest; ++d)
      bytes_[static_cast<size_t>(offset + d)] = side_value::kWall;
  }
}

// Writes the content byte alone, so sides opened earlier by join or corridor stay open.
FixtureLevel& FixtureLevel::floor(int row, int column, uint8_t content) {
  bytes_[static_cast<size_t>(square_offset(row, column))] = content;
  return *this;
}

FixtureLevel& FixtureLevel::face(int row, int column, int d, uint8_t value) {
  bytes_[static_cast<size_t>(square_offset(row, column) + d)] = value;
  return *this;
}

FixtureLevel& FixtureLevel::join(int row, int column, int d, uint8_t value) {
  face(row, column, d, value);
  int other = neighbour(square_offset(row, column), d);
  // At the edge of the grid there is no square beyond, so only the near face is written.
  if (!leaves_grid(square_offset(row, column), d)) {
    bytes_[static_cast<size_t>(other + opposite(d))] = value;
  }
  return *this;
}

FixtureLevel& FixtureLevel::corridor(int row, int first, int last) {
  for (int c = first; c <= last; ++c) {
    floor(row, c);
    // Joining westward from the second square on leaves the walls at both ends standing.
    if (c > first) join(row, c, kWest);
  }
  return *this;
}

std::string level_file_name(int n) {
  return "LEVEL" + std::to_string(n) + ".DAT";
}

void install_levels(const std::vector<FixtureLevel>& levels) {
  RecordFile directory(kLevelDirectoryName, kLevelRecordLength);
  for (size_t i = 0; i < levels.size(); ++i) {
    int n = static_cast<int>(i) + 1;
    directory.put_text(0, kLevelFileNameWidth, level_file_name(n));
    directory.put_byte(kMonsterLowOffset, 1);
    directory.put_byte(kMonsterHighOffset, 1);
    directory.write(n);
    write_bytes(level_file_name(n), make_block_image(levels[i].bytes()));
  }
}

Member explorer(const std::string& name, float character_class, float level) {
  Member m;
  // Pads or cuts to exactly 12 characters: "ANN" gets nine spaces.
  m.name = (name + std::string(12, ' ')).substr(0, 12);
  m.password = "not a hash!!";
  m.out_flag = 1;
  m.level = level;
  m.gold = 50;
  m.health = 100;
  m.energy = 100;
  m.age = 20;
  m.sex = 1;
  m.race = 1;
  m.character_class = character_class;
  m.strength = 12;
  m.knowledge = 12;
  m.stamina = 12;
  m.agility = 12;
  m.charisma = 12;
  m.regeneration = 12;
  return m;
}

DungeonGame::DungeonGame(const std::string& keys, std::vector<Member> party,
                         const std::string& clock)
    : sc(keys, clock), game(sc.console) {
  // Party slots count from 1, so party[0] goes to slot 1 with record number 1.
  for (size_t i = 0; i < party.size(); ++i) {
    game.party[i + 1] = party[i];
    game.party[i + 1].record_number = static_cast<int>(i) + 1;
  }
  game.party_size = static_cast<int>(party.size());
  sc.console.select_graphics();
}

void DungeonGame::stand(int level, int row, int column, int facing) {
  game.expedition.dungeon_level = level;
  game.expedition.square_offset = square_offset(row, column);
  game.expedition.facing = facing;
}

std::optional<Entry> DungeonGame::run(DungeonStep step) {
  try {
    return run_expedition(game, step);
  } catch (const SessionEnd&) {
    return std::nullopt;
  }
}

}  // namespace vorthane::testing
