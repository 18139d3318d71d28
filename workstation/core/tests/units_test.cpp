#include "workstation/core/units.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(Units, ConversionsTruncateTowardZeroInTheArgumentsWidth) {
  struct Case {
    std::int64_t frames, ms;  // FramesToMs(frames) and MsToFrames(ms) of each other's column
    std::int64_t msOfFrames, framesOfMs;
  };
  const Case cases[] = {
      {0, 0, 0, 0},     {1, 1, 2, 0},    {2, 2, 5, 0},    {3, 7, 7, 2},
      {-3, -7, -7, -2},  // toward zero, not down
      {400, 1000, 1000, 400},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FramesToMs(static_cast<int>(c.frames)), c.msOfFrames) << c.frames;
    EXPECT_EQ(MsToFrames(static_cast<int>(c.ms)), c.framesOfMs) << c.ms;
  }
  // A 30-day record in 64 bits; a 16-bit argument computes in int.
  const SampleIndex month = SampleIndex(kSampleRate) * 3600 * 24 * 30;
  EXPECT_EQ(FramesToMs(month), std::int64_t(1000) * 3600 * 24 * 30);
  static_assert(std::is_same_v<decltype(FramesToMs(std::int16_t(1))), int>);
  EXPECT_EQ(FramesToMs(std::int16_t(30000)), 75000);
}

}  // namespace
