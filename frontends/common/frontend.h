#pragma once
// Options shared by the front ends, and the factories of the real devices.
#include <memory>
#include <string>

#include "console/device.h"

namespace vorthane {

struct FrontendOptions {
  std::string display;                 // "headless", "terminal", "window"; empty: pick
  std::string keys_file;               // headless: the key script ("-" standard input)
  std::string dump_prefix = "screen";  // headless: where the final dump goes
  std::string clock = "12:00:30";      // headless: starting time of day
  std::string record_file;             // any mode: write a replayable key script here
  std::string transcript_file;         // any mode: write what was shown here, event by event
  int scale = 0;                       // window: 0 picks a size for the desktop
  bool fullscreen = false;             // window
  std::string phosphor = "white";      // window: white, green or amber
  std::string handover;                // a picture file handed over by START (shown at once)
};

// The terminal device, or nullptr when standard input and output are not a terminal.
std::unique_ptr<Device> make_terminal_device(const FrontendOptions& options);
// The window device, or nullptr when no display can be opened (or SDL is not built in).
std::unique_ptr<Device> make_window_device(const FrontendOptions& options);

}  // namespace vorthane
