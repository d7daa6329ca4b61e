#pragma once
// The headless device: keys come from a script, time is virtual (waits take no real time),
// nothing is shown. Runs are deterministic.
#include <deque>
#include <string>

#include "console/device.h"
#include "frontends/common/virtual_clock.h"
#include "frontends/headless/script.h"

namespace vorthane {

class HeadlessDevice : public Device {
 public:
  HeadlessDevice(std::vector<ScriptStep> steps, double start_time, std::string dump_prefix);

  std::optional<Key> poll_key() override;
  void wait_key() override;
  void sleep(double seconds, bool wake_on_key) override;
  double time_of_day() override;
  void tone(double hertz, double seconds) override;
  void present(const Screen& screen) override { screen_ = &screen; }
  // Nothing is shown, so nothing is held; and a replay must not lose a scripted key to it.
  void hold(double) override {}

  // Set by {CLOSE}: the player closed the window (status 0).
  std::optional<int> stop_request() override;

  int tones() const { return tones_; }

 private:
  // Carries out clock, dump and close steps at the head of the script.
  void run_actions();
  [[noreturn]] void end_session();

  std::deque<ScriptStep> steps_;
  VirtualClock clock_;
  std::string dump_prefix_;
  const Screen* screen_ = nullptr;
  int tones_ = 0;
  bool closed_ = false;
};

}  // namespace vorthane
