#include "console/mbf.h"

#include <bit>
#include <cmath>

namespace vorthane {

// An MBF single holds the IEEE fraction bits unchanged, the biased exponent plus 2 in
// byte 3 and the sign in bit 7 of byte 2.
std::array<uint8_t, 4> mbf_single(float value) {
  std::array<uint8_t, 4> out{};
  if (value == 0 || !std::isfinite(value)) return out;
  uint32_t bits = std::bit_cast<uint32_t>(value);
  uint32_t sign = bits >> 31;
  int exponent = static_cast<int>((bits >> 23) & 0xFF);
  uint32_t fraction = bits & 0x7FFFFF;
  if (exponent == 0) return out;  // subnormals are below the MBF range
  exponent += 2;
  if (exponent > 255) exponent = 255, fraction = 0x7FFFFF;  // clamp to the largest value
  out[0] = fraction & 0xFF;
  out[1] = (fraction >> 8) & 0xFF;
  out[2] = static_cast<uint8_t>(((fraction >> 16) & 0x7F) | (sign << 7));
  out[3] = static_cast<uint8_t>(exponent);
  return out;
}

float from_mbf_single(const uint8_t* b) {
  int exponent = b[3];
  if (exponent == 0) return 0;
  uint32_t sign = b[2] >> 7;
  uint32_t fraction = (static_cast<uint32_t>(b[2] & 0x7F) << 16) | (b[1] << 8) | b[0];
  if (exponent <= 2) {
    // Values below IEEE's normal range: compute directly.
    float v = std::ldexp(1.0f + static_cast<float>(fraction) / 8388608.0f, exponent - 129);
    return sign ? -v : v;
  }
  uint32_t bits = (sign << 31) | (static_cast<uint32_t>(exponent - 2) << 23) | fraction;
  return std::bit_cast<float>(bits);
}

std::array<uint8_t, 8> mbf_double(double value) {
  std::array<uint8_t, 8> out{};
  auto single = mbf_single(static_cast<float>(value));
  for (int i = 0; i < 4; ++i) out[4 + i] = single[i];
  return out;
}

// The 55-bit fraction is rounded to the single's 23 bits in one step, to nearest with ties
// to even, straight from the bytes: going through a C++ double (52 fraction bits) first
// would round twice and could carry a value just below a tie up to the next single.
float from_mbf_double(const uint8_t* b) {
  int exponent = b[7];
  if (exponent == 0) return 0;
  bool negative = b[6] & 0x80;
  uint64_t significand = (uint64_t{1} << 55) | (static_cast<uint64_t>(b[6] & 0x7F) << 48);
  for (int i = 5; i >= 0; --i) significand |= static_cast<uint64_t>(b[i]) << (8 * i);
  // Value = significand x 2^(exponent - 184). A normal single keeps 24 significant bits;
  // below the single's normal range (biased exponent exponent - 2 under 1) it keeps fewer.
  int single_exponent = exponent - 2;
  int drop = 32 + (single_exponent < 1 ? 1 - single_exponent : 0);
  uint64_t kept = significand >> drop;
  uint64_t rest = significand & ((uint64_t{1} << drop) - 1);
  uint64_t half = uint64_t{1} << (drop - 1);
  if (rest > half || (rest == half && (kept & 1))) ++kept;
  // kept is at most 2^24, so the float holds it exactly and ldexp only scales.
  float v = std::ldexp(static_cast<float>(kept), exponent - 184 + drop);
  return negative ? -v : v;
}

uint8_t to_byte_field(float value) {
  if (!(value > 0)) return 0;   // negatives and NaN
  float r = std::round(value);  // halves away from zero
  if (r >= 255) return 255;
  return static_cast<uint8_t>(r);
}

}  // namespace vorthane
