// The line input's item reader: a typed line read as the items a prompt asks for. Input: the
// number of items (1..4) and their kinds (a bit each: set for a number), then the keys typed;
// Enter ends each line. A line that does not hold the items asks again, so lines follow.
#include "fuzz/fuzz_support.h"

using namespace vorthane;
using namespace vorthane::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputReader in(data, size);
  uint8_t shape = in.byte();
  std::vector<ItemKind> kinds;
  for (int i = 0; i <= (shape & 3); ++i) {
    kinds.push_back(shape >> (4 + i) & 1 ? ItemKind::kNumber : ItemKind::kText);
  }
  bool prompt_only = shape & 4;
  std::vector<ScriptStep> keys = typed(in.rest());
  ScriptStep enter;
  enter.key.code = 13;
  keys.push_back(enter);
  Session s(std::move(keys));
  run_guarded([&] {
    for (;;) {
      std::vector<InputItem> items = s.console.read_line("ITEMS", kinds, prompt_only);
      if (items.size() != kinds.size()) std::abort();
    }
  });
  return 0;
}
