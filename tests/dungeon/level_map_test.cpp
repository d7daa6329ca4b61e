// The game's loader of LEVEL.INF records and level files, and the square accessors.
#include "dungeon/level_map.h"

#include <gtest/gtest.h>

#include "console/block_image.h"
#include "console/fatal.h"
#include "console/record_file.h"
#include "tests/support/scenario.h"

namespace vorthane {
namespace {

using testing::TempDir;

// 251 is prime and fits in a byte, so positions one byte, one square (5) or one row (125) apart
// hold different values and a wrong offset shows.
std::vector<uint8_t> numbered_map() {
  std::vector<uint8_t> data(kMapBytes);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 251);
  return data;
}

// Fills one directory record through a RecordFile of its own, creating the directory file if
// needed; records written earlier keep their contents.
void write_record(int n, const std::string& name, int low, int high) {
  RecordFile directory(kLevelDirectoryName, kLevelRecordLength);
  directory.put_text(0, kLevelFileNameWidth, name);
  directory.put_byte(kMonsterLowOffset, static_cast<float>(low));
  directory.put_byte(kMonsterHighOffset, static_cast<float>(high));
  directory.write(n);
}

TEST(LevelMap, SquaresAreFiveBytesRowByRowFromTheSouth) {
  LevelMap map;
  map.assign(numbered_map());
  // An offset is 5 * (25 * row + column), so row 4, column 2 gives 5 * 102 = 510. The content is
  // the first byte of a square and side d is the byte at offset + d, with d from 1 to 4.
  EXPECT_EQ(square_offset(4, 2), 510);
  EXPECT_EQ(square_offset(24, 24), kLastSquareOffset);
  EXPECT_EQ(square_row(510), 4);
  EXPECT_EQ(square_column(510), 2);
  EXPECT_EQ(map.content(510), 510 % 251);
  for (int d = kNorth; d <= kWest; ++d) EXPECT_EQ(map.side(510, d), (510 + d) % 251);
  // The last square is a valid position and its WEST side is the map's last byte.
  EXPECT_EQ(map.side(kLastSquareOffset, kWest), 3124 % 251);
  map.set_content(3120, 66);
  map.set_side(3120, kWest, 3);
  EXPECT_EQ(map.bytes()[3120], 66);
  EXPECT_EQ(map.bytes()[3124], 3);
}

TEST(LevelMap, OffTheGridReadsAsSolidRockBehindWalls) {
  LevelMap map;
  // 3125 is the first offset past the map, whose last square starts at 3120.
  for (int offset : {-5, -1, 3125, 4000}) {
    EXPECT_FALSE(on_grid(offset));
    EXPECT_EQ(map.content(offset), content_value::kSolidRock) << offset;
    for (int d = kNorth; d <= kWest; ++d) EXPECT_EQ(map.side(offset, d), side_value::kWall);
    map.set_content(offset, 9);  // ignored, and no write outside the map
    map.set_side(offset, kNorth, 0);
  }
  EXPECT_TRUE(on_grid(3120));
  // Directions outside 1 to 4 read as wall too. Added to the offset, 0 would reach the square's
  // own content and 5 the content of the next square.
  EXPECT_EQ(map.side(0, 0), side_value::kWall);
  EXPECT_EQ(map.side(0, 5), side_value::kWall);
}

TEST(LevelMap, StepsAndTheEdgeOfTheGrid) {
  struct Case {
    int row, column, d, step;
    bool leaves;
  };
  const Case cases[] = {
      {4, 2, kNorth, 125, false}, {4, 2, kEast, 5, false},    {4, 2, kSouth, -125, false},
      {4, 2, kWest, -5, false},   {24, 3, kNorth, 125, true}, {3, 24, kEast, 5, true},
      {0, 3, kSouth, -125, true}, {3, 0, kWest, -5, true},
  };
  for (const Case& c : cases) {
    int offset = square_offset(c.row, c.column);
    // neighbour() only adds the step and does not check the edge. East from row 3, column 24 goes
    // from 495 to 500, which is a valid offset but belongs to row 4, column 0. on_grid() cannot
    // notice that, so leaves_grid() has to be asked before stepping.
    EXPECT_EQ(neighbour(offset, c.d), offset + c.step);
    EXPECT_EQ(leaves_grid(offset, c.d), c.leaves) << c.row << "," << c.column << " " << c.d;
  }
}

TEST(LevelMap, LoadsTheLevelNamedInItsDirectoryRecord) {
  TempDir dir;
  // Record 1 names another file that does not exist, so a loader that picked the wrong record
  // would fail.
  write_record(1, "A.DAT", 9, 9);
  write_record(3, "MAZE03.DAT", 12, 20);
  std::vector<uint8_t> data = numbered_map();
  data.resize(kMapBytes + 100, 77);  // only the first 3125 data bytes are used
  write_file_atomically("MAZE03.DAT", make_block_image(data));

  RecordFile directory(kLevelDirectoryName, kLevelRecordLength);
  LevelMap map;
  LevelRecord record = load_level_map(directory, 3, map);
  EXPECT_EQ(record.file_name, "MAZE03.DAT");
  EXPECT_EQ(record.monster_low, 12);
  EXPECT_EQ(record.monster_high, 20);
  EXPECT_EQ(map.content(3120), 3120 % 251);
  EXPECT_EQ(map.side(3120, kWest), 3124 % 251);
}

// Every damaged directory record or level file stops the game with the platform's message.
TEST(LevelMap, DamagedLevelFilesAreFatal) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;  // empty: no file
    const char* message;
  };
  std::vector<uint8_t> whole = make_block_image(std::vector<uint8_t>(kMapBytes, 0));
  std::vector<uint8_t> wrong_marker = whole;
  wrong_marker[0] = 0xFE;
  std::vector<uint8_t> cut = whole;
  cut.resize(cut.size() - 1);  // ends before the data its header announces
  // This file is whole by its own header but holds one square too few, so the data length must be
  // checked against the map size as well.
  std::vector<uint8_t> short_map = make_block_image(std::vector<uint8_t>(kMapBytes - 5, 0));
  const Case cases[] = {
      {"NONE.DAT", {}, kFileNotFound},    {"BAD.DAT", wrong_marker, kBadFileMode},
      {"CUT.DAT", cut, kInputPastEnd},    {"SHORT.DAT", short_map, kInputPastEnd},
      {"../UP.DAT", whole, kBadFileName}, {"SUB/X.DAT", whole, kBadFileName},
      {"", whole, kFileNotFound},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_record(1, c.name, 1, 8);
    // Names with a slash or no characters cannot be written as files in the temporary folder. For
    // those cases the name alone must cause the error.
    if (!c.file.empty() && std::string(c.name).find('/') == std::string::npos && *c.name != '\0') {
      write_file_atomically(c.name, c.file);
    }
    RecordFile directory(kLevelDirectoryName, kLevelRecordLength);
    LevelMap map;
    try {
      load_level_map(directory, 1, map);
      // Reached only when nothing was thrown; the failure is recorded and the remaining cases
      // still run.
      ADD_FAILURE() << c.name << " loaded";
    } catch (const FatalError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
  }
}

TEST(LevelMap, AMissingDirectoryRecordIsAnEmptyNameAndFileNotFound) {
  TempDir dir;
  write_record(1, "A.DAT", 1, 8);
  RecordFile directory(kLevelDirectoryName, kLevelRecordLength);
  // Record 15 was never written, so its bytes read as zeros. They must become an empty name, not a
  // string of zero characters, and loading then ends like any missing file.
  LevelRecord record = read_level_record(directory, 15);
  EXPECT_EQ(record.file_name, "");
  EXPECT_EQ(record.monster_low, 0);
  LevelMap map;
  try {
    load_level_map(directory, 15, map);
    ADD_FAILURE() << "loaded";
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), kFileNotFound);
  }
}

}  // namespace
}  // namespace vorthane
