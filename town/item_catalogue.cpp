#include "town/item_catalogue.h"

#include <algorithm>
#include <cmath>

#include "console/text_file.h"

namespace vorthane {

namespace {
// Codes outside the catalogue cannot come from the game itself, but a damaged roster
// file can hold any number: such a code reads as the empty slot.
bool in_catalogue(float code) {
  return code >= 0 && code < kItemCount;
}
}  // namespace

int item_number(float code) {
  if (!in_catalogue(code)) return 0;
  return static_cast<int>(std::floor(code));
}

int bonus_digit(float code) {
  if (!in_catalogue(code)) return 0;
  float number = std::floor(code);
  float digit = std::floor((code - number) * 10 + 0.5f);
  return digit > 9 ? 9 : static_cast<int>(digit);
}

void ItemCatalogue::load(const std::string& file_name) {
  TextFile file(file_name);
  for (CatalogueItem& entry : items_) {
    entry.name = file.read_text();
    entry.power = file.read_number();
  }
}

std::string ItemCatalogue::item_text(float code) const {
  if (!in_catalogue(code)) return "   " + items_[0].name;
  int t = static_cast<int>(std::floor(code * 10 + 0.5f));
  if (t % 10 == 0)
    return "   " + items_[static_cast<size_t>(std::min(t / 10, kItemCount - 1))].name;
  return "+" + std::to_string(t % 10) + " " + items_[static_cast<size_t>(item_number(code))].name;
}

float ItemCatalogue::item_price(float code) const {
  if (!in_catalogue(code)) code = 0;  // priced as the empty slot, by the weapon rule
  float power = items_[static_cast<size_t>(item_number(code))].power;
  int bonus = bonus_digit(code);
  float price;
  if (code < kFirstArmour) {
    price = power * 1.5f;
    if (power > 19) price = price * 1.5f;
    if (power > 29) price = price * 1.5f;
    if (power > 39) price = price * 1.5f;
    if (bonus > 0) price = price * std::ldexp(1.0f, bonus + 2);
    return std::floor(price);
  }
  price = power * power;
  if (bonus > 0) price = price * std::ldexp(1.0f, bonus + 2);
  return price;
}

float ItemCatalogue::attack_base(float code) const {
  return static_cast<float>(bonus_digit(code)) +
         2 * items_[static_cast<size_t>(item_number(code))].power;
}

}  // namespace vorthane
