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

namespace {

bool same(const std::vector<JournalEntry>& a, const std::vector<JournalEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || a[i].remove != b[i].remove || a[i].bytes != b[i].bytes) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  enter_game_folder();
  fresh_game_files();
  std::vector<uint8_t> bytes(data, data + size);
  if (auto entries = decode_journal(bytes)) {
    auto again = decode_journal(encode_journal(*entries));
    if (!again || !same(*entries, *again)) std::abort();
  }
  write_file(kJournalFile, std::string_view(reinterpret_cast<const char*>(data), size));
  Session s;
  run_guarded([&] {
    recover_roster_files();
    main_menu_entry(s.game);
    show_roster(s.game);
    read_saved_expedition();
  });
  remove_file(kJournalFile);
  return 0;
}
