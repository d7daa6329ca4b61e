#pragma once
// What a fatal error leaves behind for the player once the display is given back: one line
// on standard error naming the file and the folder searched, and in the window a moment to
// read the message on the game's screen first.
#include <string>

#include "console/device.h"

namespace vorthane {

// "VORTHANE: <message>: <file> (in <absolute folder>)", or "VORTHANE: <message>" when no
// file is named. `folder` is where the file was looked for; empty: the current folder (a
// file named with a path is looked for where the path leads). When the game folder holds
// none of the game's data files, a hint on how to start the game follows on the same line.
// Names from outside are shown with control characters escaped.
std::string fatal_report(const std::string& message, const std::string& file = {},
                         const std::string& folder = {});

// True when `folder` holds none of the read-only data files every game folder has.
bool game_data_missing(const std::string& folder);

// The hint fatal_report appends when the game's data files are missing altogether.
inline constexpr const char* kNoGameDataHint =
    "; no game data here: run `make play` or `vorthane`, which start the game in its game "
    "folder";

// How long the window keeps a fatal error's message up when no key is pressed.
inline constexpr double kFatalShowSeconds = 3.0;

// In the window: keeps the message on show until a key arrives, the window is closed or
// kFatalShowSeconds pass. The device sleeps in its event wait meanwhile.
void keep_fatal_message_on_show(Device& device);

}  // namespace vorthane
