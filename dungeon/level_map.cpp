/*
 * Turns a level number into a map in memory and answers questions about its squares.
 * load_level_map takes the file name from the directory record and hands it to LevelMap::load,
 * which checks the data and copies it. Squares are addressed by byte offset. Reads outside the
 * grid come back as solid rock or wall, and writes there are dropped.
 */
#include "dungeon/level_map.h"

#include <algorithm>

#include "console/block_image.h"
#include "console/fatal.h"
#include "console/record_file.h"

namespace vorthane {

namespace {

bool valid_side(int d) {
  return d >= kNorth && d <= kWest;
}

}  // namespace

int facing_step(int d) {
  switch (d) {
    case kNorth:
      return kRowBytes;
    case kEast:
      return kSquareBytes;
    case kSouth:
      return -kRowBytes;
    case kWest:
      return -kSquareBytes;
    default:
      return 0;
  }
}

int neighbour(int square_offset, int d) {
  return square_offset + facing_step(d);
}

// neighbour does not look at edges, and on_grid cannot catch a sideways wrap: east from offset 120
// (row 0, column 24) gives 125, a valid square in row 1. Hence the test by row and column.
bool leaves_grid(int square_offset, int d) {
  if (!on_grid(square_offset)) return true;
  int row = square_row(square_offset);
  int column = square_column(square_offset);
  switch (d) {
    case kNorth:
      return row == kMapRows - 1;
    case kEast:
      return column == kMapColumns - 1;
    case kSouth:
      return row == 0;
    case kWest:
      return column == 0;
    default:
      return false;
  }
}

LevelRecord read_level_record(RecordFile& directory, int dungeon_level) {
  directory.read(dungeon_level);
  LevelRecord record;
  record.file_name = directory.get_text(0, kLevelFileNameWidth);
  // The name is padded with blanks; a record past the end of the file reads as zero bytes,
  // which is an empty name.
  while (!record.file_name.empty() &&
         (record.file_name.back() == ' ' || record.file_name.back() == '\0')) {
    record.file_name.pop_back();
  }
  record.monster_low = directory.get_byte(kMonsterLowOffset);
  record.monster_high = directory.get_byte(kMonsterHighOffset);
  return record;
}

void LevelMap::assign(const std::vector<uint8_t>& data) {
  if (data.size() < bytes_.size()) throw FatalError(kInputPastEnd);
  std::copy_n(data.begin(), bytes_.size(), bytes_.begin());
}

void LevelMap::load(const std::string& file_name) {
  if (file_name.empty()) throw FatalError(kFileNotFound);
  check_plain_file_name(file_name);
  const std::vector<uint8_t> data = load_block_image(file_name);
  // assign makes the same size test, but only here can the error carry the file name. Every check
  // comes before the copy, so a failed load leaves the previous map whole.
  if (data.size() < bytes_.size()) throw FatalError(kInputPastEnd, file_name);
  assign(data);
}

uint8_t LevelMap::content(int square_offset) const {
  if (!on_grid(square_offset)) return content_value::kSolidRock;
  return bytes_[static_cast<size_t>(square_offset)];
}

void LevelMap::set_content(int square_offset, uint8_t value) {
  if (on_grid(square_offset)) bytes_[static_cast<size_t>(square_offset)] = value;
}

uint8_t LevelMap::side(int square_offset, int d) const {
  if (!on_grid(square_offset) || !valid_side(d)) return side_value::kWall;
  // Byte 0 is the content, so side d lies d bytes on: the EAST side of square 510 is byte 512.
  return bytes_[static_cast<size_t>(square_offset + d)];
}

void LevelMap::set_side(int square_offset, int d, uint8_t value) {
  if (on_grid(square_offset) && valid_side(d)) {
    bytes_[static_cast<size_t>(square_offset + d)] = value;
  }
}

LevelRecord load_level_map(RecordFile& directory, int dungeon_level, LevelMap& map) {
  LevelRecord record = read_level_record(directory, dungeon_level);
  map.load(record.file_name);
  return record;
}

}  // namespace vorthane
