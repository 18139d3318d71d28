/*
 * Collects a trend series in one pass into three accumulators, for the whole record, day and
 * night, and copies their results back into the series.
 */
#include "workstation/analysis/series_statistics.h"

#include <algorithm>
#include <cmath>

#include "platform/arith.h"

namespace {

// Strict comparisons keep the earliest bin among equal extremes. Without any value the start
// values remain, so a maximum below the minimum marks an empty set.
struct Accum {
  std::int32_t maxBin = 0, max = -2147483646, minBin = 0, min = INT_MAX;
  std::int64_t sum = 0, sumSq = 0, n = 0;

  void Add(int bin, std::int32_t v) {
    if (v > max) max = v, maxBin = bin;
    if (v < min) min = v, minBin = bin;
    sum += v;
    sumSq += std::int64_t(v) * v;
    ++n;
  }
  std::int32_t Mean() const { return n > 0 ? std::int32_t(sum / n) : 0; }
  std::int32_t SD() const {
    if (n < 2) return 0;
    const std::int64_t mean = sum / n;
    // Sample variance in whole numbers: 10 and 20 give (250 - 225) * 2 / 1 = 50, hence an SD of 7.
    // The n - 1 divisor is why fewer than two values return early.
    const std::int64_t var = (sumSq / n - mean * mean) * n / (n - 1);
    return var > 0 ? std::int32_t(std::sqrt(double(var))) : 0;
  }
};

}  // namespace

void CalcSeriesStatistics(HrvSeries& s, const NightWindow& night) {
  s.nCount = std::clamp<std::int32_t>(s.nCount, 0, kHrvMaxSegments);
  Accum all, day, nightAcc;
  for (int i = 0; i < s.nCount; ++i) {
    const std::int32_t v = s.values[i];
    if (v == platform::kNotComputed) continue;
    all.Add(i, v);
    if (night.valid) {
      if (night.AtNight(std::int64_t(i) * s.nStep))
        nightAcc.Add(i, v);
      else
        day.Add(i, v);
    }
  }
  s.nMaxBin = all.maxBin, s.nMax = all.max, s.nMinBin = all.minBin, s.nMin = all.min;
  s.nDayMaxBin = day.maxBin, s.nDayMax = day.max, s.nDayMinBin = day.minBin, s.nDayMin = day.min;
  s.nNightMaxBin = nightAcc.maxBin, s.nNightMax = nightAcc.max;
  s.nNightMinBin = nightAcc.minBin, s.nNightMin = nightAcc.min;
  s.nMean = all.Mean(), s.nDayMean = day.Mean(), s.nNightMean = nightAcc.Mean();
  s.nSD = all.SD(), s.nDaySD = day.SD(), s.nNightSD = nightAcc.SD();
}
