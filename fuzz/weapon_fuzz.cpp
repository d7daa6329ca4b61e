// WEAPON.DAT through the catalogue load, then the text and price of item codes with and
// without bonus digits, as the sheet, the panel and the trading post ask for them.
#include "fuzz/fuzz_support.h"
#include "town/item_catalogue.h"

using namespace vorthane;
using namespace vorthane::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  enter_game_folder();
  write_file("WEAPON.DAT", std::string_view(reinterpret_cast<const char*>(data), size));
  Session s;
  run_guarded([&] {
    s.game.catalogue.load();
    volatile float sum = 0;
    for (int number = 0; number < kItemCount; ++number) {
      float code = static_cast<float>(number) + static_cast<float>(number % 10) / 10.0f;
      sum = sum + static_cast<float>(s.game.catalogue.item_text(code).size());
      sum = sum + s.game.catalogue.item_price(code) + s.game.catalogue.attack_base(code);
      sum = sum + s.game.catalogue.item_price(static_cast<float>(number));
    }
  });
  return 0;
}
