// The tone's square wave.
#include "frontends/sdl/tone.h"

#include <gtest/gtest.h>

namespace vorthane {
namespace {

TEST(SquareWave, ThousandHertzForFiveTicks) {
  const std::vector<int16_t> wave = square_wave(1000, 5 / 18.2);
  EXPECT_EQ(wave.size(), 13187u);  // 0.2747 s at 48 kHz
  // 24 samples high, 24 low, over and over.
  for (size_t i = 0; i < wave.size(); ++i) {
    ASSERT_EQ(wave[i], (i / 24) % 2 == 0 ? kToneAmplitude : -kToneAmplitude) << i;
  }
}

TEST(SquareWave, NothingForNonsense) {
  EXPECT_TRUE(square_wave(0, 1).empty());
  EXPECT_TRUE(square_wave(1000, 0).empty());
  EXPECT_TRUE(square_wave(-5, 1).empty());
  EXPECT_TRUE(square_wave(1000, std::nan("")).empty());
  // Absurd lengths are cut to 10 s; frequencies above what the rate can carry to its limit.
  EXPECT_EQ(square_wave(1000, 1e9).size(), 480000u);
  const std::vector<int16_t> top = square_wave(1e9, 0.001);
  ASSERT_EQ(top.size(), 48u);
  EXPECT_EQ(top[0], kToneAmplitude);
  EXPECT_EQ(top[1], -kToneAmplitude);
}

}  // namespace
}  // namespace vorthane
