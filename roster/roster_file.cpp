#include "roster/roster_file.h"

#include <array>
#include <cmath>

#include "console/record_file.h"

namespace vorthane {

namespace {

// Offsets in a CHAR.TXT record.
constexpr int kNameAt = 0;
constexpr int kPasswordAt = 12;
constexpr int kRecordLevelAt = 24;
constexpr int kExperienceAt = 25;
constexpr int kGoldAt = 33;
constexpr int kOutFlagAt = 53;
constexpr int kFirstItemAt = 55;  // item[1]; each item slot is a 4-byte single

constexpr int item_offset(int i) {
  return kFirstItemAt + 4 * (i - 1);
}

// Byte offsets of the one-byte attributes 4 (health) to 15 (regeneration). Byte 49 is
// reserved and always 0, so stamina sits at 50 and the rest follow behind the out flag.
constexpr std::array<int, 12> kByteAttributeAt = {41, 42, 43, 44, 45, 46, 47, 48, 50, 51, 52, 54};
constexpr int kFirstByteAttribute = 4;

std::string_view name_from(float code, const std::string_view* names, int count) {
  // Codes come from byte fields, so they are whole numbers; anything else is damage.
  if (code >= 0 && code < static_cast<float>(count) && code == std::floor(code)) {
    return names[static_cast<int>(code)];
  }
  return names[0];
}

}  // namespace

void read_member(Game& game, int record, int slot) {
  RecordFile file(kCharFile, kCharRecordLength);
  file.read(record);
  Member& m = game.party.at(static_cast<size_t>(slot));
  m.record_number = record;
  m.out_flag = file.get_byte(kOutFlagAt);
  m.name = file.get_text(kNameAt, kNameLength);
  m.password = file.get_text(kPasswordAt, kPasswordLength);
  m.level = file.get_byte(kRecordLevelAt);
  for (size_t i = 0; i < kByteAttributeAt.size(); ++i) {
    m.attribute(kFirstByteAttribute + static_cast<int>(i)) = file.get_byte(kByteAttributeAt[i]);
  }
  for (int i = 1; i <= 6; ++i) m.item[static_cast<size_t>(i)] = file.get_single(item_offset(i));
  m.experience = file.get_double(kExperienceAt);
  m.gold = file.get_double(kGoldAt);
}

void write_member(Game& game, int record, int slot) {
  RosterTransaction transaction;
  write_member(game, transaction, record, slot);
  transaction.commit();
}

void write_member(Game& game, RosterTransaction& transaction, int record, int slot) {
  RecordFile file(kCharFile, kCharRecordLength);
  const Member& m = game.party.at(static_cast<size_t>(slot));
  // The buffer starts as zero bytes, which leaves the reserved byte 49 at 0.
  file.put_byte(kOutFlagAt, m.out_flag);
  file.put_text(kNameAt, kNameLength, m.name);
  file.put_text(kPasswordAt, kPasswordLength, m.password);
  file.put_byte(kRecordLevelAt, m.level);
  for (size_t i = 0; i < kByteAttributeAt.size(); ++i) {
    file.put_byte(kByteAttributeAt[i], m.attribute(kFirstByteAttribute + static_cast<int>(i)));
  }
  file.put_double(kExperienceAt, m.experience);
  file.put_double(kGoldAt, m.gold);
  for (int i = 1; i <= 6; ++i) file.put_single(item_offset(i), m.item[static_cast<size_t>(i)]);
  transaction.put_record(file, record);

  if (game.roster_count == game.stored_count_text) return;
  RecordFile stat(kStatFile, 1);
  stat.put_byte(0, static_cast<float>(game.roster_count));
  transaction.put_record(stat, 1);
}

std::string_view class_name(float code) {
  static constexpr std::string_view kNames[] = {
      "UNDECIDED", "WIZARD", "WARLORD", "PRIEST", "SAMURAI", "NINJA", "THIEF", "BARD", "CAVALIER"};
  return name_from(code, kNames, 9);
}

std::string_view race_name(float code) {
  static constexpr std::string_view kNames[] = {"UNDECIDED", "DWARF", "HUMAN",    "GNOME",
                                                "HOBBIT",    "ELF",   "BARBARIAN"};
  return name_from(code, kNames, 7);
}

std::string_view sex_name(float code) {
  static constexpr std::string_view kNames[] = {"UNDECIDED", "MALE", "FEMALE"};
  return name_from(code, kNames, 3);
}

}  // namespace vorthane
