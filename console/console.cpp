/*
 * Joins an in-memory screen to a device that shows it, supplies keys and time, and keeps a
 * transcript. Output changes only the screen buffer; the picture reaches the device through
 * present(), which every key poll, wait and delay calls first, so the player sees the latest state
 * before the program pauses. The same calls also check for a stop request, which leaves as a
 * StopRequested exception through whatever code was waiting.
 */
#include "console/console.h"

#include <cmath>
#include <cstdio>

#include "console/block_image.h"
#include "console/fatal.h"
#include "console/number_format.h"
#include "console/stop.h"

namespace vorthane {

// 0 stands for every key that is not 1 to 9, the 0 key included. get_digit therefore needs a low
// bound of at least 1 to ignore other keys.
int digit_value(const Key& key) {
  if (!key.extended() && key.code >= '1' && key.code <= '9') return key.code - '0';
  return 0;
}

// Lowers every code above 96 by 32, so 'a' (97) becomes 'A' (65), but '{' (123) also becomes '['.
// Extended keys are not told apart, so callers sort them out first.
int upper_code(const Key& key) {
  return key.code > 96 ? key.code - 32 : key.code;
}

void Console::transcribe_text(ConsoleEvent::Kind kind, std::string_view text) {
  if (text.empty()) return;
  ConsoleEvent event;
  event.kind = kind;
  event.row = screen_.row();
  event.column = screen_.column();
  event.text = text;
  device_.transcribe(event);
}

void Console::transcribe_event(ConsoleEvent::Kind kind, std::string_view text, double steps) {
  ConsoleEvent event;
  event.kind = kind;
  event.text = text;
  event.steps = steps;
  device_.transcribe(event);
}

void Console::select_text() {
  screen_.select(ScreenMode::kText);
  transcribe_event(ConsoleEvent::Kind::kTextMode);
}

void Console::select_graphics() {
  screen_.select(ScreenMode::kGraphics);
  transcribe_event(ConsoleEvent::Kind::kGraphicsMode);
}

void Console::clear() {
  screen_.clear();
  transcribe_event(ConsoleEvent::Kind::kClear);
}

void Console::print(std::string_view text, bool line_end) {
  // A text that does not fit the rest of the line starts on the next one: the screen would
  // move there itself, but the transcript names the place it is printed at.
  screen_.fit(text.size());
  // Recorded before printing, while the cursor is still where the text will begin.
  transcribe_text(ConsoleEvent::Kind::kText, text);
  screen_.print(text, line_end);
}

void Console::print_number(float value, bool line_end) {
  print(format_number(value), line_end);
}

void Console::print_using(std::string_view format, float value) {
  print(format_using(format, value));
}

void Console::write_byte(int offset, int value) {
  if (value < 0 || value > 255) throw FatalError(kIllegalFunctionCall);
  screen_.write_byte(offset, static_cast<uint8_t>(value));
}

void Console::load_picture(const std::string& name) {
  load_picture(load_block_image(name));
}

void Console::load_picture(const std::vector<uint8_t>& data) {
  // A picture longer than the screen buffer fills the buffer; the rest is ignored.
  screen_.load_buffer(data.data(), data.size());
}

void Console::present() {
  // An unchanged screen is not sent again, so polling in a loop costs no redraws.
  if (!screen_.changed()) return;
  device_.present(screen_);
  screen_.clear_changed();
}

void Console::check_stop() {
  if (std::optional<int> status = device_.stop_request()) throw StopRequested(*status);
}

std::optional<Key> Console::poll_key() {
  present();
  std::optional<Key> key = device_.poll_key();
  check_stop();
  return key;
}

// The wait may end without a key, so the loop presents and waits again until one is there. Stop is
// checked after the wait and after the poll, so a request takes precedence over a key that has
// just arrived.
Key Console::get_key() {
  for (;;) {
    present();
    device_.wait_key();
    check_stop();
    std::optional<Key> key = device_.poll_key();
    check_stop();
    if (key) return *key;
  }
}

int Console::get_digit(int low, int high) {
  for (;;) {
    int v = digit_value(get_key());
    if (v >= low && v <= high) return v;
  }
}

bool Console::get_yes_no() {
  for (;;) {
    Key key = get_key();
    if (key.code == 'Y' || key.code == 'y') return true;
    if (key.code == 'N' || key.code == 'n') return false;
  }
}

void Console::tone(double hertz, double ticks) {
  // Durations come in timer ticks of 18.2 a second: 9.1 ticks last half a second.
  device_.tone(hertz, ticks / 18.2);
}

void Console::beep() {
  device_.tone(800, 0.25);
}

std::string Console::time_of_day() {
  double t = device_.time_of_day();
  long seconds = static_cast<long>(std::floor(t)) % 86400;
  // The remainder of a negative time is negative, so a day is added: -1 becomes 86399, shown as
  // 23:59:59. A time of 86400 wraps to 00:00:00.
  if (seconds < 0) seconds += 86400;
  char text[64];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

// The delay enters the transcript even when steps is 0 and nothing is slept.
void Console::idle(double steps) {
  transcribe_event(ConsoleEvent::Kind::kDelay, {}, steps);
  present();
  if (steps > 0) device_.sleep(steps * kDelayStepSeconds, false);
  check_stop();
}

void Console::wait_pass(double seconds) {
  present();
  device_.sleep(seconds, true);
  check_stop();
}

// Unlike idle, this pause leaves no event in the transcript. With 0 seconds it still presents the
// screen and checks for a stop.
void Console::hold(double seconds) {
  present();
  if (seconds > 0) device_.hold(seconds);
  check_stop();
}

}  // namespace vorthane
