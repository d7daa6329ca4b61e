// STAT.TXT as the main menu reads it, then the roster list and the title screen it leads to.
#include "fuzz/fuzz_support.h"
#include "roster/roster_file.h"
#include "roster/roster_list.h"
#include "startup/flow.h"

using namespace vorthane;
using namespace vorthane::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fresh_game_files();
  write_file(kStatFile, std::string_view(reinterpret_cast<const char*>(data), size));
  Session s;
  run_guarded([&] {
    main_menu_entry(s.game);
    show_roster(s.game);
    title_screen(s.game);
  });
  return 0;
}
