/*
 * Supplies the game's keys: queued ones first, oldest first, then the policy's answer to the
 * screen last presented. With no policy, no screen yet or no answer, the session ends.
 */
#include "tools/balance/policy_device.h"

#include <string>

#include "console/fatal.h"

namespace vorthane::balance {

void PolicyDevice::type(const std::string& text) {
  for (char ch : text) queued_.push_back(Key{static_cast<unsigned char>(ch), 0});
}

std::optional<Key> PolicyDevice::poll_key() {
  if (!queued_.empty()) {
    Key key = queued_.front();
    queued_.pop_front();
    return key;
  }
  std::optional<Key> key = policy_ && screen_ ? policy_(*screen_) : std::nullopt;
  if (!key) throw SessionEnd(0);
  return key;
}

// Stops at the last column, so the text can be shorter than n.
std::string screen_text(const Screen& screen, int row, int column, int n) {
  std::string text;
  for (int c = column; c < column + n && c <= kColumns; ++c) {
    text += static_cast<char>(screen.char_at(row, c));
  }
  return text;
}

}  // namespace vorthane::balance
