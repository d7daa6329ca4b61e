// PICTURE.EXE as the program shows it from START: a block image loaded onto the graphics screen.
#include "fuzz/fuzz_support.h"

using namespace vorthane;
using namespace vorthane::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  enter_game_folder();
  write_file("PICTURE.EXE", std::string_view(reinterpret_cast<const char*>(data), size));
  Session s;
  run_guarded([&] {
    s.console.select_graphics();
    s.console.load_picture("PICTURE.EXE");
  });
  return 0;
}
