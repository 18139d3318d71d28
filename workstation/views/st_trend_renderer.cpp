/*
 * Paints the trend pane in two passes that share one StTrendLayout. DrawStTrends clears the whole
 * area and draws what does not depend on the position: frames, limits, curves, extremes and
 * episode brackets. DrawStLabels needs the current position; it refreshes the texts in the label
 * column and then draws the cursor across all rows, so it belongs after the first pass. Both stop
 * early on a pane under 200 pixels or without a record, and both accept a document that has no
 * trend yet.
 */
#include "workstation/views/st_trend_renderer.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/arith.h"
#include "workstation/analysis/trend_hrv.h"
#include "workstation/core/quorvel_doc.h"

using namespace platform::gui;
using platform::MulDiv;

namespace {

const Pen kGrid{PS_DOT, 1, RGB(192, 192, 192)};
const Pen kLimit{PS_DOT, 1, RGB(127, 0, 127)};
const Pen kExtreme{PS_SOLID, 1, RGB(192, 192, 192)};
const Pen kCurve{PS_SOLID, 1, RGB(0, 0, 255)};
const Pen kSelected{PS_SOLID, 1, RGB(0, 198, 198)};

Font Label8() {
  Font f;
  f.height = -11;
  f.face = "MS Sans Serif";
  return f;
}

// Polyline of a series, broken at INT_MAX.
void Series(DrawContext& dc, const std::int32_t* values, int n, const std::function<Point(int, std::int32_t)>& at) {
  // Collects neighbouring valid bins. A gap ends the run, so the curve is never drawn across
  // missing bins, and a single bin between two gaps is left out because a line needs two points.
  std::vector<Point> run;
  for (int i = 0; i < n; ++i) {
    if (values[i] == INT_MAX) {
      if (run.size() > 1) dc.Polyline(run);
      run.clear();
      continue;
    }
    run.push_back(at(i, values[i]));
  }
  // The last run has no gap after it to trigger drawing, so it is drawn here.
  if (run.size() > 1) dc.Polyline(run);
}

void Tick(DrawContext& dc, int x, int y0, int y1, const char* letter, int plotW, bool top) {
  dc.MoveTo(x, y0);
  dc.LineTo(x, y1);
  // Within 13 pixels of the right edge the letter goes to the left of the line, otherwise it would
  // run out of the plot.
  const bool left = plotW - x < 13;
  dc.SetTextAlign((left ? TA_RIGHT : TA_LEFT) | (top ? TA_TOP : TA_BOTTOM));
  dc.TextOut(left ? x - 1 : x + 2, top ? y0 : y0 + 1, letter);
}

// Counts whole periods only and stops at kTrendBins; a period of 0 minutes counts as 1. A record
// of 3700 seconds with 5-minute bins has 12.
int Bins(const CQuorvelDoc& doc, int minutes) {
  return static_cast<int>(std::min<std::int64_t>(CTrendHRV::kTrendBins, doc.m_nDuration / 60 / std::max(1, minutes)));
}

}  // namespace

void DrawStTrends(DrawContext& dc, const CQuorvelDoc& doc, const StTrendLayout& l, int width, int height, int selRow) {
  dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
  // The background is filled before this test, so a pane that is too small or has no record shows
  // plain white.
  if (width < 200 || height < 200 || !doc.HasRecord()) return;
  const CTrendHRV* trend = doc.m_trendHRV.get();
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  const int H = l.rowH;
  char buf[64];
  for (int row = 0; row < l.rows; ++row) {
    // Origin, clip, pens and text settings are changed per row; the matching RestoreDC returns to
    // pane coordinates, which the brackets after the loop rely on.
    dc.SaveDC();
    dc.SetViewportOrg(l.labelW, 2 + row * l.rowPitch);
    dc.SelectPen(row == selRow ? kSelected : Pen{});
    dc.SelectBrush(Brush::Hollow());
    dc.Rectangle(0, 0, l.plotW, H);
    // The clip reaches the full pane width so the right panel stays visible, but ends at the row's
    // height, because HeartRateY can give points outside the row that would otherwise cross into
    // its neighbours.
    dc.IntersectClipRect(0, 0, width, H + 1);
    dc.SelectFont(Arial(10));
    const int panelX = l.plotW + l.panelW / 2 + 2;
    if (row == 0) {
      const int limits[2] = {doc.theRROpt.brady.nOn, doc.theRROpt.tachy.nOn};
      // Uses the same range as HeartRateY, 20 to 180 per minute, so the lines match the curves:
      // with a row height of 120, a fast limit of 100 lies at 120 - 60 = 60.
      const auto limitY = [H](int k, int limit) { return H - MulDiv(limit - 20, k == 0 ? H - 1 : H, 160); };
      for (int k = 0; k < 2; ++k) {
        dc.SelectPen(kLimit);
        dc.MoveTo(0, limitY(k, limits[k]));
        dc.LineTo(l.plotW, limitY(k, limits[k]));
      }
      const std::int32_t hi = doc.m_rateSummary.nFastestRate[kRateAll], lo = doc.m_rateSummary.nSlowestRate[kRateAll];
      dc.SelectFont(Label8());
      dc.SetTextAlign(TA_CENTER | TA_TOP);
      if (hi != platform::kExtremeNotFound) dc.TextOut(panelX, 15, "Max " + std::to_string(hi));
      if (lo != platform::kExtremeNotFound) dc.TextOut(panelX, 29, "min " + std::to_string(lo));
      dc.SelectFont(Arial(10));
      dc.SelectPen(Pen{});
      if (doc.m_nSamples > 0 && hi != platform::kExtremeNotFound) {
        const int xm = MulDiv(doc.m_rateExtremes[3].nPos, l.plotW - 2, static_cast<int>(doc.m_nSamples));
        Tick(dc, xm, 1, 8, "M", l.plotW, true);
        const int xn = MulDiv(doc.m_rateExtremes[2].nPos, l.plotW - 2, static_cast<int>(doc.m_nSamples));
        Tick(dc, xn, H - 1, H - 8, "m", l.plotW, false);
      }
      if (trend) {
        // The smaller of the two counts is taken, so neither the record length nor the number of
        // computed steps is exceeded. With 0 bins Series draws nothing.
        const int bins = std::min(Bins(doc, trend->RRMinutes()), trend->m_nRRSteps);
        const auto at = [&](int i, std::int32_t rr) {
          return Point{TrendBinX(i, bins, l.plotW, trend->RRBinFrames(), doc.m_nSamples), HeartRateY(rr, H)};
        };
        dc.SelectPen(kExtreme);
        // The shortest interval means the highest rate, so m_nRRMin gives the upper curve and
        // m_nRRMax the lower one.
        Series(dc, trend->m_nRRMin.data(), bins, at);
        Series(dc, trend->m_nRRMax.data(), bins, at);
        dc.SelectPen(kCurve);
        Series(dc, trend->m_nRRMean.data(), bins, at);
      }
      // The limits' values over the curves, so that a busy trend keeps them
      // readable.
      dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
      for (int k = 0; k < 2; ++k) dc.TextOut(l.plotW - 2, limitY(k, limits[k]) + 6 + 8, std::to_string(limits[k]));
    } else if (trend) {
      const int lead = row - 1;
      // One scale, taken from the lead's extremes, serves the limits and the curve of the row, so
      // they can be compared directly.
      const int S = StScale(trend->m_nSTMax[lead], trend->m_nSTMin[lead]);
      dc.SelectPen(kGrid);
      dc.MoveTo(0, H / 2);
      dc.LineTo(l.plotW, H / 2);
      dc.SelectFont(Label8());
      dc.SetTextAlign(TA_CENTER | TA_TOP);
      // Rows 1 to 3 map to mark types 36 to 38. The stored duration is in frames and is divided
      // down to seconds: 3725 seconds print as 01:02:05.
      const std::int64_t total = doc.m_markTypes[static_cast<std::size_t>(35 + row)].nTotalDur / kSampleRate;
      std::snprintf(buf, sizeof buf, "%.2lld:%.2lld:%.2lld", static_cast<long long>(total / 3600),
                    static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
      dc.TextOut(panelX, 1, buf);
      if (trend->m_bSTFound[lead]) {
        dc.TextOut(panelX, 19, "Max " + std::to_string(trend->m_nSTMax[lead]));
        dc.TextOut(panelX, 31, "min " + std::to_string(trend->m_nSTMin[lead]));
      }
      dc.SelectFont(Arial(10));
      for (int limit : {doc.theSTOpt.nElevation[lead], -doc.theSTOpt.nDepression[lead]}) {
        // StValueY would clamp such a limit to the row's edge and show a line at a false level, so
        // it is left out instead.
        if (limit > S || limit < -S) continue;
        const int y = StValueY(limit, S, H);
        dc.SelectPen(kLimit);
        dc.MoveTo(0, y);
        dc.LineTo(l.plotW, y);
        dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
        dc.TextOut(l.plotW - 2, y + 6 + 8, std::to_string(limit));
      }
      const int bins = std::min(Bins(doc, trend->STMinutes()), trend->m_nSTSteps);
      // The bin count is the divisor for both ticks, so it must be positive as well as the
      // extremes found.
      if (trend->m_bSTFound[lead] && bins > 0) {
        dc.SelectPen(Pen{});
        Tick(dc, MulDiv(trend->m_nSTMaxBin[lead], l.plotW - 2, bins), 1, 8, "M", l.plotW, true);
        Tick(dc, MulDiv(trend->m_nSTMinBin[lead], l.plotW - 2, bins), H - 1, H - 8, "m", l.plotW, false);
      }
      dc.SelectPen(kCurve);
      Series(dc, trend->m_nST[lead].data(), bins, [&](int i, std::int32_t v) {
        return Point{TrendBinX(i, bins, l.plotW, trend->STBinFrames(), doc.m_nSamples), StValueY(v, S, H)};
      });
    }
    dc.RestoreDC(-1);
  }
  // The S-T episodes of each lead as brackets.
  dc.SelectPen(kCurve);
  {
    // The episodes are copied under the lock and drawn after it is released, so the mark list is
    // not held during painting.
    std::vector<MarkRecord> marks;
    {
      platform::CriticalSectionLock lock(const_cast<CQuorvelDoc&>(doc).Locks().g_csMarkList);
      for (const MarkRecord& m : doc.m_listMarks)
        if (m.nType >= 36 && m.nType <= 38) marks.push_back(m);
    }
    for (const MarkRecord& m : marks) {
      // Types 36 to 38 become rows 1 to 3, which puts each bracket at the top of its own lead's
      // row.
      const int k = m.nType - 35;
      const int y = k * l.rowPitch;
      // The product is formed in 64 bits: frame 20000000 times a plot width of 1000 is far beyond
      // the 32-bit range.
      const int x0 = static_cast<int>(std::int64_t(m.nStart) * l.plotW / std::max<SampleIndex>(1, doc.m_nSamples)) + l.labelW;
      const int x1 = static_cast<int>((std::int64_t(m.nStart) + m.nDur) * l.plotW / std::max<SampleIndex>(1, doc.m_nSamples)) + l.labelW;
      dc.MoveTo(x0, y + 4);
      dc.LineTo(x0, y + 10);
      dc.MoveTo(x0, y + 7);
      dc.LineTo(x1, y + 7);
      dc.MoveTo(x1, y + 4);
      dc.LineTo(x1, y + 10);
    }
  }
}

void DrawStLabels(DrawContext& dc, const CQuorvelDoc& doc, const StTrendLayout& l, int width, int height,
                  SampleIndex pos) {
  if (width < 200 || height < 200 || !doc.HasRecord()) return;
  const CTrendHRV* trend = doc.m_trendHRV.get();
  dc.SelectFont(Label8());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  char buf[64];
  for (int row = 0; row < l.rows; ++row) {
    const int y = 2 + row * l.rowPitch;
    // Clears the old texts of the row first, so the labels can be redrawn for a new position
    // without repainting the graph.
    dc.FillSolidRect(0, y, l.labelW - 1, 44, RGB(255, 255, 255));
    if (row == 0) {
      dc.TextOut(4, y + 1, "ЧСС, 1/мин");
      std::int32_t mean = INT_MAX, lo = INT_MAX, hi = INT_MAX;
      if (trend && trend->RRBinFrames() > 0) {
        const std::int64_t bin = pos / trend->RRBinFrames();
        // A position past the last computed bin, or past the array, leaves the values at INT_MAX,
        // which is shown as a question mark.
        if (bin >= 0 && bin < trend->m_nRRSteps && bin < CTrendHRV::kTrendBins) {
          const auto b = static_cast<std::size_t>(bin);
          mean = trend->m_nRRMean[b];
          // The names refer to rates, not intervals: the longest interval gives the low rate. With
          // 1000 ms and 500 ms the text reads (60 - 120).
          lo = trend->m_nRRMax[b];
          hi = trend->m_nRRMin[b];
        }
      }
      // Zero or negative intervals count as missing, which also keeps them out of the division.
      const auto rate = [](std::int32_t rr) { return rr == INT_MAX || rr <= 0 ? INT_MAX : 60000 / rr; };
      dc.TextOut(4, y + 15, StValueText(rate(mean)));
      if (mean != INT_MAX) {
        std::snprintf(buf, sizeof buf, "(%d - %d)", rate(lo) == INT_MAX ? 0 : rate(lo), rate(hi) == INT_MAX ? 0 : rate(hi));
        dc.TextOut(4, y + 29, buf);
      }
    } else {
      std::snprintf(buf, sizeof buf, "S-T %s, мкВ", doc.m_strLeadName[static_cast<std::size_t>(row - 1)].c_str());
      dc.TextOut(4, y + 1, buf);
      std::int32_t v = INT_MAX;
      if (trend && trend->STBinFrames() > 0) {
        const std::int64_t bin = pos / trend->STBinFrames();
        if (bin >= 0 && bin < trend->m_nSTSteps && bin < CTrendHRV::kTrendBins)
          v = trend->m_nST[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(bin)];
      }
      dc.TextOut(4, y + 15, StValueText(v));
    }
  }
  if (doc.m_nSamples <= 0) return;
  int x = MulDiv(static_cast<int>(pos), l.plotW - 2, static_cast<int>(doc.m_nSamples)) + 1;
  // Keeps the cursor inside the plot when the position maps to or before its left edge.
  if (x <= 0) x = 2;
  // XOR keeps the curves under the cursor recognisable, and drawing the same line again restores
  // the pixels. The mode must go back to R2_COPYPEN afterwards, or later drawing on this context
  // would invert too.
  dc.SetROP2(R2_XORPEN);
  dc.SelectPen({PS_SOLID, 1, RGB(255, 0, 0)});
  // Two adjacent one-pixel lines make the cursor two pixels wide without overlapping, since XOR
  // would cancel any pixel drawn twice.
  for (int dx = 0; dx < 2; ++dx) {
    dc.MoveTo(l.labelW + x + dx, 0);
    dc.LineTo(l.labelW + x + dx, height);
  }
  dc.SetROP2(R2_COPYPEN);
}
