// A polling loop on the window device at a fixed pass rate, as the dungeon's main loop
// runs: a key poll and a short wait each pass, with the title picture on screen. The
// window benchmark measures its CPU use. With `line` instead of a pass time it waits at
// line input instead, the cursor blinking (for profiling that wait on its own).
#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/fatal.h"
#include "frontends/common/frontend.h"

int main(int argc, char** argv) {
  const bool line = argc > 1 && std::string(argv[1]) == "line";
  const double pass = argc > 1 && !line ? std::stod(argv[1]) : 0.05;
  vorthane::FrontendOptions options;
  std::unique_ptr<vorthane::Device> device = vorthane::make_window_device(options);
  if (!device) return 1;
  vorthane::Console console(*device);
  console.select_graphics();
  console.rectangle(0, 0, 230, 125);
  console.locate(1, 45);
  console.print("OPTIONS:");
  try {
    while (line) console.read_text("NAME");
    for (;;) {
      console.poll_key();
      console.wait_pass(pass);
    }
  } catch (const vorthane::SessionEnd&) {
  }
  return 0;
}
