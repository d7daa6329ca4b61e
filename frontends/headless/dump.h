#pragma once
// Screen dumps: PREFIX.txt (25 lines of 80 characters in UTF-8, then the mode line) and
// PREFIX.pbm (the 640 x 200 picture), written atomically.
#include <string>

#include "console/screen.h"

namespace vorthane {

std::string screen_text(const Screen& screen);
void write_dump(const std::string& prefix, const Screen& screen);

}  // namespace vorthane
