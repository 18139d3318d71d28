#pragma once
// The heart-rate-variability results of a whole record: per 5-minute
// segment the time-domain and histogram indices, the band powers and the
// power spectrum, filled by CHrvEngine::RaschetHRV5Min and read by the HRV
// zebra, the 5-minute text export, the series statistics and the report.
//
// A segment is 300000 ms of summed R-R. Values that cannot be computed are
// platform::kNotComputed (INT_MAX). Segment starts are kept as indices into
// the beat list (not pointers) and are valid only until the list changes;
// every change that matters clears bComputed first.

#include <array>
#include <cstdint>

inline constexpr int kHrvMaxSegments = 2048;
inline constexpr int kHrvSpectrumBins = 152;     // bin k at k x 0.003333 Hz, k = 1..151
inline constexpr int kHrvSeriesValues = 4096;    // at most kHrvMaxSegments used
inline constexpr int kHrvSeriesCount = 16;       // the pass fills the first 12
inline constexpr std::int32_t kHrvSegmentMs = 300000;
inline constexpr std::int32_t kHrvSegmentFrames = 120000;  // nominal segment length

// Series of RaschetHRV5Min, by index.
namespace HrvSeriesId {
inline constexpr int SDNN = 0, RMSSD = 1, PNN50 = 2, TP = 3, VLF = 4, LF = 5, HF = 6, LFHF = 7,
                     Beats = 8, Mode = 9, ModeCount = 10, Range = 11;
}

// One trend series: 4096 values, then its statistics (4116 int32 in all).
struct HrvSeries {
  std::int32_t values[kHrvSeriesValues];
  // Extremes: bin and value of the maximum and the minimum, over all, by
  // day, at night.
  std::int32_t nMaxBin, nMax, nMinBin, nMin;
  std::int32_t nDayMaxBin, nDayMax, nDayMinBin, nDayMin;
  std::int32_t nNightMaxBin, nNightMax, nNightMinBin, nNightMin;
  std::int32_t nCount;  // values used (at most 2048)
  std::int32_t nStep;   // samples per value
  std::int32_t nMean, nDayMean, nNightMean;
  std::int32_t nSD, nDaySD, nNightSD;
};
static_assert(sizeof(HrvSeries) == 4116 * 4);

struct HrvResults {
  std::int32_t spectrum[kHrvMaxSegments][kHrvSpectrumBins];
  // Beat-list index of the first beat of each segment (also of the last,
  // incomplete one); -1 = none.
  std::int32_t segFirst[kHrvMaxSegments];
  std::int32_t nSegments;  // complete segments stored
  std::int32_t bComputed;  // 1 once the pass ran
  HrvSeries series[kHrvSeriesCount];

  // Zeroes everything and sets every segment start to "none".
  void Clear();
};
