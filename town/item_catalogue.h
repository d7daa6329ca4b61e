#pragma once
// The 115 weapons and pieces of armour read from WEAPON.DAT, and what an item code means.
#include <array>
#include <string>

namespace vorthane {

inline constexpr int kItemCount = 115;
inline constexpr int kFirstArmour = 93;

struct CatalogueItem {
  std::string name;
  float power = 0;
};

class ItemCatalogue {
 public:
  // Reads exactly 230 items (name, power) from the text file; fatal when missing or short.
  void load(const std::string& file_name = "WEAPON.DAT");
  const CatalogueItem& item(int number) const { return items_[number]; }
  CatalogueItem& item(int number) { return items_[number]; }

  // "   NAME" for a plain item, "+3 NAME" for one with a bonus digit.
  std::string item_text(float code) const;
  float item_price(float code) const;
  // Bonus digit + 2 x power of the item number.
  float attack_base(float code) const;

 private:
  std::array<CatalogueItem, kItemCount> items_{};
};

// Decoding of an item code: the number is the code rounded down; the bonus digit is
// (code - number) * 10 + 0.5 rounded down, so 12.3 gives 12 and 3 despite float error.
int item_number(float code);
int bonus_digit(float code);

}  // namespace vorthane
