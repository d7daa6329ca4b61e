// The headless key-script parser. Every key step it yields must read back as itself from the
// text that types it; a malformed brace is a ScriptError, never anything else.
#include <cstdlib>

#include "frontends/headless/script.h"

using namespace vorthane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptStep> steps;
  try {
    steps = parse_script(text);
  } catch (const ScriptError&) {
    return 0;
  }
  for (const ScriptStep& step : steps) {
    if (step.kind != ScriptStep::kKey) continue;
    std::vector<ScriptStep> again = parse_script(script_key(step.key));
    if (again.size() != 1 || again[0].kind != ScriptStep::kKey || !(again[0].key == step.key)) {
      std::abort();
    }
  }
  return 0;
}
