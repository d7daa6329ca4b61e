#pragma once
// Wraps any device and writes what a headless replay needs to reach the same screens and
// files: every key the game took, the polls that found none between them, and each time
// of day the game read that the headless clock would not have given by itself.
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "console/device.h"
#include "frontends/common/virtual_clock.h"

namespace vorthane {

class RecordingDevice : public Device {
 public:
  // `start_time` is the headless clock a replay starts from (its --clock).
  RecordingDevice(Device& inner, const std::string& path, double start_time);
  ~RecordingDevice() override;

  std::optional<Key> poll_key() override;
  void wait_key() override { inner_.wait_key(); }
  void sleep(double seconds, bool wake_on_key) override;
  double time_of_day() override;
  void tone(double hertz, double seconds) override { inner_.tone(hertz, seconds); }
  void present(const Screen& screen) override { inner_.present(screen); }
  // Dropped keys were never taken by the game, so they stay out of the record.
  void discard_keys() override { inner_.discard_keys(); }
  // Neither the polls, the key that skips it nor its time belong in the record.
  void hold(double seconds) override { inner_.hold(seconds); }
  // Secret keys are written as stand-ins: a fixed random substitution of this recording
  // (never stored), Enter kept, every extended key as one, so that a replay takes the same
  // path (a password typed again still matches) without the record holding the password.
  void set_input_hidden(bool hidden) override;
  void set_cursor(int row, int column, bool visible) override {
    inner_.set_cursor(row, column, visible);
  }
  void transcribe(const ConsoleEvent& event) override { inner_.transcribe(event); }
  // A stop is written as {CLOSE}: a replay stops at the same poll or key wait and saves
  // the party there (one that came during a pause stops the replay at the next poll).
  std::optional<int> stop_request() override;

  bool ok() const { return file_ != nullptr; }

 private:
  void write(const std::string& text);
  void flush_idle();

  Device& inner_;
  std::FILE* file_ = nullptr;
  VirtualClock replay_clock_;  // what the headless clock of a replay reads at this point
  long idle_ = 0;
  bool hidden_ = false;
  std::array<uint8_t, 256> stand_in_{};
  int column_ = 0;
  bool stop_written_ = false;
};

}  // namespace vorthane
