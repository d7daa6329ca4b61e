#pragma once
#include "startup/game.h"

namespace vorthane {

inline constexpr const char* kSeedFile = "SEED.INF";

// Re-seeds the generator from SEED.INF and stores a newly drawn seed there, so each run
// starts from the seed the previous one left behind.
void renew_seed(Game& game);

}  // namespace vorthane
