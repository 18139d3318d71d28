#pragma once
// Day and night statistics of the blood-pressure measurements
// (CQuorvelDoc::m_adStat, computed by CalcBPStatistics): extremes as whole
// measurement records, means and standard deviations, the pressure load as
// a share of the measured time, and the morning records.
//
// Only measurements not flagged as excluded count. Depends on the core's
// record types alone, so the document can keep the result among its own
// statistics.

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "workstation/bp/bp_night.h"
#include "workstation/core/doc_settings.h"
#include "workstation/core/s_ad.h"

// Periods, in the order of the statistics block.
enum BpPeriod { kBpDay = 0, kBpNight = 1, kBpAll = 2 };

struct BpKindStatistics {
  std::array<S_AD, 3> maxRecord;  // day, night, all; start as zeros
  std::array<S_AD, 3> minRecord;  // day, night, all; start as zeros with the value INT_MAX
  std::array<std::int32_t, 3> nMean{};
  std::array<std::int32_t, 3> nSD{};
};

struct BpStatistics {
  // The four kinds, in order: systolic, diastolic, pulse pressure, double
  // product (rate-pressure index).
  enum Kind { kSys = 0, kDia = 1, kPulsePressure = 2, kProduct = 3 };
  // Morning records: the highest systolic and diastolic reading in the
  // hours 7-9 and the lowest in the hours 4-6, each less than 4 hours from
  // the end of the night.
  enum Morning { kMorningSysHigh = 0, kMorningDiaHigh = 1, kEarlySysLow = 2, kEarlyDiaLow = 3 };

  std::int32_t bSplit = 0;                      // a valid night split the measurements
  std::array<std::int32_t, 3> nCount{};         // valid measurements: day, night, all
  std::array<BpKindStatistics, 4> kind;
  // Percent of the measured time: systolic at or above its upper limit, at
  // or below its lower limit, diastolic likewise.
  std::array<std::int32_t, 4> nLoad{};
  std::array<S_AD, 4> morning;

  BpStatistics();  // the cleared block (minima at INT_MAX)
};

// The value of `kind` in a measurement.
std::int32_t BpKindValue(const S_AD& m, int kind);

// Fills the statistics from `list` with the night `night` and the norm row
// (day or night limits by the time of each measurement). `recordStart`
// (time_t) gives the clock hour of a measurement. An empty list leaves the
// cleared block.
BpStatistics CalcBPStatistics(const std::vector<S_AD>& list, const BpNight& night, const AdNormRow& norm,
                              std::int64_t recordStart);
