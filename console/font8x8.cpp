#include "console/font8x8.h"

namespace vorthane {

namespace {

// Compiled by tools/font/font_inc from the readable source data/font/font8x8.txt.
constexpr std::array<std::array<uint8_t, 8>, 256> kFont = {{
#include "font8x8_data.inc"
}};

}  // namespace

const std::array<std::array<uint8_t, 8>, 256>& font8x8() {
  return kFont;
}

}  // namespace vorthane
