#pragma once
// The game's only source of chance: a 24-bit linear congruential generator.
#include <cstdint>

namespace vorthane {

class Random {
 public:
  // A fresh uniform value 0 <= r < 1: x = (x * 214013 + 1744579) mod 2^24, r = x / 2^24.
  float next();
  // Replaces bits 8..23 of the state with the 16-bit pattern of the seed.
  void reseed(int16_t seed);
  uint32_t state() const { return x_; }
  void set_state(uint32_t x) { x_ = x & 0xFFFFFF; }

  // floor(r * ((1 - low) + high) + low), in single precision in exactly that order.
  float random_between(float low, float high);

 private:
  uint32_t x_ = 5;
};

}  // namespace vorthane
