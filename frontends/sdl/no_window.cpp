#include <cstdio>

#include "frontends/common/frontend.h"

namespace vorthane {

// Built without SDL: there is no window, and the program falls back to the terminal.
std::unique_ptr<Device> make_window_device(const FrontendOptions& options) {
  if (options.display == "window")
    std::fprintf(stderr, "VORTHANE: no window (built without SDL)\n");
  return nullptr;
}

}  // namespace vorthane
