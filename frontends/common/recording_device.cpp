#include "frontends/common/recording_device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "frontends/headless/script.h"

namespace vorthane {

namespace {
long whole_seconds(double t) {
  return static_cast<long>(std::floor(t)) % 86400;
}

std::string clock_text(long s) {
  char text[64];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return text;
}
}  // namespace

RecordingDevice::RecordingDevice(Device& inner, const std::string& path, double start_time)
    : inner_(inner), file_(std::fopen(path.c_str(), "w")), replay_clock_(start_time) {
  // A random permutation of the codes 1..255 with Enter (13) left in place.
  std::vector<uint8_t> codes;
  for (int c = 1; c < 256; ++c) {
    if (c != 13) codes.push_back(static_cast<uint8_t>(c));
  }
  std::random_device entropy;
  std::mt19937 shuffle(entropy());
  std::shuffle(codes.begin(), codes.end(), shuffle);
  size_t next = 0;
  for (int c = 1; c < 256; ++c) stand_in_[c] = c == 13 ? 13 : codes[next++];
}

void RecordingDevice::set_input_hidden(bool hidden) {
  hidden_ = hidden;
  inner_.set_input_hidden(hidden);
}

RecordingDevice::~RecordingDevice() {
  if (!file_) return;
  flush_idle();
  std::fputc('\n', file_);
  std::fclose(file_);
}

void RecordingDevice::write(const std::string& text) {
  if (!file_) return;
  std::fputs(text.c_str(), file_);
  column_ += static_cast<int>(text.size());
  if (text == "{ENTER}" || column_ > 72) {  // line ends are ignored by replays
    std::fputc('\n', file_);
    column_ = 0;
  }
  std::fflush(file_);  // a crash still leaves the record up to here
}

void RecordingDevice::flush_idle() {
  if (idle_ > 0) write("{IDLE " + std::to_string(idle_) + "}");
  idle_ = 0;
}

std::optional<Key> RecordingDevice::poll_key() {
  std::optional<Key> key = inner_.poll_key();
  // A poll ended by a stop is no poll of the game's: the replay stops at it too.
  if (!key && inner_.stop_request()) return key;
  if (!key) {
    ++idle_;
  } else {
    flush_idle();
    Key written = *key;
    if (hidden_) written = key->extended() ? Key{0, 59} : Key{stand_in_[key->code], 0};
    write(script_key(written));
  }
  return key;
}

std::optional<int> RecordingDevice::stop_request() {
  std::optional<int> status = inner_.stop_request();
  if (status && !stop_written_) {
    stop_written_ = true;
    flush_idle();
    write("{CLOSE}");
  }
  return status;
}

void RecordingDevice::sleep(double seconds, bool wake_on_key) {
  inner_.sleep(seconds, wake_on_key);
  // A replay's clock advances by the full time asked for, early wake or not.
  replay_clock_.advance(seconds);
}

double RecordingDevice::time_of_day() {
  double real = inner_.time_of_day();
  long seconds = whole_seconds(real);
  if (seconds != whole_seconds(replay_clock_.seconds())) {
    flush_idle();
    write("{CLOCK " + clock_text(seconds) + "}");
    replay_clock_.set(static_cast<double>(seconds));
  }
  return real;
}

}  // namespace vorthane
