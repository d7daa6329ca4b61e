#pragma once
// The keys a front end has taken in and the game has not read yet.
#include <cstddef>
#include <deque>
#include <optional>

#include "console/device.h"

namespace vorthane {

// Keys typed while the game is busy wait here in order. Like the PC's keyboard buffer it
// holds 15 keys; further keys are dropped until the game reads some, so a flood of events
// (or a held key repeating while the game is busy) cannot run on for long. Pasted text is
// different: the player asked for every character of it, so it queues in full (up to a
// bound that only keeps memory in check).
class KeyBuffer {
 public:
  static constexpr size_t kCapacity = 15;
  static constexpr size_t kPasteCapacity = 4096;

  bool push(Key key);         // false when the buffer was full and the key was dropped
  bool push_pasted(Key key);  // false only beyond kPasteCapacity
  std::optional<Key> pop();
  bool empty() const { return keys_.empty(); }
  size_t size() const { return keys_.size(); }
  void clear() { keys_.clear(); }

 private:
  std::deque<Key> keys_;
};

}  // namespace vorthane
