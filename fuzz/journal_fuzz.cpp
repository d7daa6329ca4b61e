// The roster journal as start-up finds it: decoded, applied when complete, and the roster
// read back the way the main menu and the roster list read it. A journal that decodes must
// encode back to the same entries.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "roster/journal.h"
#include "roster/roster_file.h"
#include "roster/roster_list.h"
#include "roster/saved_expedition.h"
#include "startup/flow.h"

using namespace vorthane;
using namespace vorthane::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fresh_game_files();
  std::vector<uint8_t> bytes(data, data + size);
  if (auto entries = decode_journal(bytes)) {
    auto again = decode_journal(encode_journal(*entries));
    if (!again || *again != *entries) std::abort();
  }
  write_file(kJournalFile, std::string_view(reinterpret_cast<const char*>(data), size));
  Session s;
  run_guarded([&] {
    recover_roster_files();
    main_menu_entry(s.game);
    show_roster(s.game);
    read_saved_expedition();
  });
  return 0;
}
