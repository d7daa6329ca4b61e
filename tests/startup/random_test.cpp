/*
 * Pins the random generator to exact states and rolls, because saved seeds and predicted rolls
 * depend on the same sequence.
 */
#include "startup/random.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vorthane;

TEST(Random, GeneratorSequenceFromTheStartState) {
  Random r;
  EXPECT_EQ(r.state(), 5u);
  // The result is the new 24-bit state divided by 2^24, so it stays below 1.
  EXPECT_EQ(r.next(), 2814644.0f / 16777216.0f);
  EXPECT_EQ(r.state(), 2814644u);
  Random dice;
  std::vector<float> rolls;
  for (int i = 0; i < 8; ++i) rolls.push_back(dice.random_between(1, 6));
  EXPECT_EQ(rolls, (std::vector<float>{2, 2, 4, 3, 2, 2, 5, 5}));
}

TEST(Random, ReseedReplacesBitsEightToTwentyThree) {
  Random r;
  r.set_state(0x123456);
  r.reseed(-2);
  // As 16 bits, -2 is FFFE; the low byte 56 survives.
  EXPECT_EQ(r.state(), 0xFFFE56u);
  r.reseed(0);
  EXPECT_EQ(r.state(), 0x56u);
}

TEST(Random, BetweenStaysInsideItsBoundsAndReachesThem) {
  Random r;
  float low = 100, high = -100, wide_low = 0, wide_high = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = r.random_between(5, 25);
    low = std::min(low, v);
    high = std::max(high, v);
    float w = r.random_between(-32600, 32600);
    wide_low = std::min(wide_low, w);
    wide_high = std::max(wide_high, w);
    ASSERT_EQ(v, std::floor(v));
  }
  EXPECT_EQ(low, 5);
  EXPECT_EQ(high, 25);
  EXPECT_GE(wide_low, -32600);
  EXPECT_LE(wide_high, 32600);
}

// The first draw, 0.1678, times -9 is -1.51, which floors to -2.
TEST(Random, HighBelowLowFollowsTheSameFormula) {
  // (1 - 0) + -10 = -9: values from -9 to 0.
  Random r;
  std::vector<float> v;
  for (int i = 0; i < 5; ++i) v.push_back(r.random_between(0, -10));
  EXPECT_EQ(v, (std::vector<float>{-2, -2, -5, -4, -2}));
}
