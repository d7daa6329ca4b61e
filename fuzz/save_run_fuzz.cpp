// SAVE.RUN through continue_expedition, which reads the saved members from CHAR.TXT and enters
// the dungeon; no key is typed, so the first key wait there ends the run. Input: SAVE.RUN as a
// length-prefixed part, then the bytes of CHAR.TXT.
#include "fuzz/fuzz_support.h"
#include "roster/roster_file.h"
#include "roster/saved_expedition.h"
#include "startup/flow.h"

using namespace vorthane;
using namespace vorthane::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fresh_game_files();
  InputReader in(data, size);
  write_file(kSaveFile, in.part());
  write_file(kCharFile, in.rest());
  Session s;
  run_guarded([&] {
    main_menu_entry(s.game);
    continue_expedition(s.game);
  });
  return 0;
}
