#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "console/mbf.h"

using namespace vorthane;

namespace {

// The eight bytes of a double whose 55 fraction bits are `high` (the 23 bits a single keeps)
// followed by `low` (the 32 bits rounded away).
std::array<uint8_t, 8> double_bytes(uint32_t high, uint32_t low, int exponent, bool negative) {
  std::array<uint8_t, 8> b{};
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(low >> (8 * i));
  b[4] = high & 0xFF;
  b[5] = (high >> 8) & 0xFF;
  b[6] = static_cast<uint8_t>(((high >> 16) & 0x7F) | (negative ? 0x80 : 0));
  b[7] = static_cast<uint8_t>(exponent);
  return b;
}

}  // namespace

TEST(MbfDouble, RoundsOnceToNearestWithTiesToEven) {
  struct Case {
    uint32_t high, low;
    int exponent;
    uint32_t want_high;
    int want_exponent;
  } cases[] = {
      {1, 0x7FFFFFFF, 0x81, 1, 0x81},  // just below a tie: FF FF FF 7F 01 00 00 81
      {1, 0x80000000, 0x81, 2, 0x81},  // a tie on an odd single goes up to even
      {1, 0x80000001, 0x81, 2, 0x81},  // just above a tie
      {2, 0x80000000, 0x81, 2, 0x81},  // a tie on an even single stays
      {2, 0x7FFFFFFF, 0x81, 2, 0x81},
      {2, 0x80000001, 0x81, 3, 0x81},
      {0x7FFFFF, 0x80000000, 0x90, 0, 0x91},  // rounding up carries into the exponent
      {0x7FFFFF, 0x7FFFFFFF, 0x90, 0x7FFFFF, 0x90},
      {0x400000, 0xFFFFFFFF, 0x82, 0x400001, 0x82},
  };
  for (const auto& c : cases) {
    for (bool negative : {false, true}) {
      auto in = double_bytes(c.high, c.low, c.exponent, negative);
      auto want = double_bytes(c.want_high, 0, c.want_exponent, negative);
      float got = from_mbf_double(in.data());
      EXPECT_EQ(got, from_mbf_single(want.data() + 4))
          << std::hex << "high " << c.high << " low " << c.low << " negative " << negative;
      // A value read once and written back keeps the rounded single.
      EXPECT_EQ(mbf_double(got), want) << std::hex << "high " << c.high << " low " << c.low;
    }
  }
}

TEST(MbfDouble, ValuesBelowTheSinglesNormalRangeRoundOnceToo) {
  // Exponent 2 is 2^-127: a single holds it as 2^22 steps of 2^-149, so the fraction's top
  // bit is half a step.
  struct Case {
    uint32_t high, low;
    float want_steps;
  } cases[] = {
      {1, 0, 4194304},  // exactly half a step above 2^22 steps: a tie, stays even
      {1, 1, 4194305},  // just above the tie
      {3, 0, 4194306},  // 1.5 steps: a tie, up to even
      {0, 0xFFFFFFFF, 4194304},
  };
  for (const auto& c : cases) {
    auto in = double_bytes(c.high, c.low, 2, false);
    EXPECT_EQ(from_mbf_double(in.data()), std::ldexp(c.want_steps, -149))
        << std::hex << "high " << c.high << " low " << c.low;
  }
}
