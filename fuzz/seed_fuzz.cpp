// SEED.INF through renew_seed, twice: the second run reads what the first one stored.
#include "fuzz/fuzz_support.h"
#include "startup/seed_file.h"

using namespace vorthane;
using namespace vorthane::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fresh_game_files();
  write_file(kSeedFile, std::string_view(reinterpret_cast<const char*>(data), size));
  Session s;
  run_guarded([&] {
    renew_seed(s.game);
    renew_seed(s.game);
  });
  return 0;
}
