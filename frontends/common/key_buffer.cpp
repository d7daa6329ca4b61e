/*
 * A first-in, first-out key queue whose two ways in share one deque under different limits.
 */
#include "frontends/common/key_buffer.h"

namespace vorthane {

bool KeyBuffer::push(Key key) {
  // Pasted keys count too: after a long paste, typed keys are dropped until fewer than 15 wait.
  if (keys_.size() >= kCapacity) return false;
  keys_.push_back(key);
  return true;
}

bool KeyBuffer::push_pasted(Key key) {
  if (keys_.size() >= kPasteCapacity) return false;
  keys_.push_back(key);
  return true;
}

std::optional<Key> KeyBuffer::pop() {
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace vorthane
