#pragma once
#include "console/console.h"

namespace vorthane {

// Writes `count` blanks from the cursor on, running across row ends without first moving
// to a new row: the roster screens wipe old messages and menus this way, so the wipe
// starts right behind the text in front of it.
inline void wipe(Console& console, int count) {
  for (int i = 0; i < count; ++i) console.screen().put_char(' ');
}

}  // namespace vorthane
