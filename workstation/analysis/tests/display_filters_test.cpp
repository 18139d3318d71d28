/*
 * Feeds CFilterIsoMio known samples and compares each output with a value worked out from the
 * input: a pure delay, an 8-point mean, or the rounding residue of a constant. A filter that is
 * reused gets Setup, then Reset, so history from the last mode stays out. The last test checks
 * which bytes of the live block ResetFilterState changes.
 */
#include "workstation/analysis/display_filters.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

TEST(DisplayFilters, IsoMioLagsBy251InEveryMode) {
  std::vector<std::int16_t> in(3000);
  for (std::size_t n = 0; n < in.size(); ++n) in[n] = static_cast<std::int16_t>((n * 97) % 1000 - 500);
  CFilterIsoMio f;
  f.Setup(0, 0, 1);
  f.Reset();
  for (std::size_t n = 0; n < in.size(); ++n) {
    const int out = f.Process(in[n]);
    ASSERT_EQ(out, n < 251 ? 0 : in[n - 251]) << n;
  }
  // Muscle smoothing: the mean of the 8 inputs n-258 .. n-251.
  f.Setup(0, 1, 0);
  f.Reset();
  for (std::size_t n = 0; n < in.size(); ++n) {
    const int out = f.Process(in[n]);
    int sum = 0;
    for (int k = 251; k <= 258; ++k) sum += n >= std::size_t(k) ? in[n - k] : 0;
    // The shift rounds down, also below zero: a sum of -1 gives -1, where division by 8 would give
    // 0.
    ASSERT_EQ(out, sum >> 3) << n;
  }
}

TEST(DisplayFilters, BaselineOfAConstantIsRemoved) {
  struct Case {
    std::int16_t c;
    int expected;  // c - (511 c >> 9)
  };
  // For 1000, 511000 >> 9 is 998, leaving 2; for -1000 the shift floors to -999, leaving -1.
  for (const Case k : {Case{1000, 2}, Case{-1000, -1}, Case{30000, 59}}) {
    CFilterIsoMio f;
    f.Setup(1, 0, 0);
    f.Reset();
    int out = 0;
    for (int n = 0; n < 2000; ++n) out = f.Process(k.c);
    EXPECT_EQ(out, k.expected) << k.c;
  }
  EXPECT_EQ(CFilterNone().Process(-123), -123);
}

TEST(DisplayFilters, ResetFilterStateClearsTheLiveBlock) {
  std::array<std::uint8_t, kLiveFilterStateSize> block;
  block.fill(0xAB);
  ResetFilterState(block);
  for (std::size_t i = 0; i < block.size(); ++i) {
    const bool cleared = (i >= 4 && i < 12) || (i >= 16 && i < 28) || (i >= 32 && i < 96);
    if (i >= 28 && i < 32) continue;
    EXPECT_EQ(block[i], cleared ? 0 : 0xAB) << i;
  }
  EXPECT_EQ(block[28] | (block[29] << 8) | (block[30] << 16) | (block[31] << 24), 5792);
}
