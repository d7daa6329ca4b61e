#include "roster/party_away.h"

#include "dungeon/level_map.h"
#include "roster/roster_file.h"
#include "roster/saved_expedition.h"

namespace vorthane {

void write_party_home(Game& game) {
  // Everyone goes home with all that changed in town and dungeon, all at once.
  RosterTransaction transaction;
  for (int s = 1; s <= game.party_size; ++s) {
    Member& m = game.member(s);
    m.out_flag = 0;
    write_member(game, transaction, m.record_number, s);
  }
  transaction.commit();
}

void put_party_away(Game& game) {
  const PartyPlace place = game.party_place;
  game.party_place = PartyPlace::kNone;
  if (place == PartyPlace::kNone) return;
  const int level = game.expedition.dungeon_level;
  // A save names a level of the maze; continuing one outside it would find no party.
  if (place == PartyPlace::kDungeon && level >= 1 && level <= kLevelCount) {
    save_expedition(game);
  } else {
    write_party_home(game);
  }
}

}  // namespace vorthane
