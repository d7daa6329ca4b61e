#pragma once
// The headless time of day: whole microseconds, so that waits of 0.1 s or 1.5 s add up
// exactly and every second holds the same number of main-loop passes. The recorder keeps
// the same clock to know what a replay will read.
#include <cmath>
#include <cstdint>

namespace vorthane {

class VirtualClock {
 public:
  explicit VirtualClock(double seconds) { set(seconds); }

  void set(double seconds) { micros_ = to_micros(seconds); }
  void advance(double seconds) { micros_ = (micros_ + to_micros(seconds)) % kMicrosPerDay; }
  double seconds() const { return static_cast<double>(micros_) / kMicrosPerSecond; }

 private:
  static constexpr int64_t kMicrosPerSecond = 1000000;
  static constexpr int64_t kMicrosPerDay = 86400 * kMicrosPerSecond;

  // Seconds rounded to whole microseconds within one day; negative and NaN read as 0.
  static int64_t to_micros(double seconds) {
    if (!(seconds > 0)) return 0;
    if (seconds >= 86400) seconds = std::fmod(seconds, 86400.0);
    return std::llround(seconds * kMicrosPerSecond) % kMicrosPerDay;
  }

  int64_t micros_ = 0;
};

}  // namespace vorthane
