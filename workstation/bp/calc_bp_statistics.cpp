/*
 * Reduces a measurement list to statistics in one pass: a counted measurement updates extremes,
 * running sums, morning records and load times, and after the loop the sums become means and
 * deviations and the load times percentages. BpKindValue lets one loop treat the four kinds alike,
 * and the constructor's INT_MAX minima give way to the first real reading. The list has to be in
 * time order, since the load adds up the differences between neighbours.
 */
#include "workstation/bp/calc_bp_statistics.h"

#include <cmath>
#include <cstdlib>

#include "platform/arith.h"
#include "platform/oletime.h"

namespace {

struct Sums {
  std::int64_t sum = 0, sumSq = 0;
  std::int32_t n = 0;
};

// Mean rounded (+0.5, truncated) and the sample standard deviation the
// same way, with the document's integer steps: the mean of the squares as
// an integer division, the floating mean squared, the difference truncated
// before it is scaled by n / (n - 1).
void MeanAndSD(const Sums& s, std::int32_t& mean, std::int32_t& sd) {
  // With no readings, mean and deviation keep the zeros they were declared with.
  if (s.n <= 0) return;
  const double m = double(s.sum) / s.n;
  mean = std::int32_t(m + 0.5);
  if (s.n == 1) {
    sd = 0;
    return;
  }
  const double diff = double(s.sumSq / s.n) - m * m;
  // The integer division can pull the mean square below the squared mean, so a negative difference
  // counts as 0: 120 and 121 give 14520 - 14520.25. For 120 and 130 it is 15650 - 15625 = 25,
  // scaled by 2 / 1 to 50, a deviation of 7.
  const int d = diff > 0 ? int(std::min(diff, double(INT32_MAX))) : 0;
  const int scaled = platform::MulDiv(d, s.n, s.n - 1);
  sd = scaled > 0 ? std::int32_t(std::sqrt(double(scaled)) + 0.5) : 0;
}

}  // namespace

std::int32_t BpKindValue(const S_AD& m, int kind) {
  switch (kind) {
    case BpStatistics::kSys: return m.nSys;
    case BpStatistics::kDia: return m.nDia;
    case BpStatistics::kPulsePressure: return m.nPulsePressure;
    default: return m.nProduct;
  }
}

BpStatistics::BpStatistics() {
  for (int k = 0; k < 4; ++k) {
    for (S_AD& m : kind[k].minRecord) {
      if (k == kSys) m.nSys = INT_MAX;
      else if (k == kDia) m.nDia = INT_MAX;
      else if (k == kPulsePressure) m.nPulsePressure = INT_MAX;
      else m.nProduct = INT_MAX;
    }
  }
  // The two high entries stay at zero, the start for an upward search.
  morning[kEarlySysLow].nSys = INT_MAX;
  morning[kEarlyDiaLow].nDia = INT_MAX;
}

BpStatistics CalcBPStatistics(const std::vector<S_AD>& list, const BpNight& night, const AdNormRow& norm,
                              std::int64_t recordStart) {
  BpStatistics st;
  if (list.empty()) return st;
  st.bSplit = night.bValid ? 1 : 0;

  std::array<std::array<Sums, 3>, 4> sums{};
  std::array<std::int64_t, 4> load{};
  bool haveFirst = false;
  std::int64_t firstTime = 0, prevTime = 0;

  for (const S_AD& m : list) {
    // Skipped before prevTime moves, so the time across an excluded measurement goes to the next
    // counted one.
    if (!m.Valid()) continue;
    const bool atNight = night.IsNight(m.nTime);
    const int period = atNight ? kBpNight : kBpDay;
    ++st.nCount[kBpAll];
    if (night.bValid) ++st.nCount[period];

    for (int k = 0; k < 4; ++k) {
      const std::int32_t v = BpKindValue(m, k);
      BpKindStatistics& ks = st.kind[k];
      auto update = [&](int p) {
        // Strict comparisons keep the first of equal readings; copying the whole record keeps its
        // time with the extreme.
        if (v > BpKindValue(ks.maxRecord[p], k)) ks.maxRecord[p] = m;
        if (v < BpKindValue(ks.minRecord[p], k)) ks.minRecord[p] = m;
        sums[k][p].sum += v;
        sums[k][p].sumSq += std::int64_t(v) * v;
        ++sums[k][p].n;
      };
      update(kBpAll);
      if (night.bValid) update(period);
    }

    if (night.bValid) {
      const std::int64_t when = recordStart + m.nTime / kSampleRate;
      const int hour = platform::LocalTime(when).hour;
      // Both times are in seconds, and hour 9 lasts until 9:59.
      if (hour >= 4 && hour <= 9 && std::llabs(when - night.timeEnd) < 240 * 60) {
        if (hour >= 7) {
          if (m.nSys > st.morning[BpStatistics::kMorningSysHigh].nSys) st.morning[BpStatistics::kMorningSysHigh] = m;
          if (m.nDia > st.morning[BpStatistics::kMorningDiaHigh].nDia) st.morning[BpStatistics::kMorningDiaHigh] = m;
        } else {
          if (m.nSys < st.morning[BpStatistics::kEarlySysLow].nSys) st.morning[BpStatistics::kEarlySysLow] = m;
          if (m.nDia < st.morning[BpStatistics::kEarlyDiaLow].nDia) st.morning[BpStatistics::kEarlyDiaLow] = m;
        }
      }
    }

    // Pressure load: the time since the previous counted measurement goes
    // to every limit this measurement reaches.
    if (haveFirst) {
      const std::int64_t dt = m.nTime - prevTime;
      const bool n = atNight;
      const std::int32_t sysHigh = n ? norm.nSysNightHigh : norm.nSysDayHigh;
      const std::int32_t sysLow = n ? norm.nSysNightLow : norm.nSysDayLow;
      const std::int32_t diaHigh = n ? norm.nDiaNightHigh : norm.nDiaDayHigh;
      const std::int32_t diaLow = n ? norm.nDiaNightLow : norm.nDiaDayLow;
      if (m.nSys >= sysHigh) load[0] += dt;
      if (m.nSys <= sysLow) load[1] += dt;
      if (m.nDia >= diaHigh) load[2] += dt;
      if (m.nDia <= diaLow) load[3] += dt;
    } else {
      haveFirst = true;
      firstTime = m.nTime;
    }
    prevTime = m.nTime;
  }

  // The measured time runs from the first to the last counted measurement.
  const std::int64_t span = prevTime - firstTime;
  // The span is 0 with fewer than two counted measurements, and the loads stay 0. With times 0,
  // 600 and 1800 and only the second reading at a limit, that load is 600 * 100 / 1800 = 33.
  if (span != 0) {
    for (int i = 0; i < 4; ++i) st.nLoad[i] = std::int32_t(load[i] * 100 / span);
  }
  for (int k = 0; k < 4; ++k)
    for (int p = 0; p < 3; ++p) MeanAndSD(sums[k][p], st.kind[k].nMean[p], st.kind[k].nSD[p]);
  return st;
}
