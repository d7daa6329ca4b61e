#pragma once
// Small levels built square by square, and a game standing in them, for the dungeon tests.
#include <optional>
#include <string>
#include <vector>

#include "dungeon/dungeon_step.h"
#include "dungeon/level_map.h"
#include "roster/member.h"
#include "startup/flow.h"
#include "tests/support/scenario.h"

namespace vorthane::testing {

// A level that is solid rock behind walls everywhere until squares are opened.
class FixtureLevel {
 public:
  FixtureLevel();
  // Makes the square floor with the given content, walled on all four sides.
  FixtureLevel& floor(int row, int column, uint8_t content = content_value::kEmpty);
  // Sets the boundary between the square and its neighbour in facing d, seen from both.
  FixtureLevel& join(int row, int column, int d, uint8_t value = side_value::kOpen);
  // Sets only the square's own face of side d.
  FixtureLevel& face(int row, int column, int d, uint8_t value);
  // A row of floor squares from `first` to `last` column, joined open.
  FixtureLevel& corridor(int row, int first, int last);

  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Writes LEVEL.INF naming LEVEL1.DAT.. for the levels given, and the level files.
void install_levels(const std::vector<FixtureLevel>& levels);
// The level file name install_levels gives level n.
std::string level_file_name(int n);

// The fixture member of the dungeon tests: alive, at full health and energy.
Member explorer(const std::string& name, float character_class = 3, float level = 1);

// A game on a scripted console with a party in its slots (record numbers 1, 2, ...).
struct DungeonGame {
  explicit DungeonGame(const std::string& keys, std::vector<Member> party = {explorer("ANN")},
                       const std::string& clock = "12:00:30");
  ScriptedConsole sc;
  Game game;

  Member& member(int i) { return game.party[static_cast<size_t>(i)]; }
  // Places the party; run(DungeonStep::kLoadLevel) then loads the level there.
  void stand(int level, int row, int column, int facing);
  // Runs the dungeon from `step`; nothing when the script ran out first.
  std::optional<Entry> run(DungeonStep step);
  std::string row(int r) const { return screen_row(sc.console.screen(), r); }
  // Row `r` from column `c`, `n` characters (ASCII screens only).
  std::string text(int r, int c, int n) const { return row(r).substr(c - 1, n); }
};

}  // namespace vorthane::testing
