#pragma once
// The rules every shipped set of levels keeps, so that no map can trap, kill or confuse a
// party by accident. data/levels/README.md lists them.
#include <vector>

#include "tools/levels/level_source.h"

namespace vorthane::levels {

// The monster record that the fixed-encounter square always meets.
inline constexpr int kGuardianRecord = 102;

struct ValidationOptions {
  int catalogue_size = 102;       // records in MONSTER.INF
  int level_count = kLevelCount;  // levels in the set (fixtures use fewer)
};

// Every rule broken by the set, in level order; empty when the set is sound.
std::vector<Finding> validate_levels(const std::vector<LevelSource>& levels,
                                     const ValidationOptions& options);

}  // namespace vorthane::levels
