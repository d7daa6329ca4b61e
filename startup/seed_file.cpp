#include "startup/seed_file.h"

#include "console/record_file.h"

namespace vorthane {

void renew_seed(Game& game) {
  RecordFile file(kSeedFile, 8);
  file.read(1);
  game.random.reseed(file.get_int16(0));
  float seed = game.random_between(-32600, 32600);
  file.put_int16(0, static_cast<int16_t>(seed));  // bytes 2..7 stay as read
  file.overwrite(1);  // no player data: written in place, without a new file or a sync
}

}  // namespace vorthane
