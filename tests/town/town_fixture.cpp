/*
 * Builds the test catalogue from one rule, entry, for both the table in memory and WEAPON.DAT, so
 * a game sees the same items either way.
 */
#include "tests/town/town_fixture.h"

#include <fstream>

#include "console/fatal.h"
#include "tests/roster/roster_fixture.h"

namespace vorthane::testing {

namespace {
CatalogueItem entry(int n) {
  if (n == 0) return {"NOTHING", 0};
  if (n == 50) return {"A VERY LONG NAME", 50};
  return {"ITEM" + std::to_string(n), static_cast<float>(n < kFirstArmour ? n : n - 90)};
}
}  // namespace

void fill_catalogue(ItemCatalogue& catalogue) {
  for (int n = 0; n < kItemCount; ++n) catalogue.item(n) = entry(n);
}

void write_catalogue_file() {
  std::ofstream file("WEAPON.DAT", std::ios::binary);
  for (int n = 0; n < kItemCount; ++n) {
    CatalogueItem e = entry(n);
    // Item 12 becomes "ITEM12,12" and a CR LF, which binary mode leaves as written.
    file << e.name << "," << e.power << "\r\n";
  }
}

Member town_member(const std::string& name, float character_class) {
  Member m = sample_member(name);
  m.character_class = character_class;
  return m;
}

TownGame::TownGame(const std::string& keys, const std::vector<Member>& party)
    : sc(keys), game(sc.console) {
  fill_catalogue(game.catalogue);
  for (size_t i = 0; i < party.size(); ++i) {
    // Slots and record numbers count from 1: the first member goes to slot 1 as record 1, and slot
    // 0 is left alone.
    game.party[i + 1] = party[i];
    game.party[i + 1].record_number = static_cast<int>(i) + 1;
  }
  game.party_size = static_cast<int>(party.size());
}

}  // namespace vorthane::testing
