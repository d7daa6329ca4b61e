#pragma once
// A headless device whose keys come from a player policy that looks at the screen each time
// the game asks for a key. Time is virtual, nothing is shown; a policy that has nothing to
// say ends the session (SessionEnd), as a used-up key script does.
#include <deque>
#include <functional>
#include <optional>

#include "console/device.h"
#include "console/screen.h"

namespace vorthane::balance {

class PolicyDevice : public Device {
 public:
  // Returns the next key for the screen as it stands, or nothing to end the session.
  using Policy = std::function<std::optional<Key>(const Screen&)>;

  void set_policy(Policy policy) { policy_ = std::move(policy); }
  // Keys typed before the policy is asked again (a spell's name, say).
  void type(const std::string& text);
  void clear_queue() { queued_.clear(); }

  std::optional<Key> poll_key() override;
  void wait_key() override {}
  void sleep(double, bool) override {}
  double time_of_day() override { return 43230; }
  void tone(double, double) override {}
  void present(const Screen& screen) override { screen_ = &screen; }
  void hold(double) override {}

 private:
  Policy policy_;
  std::deque<Key> queued_;
  const Screen* screen_ = nullptr;
};

// The text of a screen row from a column, `n` characters.
std::string screen_text(const Screen& screen, int row, int column, int n);

}  // namespace vorthane::balance
