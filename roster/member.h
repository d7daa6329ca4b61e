#pragma once
// The party member and the seven party slots.
#include <array>
#include <string>

namespace vorthane {

struct Member {
  std::string name = std::string(12, ' ');      // 12 characters, blank-padded
  std::string password = std::string(12, ' ');  // 12 bytes in stored form
  int record_number = 0;                        // memory only: CHAR.TXT record 1..30
  float out_flag = 0;                           // 1 = out (in a party, dungeon or saved game)
  float level = 0;
  float experience = 0;
  float gold = 0;
  float health = 0;
  float energy = 0;
  float age = 0;
  float sex = 0;
  float race = 0;
  float character_class = 0;  // the design's `class`
  float strength = 0;
  float knowledge = 0;
  float stamina = 0;
  float agility = 0;
  float charisma = 0;
  float regeneration = 0;
  std::array<float, 7> item{};  // item[1]..item[6]; item[0] unused
  std::string action;  // memory only: the combat option or the spell text typed (see spells/)

  // The numeric fields by attribute number: 1 level, 2 experience, 3 gold, 4 health,
  // 5 energy, 6 age, 7 sex, 8 race, 9 class, 10-15 the characteristics from strength to
  // regeneration, 16-21 item[1] to item[6]. Throws std::out_of_range outside 1..21.
  float& attribute(int number);
  float attribute(int number) const { return const_cast<Member&>(*this).attribute(number); }
};

inline constexpr int kPartySlots = 7;  // slot 0 scratch, 1..6 the party
inline constexpr int kMaxPartySize = 6;
inline constexpr int kMaxRoster = 30;
inline constexpr int kNameLength = 12;
inline constexpr int kPasswordLength = 12;
inline constexpr int kAttributeCount = 21;
inline constexpr int kFirstCharacteristic = 10;  // strength; regeneration is 15
inline constexpr int kFirstItemAttribute = 16;   // item[1]; item[6] is 21
inline constexpr int kFirstPackSlot = 3;         // item[1] weapon, item[2] armour, then the pack
inline constexpr int kLastItemSlot = 6;

// The first empty slot among 3 to 6, or 0 when all four hold an item.
int first_free_pack_slot(const Member& m);

}  // namespace vorthane
