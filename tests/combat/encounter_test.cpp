// Drawing up a group: the draws of record, count and orientation in that order, the group's
// numbers, the announcement, the picture in the cleared window, and encounters without a
// monster or with damaged data.
#include "combat/encounter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>

#include "combat/monster_catalogue.h"
#include "console/fatal.h"
#include "dungeon/message_area.h"
#include "tests/combat/combat_fixture.h"

using namespace vorthane;
using vorthane::testing::CombatTable;
using vorthane::testing::fighter;
using vorthane::testing::screen_row;
using vorthane::testing::write_bytes;
using Bytes = std::vector<uint8_t>;

namespace {

struct MonsterFields {
  std::string name = "ORC         ";
  int picture_start = 1;
  int picture_file = 13;                              // MONSTER3.EXE
  Bytes experience = {0, 0, 0, 0, 0, 0, 0x48, 0x87};  // 100
  int level = 2, max_count = 6;
};

Bytes record_bytes(const MonsterFields& s) {
  Bytes b(kMonsterRecordLength, 0);
  std::copy(s.name.begin(), s.name.end(), b.begin());
  b[12] = static_cast<uint8_t>(s.picture_start & 0xFF);
  b[13] = static_cast<uint8_t>(s.picture_start >> 8);
  b[14] = static_cast<uint8_t>(s.picture_file);
  std::copy(s.experience.begin(), s.experience.end(), b.begin() + 15);
  b[23] = static_cast<uint8_t>(s.level);
  b[24] = static_cast<uint8_t>(s.max_count);
  b[25] = 3, b[26] = 1;                                    // swings, bites
  b[27] = 4, b[28] = 5, b[29] = 99, b[30] = 6, b[31] = 7;  // skill, resistance, -, defence, power
  return b;
}

// MONSTER.INF with these records from record 1, the rest up to `total` left zero.
void write_catalogue(const std::vector<MonsterFields>& records, int total = 0) {
  Bytes file;
  for (const MonsterFields& s : records) {
    Bytes r = record_bytes(s);
    file.insert(file.end(), r.begin(), r.end());
  }
  file.resize(std::max(file.size(), static_cast<size_t>(total * kMonsterRecordLength)), 0);
  write_bytes(kMonsterCatalogue, file);
}

void write_level_range(int low, int high) {
  Bytes record(12, ' ');
  record[10] = static_cast<uint8_t>(low);
  record[11] = static_cast<uint8_t>(high);
  write_bytes("LEVEL.INF", record);
}

// A picture whose only lit pixel is the leftmost of row 0.
Bytes one_pixel_picture() {
  Bytes p = {0x80, 0, 28};
  for (int row = 1; row < kPictureHeight; ++row) p.insert(p.end(), {0, 29});
  return p;
}

// A party of one in a graphics screen with fixture files in its folder.
class Encounter : public ::testing::Test {
 protected:
  Encounter() {
    t.add(fighter("ANNA"));
    t.game.expedition.dungeon_level = 1;
    t.console.select_graphics();
    write_level_range(1, 1);
    write_bytes("MONSTER3.EXE", one_pixel_picture());
  }
  // Begins the encounter; the fight then waits for the first choice, where the keys end.
  std::optional<DungeonStep> begin(bool special = false) {
    try {
      return begin_encounter(t.game, special);
    } catch (const SessionEnd&) {
      return std::nullopt;
    }
  }
  bool pixel(int x, int y) const {
    uint8_t byte = t.console.screen().buffer()[static_cast<size_t>(Screen::byte_offset(x, y))];
    return byte & (0x80 >> (x % 8));
  }
  std::string row(int r) const { return screen_row(t.console.screen(), r); }
  // Row r as the player saw it while the picture was drawn, before the fight cleared it.
  std::string announced(int r) const {
    return t.log.entries.empty() ? "" : t.log.entries.back().screen.at(static_cast<size_t>(r - 1));
  }
  CombatTable t;
};

TEST_F(Encounter, DrawsRecordCountAndOrientationInThatOrder) {
  MonsterFields second;
  second.name = "GREAT  ORC  ";
  second.level = 3;
  second.max_count = 7;
  write_catalogue({MonsterFields{}, second, MonsterFields{}});
  write_level_range(1, 3);
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored);
    // Record 2, then a count, then the orientation.
    t.seek({{1, 3}, {1, 7}, {1, 10}},
           [&](const auto& d) { return d[0] == 2 && d[1] >= 2 && (d[2] >= 6) == mirrored; });
    int count = static_cast<int>(t.next_draws({{1, 3}, {1, 7}})[1]);
    t.console.fill(0, 0, 231, 125, 1);  // the old view, and column 231 beside its frame
    t.log.entries.clear();
    Random before = t.game.random;
    begin();
    EXPECT_EQ(t.draws_since(before), 3);
    const MonsterGroup& g = t.game.group;
    EXPECT_EQ(g.name, "GREAT");
    EXPECT_EQ(g.count, count);
    for (int k = 1; k <= 10; ++k) {
      EXPECT_EQ(g.hit_points[static_cast<size_t>(k)], k <= count ? 125 : 0) << k;
    }
    EXPECT_EQ(g.level, 3);
    EXPECT_EQ(g.skill, 4);
    EXPECT_EQ(g.resistance, 5);
    EXPECT_EQ(g.defence, 6);
    EXPECT_EQ(g.power, 7);
    EXPECT_EQ(g.primary_attack, 3);
    EXPECT_EQ(g.secondary_attack, 1);
    EXPECT_EQ(g.frozen_turns, 0);
    EXPECT_EQ(g.experience_total, 100.0f * static_cast<float>(count));
    EXPECT_EQ(announced(1).substr(30, 48), "YOU HAVE JUST ENCOUNTERED" + std::string(23, ' '));
    EXPECT_EQ(announced(2).substr(30, 30),
              "A GROUP OF   ( " + std::to_string(count) + " )  GREAT(S)" + std::string(2, ' '));
    // The picture in the cleared window, as stored or mirrored; column 231 is not cleared.
    EXPECT_EQ(pixel(0, 0), !mirrored);
    EXPECT_FALSE(pixel(230, 0));
    if (mirrored) {
      // Byte 0 of the stored row, its bits reversed, is byte 28: pixel 231 lit, 224 dark.
      EXPECT_TRUE(pixel(231, 0));
      EXPECT_FALSE(pixel(224, 0));
    }
    EXPECT_FALSE(pixel(100, 60));
    EXPECT_FALSE(pixel(230, 125));
    EXPECT_TRUE(pixel(231, 60));
  }
}

TEST_F(Encounter, ThePictureIsPacedWithoutAMessageDelayOrTimeHeadless) {
  // Shown in ten bands of 0.05 seconds whether the picture is whole or missing; headless the
  // holds take no time, and nothing counts as a message delay before the first choice.
  for (int picture_file : {3, 4}) {  // MONSTER4.EXE does not exist
    SCOPED_TRACE(picture_file);
    MonsterFields fields;
    fields.picture_file = picture_file;
    write_catalogue({fields});
    t.log.entries.clear();
    double clock = t.log.time_of_day();
    begin();
    double held = 0;
    for (const auto& e : t.log.entries) {
      EXPECT_GT(e.held, 0) << "a pause before the first choice";
      held += e.held;
    }
    EXPECT_EQ(t.log.entries.size(), 10u);
    EXPECT_NEAR(held, 0.5, 1e-9);
    EXPECT_EQ(t.log.time_of_day(), clock);
  }
}

TEST_F(Encounter, TheFixedEncounterIsRecordOneHundredTwoWhateverTheLevel) {
  std::vector<MonsterFields> records(102);
  records[101].name = "GUARDIAN    ";
  records[101].max_count = 1;
  write_catalogue(records);
  Random before = t.game.random;
  begin(true);
  EXPECT_EQ(t.draws_since(before), 2);  // the count and the orientation
  EXPECT_EQ(t.game.group.name, "GUARDIAN");
  EXPECT_EQ(t.game.group.count, 1);
  EXPECT_EQ(announced(2).substr(30, 34), "A GROUP OF   ( 1 )  GUARDIAN(S)   ");
}

TEST_F(Encounter, GroupSizesFromTheLargestGroupAtMostTen) {
  struct Case {
    int max_count;
    int high_draw;  // the count draw's bound
  };
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{12, 10}, Case{255, 10}}) {
    SCOPED_TRACE(c.max_count);
    MonsterFields fields;
    fields.max_count = c.max_count;
    write_catalogue({fields});
    // A state whose count draw would pass 10 if the full max_count were used.
    t.seek({{1, 1}, {1, static_cast<float>(c.max_count)}},
           [&](const auto& d) { return c.max_count <= 10 || d[1] > 10; });
    float expected = t.next_draws({{1, 1}, {1, static_cast<float>(c.high_draw)}})[1];
    begin();
    EXPECT_EQ(t.game.group.count, static_cast<int>(expected));
    EXPECT_GE(t.game.group.count, 1);
    EXPECT_LE(t.game.group.count, 10);
  }
}

TEST_F(Encounter, ExperienceTotalIsComputedInDoublePrecision) {
  MonsterFields fields;
  fields.experience = {0, 0, 0, 0x80, 0, 0, 0, 153};  // 16777217, not a single
  fields.max_count = 3;
  write_catalogue({fields});
  t.seek({{1, 1}, {1, 3}}, [](const auto& d) { return d[1] == 3; });
  begin();
  EXPECT_EQ(t.game.group.experience_total, 50331652.0f);  // 3 x 16777217 rounded once
}

TEST_F(Encounter, WithoutAMonsterRecordThereIsNoEncounter) {
  for (bool missing : {true, false}) {
    SCOPED_TRACE(missing);
    if (missing) {
      std::remove(kMonsterCatalogue);
    } else {
      write_catalogue({}, 3);  // records of zero bytes only
    }
    print_at(t.console, 3, 33, "(F)oward");
    EXPECT_EQ(begin(), DungeonStep::kMainLoop);
    EXPECT_EQ(row(3).substr(32, 8), "(F)oward");
  }
}

TEST_F(Encounter, AMissingOrExhaustedPictureLeavesAnEmptyWindowAndTheFightGoesOn) {
  for (int picture_start : {1, 59, 32000, -5}) {
    SCOPED_TRACE(picture_start);
    MonsterFields fields;
    fields.picture_start = picture_start;
    fields.picture_file = picture_start == 1 ? 4 : 3;  // MONSTER4.EXE does not exist
    write_catalogue({fields});
    t.console.fill(0, 0, 230, 125, 1);
    t.log.entries.clear();
    EXPECT_EQ(begin(), std::nullopt) << "the fight waits for a choice";
    EXPECT_FALSE(pixel(0, 0));
    EXPECT_FALSE(pixel(229, 124));
    EXPECT_EQ(announced(2).substr(30, 10), "A GROUP OF");
  }
}

TEST_F(Encounter, DamagedRecordsAndPicturesNeitherCrashNorHang) {
  std::mt19937 bytes(1234);
  for (int round = 0; round < 200; ++round) {
    Bytes catalogue(kMonsterRecordLength * 3);
    for (auto& b : catalogue) b = static_cast<uint8_t>(bytes());
    write_bytes(kMonsterCatalogue, catalogue);
    Bytes picture(static_cast<size_t>(bytes() % 4000));
    for (auto& b : picture) b = static_cast<uint8_t>(bytes() % 3 == 0 ? 0 : bytes());
    write_bytes("MONSTER" + std::to_string(catalogue[14] % 10) + ".EXE", picture);
    write_level_range(static_cast<int>(bytes() % 5), static_cast<int>(bytes() % 5));
    begin(round % 7 == 0);
    ASSERT_LE(t.game.group.count, 10);
    ASSERT_GE(t.game.group.count, 0);
  }
}

}  // namespace
