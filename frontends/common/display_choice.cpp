/*
 * Finds a display name in the environment and reports play in the terminal on standard error.
 */
#include "frontends/common/display_choice.h"

#include <cstdio>
#include <cstdlib>

namespace vorthane {

std::string named_display() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset, so the next one is tried.
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

void say_playing_in_terminal(const std::string& why) {
  std::fprintf(stderr, "VORTHANE: %s, so the game plays in the terminal\n", why.c_str());
}

}  // namespace vorthane
