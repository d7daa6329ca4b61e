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
  std::string spell;            // memory only: the spell text typed in the dungeon or combat
};

inline constexpr int kPartySlots = 7;  // slot 0 scratch, 1..6 the party
inline constexpr int kMaxPartySize = 6;
inline constexpr int kMaxRoster = 30;

}  // namespace vorthane
