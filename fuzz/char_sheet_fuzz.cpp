// CHAR.TXT records as the roster list and the character sheet read them. Input: the STAT.TXT
// count byte, then the bytes of CHAR.TXT.
#include "fuzz/fuzz_support.h"
#include "roster/character_sheet.h"
#include "roster/roster_file.h"
#include "roster/roster_list.h"
#include "startup/flow.h"
#include "town/party_panel.h"

using namespace vorthane;
using namespace vorthane::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fresh_game_files();
  InputReader in(data, size);
  std::string count(1, static_cast<char>(in.byte()));
  write_file(kStatFile, count);
  write_file(kCharFile, in.rest());
  Session s;
  run_guarded([&] {
    main_menu_entry(s.game);
    show_roster(s.game);
    // The group as organising draws it up: every listed record in a slot, its sheet shown.
    int n = s.game.roster_count;
    s.game.party_size = 0;
    for (int record = 1; record <= n; ++record) {
      int slot = (record - 1) % kMaxPartySize + 1;
      read_member(s.game, record, slot);
      s.game.party_size = std::max(s.game.party_size, slot);
      show_character_sheet(s.game, slot);
    }
    s.game.console.select_graphics();
    draw_party_panel(s.game);
  });
  return 0;
}
