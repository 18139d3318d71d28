/*
 * Feeds small hand-made measurement lists through ComputeBpAnalysis, CalcBPStatistics and the list
 * file's write and read path, and compares the results with numbers that can be worked out by
 * hand. Measurement times are given in seconds from the record start, and the night is built by
 * BpNightFromTimes from absolute times, so both must refer to the same start. The cases cover the
 * split into whole record, day and night, the limits and their edges, the cosinor fit, the morning
 * records, and what remains when no measurement counts.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>

#include "platform/oletime.h"
#include "workstation/bp/bp_analysis.h"
#include "workstation/bp/calc_bp_statistics.h"
#include "workstation/core/bp_list_file.h"
#include "workstation/bp/tests/bp_fixtures.h"

namespace {

using bptest::At;
using bptest::Norm;

// The record start passed here is 0 although NightSeconds builds its night from 1000000. The split
// still falls on the given seconds, because the night's bounds are held relative to the start
// given to BpNightFromTimes.
BpAnalysisResult Analyse(const std::vector<S_AD>& list, const BpNight& night = {}) {
  AdNormRow norm = Norm();
  BpAnalysisResult r;
  ComputeBpAnalysis(list, night, norm, 0, r);
  return r;
}

// The start 1000000 is arbitrary, but callers of CalcBPStatistics that use this night pass the
// same value as their record start.
BpNight NightSeconds(std::int64_t from, std::int64_t to) {
  return BpNightFromTimes(1000000, 1000000 + from, 1000000 + to);
}

// Times are built in local time because the morning records depend on the hour of the clock; fixed
// UTC seconds would give other hours in other time zones.
std::int64_t Local(int day, int hour, int minute) {
  return *platform::MakeLocalTime({2024, 3, day, hour, minute, 0});
}

}  // namespace

TEST(BpAnalysis, LoadIsInterpolatedSecondBySecond) {
  const auto r = Analyse({At(0, 150, 80), At(600, 130, 80)});
  const BpLoad& above = r.block.load[kLoadWhole][kSysAbove];
  EXPECT_EQ(above.nSecondsBeyond, 450);  // 150 - s / 30 stays above 135 for 450 s
  // The interpolated pressure moves in whole units: it drops by 1 every 30 s, so the excess over
  // 135 is 15 for 30 s, then 14, down to 1. That gives 30 * (15 + 14 + ... + 1) = 3600, where a
  // continuous slope would give 3375.
  EXPECT_EQ(above.nArea, 3600);
  // Seconds 0 to 599 count; the second of the last measurement does not.
  EXPECT_EQ(above.nSeconds, 600);
  EXPECT_EQ(above.nMeasurements, 2);
  EXPECT_EQ(above.nMeasurementsBeyond, 1);
  EXPECT_EQ(r.block.load[kLoadWhole][kSysBelow].nSecondsBeyond, 0);
  // Without a night the day block is the whole-record block, the night empty.
  for (int g = 0; g < 4; ++g) {
    EXPECT_EQ(r.block.load[kLoadDay][g].nArea, r.block.load[kLoadWhole][g].nArea);
    EXPECT_EQ(r.block.load[kLoadDay][g].nSeconds, 600);
    EXPECT_EQ(r.block.load[kLoadDay][g].nMeasurements, 2);
    EXPECT_EQ(r.block.load[kLoadNight][g].nSeconds, 0);
    EXPECT_EQ(r.block.load[kLoadNight][g].nMeasurementsBeyond, 0);
  }
  EXPECT_EQ(r.block.nHistCount[kLoadWhole], 2);
  // Unlike the load block, the day histogram is not filled from the whole record when there is no
  // night.
  EXPECT_EQ(r.block.nHistCount[kLoadDay], 0);
  EXPECT_EQ(r.block.bDone, 1);
}

TEST(BpAnalysis, NightSplitUsesNightLimitsAndStrictBounds) {
  // Night from second 1000 to second 3000.
  const BpNight night = NightSeconds(1000, 3000);
  std::vector<S_AD> list = {At(1000, 125, 80),   // exactly at the night start: day
                            At(2000, 125, 80),   // night: above the night SBP limit 120
                            At(4000, 125, 80)};  // day
  // If this one were counted, the interpolated time would run to second 5000 and the whole record
  // would have 4000 seconds instead of 3000.
  list.push_back(At(5000, 200, 100));
  list.back().nFlags = S_AD::kFlagExcluded;  // left out of everything
  const auto r = Analyse(list, night);
  EXPECT_EQ(r.block.load[kLoadDay][kSysAbove].nMeasurements, 2);
  EXPECT_EQ(r.block.load[kLoadNight][kSysAbove].nMeasurements, 1);
  EXPECT_EQ(r.block.load[kLoadNight][kSysAbove].nMeasurementsBeyond, 1);
  EXPECT_EQ(r.block.load[kLoadDay][kSysAbove].nMeasurementsBeyond, 0);
  // In the load block the whole record adds up day and night, each judged by its own limits, so
  // the night reading of 125 counts here. The nBeyond check further down holds the same reading
  // against the day limit of 135 and gets 0.
  EXPECT_EQ(r.block.load[kLoadWhole][kSysAbove].nMeasurementsBeyond, 1);
  // Seconds 1000..3999: 1001..2999 are night.
  EXPECT_EQ(r.block.load[kLoadWhole][kSysAbove].nSeconds, 3000);
  EXPECT_EQ(r.block.load[kLoadNight][kSysAbove].nSeconds, 1999);
  // Second 1000 itself plus 3000 to 3999: both ends of the night belong to the day.
  EXPECT_EQ(r.block.load[kLoadDay][kSysAbove].nSeconds, 1001);
  EXPECT_EQ(r.block.load[kLoadNight][kSysAbove].nSecondsBeyond, 1999);
  // The pressure is a constant 125, so every night second adds 125 - 120 = 5.
  EXPECT_EQ(r.block.load[kLoadNight][kSysAbove].nArea, 1999 * 5);
  // Counts beyond the limits: whole and day with the day limits.
  EXPECT_EQ(r.block.nBeyond[kBpSys][1], 0);  // whole above 135
  EXPECT_EQ(r.block.nBeyond[kBpSys][5], 1);  // night above 120
  EXPECT_EQ(r.block.nHistCount[kLoadDay], 2);
  EXPECT_EQ(r.block.nHistCount[kLoadNight], 1);
  EXPECT_EQ(r.stats.nCount[kBpAll], 3);
  EXPECT_EQ(r.stats.nCount[kBpNight], 1);
}

TEST(BpAnalysis, HistogramsPeaksAndMeanLimits) {
  const auto r = Analyse({At(0, 320, 40), At(60, 121, 80), At(120, 124, 70), At(180, 132, 70)});
  // Bins are 5 units wide: 121 and 124 share bin 24. 320 / 5 would be bin 64, which is past the
  // end and is clamped to 63.
  EXPECT_EQ(r.block.nHist[kBpSys][kLoadWhole][63], 1);  // 320 falls into the last bin
  EXPECT_EQ(r.block.nHist[kBpSys][kLoadWhole][24], 2);
  // DBP: bins 8, 16, 14, 14 -> the peak is bin 14.
  EXPECT_EQ(r.block.nPeak[kBpDia][0], 14);
  // The second peak value is the number of measurements in the peak bin, here the two readings of
  // 70.
  EXPECT_EQ(r.block.nPeak[kBpDia][1], 2);
  EXPECT_EQ(r.block.nPeak[kBpSys][0], 24);
  // Values below zero are clamped to the first bin, so a bad reading can't give a negative index.
  EXPECT_EQ(BpHistogramBin(-20), 0);
  // Mean pressure limits: 85 + (135 - 85) / 3 = 101 and 60 + 40 / 3 = 73.
  AdNormRow norm = Norm();
  // The derived limits are written into nReserved of the row itself.
  DeriveMeanPressureLimits(norm);
  EXPECT_EQ(norm.nReserved[0], 101);
  EXPECT_EQ(norm.nReserved[1], 73);
  EXPECT_EQ(norm.nReserved[2], 90);
  EXPECT_EQ(norm.nReserved[3], 63);
  // Mean of (320, 40) is 133 (above 101); of (121, 80) 93.
  EXPECT_EQ(r.block.nBeyond[kBpMean][1], 1);

  BpAnalysisResult empty;
  AdNormRow n = Norm();
  ComputeBpAnalysis({}, {}, n, 0, empty);
  EXPECT_EQ(empty.block.bDone, 0);
  // With no measurements the minimum keeps its starting value INT_MAX, so code that shows a
  // minimum has to check the count first.
  EXPECT_EQ(empty.stats.kind[0].minRecord[kBpAll].nSys, INT_MAX);
}

TEST(BpAnalysis, CosinorRecoversAGeneratedRhythm) {
  struct Truth { int mesor, amplitude, phase; };
  const Truth sys{127, 23, 437}, dia{81, 12, 652};
  std::vector<S_AD> list;
  // 48 samples, from minute 15 to minute 1425, cover one day evenly.
  for (int k = 0; k < 48; ++k) {
    const int minute = 15 + 30 * k;
    auto value = [minute](const Truth& t) {
      // One period is 1440 minutes and the phase is added to the time, so the peak lies at 1440 -
      // phase: minute 1003 for SBP, 788 for DBP. The conversion to int cuts towards zero, so
      // swings smaller than 1 in either direction give the mesor itself.
      return t.mesor + int(t.amplitude * std::cos(std::numbers::pi * double(minute + t.phase) / 720.0));
    };
    list.push_back(At(std::int64_t(minute) * 60, value(sys), value(dia)));
  }
  const auto r = Analyse(list);
  // Neighbouring phases can give the same truncated values; the search
  // keeps the first exact fit it meets.
  EXPECT_EQ(r.block.nCosinor[kBpSys][0], sys.mesor);
  EXPECT_EQ(r.block.nCosinor[kBpSys][1], sys.amplitude);
  EXPECT_NEAR(r.block.nCosinor[kBpSys][2], sys.phase, 3);
  EXPECT_EQ(r.block.nCosinor[kBpDia][0], dia.mesor);
  EXPECT_EQ(r.block.nCosinor[kBpDia][1], dia.amplitude);
  EXPECT_NEAR(r.block.nCosinor[kBpDia][2], dia.phase, 3);
}

TEST(CalcBPStatistics, FlaggedMeasurementsLeaveTheClearedBlock) {
  std::vector<S_AD> list = {At(0, 120, 80), At(600, 130, 85)};
  for (S_AD& m : list) m.nFlags = S_AD::kFlagExcluded;
  // A valid night is passed so that the day and night columns are checked in their cleared state
  // too.
  const BpStatistics st = CalcBPStatistics(list, NightSeconds(100, 200), Norm(), 1000000);
  EXPECT_EQ(st.nCount[kBpAll], 0);
  for (int k = 0; k < 4; ++k) {
    for (int p = 0; p < 3; ++p) {
      EXPECT_EQ(BpKindValue(st.kind[k].maxRecord[p], k), 0);
      EXPECT_EQ(BpKindValue(st.kind[k].minRecord[p], k), INT_MAX);
      EXPECT_EQ(st.kind[k].nMean[p], 0);
      EXPECT_EQ(st.kind[k].nSD[p], 0);
    }
  }
  EXPECT_EQ(st.nLoad[0], 0);
}

TEST(CalcBPStatistics, MeasurementsNoCuffCanGiveAreFailedWhenReadFromTheFile) {
  std::vector<S_AD> stored = {At(0, 120, 80), At(600, 140, 90)};
  // Changes one field of a finished measurement, working on a copy, so that each entry is out of
  // range for a single reason.
  auto extreme = [](S_AD m, void (*spoil)(S_AD&)) { spoil(m); return m; };
  stored.push_back(extreme(At(1200, 120, 80), [](S_AD& m) { m.nSys = INT_MAX; }));
  stored.push_back(extreme(At(1800, 120, 80), [](S_AD& m) { m.nDia = -5; }));
  stored.push_back(extreme(At(2400, 120, 80), [](S_AD& m) { m.nPulse = 70000; }));
  stored.push_back(extreme(At(3000, 120, 80), [](S_AD& m) { m.nProduct = INT_MIN; }));
  stored.push_back(extreme(At(3600, 120, 80), [](S_AD& m) { m.nPulsePressure = INT_MAX; }));
  stored.push_back(At(4200, 301, 80));
  stored.push_back(At(4800, 300, 80, 300));  // at the edge: kept

  const BPListLoad load = ParseBPList(SerializeBPList(stored));
  EXPECT_FALSE(load.damaged);
  // The five spoiled entries and the SBP of 301. They are counted apart from damage to the file,
  // which stays false.
  EXPECT_EQ(load.implausible, 6u);
  // The night starts long after the last reading at 4800 s, so it has no influence on the results
  // checked here.
  const BpStatistics st = CalcBPStatistics(load.list, NightSeconds(100000, 200000), Norm(), 1000000);
  EXPECT_EQ(st.nCount[kBpAll], 3);
  EXPECT_EQ(st.kind[BpStatistics::kSys].nMean[kBpAll], 187);  // (120 + 140 + 300) / 3, rounded
  EXPECT_EQ(BpKindValue(st.kind[BpStatistics::kSys].maxRecord[kBpAll], BpStatistics::kSys), 300);
}

TEST(CalcBPStatistics, MeansDeviationsExtremesAndLoad) {
  // Night from 1500 s to 5000 s; one measurement at night.
  std::vector<S_AD> list = {At(0, 120, 80), At(600, 150, 90, 80), At(1200, 125, 70), At(2000, 110, 65)};
  const BpStatistics st = CalcBPStatistics(list, NightSeconds(1500, 5000), Norm(), 1000000);
  EXPECT_EQ(st.bSplit, 1);
  EXPECT_EQ(st.nCount[kBpDay], 3);
  EXPECT_EQ(st.nCount[kBpNight], 1);
  const BpKindStatistics& sys = st.kind[BpStatistics::kSys];
  EXPECT_EQ(sys.nMean[kBpDay], 132);   // 131.67 rounded
  // The factor 3 / 2 is n / (n - 1), which turns the mean square deviation into the sample
  // variance.
  EXPECT_EQ(sys.nSD[kBpDay], 16);      // sqrt(MulDiv(17508 - 17336.1 -> 171, 3, 2) = 257)
  EXPECT_EQ(sys.nMean[kBpNight], 110);
  // A single measurement has no n - 1 to divide by; its deviation is given as 0.
  EXPECT_EQ(sys.nSD[kBpNight], 0);
  EXPECT_EQ(sys.maxRecord[kBpAll].nTime, 600 * 400);
  EXPECT_EQ(sys.minRecord[kBpAll].nTime, 2000 * 400);
  EXPECT_EQ(sys.minRecord[kBpNight].nSys, 110);
  // SBP times pulse over 100: 150 * 80 / 100 = 120, from the reading at 600 s.
  EXPECT_EQ(st.kind[BpStatistics::kProduct].maxRecord[kBpAll].nProduct, 120);
  // Load: 150 >= 135 (day) adds the 600 s before it; 125 and 110 reach no
  // upper limit. Measured time 2000 s.
  EXPECT_EQ(st.nLoad[0], 30);
  EXPECT_EQ(st.nLoad[3], 0);

  // An excluded measurement before the first counted one does not stretch
  // the measured time.
  list.insert(list.begin(), At(0, 200, 100));
  list.front().nFlags = S_AD::kFlagExcluded;
  // Starts at 1 to leave the excluded measurement at second 0. If measured time began there, the
  // load would be 600 / 3000 = 20 % instead of 30 %.
  for (std::size_t i = 1; i < list.size(); ++i) list[i].nTime += 1000 * 400;
  const BpStatistics shifted = CalcBPStatistics(list, {}, Norm(), 1000000);
  EXPECT_EQ(shifted.bSplit, 0);
  EXPECT_EQ(shifted.nLoad[0], 30);
  // Without a night the day column stays empty here; the figures are in kBpAll.
  EXPECT_EQ(shifted.nCount[kBpDay], 0);
  EXPECT_EQ(shifted.kind[0].nMean[kBpAll], 126);  // 505 / 4 = 126.25
}

TEST(CalcBPStatistics, MorningRecordsNearTheEndOfTheNight) {
  const std::int64_t start = Local(10, 20, 0);
  const BpNight night = BpNightFromTimes(start, Local(10, 23, 0), Local(11, 7, 0));
  auto at = [start](std::int64_t when, int sys, int dia) { return At(when - start, sys, dia); };
  const std::vector<S_AD> list = {
      at(Local(11, 2, 0), 90, 50),    // hour 2: not a morning hour
      at(Local(11, 4, 0), 112, 70),   // 3 h before the end of the night
      at(Local(11, 5, 30), 100, 64),
      at(Local(11, 8, 0), 150, 88),
      at(Local(11, 9, 30), 160, 86),
      at(Local(11, 10, 30), 170, 99), // hour 10: not a morning hour
  };
  const BpStatistics st = CalcBPStatistics(list, night, Norm(), start);
  // The highs are kept separately, so they can come from different readings: SBP from 9:30, DBP
  // from 8:00. The higher values at 10:30 must not win.
  EXPECT_EQ(st.morning[BpStatistics::kMorningSysHigh].nSys, 160);
  EXPECT_EQ(st.morning[BpStatistics::kMorningDiaHigh].nDia, 88);
  // The reading at 5:30 is the lowest of those near the end of the night; 90/50 at 2:00 is lower
  // but falls outside the morning hours.
  EXPECT_EQ(st.morning[BpStatistics::kEarlySysLow].nSys, 100);
  EXPECT_EQ(st.morning[BpStatistics::kEarlyDiaLow].nDia, 64);
  EXPECT_EQ(st.morning[BpStatistics::kEarlySysLow].nTime, list[2].nTime);

  // Without a night there are no morning records.
  const BpStatistics none = CalcBPStatistics(list, {}, Norm(), start);
  // The highs stay at 0 and the lows at INT_MAX, the same cleared values as in the other records.
  EXPECT_EQ(none.morning[BpStatistics::kMorningSysHigh].nSys, 0);
  EXPECT_EQ(none.morning[BpStatistics::kEarlySysLow].nSys, INT_MAX);
}
