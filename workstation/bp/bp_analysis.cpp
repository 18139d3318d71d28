/*
 * Turns the measurement list into histograms, limit counts, pressure load and cosinor values in
 * one call of ComputeBpAnalysis. A single pass over the valid measurements fills the load groups
 * and histograms, remembering the previous valid measurement so that the gap between two can be
 * interpolated second by second. The period totals are gathered apart and written into the load
 * groups afterwards, once it is known whether the night has any seconds. The statistics come next
 * because their means give the cosinor search its starting values.
 */
#include "workstation/bp/bp_analysis.h"

#include <algorithm>

#include "workstation/core/units.h"

namespace {

// Integer division drops the fraction: 120/80 gives 80 + 40 / 3 = 93.
std::int32_t MeanPressure(const S_AD& m) { return m.nDia + (m.nSys - m.nDia) / 3; }

struct Limits {
  std::int32_t sysHigh, sysLow, diaHigh, diaLow, meanHigh, meanLow;
};

// The mean-pressure pair is read from nReserved, so DeriveMeanPressureLimits must have run on the
// row before.
Limits DayLimits(const AdNormRow& n) {
  return {n.nSysDayHigh, n.nSysDayLow, n.nDiaDayHigh, n.nDiaDayLow, n.nReserved[0], n.nReserved[1]};
}

Limits NightLimits(const AdNormRow& n) {
  return {n.nSysNightHigh, n.nSysNightLow, n.nDiaNightHigh, n.nDiaNightLow, n.nReserved[2], n.nReserved[3]};
}

// Adds one second (or one measurement) of SBP s and DBP d to the groups of
// a load period.
void AddBeyond(BpLoad (&groups)[4], std::int32_t s, std::int32_t d, const Limits& l, bool seconds) {
  auto add = [seconds](BpLoad& g, std::int32_t by) {
    if (seconds) {
      g.nArea += by;
      ++g.nSecondsBeyond;
    } else {
      ++g.nMeasurementsBeyond;
    }
  };
  // Limits are exclusive: a value equal to one counts on neither side. With an upper SBP limit of
  // 140, a second at 150 adds 10 to nArea and 1 to nSecondsBeyond, while a measurement only raises
  // nMeasurementsBeyond.
  if (s > l.sysHigh) add(groups[kSysAbove], s - l.sysHigh);
  if (s < l.sysLow) add(groups[kSysBelow], l.sysLow - s);
  if (d > l.diaHigh) add(groups[kDiaAbove], d - l.diaHigh);
  if (d < l.diaLow) add(groups[kDiaBelow], l.diaLow - d);
}

}  // namespace

// 123 falls into bin 24; 320 and above share bin 63, which keeps the index inside the histogram.
int BpHistogramBin(std::int32_t value) {
  return std::clamp(value / 5, 0, BpAnalysisBlock::kBins - 1);
}

void DeriveMeanPressureLimits(AdNormRow& n) {
  n.nReserved[0] = n.nDiaDayHigh + (n.nSysDayHigh - n.nDiaDayHigh) / 3;
  n.nReserved[1] = n.nDiaDayLow + (n.nSysDayLow - n.nDiaDayLow) / 3;
  n.nReserved[2] = n.nDiaNightHigh + (n.nSysNightHigh - n.nDiaNightHigh) / 3;
  n.nReserved[3] = n.nDiaNightLow + (n.nSysNightLow - n.nDiaNightLow) / 3;
}

void ComputeBpAnalysis(const std::vector<S_AD>& list, const BpNight& night, AdNormRow& norm,
                       std::int64_t recordStart, BpAnalysisResult& out) {
  out.block = BpAnalysisBlock{};
  out.stats = BpStatistics{};
  out.nListLength = list.size();
  // Leaves the block just cleared, with bDone at 0, and norm untouched.
  if (list.empty()) return;

  BpAnalysisBlock& b = out.block;
  DeriveMeanPressureLimits(norm);
  const Limits day = DayLimits(norm), nightLimits = NightLimits(norm);
  // Second-wise night test: u / kSampleRate < s < R / kSampleRate.
  const SampleIndex nightFromS = night.nBegin / kSampleRate, nightToS = night.nEnd / kSampleRate;

  std::array<std::int32_t, 3> measTotal{}, secTotal{};
  bool havePrev = false;
  SampleIndex prevS = 0;
  std::int32_t prevSys = 0, prevDia = 0;

  for (const S_AD& m : list) {
    if (!m.Valid()) continue;
    const SampleIndex t = m.nTime;
    const SampleIndex ts = t / kSampleRate;
    // -1 stands for an unknown night: the measurement then enters only the whole-record figures
    // and is judged by the day limits.
    const int period = night.bValid ? (night.IsNight(t) ? kLoadNight : kLoadDay) : -1;
    const Limits& lim = period == kLoadNight ? nightLimits : day;

    // a. Measurements in and beyond the limits of their period.
    ++measTotal[kLoadWhole];
    AddBeyond(b.load[kLoadWhole], m.nSys, m.nDia, lim, false);
    if (period >= 0) {
      ++measTotal[period];
      AddBeyond(b.load[period], m.nSys, m.nDia, lim, false);
    }

    // b. Load interpolated second by second from the previous measurement.
    if (havePrev && prevS < ts) {
      // Above zero through the condition before it, so the divisions below are defined. An
      // excluded measurement never becomes the previous one, so the interpolation runs straight
      // across it.
      const SampleIndex span = ts - prevS;
      // The end second is left out because the next span starts with it; otherwise it would count
      // twice. From SBP 120 to 130 over 100 s, the second 50 s after the start gets 120 + 50 * 10
      // / 100 = 125.
      for (SampleIndex s = prevS; s < ts; ++s) {
        const std::int32_t sv = prevSys + std::int32_t((s - prevS) * (m.nSys - prevSys) / span);
        const std::int32_t dv = prevDia + std::int32_t((s - prevS) * (m.nDia - prevDia) / span);
        ++secTotal[kLoadWhole];
        int sp = -1;
        if (night.bValid) sp = (nightFromS < s && s < nightToS) ? kLoadNight : kLoadDay;
        // Each second takes the limits of its own period, so the whole-record load mixes day and
        // night limits, unlike the whole-record counts in nBeyond.
        const Limits& sl = sp == kLoadNight ? nightLimits : day;
        AddBeyond(b.load[kLoadWhole], sv, dv, sl, true);
        if (sp >= 0) {
          ++secTotal[sp];
          AddBeyond(b.load[sp], sv, dv, sl, true);
        }
      }
    }
    // c.
    havePrev = true;
    prevS = ts;
    prevSys = m.nSys;
    prevDia = m.nDia;

    // d. Histograms.
    const std::int32_t values[3] = {m.nSys, m.nDia, MeanPressure(m)};
    for (int q = 0; q < 3; ++q) {
      ++b.nHist[q][kLoadWhole][BpHistogramBin(values[q])];
      if (period >= 0) ++b.nHist[q][period][BpHistogramBin(values[q])];
    }
    ++b.nHistCount[kLoadWhole];
    if (period >= 0) ++b.nHistCount[period];

    // e. Counts beyond the limits: whole and day against the day limits,
    // night against the night limits.
    const std::int32_t lows[2][3] = {{day.sysLow, day.diaLow, day.meanLow},
                                     {nightLimits.sysLow, nightLimits.diaLow, nightLimits.meanLow}};
    const std::int32_t highs[2][3] = {{day.sysHigh, day.diaHigh, day.meanHigh},
                                      {nightLimits.sysHigh, nightLimits.diaHigh, nightLimits.meanHigh}};
    for (int q = 0; q < 3; ++q) {
      auto count = [&](int slot, int set) {
        // Entries pair up as below, above: the night is slot 2 and lands in entries 4 and 5.
        if (values[q] < lows[set][q]) ++b.nBeyond[q][2 * slot];
        if (values[q] > highs[set][q]) ++b.nBeyond[q][2 * slot + 1];
      };
      count(kLoadWhole, 0);
      if (period == kLoadDay) count(kLoadDay, 0);
      if (period == kLoadNight) count(kLoadNight, 1);
    }
  }

  // 4. Without night seconds the day block is the whole-record block.
  if (secTotal[kLoadNight] == 0) {
    for (int g = 0; g < 4; ++g) b.load[kLoadDay][g] = b.load[kLoadWhole][g];
    secTotal[kLoadDay] = secTotal[kLoadWhole];
    measTotal[kLoadDay] = measTotal[kLoadWhole];
  }
  // Must follow the copy above, so that the day groups receive the final totals. The four groups
  // of a period share the same totals.
  for (int p = 0; p < 3; ++p) {
    for (int g = 0; g < 4; ++g) {
      b.load[p][g].nSeconds = secTotal[p];
      b.load[p][g].nMeasurements = measTotal[p];
    }
  }

  // 5. Histogram peaks; the lowest bin wins a tie.
  for (int q = 0; q < 3; ++q) {
    for (int p = 0; p < 3; ++p) {
      // An empty histogram keeps bin 0 with count 0.
      int bin = 0;
      for (int i = 1; i < BpAnalysisBlock::kBins; ++i)
        if (b.nHist[q][p][i] > b.nHist[q][p][bin]) bin = i;
      b.nPeak[q][2 * p] = bin;
      b.nPeak[q][2 * p + 1] = b.nHist[q][p][bin];
    }
  }

  // 6. Means, extremes and deviations.
  out.stats = CalcBPStatistics(list, night, norm, recordStart);
  const std::int32_t meanSys = out.stats.kind[BpStatistics::kSys].nMean[kBpAll];
  const std::int32_t meanDia = out.stats.kind[BpStatistics::kDia].nMean[kBpAll];

  // 7. Cosinor of SBP, DBP and mean pressure.
  std::vector<BpCosinorPoint> points[3];
  for (const S_AD& m : list) {
    if (!m.Valid()) continue;
    points[kBpSys].push_back({m.nTime, m.nSys});
    points[kBpDia].push_back({m.nTime, m.nDia});
    points[kBpMean].push_back({m.nTime, MeanPressure(m)});
  }
  // The coarse search tries mesors from the start value to 15 above it, so starting 10 below the
  // mean covers mean - 10 to mean + 5. Means of 130 and 80 give starts of 120, 70 and 50 / 3 + 80
  // - 10 = 86.
  const std::int32_t starts[3] = {meanSys - 10, meanDia - 10, (meanSys - meanDia) / 3 + meanDia - 10};
  for (int q = 0; q < 3; ++q) {
    const auto fit = FitBpCosinor(points[q], starts[q]);
    for (int i = 0; i < 3; ++i) b.nCosinor[q][i] = fit[i];
  }
  b.bDone = 1;
}
