/*
 * Steps a 24-bit state and scales it to fractions, from which whole numbers in a range are drawn.
 */
#include "startup/random.h"

#include <cmath>

namespace vorthane {

namespace {
constexpr uint32_t kMask = 0xFFFFFF;
constexpr float kScale = 1.0f / 16777216.0f;  // 2^-24: x / 2^24 is exact in a float
}  // namespace

float Random::next() {
  // The product can wrap at 2^32, which leaves the 24 bits kept by the mask correct.
  x_ = (x_ * 214013u + 1744579u) & kMask;
  return static_cast<float>(x_) * kScale;
}

void Random::reseed(int16_t seed) {
  x_ = (x_ & 0xFFu) | (static_cast<uint32_t>(static_cast<uint16_t>(seed)) << 8);
}

float Random::random_between(float low, float high) {
  float r = next();
  float span = 1.0f - low;
  span = span + high;
  float value = r * span;
  value = value + low;
  return std::floor(value);
}

}  // namespace vorthane
