#pragma once
// How the front ends tell the player which display they chose when it is not the window.
#include <string>

namespace vorthane {

// The display the environment names ($DISPLAY, else $WAYLAND_DISPLAY), or "" for none.
std::string named_display();

inline constexpr const char* kNoDisplayNamed =
    "no display is named ($DISPLAY and $WAYLAND_DISPLAY are not set)";

// Writes "VORTHANE: <why>, so the game plays in the terminal" to standard error.
void say_playing_in_terminal(const std::string& why);

}  // namespace vorthane
