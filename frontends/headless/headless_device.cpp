#include "frontends/headless/headless_device.h"

#include "console/fatal.h"
#include "frontends/headless/dump.h"

namespace vorthane {

HeadlessDevice::HeadlessDevice(std::vector<ScriptStep> steps, double start_time,
                               std::string dump_prefix)
    : steps_(steps.begin(), steps.end()),
      clock_(start_time),
      dump_prefix_(std::move(dump_prefix)) {}

void HeadlessDevice::run_actions() {
  while (!closed_ && !steps_.empty()) {
    ScriptStep& step = steps_.front();
    if (step.kind == ScriptStep::kClock) {
      clock_.set(step.time);
    } else if (step.kind == ScriptStep::kDump) {
      if (screen_) write_dump(dump_prefix_ + "-" + step.name, *screen_);
    } else if (step.kind == ScriptStep::kClose) {
      // The player closes the window: the next poll or wait stops the game, which puts
      // its party away. The rest of the script is never typed.
      closed_ = true;
    } else if (step.kind == ScriptStep::kIdle && step.count == 0) {
    } else {
      return;
    }
    steps_.pop_front();
  }
}

void HeadlessDevice::end_session() {
  throw SessionEnd(0);
}

std::optional<int> HeadlessDevice::stop_request() {
  if (closed_) return 0;
  return std::nullopt;
}

std::optional<Key> HeadlessDevice::poll_key() {
  run_actions();
  if (closed_) return std::nullopt;
  // The game polls and no key will ever come: the session is over.
  if (steps_.empty()) end_session();
  ScriptStep& step = steps_.front();
  if (step.kind == ScriptStep::kIdle) {
    if (--step.count == 0) steps_.pop_front();
    return std::nullopt;
  }
  Key key = step.key;
  steps_.pop_front();
  return key;
}

// Waiting for a key, the game does nothing but poll again, so the idle polls ahead of the
// next key are used up here at once: any count costs no real time.
void HeadlessDevice::wait_key() {
  run_actions();
  while (!closed_ && !steps_.empty() && steps_.front().kind == ScriptStep::kIdle) {
    steps_.pop_front();
    run_actions();
  }
  if (closed_) return;
  if (steps_.empty()) end_session();
}

void HeadlessDevice::sleep(double seconds, bool) {
  clock_.advance(seconds);
}

// A clock step reached in the script applies to the next reading, even before the next poll.
double HeadlessDevice::time_of_day() {
  run_actions();
  return clock_.seconds();
}

void HeadlessDevice::tone(double, double) {
  ++tones_;
}

}  // namespace vorthane
