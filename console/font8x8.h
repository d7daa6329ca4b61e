#pragma once
// The 8x8 font for text over graphics: 8 bytes per code, most significant bit leftmost.
#include <array>
#include <cstdint>

namespace vorthane {

const std::array<std::array<uint8_t, 8>, 256>& font8x8();

}  // namespace vorthane
