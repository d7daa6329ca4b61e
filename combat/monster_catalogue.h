#pragma once
// The monster catalogue MONSTER.INF (37-byte records) and the run-length coded monster
// pictures in the files "MONSTER" + digit + ".EXE".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"

namespace vorthane {

inline constexpr const char* kMonsterCatalogue = "MONSTER.INF";
inline constexpr int kMonsterRecordLength = 37;
inline constexpr int kFixedEncounterRecord = 102;  // the guardian, whatever the level
inline constexpr int kMaxGroupSize = 10;           // the group's hit point table has 10 slots
inline constexpr int kMonsterNameWidth = 12;

// Attack kinds of a record (6, the unheard spell, arises only in combat).
inline constexpr int kBites = 1;
inline constexpr int kClaws = 2;
inline constexpr int kSwings = 3;
inline constexpr int kLunges = 4;
inline constexpr int kCastsSpell = 5;
inline constexpr int kCastsUnheardSpell = 6;

// A monster picture: 232 x 126 pixels, 29 bytes a row, drawn at the top left of the screen.
inline constexpr int kPictureWidth = 232;
inline constexpr int kPictureHeight = 126;
inline constexpr int kPictureRowBytes = 29;
// Drawing pace: the screen is shown for this long after every band of stored rows, about
// half a second for the 10 bands of a whole picture.
inline constexpr int kPictureBandRows = 13;
inline constexpr int kPictureBands = (kPictureHeight + kPictureBandRows - 1) / kPictureBandRows;
inline constexpr double kPictureBandSeconds = 0.05;

// One record of MONSTER.INF. Byte fields are whole numbers 0..255.
struct MonsterRecord {
  std::string name = std::string(kMonsterNameWidth, ' ');  // as stored, blanks included
  int picture_start = 0;  // 1-based position of the picture in its file
  int picture_file = 0;   // its last decimal digit selects the file
  double experience = 0;  // for each monster of the group, in full double precision
  int level = 0;
  int max_count = 0;
  int primary_attack = 0;
  int secondary_attack = 0;
  int skill = 0;
  int resistance = 0;
  int reserved = 0;  // read and ignored
  int defence = 0;
  int power = 0;
  bool operator==(const MonsterRecord&) const = default;
};

// Field offsets within a record.
namespace monster_field {
inline constexpr int kName = 0;
inline constexpr int kPictureStart = 12;
inline constexpr int kPictureFile = 14;
inline constexpr int kExperience = 15;
inline constexpr int kLevel = 23;
inline constexpr int kMaxCount = 24;
inline constexpr int kPrimaryAttack = 25;
inline constexpr int kSecondaryAttack = 26;
inline constexpr int kSkill = 27;
inline constexpr int kResistance = 28;
inline constexpr int kReserved = 29;
inline constexpr int kDefence = 30;
inline constexpr int kPower = 31;
}  // namespace monster_field

// Decodes the 37 bytes of one record.
MonsterRecord decode_monster_record(const uint8_t* bytes);

// Reads record `number` (from 1) of the catalogue. Nothing when the file is missing, the
// record lies beyond its end or is all zero bytes (never written): the caller decides what
// an encounter without a monster does. A missing catalogue is not created.
std::optional<MonsterRecord> read_monster_record(int number,
                                                 const std::string& file_name = kMonsterCatalogue);

// The largest group a record allows: its max_count, at most the 10 slots of the hit point
// table (a catalogue of other origin may hold more; the compiler refuses it).
inline int largest_group(const MonsterRecord& record) {
  return record.max_count < kMaxGroupSize ? record.max_count : kMaxGroupSize;
}

// The name shown in combat: the record's name cut before its first run of two blanks.
std::string monster_group_name(const std::string& record_name);

// "MONSTER" + the last decimal digit of `picture_file` + ".EXE".
std::string monster_picture_file_name(int picture_file);

// Decodes one picture from the bytes of a picture file, from the 1-based position `start`,
// rows in stored order (even rows, then odd rows). `put(row, column_byte, value)` receives
// every pixel byte in the order decoded, already mirrored when asked (the bits reversed and
// the byte placed at 28 - column). Returns false when the file ends before the picture does;
// the bytes decoded so far have been put.
template <typename Put>
bool decode_monster_picture(const std::vector<uint8_t>& file, int start, bool mirrored, Put put);

// Draws a picture into the graphics buffer, even rows first and then odd rows, paced in the
// window and the terminal so that the rows are seen appearing (no pause headless). Skipped bytes
// are left as they are (the caller has cleared the view window). A missing file draws nothing, and
// a picture cut short by the end of its file stays partly drawn; both return false and the
// encounter goes on without the picture.
bool draw_monster_picture(Console& console, const std::string& picture_name, int start,
                          bool mirrored);

// The eight bits of a byte in reverse order (bit 7 becomes bit 0).
uint8_t reverse_bits(uint8_t value);

// ---------------------------------------------------------------------------------------
template <typename Put>
bool decode_monster_picture(const std::vector<uint8_t>& file, int start, bool mirrored, Put put) {
  size_t at = start >= 1 ? static_cast<size_t>(start - 1) : file.size();
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = pass; y < kPictureHeight; y += 2) {
      int j = 0;
      while (j < kPictureRowBytes) {
        if (at >= file.size()) return false;
        uint8_t b = file[at++];
        if (b != 0) {
          if (mirrored) {
            put(y, kPictureRowBytes - 1 - j, reverse_bits(b));
          } else {
            put(y, j, b);
          }
          ++j;
        } else {
          if (at >= file.size()) return false;
          j += file[at++];
        }
      }
    }
  }
  return true;
}

}  // namespace vorthane
