/*
 * Maps attribute numbers to the member's fields and finds room in the pack.
 */
#include "roster/member.h"

#include <stdexcept>

namespace vorthane {

// Returns the field itself, so callers can change it in place: creation adds the racial bonus
// through race + 9, which takes race 1 to strength.
float& Member::attribute(int number) {
  switch (number) {
    case 1:
      return level;
    case 2:
      return experience;
    case 3:
      return gold;
    case 4:
      return health;
    case 5:
      return energy;
    case 6:
      return age;
    case 7:
      return sex;
    case 8:
      return race;
    case 9:
      return character_class;
    case 10:
      return strength;
    case 11:
      return knowledge;
    case 12:
      return stamina;
    case 13:
      return agility;
    case 14:
      return charisma;
    case 15:
      return regeneration;
    default:
      // Number 16 gives item[1] and 21 gives item[6]; item[0] is never reached.
      if (number >= kFirstItemAttribute && number <= kAttributeCount) {
        return item[static_cast<size_t>(number - kFirstItemAttribute + 1)];
      }
      throw std::out_of_range("no member attribute " + std::to_string(number));
  }
}

// An item code of 0 marks an empty slot.
int first_free_pack_slot(const Member& m) {
  for (int k = kFirstPackSlot; k <= kLastItemSlot; ++k) {
    if (m.item[static_cast<size_t>(k)] == 0) return k;
  }
  return 0;
}

}  // namespace vorthane
