// The monster catalogue and pictures as the game reads them: every built record against the
// source, every picture decoded through the game's drawing code against its PBM (as stored
// and mirrored), and the run-length decoder's edge cases on small fixtures.
#include "combat/monster_catalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "console/mbf.h"
#include "console/record_file.h"
#include "tests/support/scenario.h"
#include "tools/monsters/monster_source.h"

using namespace vorthane;
namespace vt = vorthane::testing;
using vt::env;
using vt::read_text;

namespace {

std::string source_path() {
  return env("VORTHANE_SOURCE") + "/data/monsters/monsters.txt";
}
std::string picture_path(const std::string& picture) {
  return env("VORTHANE_SOURCE") + "/data/pictures/" + picture + ".pbm";
}
std::string data_path(const std::string& name) {
  return env("VORTHANE_DATA") + "/" + name;
}

const std::vector<tools::SourceMonster>& source_monsters() {
  static const std::vector<tools::SourceMonster> monsters =
      tools::parse_monster_source(read_text(source_path()), source_path());
  return monsters;
}

std::string padded(const std::string& name) {
  return name + std::string(12 - name.size(), ' ');
}

}  // namespace

TEST(MonsterCatalogue, EveryBuiltRecordMatchesTheSource) {
  const auto& monsters = source_monsters();
  ASSERT_GE(monsters.size(), 102u);
  std::set<std::pair<int, int>> pictures;
  for (const auto& m : monsters) {
    SCOPED_TRACE("record " + std::to_string(m.number) + " " + m.name);
    auto record = read_monster_record(m.number, data_path(kMonsterCatalogue));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->name, padded(m.name));
    // The padding is dropped; an 11-letter name keeps its one trailing blank.
    EXPECT_EQ(monster_group_name(record->name), m.name.size() == 11 ? m.name + " " : m.name);
    EXPECT_EQ(record->experience, static_cast<float>(m.experience));
    EXPECT_EQ(record->level, m.level);
    EXPECT_EQ(record->max_count, m.max_count);
    EXPECT_GE(record->max_count, 1);
    EXPECT_LE(record->max_count, kMaxGroupSize);
    EXPECT_EQ(record->primary_attack, m.primary_attack);
    EXPECT_EQ(record->secondary_attack, m.secondary_attack);
    EXPECT_EQ(record->skill, m.skill);
    EXPECT_EQ(record->resistance, m.resistance);
    EXPECT_EQ(record->defence, m.defence);
    EXPECT_EQ(record->power, m.power);
    EXPECT_GE(record->picture_start, 1);
    EXPECT_LE(record->picture_start, 32767);
    EXPECT_TRUE(pictures.insert({record->picture_file % 10, record->picture_start}).second)
        << "every record has a picture of its own";
  }
  // Behind the last record the file holds only the zero padding of its last block.
  EXPECT_FALSE(
      read_monster_record(static_cast<int>(monsters.size()) + 1, data_path(kMonsterCatalogue)));
}

TEST(MonsterCatalogue, RecordLayoutAsStoredOnDisk) {
  std::vector<uint8_t> bytes(kMonsterRecordLength, 0);
  std::string name = "ORC  CHIEF  ";
  std::copy(name.begin(), name.end(), bytes.begin());
  bytes[12] = 0x34;  // picture_start 0x1234, little-endian
  bytes[13] = 0x12;
  bytes[14] = 27;  // picture file: its last digit, 7
  auto experience = mbf_double(6000);
  std::copy(experience.begin(), experience.end(), bytes.begin() + 15);
  for (int i = 23; i <= 31; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  MonsterRecord r = decode_monster_record(bytes.data());
  EXPECT_EQ(r.name, name);
  EXPECT_EQ(monster_group_name(r.name), "ORC");
  EXPECT_EQ(r.picture_start, 0x1234);
  EXPECT_EQ(monster_picture_file_name(r.picture_file), "MONSTER7.EXE");
  EXPECT_EQ(r.experience, 6000.0f);
  EXPECT_EQ(r.level, 23);
  EXPECT_EQ(r.max_count, 24);
  EXPECT_EQ(largest_group(r), kMaxGroupSize) << "more than the 10 slots of the hit point table";
  EXPECT_EQ(r.primary_attack, 25);
  EXPECT_EQ(r.secondary_attack, 26);
  EXPECT_EQ(r.skill, 27);
  EXPECT_EQ(r.resistance, 28);
  EXPECT_EQ(r.reserved, 29);
  EXPECT_EQ(r.defence, 30);
  EXPECT_EQ(r.power, 31);
}

TEST(MonsterCatalogue, GroupNameCutsAtTheFirstDoubleBlank) {
  struct Case {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"GIANT RAT   ", "GIANT RAT"},     // padding dropped
      {"A B C D E F ", "A B C D E F "},  // single blanks kept, trailing one too
      {"ELDER DRAGON", "ELDER DRAGON"},  // all 12 characters
      {"ORC  CHIEF  ", "ORC"},           // cut before the first pair of blanks
      {"            ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(monster_group_name(c.stored), c.shown) << c.stored;
}

TEST(MonsterCatalogue, MissingCatalogueOrRecordGivesNoMonsterAndCreatesNothing) {
  vt::TempDir dir;
  EXPECT_FALSE(read_monster_record(1));
  EXPECT_TRUE(vt::file_bytes(kMonsterCatalogue).empty()) << "the catalogue is not created";
  std::vector<uint8_t> one(kMonsterRecordLength, 'A');
  vt::write_bytes(kMonsterCatalogue, one);
  EXPECT_TRUE(read_monster_record(1));
  EXPECT_FALSE(read_monster_record(2));
  EXPECT_FALSE(read_monster_record(0));
}

// ---- Pictures ----------------------------------------------------------------------------

namespace {

// Draws a picture through the game's code onto a fresh graphics screen.
struct Drawn {
  bool complete = false;
  std::array<uint8_t, kBufferSize> buffer{};
};

Drawn draw(const std::string& file, int start, bool mirrored) {
  vt::ScriptedConsole sc("");
  sc.console.select_graphics();
  Drawn d;
  d.complete = draw_monster_picture(sc.console, file, start, mirrored);
  d.buffer = sc.console.screen().buffer();
  return d;
}

int lit(const Drawn& d, int x, int y) {
  return (d.buffer[static_cast<size_t>(Screen::byte_offset(x, y))] >> (7 - x % 8)) & 1;
}

// Walks one picture's code strictly: every row must end exactly at its 29th byte (runs cut
// at the row's end), and every 0 byte must be a skip of at least one byte.
size_t check_code(const std::vector<uint8_t>& file, size_t at, std::string& fault) {
  for (int row = 0; row < kPictureHeight && fault.empty(); ++row) {
    int j = 0;
    while (j < kPictureRowBytes) {
      if (at >= file.size()) {
        fault = "file ends inside the picture";
        return at;
      }
      uint8_t b = file[at++];
      if (b != 0) {
        ++j;
        continue;
      }
      if (at >= file.size()) {
        fault = "file ends inside a skip";
        return at;
      }
      int n = file[at++];
      if (n < 1 || j + n > kPictureRowBytes) {
        fault = "a run of " + std::to_string(n) + " at byte " + std::to_string(j) + " of a row";
        return at;
      }
      j += n;
    }
  }
  return at;
}

}  // namespace

TEST(MonsterPictures, EveryPictureDecodesToItsSourceBothWays) {
  for (const auto& m : source_monsters()) {
    SCOPED_TRACE("record " + std::to_string(m.number) + " " + m.picture);
    auto record = read_monster_record(m.number, data_path(kMonsterCatalogue));
    ASSERT_TRUE(record.has_value());
    tools::Bitmap source = tools::read_pbm(picture_path(m.picture));
    std::string file = data_path(monster_picture_file_name(record->picture_file));
    Drawn plain = draw(file, record->picture_start, false);
    Drawn mirrored = draw(file, record->picture_start, true);
    ASSERT_TRUE(plain.complete);
    ASSERT_TRUE(mirrored.complete);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        bool inside = x < kPictureWidth && y < kPictureHeight;
        int want = inside ? source.at(x, y) : 0;
        int want_mirrored = inside ? source.at(kPictureWidth - 1 - x, y) : 0;
        wrong += lit(plain, x, y) != want;
        wrong += lit(mirrored, x, y) != want_mirrored;
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels differing from the PBM";

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(read_file_bytes(file, bytes));
    std::string fault;
    check_code(bytes, static_cast<size_t>(record->picture_start - 1), fault);
    EXPECT_EQ(fault, "");
  }
}

TEST(MonsterPictures, RunLengthCodeEdgeCases) {
  // A blank row is one skip of 29; helpers build the rest of a picture around a first row.
  auto rest_blank = [](std::vector<uint8_t> code, int rows_done) {
    for (int r = rows_done; r < kPictureHeight; ++r) code.insert(code.end(), {0, 29});
    return code;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> first_rows;            // the code of row 0 (and of row 2 where it matters)
    int rows;                                   // how many rows those bytes make
    std::vector<std::pair<int, uint8_t>> row0;  // expected non-zero bytes of row 0
    std::vector<std::pair<int, uint8_t>> row2;  // and of row 2
  } cases[] = {
      {"a count of 0 does not move", {0, 0, 0x81, 0, 28}, 1, {{0, 0x81}}, {}},
      {"a skip moves right", {0, 3, 0xF0, 0, 25}, 1, {{3, 0xF0}}, {}},
      {"a run past the row end is cut and the next byte starts a new row",
       {0, 28, 0x0F, 0x55, 0, 28},
       2,
       {{28, 0x0F}},
       {{0, 0x55}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vt::TempDir dir;
    std::vector<uint8_t> file = {0xEE, 0xEE};  // the picture starts at position 3
    std::vector<uint8_t> code = rest_blank(c.first_rows, c.rows);
    file.insert(file.end(), code.begin(), code.end());
    vt::write_bytes("MONSTER0.EXE", file);
    Drawn d = draw("MONSTER0.EXE", 3, false);
    EXPECT_TRUE(d.complete);
    std::map<int, uint8_t> row0(c.row0.begin(), c.row0.end()), row2(c.row2.begin(), c.row2.end());
    for (int col = 0; col < kPictureRowBytes; ++col) {
      EXPECT_EQ(d.buffer[static_cast<size_t>(Screen::byte_offset(8 * col, 0))], row0[col]) << col;
      EXPECT_EQ(d.buffer[static_cast<size_t>(Screen::byte_offset(8 * col, 2))], row2[col]) << col;
    }
  }
}

TEST(MonsterPictures, MirroringReversesBitsAndColumns) {
  vt::TempDir dir;
  std::vector<uint8_t> code = {0xC1, 0, 28};
  for (int r = 1; r < kPictureHeight; ++r) code.insert(code.end(), {0, 29});
  vt::write_bytes("MONSTER1.EXE", code);
  Drawn d = draw("MONSTER1.EXE", 1, true);
  EXPECT_TRUE(d.complete);
  EXPECT_EQ(d.buffer[static_cast<size_t>(Screen::byte_offset(8 * 28, 0))], 0x83);
  EXPECT_EQ(d.buffer[0], 0);
  EXPECT_EQ(reverse_bits(0x01), 0x80);
  EXPECT_EQ(reverse_bits(0xF0), 0x0F);
}

TEST(MonsterPictures, MissingOrShortFileLeavesThePictureUnfinished) {
  vt::TempDir dir;
  Drawn missing = draw("MONSTER5.EXE", 1, false);
  EXPECT_FALSE(missing.complete);
  EXPECT_TRUE(vt::file_bytes("MONSTER5.EXE").empty());
  for (uint8_t b : missing.buffer) ASSERT_EQ(b, 0);

  // The file ends after row 0 and in the middle of a skip of row 2: what was decoded stays.
  vt::write_bytes("MONSTER5.EXE", {0xAA, 0, 28, 0});
  Drawn cut = draw("MONSTER5.EXE", 1, false);
  EXPECT_FALSE(cut.complete);
  EXPECT_EQ(cut.buffer[0], 0xAA);
  Drawn past_end = draw("MONSTER5.EXE", 50, false);
  EXPECT_FALSE(past_end.complete);
}

TEST(MonsterPictures, EveryIconAuthorIsCredited) {
  // tools/pictures/icons.txt names each icon's author; CREDITS lists the icons under
  // "Icons made by NAME:", NAME being the author written as a name ("carl-olsen": Carl Olsen).
  std::map<std::string, std::string> credited;  // icon -> author as in icons.txt
  std::istringstream credits(read_text(env("VORTHANE_SOURCE") + "/CREDITS"));
  std::string author, line;
  while (std::getline(credits, line)) {
    size_t made = line.find("Icons made by ");
    if (made != std::string::npos) {
      size_t colon = line.find(':', made);
      author = line.substr(made + 14, colon - made - 14);
      for (char& c : author) c = c == ' ' ? '-' : static_cast<char>(std::tolower(c));
      line = line.substr(colon + 1);
    } else if (line.rfind("    ", 0) != 0) {
      author.clear();
    }
    if (author.empty()) continue;
    std::istringstream icons(line);
    for (std::string icon; icons >> icon;) {
      while (!icon.empty() && (icon.back() == ',' || icon.back() == '.')) icon.pop_back();
      credited[icon] = author;
    }
  }
  std::map<std::string, std::string> listed;
  std::istringstream list(read_text(env("VORTHANE_SOURCE") + "/tools/pictures/icons.txt"));
  while (std::getline(list, line)) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string icon, by;
    if (words >> icon >> by) listed[icon] = by;
  }
  for (const auto& m : source_monsters()) {
    ASSERT_TRUE(listed.count(m.picture)) << m.picture << " is not in tools/pictures/icons.txt";
    EXPECT_EQ(credited[m.picture], listed[m.picture])
        << m.picture << " is not credited to its author";
  }
}
