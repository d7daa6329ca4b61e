// SAVE.RUN: what a save writes, continuing into the same slots, square and facing, and
// damaged files.
#include "roster/saved_expedition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "console/fatal.h"
#include "console/mbf.h"
#include "dungeon/exploration.h"
#include "roster/roster_file.h"
#include "tests/exploration/dungeon_fixture.h"
#include "tests/roster/roster_fixture.h"

using namespace vorthane;
using namespace vorthane::testing;
namespace fs = std::filesystem;

namespace {

// Builds the 17 bytes that matter in a save: the offset as an 8-byte MBF double, then party size,
// level and facing in bytes 8 to 10, and one roster record number per slot from byte 11. At most
// six members fit, as 11 + 6 = 17. The size is passed apart from the list so that a test can make
// the two disagree, and the offset is a double so that values such as 512.5 can be stored.
Bytes save_record(double offset, int size, int level, int facing, std::vector<int> members) {
  Bytes record(17, 0);
  std::array<uint8_t, 8> mbf = mbf_double(offset);
  std::copy(mbf.begin(), mbf.end(), record.begin());
  record[8] = static_cast<uint8_t>(size);
  record[9] = static_cast<uint8_t>(level);
  record[10] = static_cast<uint8_t>(facing);
  for (size_t i = 0; i < members.size(); ++i) record[11 + i] = static_cast<uint8_t>(members[i]);
  return record;
}

// The roster ANN, BOB, CAROL, DAVE in records 1-4, all out.
void write_party_roster() {
  std::vector<Member> roster;
  for (const char* name : {"ANN", "BOB", "CAROL", "DAVE"}) roster.push_back(explorer(name));
  write_roster(roster);
}

// Continues in a fresh game; nothing when the script ran out (in the dungeon's main loop).
std::optional<Entry> continue_in(DungeonGame& d) {
  // Only the end of the script is caught. Any other exception passes through, which the
  // random-bytes test at the end depends on.
  try {
    return continue_expedition(d.game);
  } catch (const SessionEnd&) {
    return std::nullopt;
  }
}

}  // namespace

TEST(SaveExpedition, WritesThePositionAndTheMembers) {
  TempDir dir;
  write_party_roster();
  // The first S opens the special menu and the second saves. The slots are deliberately not in
  // roster order: CAROL, ANN and DAVE come from records 3, 1 and 4, so a save that mixed up slot
  // and record numbers would show.
  DungeonGame d("SS", {explorer("CAROL"), explorer("ANN"), explorer("DAVE")});
  d.member(1).record_number = 3;
  d.member(2).record_number = 1;
  d.member(3).record_number = 4;
  // Slot 2 is ANN, so the gold has to turn up in roster record 1.
  d.member(2).gold = 1234;
  // Row 10, column 3 gives 10 * 125 + 3 * 5 = 1265, the offset expected in the save.
  d.stand(7, 10, 3, kWest);
  EXPECT_EQ(d.run(DungeonStep::kMainLoop), Entry::kTitleScreen);
  Bytes save = file_bytes("SAVE.RUN");
  ASSERT_EQ(save.size(), 128u);
  Bytes record(save.begin(), save.begin() + 17);
  EXPECT_EQ(record, save_record(1265, 3, 7, 4, {3, 1, 4}));
  // The file is one 128-byte record, and the 111 bytes after the 17 used ones are zero.
  EXPECT_EQ(Bytes(save.begin() + 17, save.end()), Bytes(111, 0));
  EXPECT_EQ(member_on_disk(1).gold, 1234);
  EXPECT_EQ(member_on_disk(3).name, padded("CAROL"));
  EXPECT_EQ(char_record(1)[53], 1);  // still out
  EXPECT_FALSE(fs::exists("SAVE.RUN.tmp"));
  // A save over an older one replaces it.
  DungeonGame again("SS", {explorer("BOB")});
  again.member(1).record_number = 2;
  again.stand(1, 4, 2, kEast);
  again.run(DungeonStep::kMainLoop);
  save = file_bytes("SAVE.RUN");
  // The slots after the first must read 0 again, with nothing left of the three members saved
  // before.
  EXPECT_EQ(Bytes(save.begin(), save.begin() + 17), save_record(510, 1, 1, 2, {2}));
}

TEST(ContinueExpedition, PutsTheSameMembersOnTheSameSquare) {
  TempDir dir;
  write_party_roster();
  // Level 7 is element 6, so seven levels are needed to reach it.
  std::vector<FixtureLevel> levels(7);
  levels[6].corridor(10, 2, 4).floor(10, 3, content_value::kLargeTreasure);
  install_levels(levels);
  // The party size is 3, so the last three member bytes must be ignored. They repeat record 2,
  // which would make the save unusable if they were counted.
  write_bytes("SAVE.RUN", save_record(1265, 3, 7, 4, {3, 1, 4, 2, 2, 2}));
  DungeonGame d("");
  // Emptied first, so that the three members found afterwards can only come from the save.
  d.game.party_size = 0;
  EXPECT_FALSE(continue_in(d).has_value());
  Expedition& e = d.game.expedition;
  EXPECT_EQ(e.dungeon_level, 7);
  EXPECT_EQ(e.square_offset, 1265);
  EXPECT_EQ(e.facing, kWest);
  EXPECT_EQ(d.game.party_size, 3);
  EXPECT_EQ(d.member(1).name, padded("CAROL"));
  EXPECT_EQ(d.member(1).record_number, 3);
  EXPECT_EQ(d.member(2).record_number, 1);
  EXPECT_EQ(d.member(3).record_number, 4);
  // Continuing uses up the save, so the same party cannot be brought back from it twice.
  EXPECT_FALSE(fs::exists("SAVE.RUN"));
  EXPECT_EQ(e.content(), content_value::kLargeTreasure);  // the level comes fresh from its file
  EXPECT_EQ(d.sc.console.screen().mode(), ScreenMode::kGraphics);
  EXPECT_EQ(d.text(3, 33, 40), "(F)oward (R)ight (L)eft (K)ick (S)pecial");
}

// Each case spoils one field of an otherwise usable record, mostly with a value just outside its
// range: levels 0 and 16 around 1 to 15, facings 0 and 5 around 1 to 4. The save is deleted even
// though it is refused, and the roster stays byte for byte as it was.
TEST(ContinueExpedition, AnUnusableSaveHoldsNoParty) {
  TempDir dir;
  install_game_data();
  write_party_roster();
  Bytes roster = file_bytes("CHAR.TXT");
  struct Case {
    const char* name;
    Bytes save;
  } cases[] = {
      {"seven members", save_record(510, 7, 1, 2, {1, 2, 3, 4, 1, 2})},
      {"member 0", save_record(510, 2, 1, 2, {1, 0})},
      {"member 31", save_record(510, 1, 1, 2, {31})},
      {"a member twice", save_record(510, 2, 1, 2, {2, 2})},
      {"level 0", save_record(510, 1, 0, 2, {1})},
      {"level 16", save_record(510, 1, 16, 2, {1})},
      {"facing 0", save_record(510, 1, 1, 0, {1})},
      {"facing 5", save_record(510, 1, 1, 5, {1})},
      {"no party", save_record(510, 0, 1, 2, {1})},
  };
  for (const Case& k : cases) {
    write_bytes("SAVE.RUN", k.save);
    DungeonGame d("");
    EXPECT_EQ(continue_in(d), Entry::kTitleScreen) << k.name;
    EXPECT_EQ(d.game.party_size, 0) << k.name;
    EXPECT_FALSE(fs::exists("SAVE.RUN")) << k.name;
    EXPECT_EQ(file_bytes("CHAR.TXT"), roster) << k.name;
  }
}

// An offset that names no square kills the party at the position check.
TEST(ContinueExpedition, AnOffsetOffTheGridKillsTheParty) {
  TempDir dir;
  install_game_data();
  write_party_roster();
  // Unlike the fields above, a bad offset does not lead back to the title screen; the party enters
  // the dungeon and dies there. 3125 is one square past the last, 511 is whole but no multiple of
  // 5, 512.5 has a fraction, and 1e30 is far too large for an int, so it must not simply be
  // converted to one.
  for (double offset : {3125.0, -5.0, 512.5, 1e30, 511.0}) {
    write_bytes("SAVE.RUN", save_record(offset, 1, 1, 2, {1}));
    DungeonGame d("");
    EXPECT_FALSE(continue_in(d).has_value()) << offset;
    EXPECT_EQ(d.member(1).health, 0) << offset;
    EXPECT_EQ(d.text(10, 40, 32), "THE ENTIRE PARTY HAS BEEN KILLED") << offset;
  }
}

TEST(ContinueExpedition, AnyBytesNeverCrash) {
  TempDir dir;
  install_game_data();
  write_party_roster();
  // The fixed seed gives the same 300 files every time, so a failing run number can be repeated.
  std::mt19937 bytes_of(8);
  for (int run = 0; run < 300; ++run) {
    // Lengths run from 0 to 39, which covers an empty file, records cut short of 17 bytes and
    // files with bytes to spare.
    Bytes save(bytes_of() % 40);
    for (uint8_t& b : save) b = static_cast<uint8_t>(bytes_of());
    // Keep many runs plausible, so that the checks past the first are reached.
    if (save.size() > 10 && run % 2 == 0) {
      // Even runs get a size of 0 to 6, a level of 1 to 15, a facing of 1 to 4 and members from
      // the four records that exist; the offset bytes stay random. Repeated members are still
      // possible.
      save[8] = static_cast<uint8_t>(bytes_of() % 7);
      save[9] = static_cast<uint8_t>(1 + bytes_of() % 15);
      save[10] = static_cast<uint8_t>(1 + bytes_of() % 4);
      // A file of 11 to 16 bytes ends inside the member list, so the loop has to stop at the
      // file's end as well as at byte 17.
      for (size_t i = 11; i < save.size() && i < 17; ++i)
        save[i] = static_cast<uint8_t>(1 + bytes_of() % 4);
    }
    write_bytes("SAVE.RUN", save);
    DungeonGame d("");
    // Both ways out are accepted, an entry or a script that ran out in the dungeon; a fatal error
    // would be thrown through continue_in and fail here.
    EXPECT_NO_THROW(continue_in(d)) << run;
    EXPECT_FALSE(fs::exists("SAVE.RUN")) << run;
  }
}
