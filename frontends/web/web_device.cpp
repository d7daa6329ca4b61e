#include "frontends/web/web_device.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include "console/cp437.h"
#include "console/screen.h"

// The page side of the device lives in the page's glue (Module.vorthane); these calls reach it.
// A key is code + 256 * scan, or -1 when none is buffered.
EM_JS(int, web_next_key, (), { return Module.vorthane.nextKey(); });
EM_JS(void, web_discard_keys, (), { Module.vorthane.discardKeys(); });
EM_JS(int, web_has_key, (), { return Module.vorthane.hasKey() ? 1 : 0; });
// Resolves when the time is up or, with wake_on_key, when a key is buffered; a negative time
// waits for a key only.
EM_ASYNC_JS(void, web_wait, (double milliseconds, int wake_on_key),
            { await Module.vorthane.wait(milliseconds, wake_on_key != 0); });
EM_JS(double, web_time_of_day, (), {
  const now = new Date();
  return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() +
         now.getMilliseconds() / 1000;
});
EM_JS(void, web_tone, (double hertz, double seconds), { Module.vorthane.tone(hertz, seconds); });
EM_JS(void, web_present, (const unsigned char* pixels, const char* text), {
  Module.vorthane.present(HEAPU8.subarray(pixels, pixels + 640 * 200), UTF8ToString(text));
});

namespace vorthane {

namespace {
// The longest single wait handed to the browser (a day, as the window allows).
constexpr double kLongestSeconds = 86400;
}  // namespace

std::string text_grid(const Screen& screen) {
  std::string text;
  text.reserve(kRows * (kColumns + 1) * 2);
  for (int row = 1; row <= kRows; ++row) {
    if (row > 1) text += '\n';
    for (int column = 1; column <= kColumns; ++column) {
      const uint8_t code = screen.char_at(row, column);
      // Blank cells hold 32; a zero byte would end the C string.
      append_utf8(text, code == 0 ? U' ' : cp437_to_unicode(code));
    }
  }
  return text;
}

std::optional<Key> WebDevice::poll_key() {
  const int key = web_next_key();
  if (key < 0) return std::nullopt;
  return Key{key & 0xFF, key >> 8};
}

void WebDevice::wait_key() {
  while (web_has_key() == 0) web_wait(-1, 1);
}

void WebDevice::sleep(double seconds, bool wake_on_key) {
  if (!(seconds > 0)) seconds = 0;  // also refuses NaN
  seconds = std::min(seconds, kLongestSeconds);
  const double deadline = emscripten_get_now() + seconds * 1000;
  for (;;) {
    if (wake_on_key && web_has_key() != 0) return;
    const double left = deadline - emscripten_get_now();
    if (left <= 0) return;
    web_wait(left, wake_on_key ? 1 : 0);
  }
}

double WebDevice::time_of_day() {
  return web_time_of_day();
}

void WebDevice::tone(double hertz, double seconds) {
  if (hertz > 0 && seconds > 0) web_tone(hertz, seconds);
}

void WebDevice::present(const Screen& screen) {
  render_screen(screen, image_);
  web_present(image_.data(), text_grid(screen).c_str());
}

void WebDevice::discard_keys() {
  web_discard_keys();
}

}  // namespace vorthane
