#pragma once
// The one monster group being fought. Overwritten at every encounter; between encounters
// `count` is 0, which is how the rest of the game knows no group is present.
#include <array>
#include <string>

namespace vorthane {

struct MonsterGroup {
  std::string name;                    // the record's name cut before its first double blank
  int count = 0;                       // monsters present, 0..10
  std::array<float, 11> hit_points{};  // hit_points[1..count]; slot 0 unused
  int level = 0;
  float power = 0;
  int primary_attack = 0;
  int secondary_attack = 0;
  float skill = 0;
  float resistance = 0;
  float defence = 0;
  float experience_total = 0;  // computed in double precision, kept in single
  int frozen_turns = 0;
  int target = 0;  // the monster slot of the action being carried out (a member's turn)
};

// Monster k leaves the group: the last monster moves into its slot and `count` drops by 1,
// so monsters 1..count stay the ones present.
inline void remove_monster(MonsterGroup& group, int k) {
  group.hit_points[static_cast<size_t>(k)] = group.hit_points[static_cast<size_t>(group.count)];
  group.count -= 1;
}

}  // namespace vorthane
