#include "frontends/common/display_choice.h"
#include "frontends/common/frontend.h"

namespace vorthane {

// Built without SDL: there is no window, and the program falls back to the terminal.
std::unique_ptr<Device> make_window_device(const FrontendOptions& options) {
  if (options.display == "window") say_playing_in_terminal("this build has no window (no SDL)");
  return nullptr;
}

}  // namespace vorthane
