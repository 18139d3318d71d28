/*
 * Turns the interval analysis and the heart rate trend into points for the zebra bands.
 * BuildPqZebraCurves maps bins to x and uses ZebraY or ZebraRateY for y; SplitPolylineGaps then
 * cuts a curve wherever y equals kZebraBandH. That value is reserved for "no value", so whatever
 * computes a y must keep real values off it.
 */
#include "workstation/views/pq_zebra_model.h"

#include <algorithm>
#include <climits>

#include "platform/arith.h"
#include "workstation/analysis/pq_qt_analysis.h"
#include "workstation/analysis/trend_hrv.h"

using platform::MulDiv;
using platform::gui::Point;

// 160 of 300 gives 60 - 32 = 28. The lower limit of 1 keeps a tiny value at y 59, where it does
// not read as a gap; values above `full` stay at 0.
int ZebraY(int value, int full) {
  if (value <= 0 || value == INT_MAX) return kZebraBandH;
  return kZebraBandH - std::clamp(MulDiv(value, kZebraBandH, full), 1, kZebraBandH);
}

// 800 ms is 75 per minute: 55 of 180 gives 18 and so y 42.
int ZebraRateY(int rr) {
  if (rr <= 0 || rr == INT_MAX) return kZebraBandH;
  const int rate = 60000 / std::max(100, rr);
  return kZebraBandH - std::clamp(MulDiv(rate - 20, kZebraBandH, 180), 1, kZebraBandH);
}

PqZebraCurves BuildPqZebraCurves(const PqQtResults* r, const CTrendHRV* trend, std::int64_t samples,
                                 std::int64_t durationSeconds, int drawW, int labelW, bool qt) {
  PqZebraCurves c;
  if (samples <= 0 || drawW <= 0) return c;
  if (r) {
    const std::int32_t binLen = std::max(1, qt ? r->nQTBinLen : r->nPQBinLen);
    // Whole bins the record covers, stretched over drawW. With 0 bins the loops do not run, so
    // nothing is divided by n.
    const int n = static_cast<int>(std::min<std::int64_t>(kPqQtBins, samples / binLen));
    const PqQtSeries* series[3] = {qt ? &r->qt : &r->pq, qt ? &r->qtc : &r->p, qt ? &r->rr : nullptr};
    if (qt) {
      int maxRR = 0;
      for (int i = 0; i < n; ++i) maxRR = std::max(maxRR, r->rr.values[i]);
      c.rrScale = maxRR > 1700 ? 1800 : 1600;
    }
    for (int k = 0; k < 3; ++k) {
      if (!series[k]) continue;
      const int full = !qt ? 300 : k == 2 ? c.rrScale : 600;
      auto& pts = c.upper[static_cast<std::size_t>(k)];
      pts.resize(static_cast<std::size_t>(std::max(0, n)));
      for (int i = 0; i < n; ++i)
        pts[static_cast<std::size_t>(i)] = {MulDiv(i, drawW, n) + labelW + 1, ZebraY(series[k]->values[i], full)};
    }
  }
  if (trend && trend->RRMinutes() > 0) {
    const int m = static_cast<int>(std::min<std::int64_t>({CTrendHRV::kTrendBins, trend->m_nRRSteps,
                                                           durationSeconds / 60 / trend->RRMinutes()}));
    // Longest R-R first, since it gives the lowest rate: rate[0] is the minimum curve.
    const std::array<const std::int32_t*, 3> rr = {trend->m_nRRMax.data(), trend->m_nRRMean.data(),
                                                   trend->m_nRRMin.data()};
    for (int k = 0; k < 3; ++k) {
      auto& pts = c.rate[static_cast<std::size_t>(k)];
      pts.resize(static_cast<std::size_t>(std::max(0, m)));
      // Trend points stand at the end of their bin (i + 1), those of the upper bands at the start.
      for (int i = 0; i < m; ++i)
        pts[static_cast<std::size_t>(i)] = {MulDiv(i + 1, drawW, m) + labelW + 1, ZebraRateY(rr[static_cast<std::size_t>(k)][i])};
    }
  }
  return c;
}

std::vector<std::vector<Point>> SplitPolylineGaps(const std::vector<Point>& points) {
  std::vector<std::vector<Point>> runs;
  std::vector<Point> run;
  for (const Point& p : points) {
    if (p.y == kZebraBandH) {
      // Several gaps in a row add no empty run, and a lone point between two gaps becomes a run of
      // one.
      if (!run.empty()) runs.push_back(std::move(run));
      run.clear();
      continue;
    }
    run.push_back(p);
  }
  if (!run.empty()) runs.push_back(std::move(run));
  return runs;
}

std::string ZebraValueText(int value) {
  if (value <= 0 || value == INT_MAX) return "  ...  ";
  return "  " + std::to_string(value);
}
