// CHAR.TXT and STAT.TXT: the record layout byte by byte, rounding and clamping of byte
// fields, the STAT.TXT rule of write_member, and damaged files.
#include "roster/roster_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "console/mbf.h"
#include "tests/roster/roster_fixture.h"

using namespace vorthane;
using namespace vorthane::testing;

namespace {

// Declaration order matters: the folder comes first, and game_ is built on the console inside sc_,
// so sc_ must be constructed before it and destroyed after it.
class RosterFile : public ::testing::Test {
 protected:
  TempDir dir_;
  ScriptedConsole sc_{""};
  Game game_{sc_.console};
};

// Neighbouring byte fields hold different values, so two fields swapped in the record change the
// bytes. item[0] has no place in the record; items 1 to 6 are stored.
Member full_member() {
  Member m;
  m.name = padded("ALICE");
  m.password = "0123456789AB";
  m.out_flag = 1;
  m.level = 7;
  m.experience = 1234567;  // needs all 24 bits of a single
  m.gold = 93;
  m.health = 40;
  m.energy = 41;
  m.age = 30;
  m.sex = 2;
  m.race = 5;
  m.character_class = 8;
  m.strength = 20;
  m.knowledge = 21;
  m.stamina = 22;
  m.agility = 23;
  m.charisma = 24;
  m.regeneration = 25;
  m.item = {0, 12.3f, 93, 0, 1, 114.9f, 2};
  return m;
}

}  // namespace

TEST_F(RosterFile, RecordLayoutByteByByte) {
  game_.party[3] = full_member();
  // The arguments are the record, then the party slot: slot 3 goes to record 1.
  write_member(game_, 1, 3);
  Bytes file = file_bytes("CHAR.TXT");
  // The file grows in blocks of 128 bytes, so one 79-byte record is followed by 49 zeros.
  ASSERT_EQ(file.size(), 128u);
  EXPECT_EQ(Bytes(file.begin() + 79, file.end()), Bytes(49, 0));

  Bytes expected;
  for (char ch : std::string("ALICE       0123456789AB"))
    expected.push_back(static_cast<uint8_t>(ch));
  expected.push_back(7);                                                  // 24 level
  expected.insert(expected.end(), {0, 0, 0, 0, 0x38, 0xB4, 0x16, 0x95});  // 25 experience
  // The last byte is the exponent plus 128: 93 lies below 2 to the 7th, giving 0x87. The mantissa
  // 0xBA loses its top bit, which holds the sign, and becomes 0x3A. The four leading zeros are the
  // low end of the 8-byte form.
  expected.insert(expected.end(), {0, 0, 0, 0, 0x00, 0x00, 0x3A, 0x87});  // 33 gold 93
  expected.insert(expected.end(), {40, 41, 30, 2, 5, 8, 20, 21});  // 41 health .. 48 knowledge
  expected.push_back(0);                                           // 49 reserved
  // The out flag sits at byte 53, between charisma and regeneration.
  expected.insert(expected.end(), {22, 23, 24, 1, 25});            // 50 stamina .. 54 regeneration
  // Six items of 4 bytes fill bytes 55 to 78, the end of the record.
  for (int i = 1; i <= 6; ++i) {
    auto single = mbf_single(game_.party[3].item[static_cast<size_t>(i)]);
    expected.insert(expected.end(), single.begin(), single.end());
  }
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 79), expected);
  // The loop above takes its expected bytes from mbf_single itself, so these fixed bytes are what
  // would expose an error in that conversion.
  EXPECT_EQ(Bytes(file.begin() + 55, file.begin() + 59), (Bytes{0xCD, 0xCC, 0x44, 0x84}));  // 12.3
  EXPECT_EQ(Bytes(file.begin() + 59, file.begin() + 63), (Bytes{0x00, 0x00, 0x3A, 0x87}));  // 93
  EXPECT_EQ(Bytes(file.begin() + 63, file.begin() + 67), Bytes(4, 0));

  // Reading into slot 5 keeps the values still lying in slot 3 from passing as a successful read.
  read_member(game_, 1, 5);
  const Member& back = game_.party[5];
  const Member original = full_member();
  EXPECT_EQ(back.record_number, 1);
  EXPECT_EQ(back.name, original.name);
  EXPECT_EQ(back.password, original.password);
  for (int a = 1; a <= kAttributeCount; ++a) {
    EXPECT_EQ(back.attribute(a), original.attribute(a)) << "attribute " << a;
  }
  EXPECT_EQ(back.out_flag, 1);
}

TEST_F(RosterFile, ByteFieldsAreRoundedAndClamped) {
  struct Case {
    float health;
    uint8_t stored;
    bool dead;
  } cases[] = {{0.6f, 1, false},  {0.4f, 0, true}, {2.5f, 3, false},
               {300, 255, false}, {-5, 0, true},   {254.5f, 255, false}};
  // Halves round up and the result is held to 0..255, so 2.5 becomes 3, 300 becomes 255 and -5
  // becomes 0.
  for (const Case& k : cases) {
    game_.party[1] = full_member();
    game_.party[1].health = k.health;
    write_member(game_, 2, 1);
    EXPECT_EQ(char_record(2)[41], k.stored) << k.health;
    // Death is judged after the round trip: 0.6 is stored as 1 and lives, while 0.4 is above 0 in
    // memory but dead once read back.
    EXPECT_EQ(member_on_disk(2).health < 1, k.dead) << k.health;
  }
  // Writing record 2 of a new file left record 1 as zero bytes.
  EXPECT_EQ(char_record(1), Bytes(79, 0));
}

TEST_F(RosterFile, StatFileIsRewrittenOnlyWhenTheCountChanged) {
  game_.party[1] = full_member();
  // stored_count_text stands for the count already on disk; write_member compares roster_count
  // with it.
  game_.stored_count_text = 4;
  game_.roster_count = 4;
  write_member(game_, 1, 1);
  EXPECT_EQ(stored_count(), -1);  // same count: STAT.TXT not touched
  game_.roster_count = 5;
  write_member(game_, 1, 1);
  Bytes stat = file_bytes("STAT.TXT");
  ASSERT_EQ(stat.size(), 128u);
  EXPECT_EQ(stat[0], 5);
  EXPECT_EQ(Bytes(stat.begin() + 1, stat.end()), Bytes(127, 0));
}

TEST_F(RosterFile, DamagedRecordsReadWithoutHarm) {
  // A short file: record 2 lies partly, record 3 wholly beyond its end.
  Bytes bytes(100, 0xFF);
  // Record 1 gets the name codes 0 to 11 and keeps 255 elsewhere. Record 2 has just 21 of its
  // bytes in the file, 79 to 99: the whole name and part of the password.
  for (int i = 0; i < 12; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  write_bytes("CHAR.TXT", bytes);
  read_member(game_, 1, 0);
  // The length is needed because the name starts with a zero byte.
  EXPECT_EQ(game_.party[0].name, std::string("\0\1\2\3\4\5\6\7\10\11\12\13", 12));
  EXPECT_EQ(game_.party[0].level, 255);
  EXPECT_EQ(game_.party[0].out_flag, 255);
  read_member(game_, 2, 0);
  EXPECT_EQ(game_.party[0].name, std::string(12, '\xFF'));
  EXPECT_EQ(game_.party[0].health, 0);  // byte 41 of record 2 is past the end
  // Record 3 would start at byte 158 of a 100-byte file, so every field reads as zero.
  read_member(game_, 3, 0);
  EXPECT_EQ(game_.party[0].name, std::string(12, '\0'));
  EXPECT_EQ(game_.party[0].level, 0);
  EXPECT_TRUE(std::filesystem::exists("CHAR.TXT"));

  // Writing back a record read from bytes of 255 everywhere keeps the file sound.
  write_bytes("CHAR.TXT", Bytes(256, 0xFF));
  read_member(game_, 1, 0);
  write_member(game_, 1, 0);
  // The reserved byte is written as 0 and not carried over from the 255 that was there.
  EXPECT_EQ(char_record(1)[49], 0);
  EXPECT_EQ(file_bytes("CHAR.TXT").size(), 256u);
}

TEST(RosterNames, CodesToTexts) {
  const char* classes[] = {"UNDECIDED", "WIZARD", "WARLORD", "PRIEST",  "SAMURAI",
                           "NINJA",     "THIEF",  "BARD",    "CAVALIER"};
  const char* races[] = {"UNDECIDED", "DWARF", "HUMAN", "GNOME", "HOBBIT", "ELF", "BARBARIAN"};
  const char* sexes[] = {"UNDECIDED", "MALE", "FEMALE"};
  // The code is the index into the table, with 0 for UNDECIDED.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(class_name(static_cast<float>(i)), classes[i]);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(race_name(static_cast<float>(i)), races[i]);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sex_name(static_cast<float>(i)), sexes[i]);
  // Codes only a damaged record can hold.
  for (float code : {9.0f, 255.0f, -1.0f, 2.5f}) EXPECT_EQ(class_name(code), "UNDECIDED");
  // 7 and 3 are the first codes past the race and sex tables. A fraction such as class 2.5 is not
  // rounded to a neighbour.
  EXPECT_EQ(race_name(7), "UNDECIDED");
  EXPECT_EQ(sex_name(3), "UNDECIDED");
}
