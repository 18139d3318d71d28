#pragma once
// The blood-pressure analysis block (CQuorvelDoc::m_adHourly): histograms,
// counts beyond the norm limits, the pressure load interpolated second by
// second over the whole record, the day and the night, and the 24-hour
// cosinor fit, computed from the measurement list.
//
// Quantities are indexed SBP, DBP, mean pressure (DBP + (SBP - DBP) / 3);
// periods whole record, day, night. Measurements flagged as excluded are
// left out of everything.

#include <array>
#include <cstdint>
#include <vector>

#include "workstation/bp/bp_night.h"
#include "workstation/bp/calc_bp_statistics.h"
#include "workstation/core/doc_settings.h"
#include "workstation/core/s_ad.h"

enum BpQuantity { kBpSys = 0, kBpDia = 1, kBpMean = 2 };
enum BpLoadPeriod { kLoadWhole = 0, kLoadDay = 1, kLoadNight = 2 };
enum BpLoadGroup { kSysAbove = 0, kSysBelow = 1, kDiaAbove = 2, kDiaBelow = 3 };

struct BpLoad {
  std::int32_t nArea = 0;                // mmHg x seconds beyond the limit
  std::int32_t nSeconds = 0;             // seconds in the period
  std::int32_t nSecondsBeyond = 0;
  std::int32_t nMeasurements = 0;        // measurements in the period
  std::int32_t nMeasurementsBeyond = 0;
};

struct BpAnalysisBlock {
  static constexpr int kBins = 64;       // 5 mmHg each
  static constexpr int kBinSlot = 128;
  static constexpr int kByMinute = 2048;

  // By-minute series of SBP, DBP and mean for the trends page's by-time
  // mode (not filled).
  std::int32_t nByMinute[3][kByMinute] = {};
  // Per quantity: whole, day, night, then a by-time set of three (not filled).
  std::int32_t nHist[3][6][kBinSlot] = {};
  // Per quantity: whole below, whole above, day below, day above, night
  // below, night above; 6 values of the by-time mode (not filled).
  std::int32_t nBeyond[3][12] = {};
  // Per quantity: (bin, count) of the largest bin for whole, day, night; 6
  // values of the by-time mode (not filled).
  std::int32_t nPeak[3][12] = {};
  BpLoad load[3][4] = {};
  // Measurements in the histograms: whole, day, night; 3 of the by-time mode.
  std::int32_t nHistCount[6] = {};
  // Per quantity: mesor (mmHg), amplitude (mmHg), phase (minutes; may fall
  // outside 0..1439).
  std::int32_t nCosinor[3][3] = {};
  std::int32_t bDone = 0;
};
static_assert(sizeof(BpAnalysisBlock) == 34384);

// Histogram bin of a pressure: value / 5 limited to 0..63.
int BpHistogramBin(std::int32_t value);

// Mean-pressure limits derived from the SBP and DBP limits, written into
// the norm row's four reserved values: day upper, day lower, night upper,
// night lower.
void DeriveMeanPressureLimits(AdNormRow& norm);

struct BpAnalysisResult {
  BpAnalysisBlock block;
  BpStatistics stats;
  std::size_t nListLength = 0;  // measurements in the list when computed
};

// The whole computation for a non-empty list; `norm` gets its derived
// mean-pressure limits. An empty list gives the cleared block, not done.
void ComputeBpAnalysis(const std::vector<S_AD>& list, const BpNight& night, AdNormRow& norm,
                       std::int64_t recordStart, BpAnalysisResult& out);

// The cosinor search for one series: (time in frames, value) of the valid
// measurements, starting mesor `start`. Returns mesor, amplitude, phase.
struct BpCosinorPoint {
  std::int32_t nTime;
  std::int32_t nValue;
};
std::array<std::int32_t, 3> FitBpCosinor(const std::vector<BpCosinorPoint>& points, std::int32_t start);
