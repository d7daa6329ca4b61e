#include "console/console.h"

#include <cmath>
#include <cstdio>

#include "console/block_image.h"
#include "console/fatal.h"
#include "console/number_format.h"

namespace vorthane {

int digit_value(const Key& key) {
  if (!key.extended() && key.code >= '1' && key.code <= '9') return key.code - '0';
  return 0;
}

int upper_code(const Key& key) {
  return key.code > 96 ? key.code - 32 : key.code;
}

void Console::print_using(std::string_view format, float value) {
  screen_.print(format_using(format, value));
}

void Console::write_byte(int offset, int value) {
  if (value < 0 || value > 255) throw FatalError(kIllegalFunctionCall);
  screen_.write_byte(offset, static_cast<uint8_t>(value));
}

void Console::load_picture(const std::string& name) {
  std::vector<uint8_t> data = load_block_image(name);
  // A picture longer than the screen buffer fills the buffer; the rest is ignored.
  screen_.load_buffer(data.data(), data.size());
}

void Console::present() {
  if (!screen_.changed()) return;
  device_.present(screen_);
  screen_.clear_changed();
}

std::optional<Key> Console::poll_key() {
  present();
  return device_.poll_key();
}

Key Console::get_key() {
  for (;;) {
    present();
    device_.wait_key();
    if (auto key = device_.poll_key()) return *key;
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
  device_.tone(hertz, ticks / 18.2);
}

void Console::beep() {
  device_.tone(800, 0.25);
}

std::string Console::time_of_day() {
  double t = device_.time_of_day();
  long seconds = static_cast<long>(std::floor(t)) % 86400;
  if (seconds < 0) seconds += 86400;
  char text[64];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

void Console::idle(double steps) {
  present();
  if (steps > 0) device_.sleep(steps * kDelayStepSeconds, false);
}

void Console::wait_pass(double seconds) {
  present();
  device_.sleep(seconds, true);
}

void Console::hold(double seconds) {
  present();
  if (seconds > 0) device_.hold(seconds);
}

}  // namespace vorthane
