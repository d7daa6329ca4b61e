/*
 * Builds the party that a fight starts with. earned_gold turns the level directory into a table of
 * gold per level; make_party reads it, rolls each member's characteristics and spends the gold
 * through best_equipment. The class plans drive both steps, giving the order in which rolls are
 * handed out and the item numbers a class may arm.
 */
#include "tools/balance/balance_party.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "combat/monster_catalogue.h"
#include "console/record_file.h"
#include "dungeon/level_map.h"
#include "startup/game.h"

namespace vorthane::balance {

namespace {

// Attribute numbers of the characteristics.
constexpr int kStrength = 10, kKnowledge = 11, kStamina = 12, kAgility = 13, kCharisma = 14,
              kRegeneration = 15;

// Item ranges are inclusive. Where weapon_low is 0 the class can fall back on item 0, which is
// priced at nothing.
struct ClassPlan {
  float character_class;
  std::array<int, 6> priorities;  // characteristics from the most wanted
  int weapon_low, weapon_high, armour_low, armour_high;
  const char* name;
};

const ClassPlan kPlans[] = {
    {1, {kKnowledge, kAgility, kStamina, kRegeneration, kStrength, kCharisma}, 12, 47, 93, 96, "W"},
    {2, {kStrength, kStamina, kAgility, kRegeneration, kKnowledge, kCharisma}, 0, 92, 93, 114, "F"},
    {3, {kKnowledge, kStamina, kStrength, kAgility, kRegeneration, kCharisma}, 0, 23, 93, 106, "P"},
    {4, {kStrength, kAgility, kStamina, kRegeneration, kKnowledge, kCharisma}, 0, 74, 93, 114, "S"},
    {5, {kAgility, kStrength, kStamina, kRegeneration, kKnowledge, kCharisma}, 0, 74, 93, 101, "N"},
    {6, {kAgility, kStrength, kStamina, kRegeneration, kKnowledge, kCharisma}, 0, 74, 93, 101, "T"},
    {7, {kCharisma, kAgility, kStamina, kKnowledge, kStrength, kRegeneration}, 0, 37, 93, 98, "B"},
    {8, {kStrength, kStamina, kAgility, kRegeneration, kKnowledge, kCharisma}, 0, 92, 93, 114, "C"},
};

// A class without a plan gets that of class 2.
const ClassPlan& plan_of(float character_class) {
  for (const ClassPlan& p : kPlans) {
    if (p.character_class == character_class) return p;
  }
  return kPlans[1];
}

}  // namespace

// Fills earned[level + 1] from earned[level], so earned[1] stays 0. If the monsters of level 1
// average level 3, earned[2] is 10 x 50.5 x 3 = 1515. The highest index written is kLevelCount,
// which must stay below the array's 17.
GoldCurve earned_gold() {
  constexpr float kFightsPerLevel = 10;
  constexpr float kMeanRoll = 50.5f;
  GoldCurve earned{};
  RecordFile directory(kLevelDirectoryName, kLevelRecordLength);
  for (int level = 1; level < kLevelCount; ++level) {
    LevelRecord range = read_level_record(directory, level);
    float sum = 0, records = 0;
    for (int r = range.monster_low; r <= range.monster_high; ++r) {
      // Numbers without a record count in neither the sum nor the divisor; a range with no records
      // adds no gold.
      if (auto m = read_monster_record(r)) sum += static_cast<float>(m->level), records += 1;
    }
    float mean_level = records > 0 ? sum / records : 0;
    earned[static_cast<size_t>(level + 1)] =
        earned[static_cast<size_t>(level)] + kFightsPerLevel * kMeanRoll * mean_level;
  }
  return earned;
}

// Tries every affordable pair and keeps the one with the largest summed power. On a tie the first
// pair found stays, so lower item numbers win, not lower prices. When no pair is affordable the
// result is all zeros.
Equipment best_equipment(const Game& game, float character_class, float gold) {
  const ClassPlan& plan = plan_of(character_class);
  const ItemCatalogue& items = game.catalogue;
  Equipment best;
  float best_value = -1;
  for (int w = std::max(plan.weapon_low, 0); w <= plan.weapon_high; ++w) {
    float weapon_price = w == 0 ? 0 : items.item_price(static_cast<float>(w));
    if (weapon_price > gold) continue;
    // The extra first step, one below armour_low, stands for no armour: with armour_low 93, a = 92
    // costs and adds nothing.
    for (int a = plan.armour_low - 1; a <= plan.armour_high; ++a) {
      bool no_armour = a < plan.armour_low;
      float armour_price = no_armour ? 0 : items.item_price(static_cast<float>(a));
      if (weapon_price + armour_price > gold) continue;
      float value = items.item(w).power + (no_armour ? 0 : items.item(a).power);
      if (value > best_value) {
        best_value = value;
        best = {static_cast<float>(w), no_armour ? 0 : static_cast<float>(a),
                weapon_price + armour_price};
      }
    }
  }
  return best;
}

void make_party(Game& game, int level, const GoldCurve& earned) {
  game.party_size = 0;
  for (float character_class : kPartyClasses) {
    const ClassPlan& plan = plan_of(character_class);
    Member m;
    int slot = ++game.party_size;
    m.name = std::string(plan.name) + std::to_string(slot);
    m.name.resize(kNameLength, ' ');
    m.character_class = character_class;
    m.level = static_cast<float>(level);
    // Level 2 gives 1001, level 5 gives 8001.
    m.experience = level > 1 ? 1000.0f * std::pow(2.0f, static_cast<float>(level - 2)) + 1 : 0;
    m.health = 100;
    m.energy = 100;
    // Age, gold and characteristics draw from one generator in this order; reordering them changes
    // every party of a given seed.
    m.age = game.random_between(18, 35);
    m.sex = 1;
    float starting_gold = game.random_between(50, 200);
    std::vector<float> rolls;
    for (int i = 0; i < 6; ++i) rolls.push_back(game.random_between(5, 25));
    std::sort(rolls.begin(), rolls.end(), std::greater<float>());
    // The highest roll goes to the first priority, the lowest to the last.
    for (int i = 0; i < 6; ++i)
      m.attribute(plan.priorities[static_cast<size_t>(i)]) = rolls[static_cast<size_t>(i)];
    // The race that raises the most wanted characteristic.
    m.race = static_cast<float>(plan.priorities[0] - 9);
    m.attribute(plan.priorities[0]) += 1;
    float gold = starting_gold + earned[static_cast<size_t>(level)];
    Equipment e = best_equipment(game, character_class, gold);
    m.item[1] = e.weapon;
    m.item[2] = e.armour;
    // Cannot go negative, since best_equipment accepts only prices within the gold.
    m.gold = gold - e.price;
    game.party[static_cast<size_t>(slot)] = m;
  }
}

}  // namespace vorthane::balance
