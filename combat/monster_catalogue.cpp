#include "combat/monster_catalogue.h"

#include <algorithm>
#include <cmath>

#include "console/record_file.h"
#include "console/screen.h"

namespace vorthane {

namespace {

// An 8-byte Microsoft Binary Format double in full: the encounter multiplies it by the group
// size in double precision before keeping the total in single precision.
double mbf_double_value(const uint8_t* b) {
  int exponent = b[7];
  if (exponent == 0) return 0;
  uint64_t fraction = static_cast<uint64_t>(b[6] & 0x7F) << 48;
  for (int i = 5; i >= 0; --i) fraction |= static_cast<uint64_t>(b[i]) << (8 * i);
  double v = std::ldexp(1.0 + static_cast<double>(fraction) / 36028797018963968.0, exponent - 129);
  return (b[6] & 0x80) ? -v : v;
}

}  // namespace

MonsterRecord decode_monster_record(const uint8_t* bytes) {
  namespace f = monster_field;
  MonsterRecord m;
  m.name.assign(reinterpret_cast<const char*>(bytes + f::kName), kMonsterNameWidth);
  m.picture_start =
      static_cast<int16_t>(bytes[f::kPictureStart] | (bytes[f::kPictureStart + 1] << 8));
  m.picture_file = bytes[f::kPictureFile];
  m.experience = mbf_double_value(bytes + f::kExperience);
  m.level = bytes[f::kLevel];
  m.max_count = bytes[f::kMaxCount];
  m.primary_attack = bytes[f::kPrimaryAttack];
  m.secondary_attack = bytes[f::kSecondaryAttack];
  m.skill = bytes[f::kSkill];
  m.resistance = bytes[f::kResistance];
  m.reserved = bytes[f::kReserved];
  m.defence = bytes[f::kDefence];
  m.power = bytes[f::kPower];
  return m;
}

std::optional<MonsterRecord> read_monster_record(int number, const std::string& file_name) {
  std::vector<uint8_t> bytes;
  if (number < 1 || !read_file_bytes(file_name, bytes)) return std::nullopt;
  size_t start = static_cast<size_t>(number - 1) * kMonsterRecordLength;
  if (start + kMonsterRecordLength > bytes.size()) return std::nullopt;
  const uint8_t* record = bytes.data() + start;
  if (std::all_of(record, record + kMonsterRecordLength, [](uint8_t b) { return b == 0; })) {
    return std::nullopt;
  }
  return decode_monster_record(record);
}

std::string monster_group_name(const std::string& record_name) {
  size_t cut = record_name.find("  ");
  return cut == std::string::npos ? record_name : record_name.substr(0, cut);
}

std::string monster_picture_file_name(int picture_file) {
  return "MONSTER" + std::to_string(picture_file % 10) + ".EXE";
}

uint8_t reverse_bits(uint8_t value) {
  uint8_t out = 0;
  for (int i = 0; i < 8; ++i) {
    if (value & (1 << i)) out |= static_cast<uint8_t>(0x80 >> i);
  }
  return out;
}

bool draw_monster_picture(Console& console, const std::string& picture_name, int start,
                          bool mirrored) {
  // The rows appear as they are decoded: the screen is shown for a moment after each band
  // of stored rows, so the player sees the picture build up, even rows first, over about
  // half a second. A picture that is missing or cut short takes the same time, so the
  // announcement beside it stays as long. This is no message delay: headless it takes no
  // time at all. A key shortens one band at most; the round that follows would discard it.
  int bands_paced = 0;
  auto pace_to = [&](int band) {
    for (; bands_paced < band; ++bands_paced) console.hold(kPictureBandSeconds);
  };
  std::vector<uint8_t> file;
  bool complete = false;
  if (read_file_bytes(picture_name, file)) {
    complete = decode_monster_picture(file, start, mirrored, [&](int y, int column, uint8_t value) {
      int stored_row = y % 2 == 0 ? y / 2 : kPictureHeight / 2 + y / 2;
      pace_to(stored_row / kPictureBandRows);
      console.write_byte(Screen::byte_offset(8 * column, y), value);
    });
  }
  pace_to(kPictureBands);
  return complete;
}

}  // namespace vorthane
