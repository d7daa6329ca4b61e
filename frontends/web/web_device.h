#pragma once
// The browser page's device: keys from the page's keyboard handler, the picture drawn on the
// page's canvas, the tone through Web Audio, the page's clock. Every wait hands the browser
// back its thread (through ASYNCIFY) until a key arrives or the time is up, so a game waiting
// for a key costs nothing.
#include <optional>

#include "console/device.h"
#include "frontends/common/screen_image.h"

namespace vorthane {

class WebDevice : public Device {
 public:
  std::optional<Key> poll_key() override;
  void wait_key() override;
  void sleep(double seconds, bool wake_on_key) override;
  double time_of_day() override;
  void tone(double hertz, double seconds) override;
  void present(const Screen& screen) override;
  void discard_keys() override;

 private:
  ScreenImage image_{};
};

// The text grid as UTF-8, 25 lines of 80 characters joined by newlines (the page's debug
// hook reads it, so a test reads words rather than pixels).
std::string text_grid(const Screen& screen);

}  // namespace vorthane
