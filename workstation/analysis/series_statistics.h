#pragma once
// Extremes, means and standard deviations of one trend series, over the
// whole record and split into day and night by the sleep interval.

#include <cstdint>

#include "workstation/analysis/hrv_results.h"

// Night window in samples from the record start; `valid` false when the
// patient has no sleep interval (then there is no day/night split).
struct NightWindow {
  bool valid = false;
  std::int64_t begin = 0;
  std::int64_t end = 0;
  // A time t is at night when begin < t < end.
  bool AtNight(std::int64_t t) const { return valid && begin < t && t < end; }
};

// Fills the statistics of `series` from its first nCount values (nCount is
// first limited to 0..2048; value i lies at i x nStep samples). Values
// equal to kNotComputed are left out.
void CalcSeriesStatistics(HrvSeries& series, const NightWindow& night);
