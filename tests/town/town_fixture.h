#pragma once
// Town fixtures: a small item catalogue with known names and powers, in memory and as
// WEAPON.DAT, and a game on a scripted console holding a party.
#include <string>
#include <vector>

#include "console/fatal.h"
#include "startup/game.h"
#include "tests/support/scenario.h"

namespace vorthane::testing {

// Item 0 "NOTHING" (power 0); weapon n "ITEMn" of power n; armour n "ITEMn" of power n - 90;
// item 50 has a name longer than the panel's weapon column.
void fill_catalogue(ItemCatalogue& catalogue);
// Writes the same catalogue as WEAPON.DAT in the current directory.
void write_catalogue_file();

// A living member of the given class with 100 gold and empty slots.
Member town_member(const std::string& name, float character_class);

// A game on a headless console typing `keys`, with the party and the test catalogue.
struct TownGame {
  TownGame(const std::string& keys, const std::vector<Member>& party);
  // Runs `body`; false when the script ran out first (the game waited for another key).
  template <typename F>
  bool run(F body) {
    try {
      body(game);
      return true;
    } catch (const SessionEnd&) {
      return false;
    }
  }
  std::string row(int r) const { return screen_row(sc.console.screen(), r); }
  Member& member(int slot) { return game.party[static_cast<size_t>(slot)]; }

  ScriptedConsole sc;
  Game game;
};

}  // namespace vorthane::testing
