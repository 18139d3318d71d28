/*
 * Draws the report's trend, distribution and blood-pressure pictures into a window 1801 units wide
 * whose height the caller gives. Most charts follow one path: ChartFrame draws the border, title
 * and label column, the window origin is moved to the plot's corner, the curves are drawn, and
 * ChartTimeFrame closes with the time axis. TimeScale carries the record's length, start and
 * night, and positions in time are scaled by its sample count at 400 samples per second. The large
 * painters hold a DcState, so the origin, pens and fonts they change are put back on return.
 * Results the document does not have are replaced by default-constructed blocks, which saves null
 * checks further down.
 */
#include "workstation/report/ui/report_charts.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <cmath>
#include <vector>

#include "platform/oletime.h"
#include "workstation/analysis/hrv_results.h"
#include "workstation/analysis/pq_qt_analysis.h"
#include "workstation/analysis/trend_hrv.h"
#include "workstation/bp/bp_analysis.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/text_catalogue.h"
#include "workstation/report/bp_report_texts.h"
#include "workstation/report/report_axes.h"
#include "workstation/report/report_format.h"

namespace report {

using namespace platform::gui;

namespace {

// Drawing resources of the report's pictures.
const Pen kThin{PS_SOLID, 1, RGB(0, 0, 0)};
const Pen kMedium{PS_SOLID, 2, RGB(0, 0, 0)};
const Pen kHeavy{PS_SOLID, 3, RGB(0, 0, 0)};
const Pen kDotted{PS_DOT, 1, RGB(0, 0, 0)};
const Pen kGreyPen{PS_SOLID, 1, RGB(127, 127, 127)};
const Pen kGridPen{PS_DOT, 1, RGB(127, 127, 127)};
const Pen kBeigePen{PS_SOLID, 3, RGB(235, 235, 216)};
constexpr COLORREF kBeige = RGB(235, 235, 216);
constexpr COLORREF kLightGrey = RGB(235, 235, 235);
const Pen kCorridorPen{PS_SOLID, 1, RGB(128, 128, 128)};
constexpr COLORREF kCorridorFill = RGB(250, 250, 250);
const Pen kLightGridPen{PS_DOT, 1, RGB(180, 180, 180)};
constexpr COLORREF kScaleText = RGB(100, 100, 100);
constexpr COLORREF kLoadFill = RGB(220, 160, 160);

Font ArialFont(int height, bool bold = false, int escapement = 0) {
  Font f = Arial(height, bold ? FW_BOLD : FW_NORMAL);
  // Tenths of a degree: 2700 turns the text by 270 degrees.
  f.escapement = escapement;
  return f;
}

// Saves what a painter changes and puts it back when it returns.
class DcState {
 public:
  // Painters create this first, so it is destroyed last, after any GapLine still open has drawn
  // its points with the painter's own pen and origin.
  explicit DcState(DrawContext& dc) : m_dc(dc), m_saved(dc.SaveDC()) {}
  ~DcState() { m_dc.RestoreDC(m_saved); }
  DcState(const DcState&) = delete;
  DcState& operator=(const DcState&) = delete;

 private:
  DrawContext& m_dc;
  int m_saved;
};

void Line(DrawContext& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

void Text(DrawContext& dc, int x, int y, const std::string& text, unsigned align = TA_LEFT | TA_TOP) {
  // The alignment is put back after each text, so a caller drawing many texts with TextOut under
  // one alignment is not disturbed.
  const unsigned old = dc.SetTextAlign(align);
  dc.TextOut(x, y, text);
  dc.SetTextAlign(old);
}

std::string Msg(int n) { return g_arrMessages[static_cast<std::size_t>(n)]; }
std::string Num(int v) { return std::to_string(v); }

// A polyline with gaps: a point with no value ends the current line.
class GapLine {
 public:
  explicit GapLine(DrawContext& dc) : m_dc(dc) {}
  // The last run is drawn here, with the pen and window origin in force at that moment. The object
  // must therefore leave its scope before either is changed for the next curve.
  ~GapLine() { Flush(); }
  GapLine(const GapLine&) = delete;
  GapLine& operator=(const GapLine&) = delete;
  void Add(int x, int y) { m_points.push_back({x, y}); }
  void Gap() { Flush(); }
  void Flush() {
    // A polyline needs two points, so a value standing alone between two gaps would vanish; it is
    // drawn as a single pixel in the pen's colour.
    if (m_points.size() == 1) m_dc.SetPixel(m_points[0].x, m_points[0].y, m_dc.CurrentPen().color);
    if (m_points.size() > 1) m_dc.Polyline(m_points);
    m_points.clear();
  }

 private:
  DrawContext& m_dc;
  std::vector<Point> m_points;
};

// The rounded frame, title band and label column of the trend charts
// (steps 1 to 4); returns after the title with the body font selected.
void ChartFrame(DrawContext& dc, int height, const std::string& title, int bodyFont = 34) {
  // One unit more than the height on purpose: the window runs from 0 to height, as its width of
  // 1801 runs from 0 to 1800. The map mode is left as the caller set it.
  dc.SetWindowExt(1801, height + 1);
  dc.SetWindowOrg(0, 0);
  dc.SelectPen(kThin);
  dc.SelectFont(ArialFont(bodyFont));
  dc.SetBkMode(TRANSPARENT);
  dc.SelectPen(kHeavy);
  dc.SelectBrush(Brush::Hollow());
  dc.RoundRect(1, 1, 1798, height - 2, 20, 20);
  dc.SelectPen(kBeigePen);
  dc.SelectBrush(Brush::Solid(kBeige));
  dc.RoundRect(4, 4, 1795, 38, 20, 20);
  dc.SelectBrush(Brush::Hollow());
  dc.SelectPen(kMedium);
  Line(dc, 1, 40, 1797, 40);
  // Divides the label column, 0 to 200, from the plot, on which the charts scale the record's
  // whole length to 1593 units.
  Line(dc, 200, 40, 200, height - 3);
  dc.SelectFont(ArialFont(36, true));
  Text(dc, 100, 0, title);
  dc.SelectFont(ArialFont(bodyFont));
}

// Frame step 5: the time frame along the bottom and the record's length.
void ChartTimeFrame(DrawContext& dc, const TimeScale& ts, int height) {
  // Logical (0, 0) now lies at x 200, 44 units above the lower edge. The grid depth of height - 84
  // then ends at y 40, the line under the title. As the origin stays moved, the charts call this
  // last.
  dc.SetWindowOrg(-200, 44 - height);
  DrawTrendFrame(dc, ts, height - 84, 1593);
  dc.SelectPen(kThin);
  Line(dc, 0, 0, -200, 0);
  // The minutes are what is left after the whole hours: 90061 s is 25 hours and 1501 - 25 * 60 = 1
  // minute.
  const std::int64_t hours = ts.duration / 3600;
  Text(dc, -100, 6, Fmt(Msg(141), static_cast<int>(hours), static_cast<int>(ts.duration / 60 - hours * 60)),
       TA_CENTER | TA_TOP);
}

// The font selected in `dc`, narrowed (down to 20 units high) so that
// `text` is at most `width` wide.
Font FittingFont(DrawContext& dc, const std::string& text, int width) {
  Font f = dc.CurrentFont();
  const int w = dc.GetTextExtent(text).cx;
  // Width is taken to shrink with height: a text 150 wide in a 34 font, to fit 106, gets height 34
  // * 106 / 150 = 24. At the floor of 20 a very long text can still be too wide. The font is
  // returned, not selected.
  if (w > width && w > 0) f.height = std::max(20, f.height * std::max(1, width) / w);
  return f;
}

// Rows of a chart's label column (200 units wide, 34 font), 34 units apart
// from `top`: each label at the left, the values right-aligned at `right`
// in one column. When a value would run into its label the column moves out
// to the edge (195), and when even that leaves no gap the values are drawn
// in a narrower font, the same for every row.
void LabelValueRows(DrawContext& dc, int top, const std::vector<std::pair<std::string, std::string>>& rows,
                    int right = 175) {
  constexpr int kLeft = 5, kEdge = 195, kGap = 8;
  const Font body = dc.CurrentFont();
  const int ascent = dc.GetTextMetrics().ascent;
  // right changes inside the loop, so the test needs the column's first position kept apart.
  const int preferred = right;
  double shrink = 1.0;
  for (const auto& [label, value] : rows) {
    // With a label 60 wide the value may start at 5 + 60 + 8 = 73. A value 100 wide ends at 173
    // and stays at 175; one 110 wide moves the column to 195; one 140 wide shrinks the font by 122
    // / 140, from 34 to 29.
    const int valueLeft = kLeft + dc.GetTextExtent(label).cx + kGap;
    const int width = dc.GetTextExtent(value).cx;
    if (valueLeft + width > preferred) right = kEdge;
    if (width > 0 && valueLeft + width > kEdge) shrink = std::min(shrink, double(std::max(1, kEdge - valueLeft)) / width);
  }
  Font narrow = body;
  narrow.height = std::max(20, static_cast<int>(body.height * shrink));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Label and value share a baseline rather than a top edge, so a narrowed value still sits
    // level with its label.
    const int baseline = top + 34 * static_cast<int>(i) + ascent;
    Text(dc, kLeft, baseline, rows[i].first, TA_LEFT | TA_BASELINE);
    dc.SelectFont(narrow);
    Text(dc, right, baseline, rows[i].second, TA_RIGHT | TA_BASELINE);
    dc.SelectFont(body);
  }
}

// "M"/"m" beside a tick near x; left of the tick near the right end.
void MaxMarker(DrawContext& dc, int x, int y, const char* letter, bool bottom) {
  const unsigned v = bottom ? TA_BOTTOM : TA_TOP;
  // Within 28 units of the right edge the letter would not fit beside the tick, so it moves to the
  // left side. x counts from the chart's left edge, not the plot's.
  if (1800 - x <= 28)
    Text(dc, x - 5, y, letter, TA_RIGHT | v);
  else
    Text(dc, x + 5, y, letter, TA_LEFT | v);
}

}  // namespace

TimeScale TimeScale::Of(const CQuorvelDoc& doc) {
  TimeScale ts;
  ts.duration = doc.m_nDuration;
  ts.samples = doc.m_nSamples;
  ts.start = doc.m_timeStart;
  ts.nightStart = doc.m_patient.nSleepStart;
  ts.nightEnd = doc.m_patient.nSleepEnd;
  const platform::DateTime t = platform::LocalTime(doc.m_timeStart);
  // Seconds since midnight, to which the tick positions are tied: 08:30:15 gives 30615.
  ts.startTimeOfDay = t.hour * 3600 + t.minute * 60 + t.second;
  return ts;
}

// Expects the window origin on the axis line with y growing downwards: ticks and labels lie below
// it, the grid above it at negative y. A gridDepth of 0 leaves the grid out. The pen and text
// alignment are restored, but not the origin.
void DrawTrendFrame(DrawContext& dc, const TimeScale& ts, int gridDepth, int width) {
  const Pen oldPen = dc.CurrentPen();
  if (ts.HasNight() && ts.samples > 0) {
    // Times 400 turns seconds into samples. For a 24-hour record on a width of 1593, a night that
    // begins 12 hours in and lasts 8 starts near 796 and is about 531 wide.
    int x0 = Scale((ts.nightStart - ts.start) * 400, width, ts.samples);
    int w = Scale((ts.nightEnd - ts.nightStart) * 400, width, ts.samples);
    // A night that begins before the record is cut at the frame's left end.
    if (x0 < 0) {
      w += x0;
      x0 = 0;
    }
    // The night is also cut at the right end, and one wholly outside the record draws nothing. It
    // is filled before the lines so that they stay visible on it.
    if (x0 < width && w > 0) dc.FillSolidRect(x0, 1, std::min(w, width - x0), 38, kLightGrey);
  }
  dc.SelectPen(kThin);
  Line(dc, 0, 0, width, 0);
  Line(dc, 0, 40, width, 40);
  const TickSteps steps = FrameTickSteps(ts.duration, width);
  for (const Tick& t : PlaceTicks(ts.duration, width, ts.startTimeOfDay, steps.minor)) Line(dc, t.x, 2, t.x, 8);
  dc.SelectPen(kHeavy);
  const unsigned oldAlign = dc.SetTextAlign(TA_CENTER | TA_TOP);
  for (const Tick& t : PlaceTicks(ts.duration, width, ts.startTimeOfDay, steps.major)) {
    Line(dc, t.x, 2, t.x, 16);
    if (gridDepth != 0) {
      dc.SelectPen(kGridPen);
      Line(dc, t.x, -3, t.x, -gridDepth);
      dc.SelectPen(kHeavy);
    }
    // A centred label needs room on both sides, so ticks within 100 units of either end are drawn
    // without one.
    if (100 < t.x && t.x + 100 < width) dc.TextOut(t.x, 6, ClockLabel(t.timeOfDay));
  }
  dc.SetTextAlign(oldAlign);
  dc.SelectPen(oldPen);
}

// Has its own plot, from x 200 and 1472 long. Unlike the depth DrawTrendFrame takes, gridBottom is
// an absolute y: the grid runs down from 50 to it, and 0 means no grid.
void DrawTimeStrip(DrawContext& dc, const TimeScale& ts, int gridBottom) {
  const Pen oldPen = dc.CurrentPen();
  constexpr int kLeft = 200, kLength = 1472;
  Text(dc, 10, 10, "Время:");
  Text(dc, 1798, 10,
       Fmt("%.2d:%.2d:%.2d", static_cast<int>(ts.duration / 3600), static_cast<int>(ts.duration / 60 % 60),
           static_cast<int>(ts.duration % 60)),
       TA_RIGHT | TA_TOP);
  dc.SelectPen(kThin);
  Line(dc, 0, 0, 1800, 0);
  Line(dc, 0, 50, 1800, 50);
  const TickSteps steps = StripTickSteps(ts.duration);
  for (const Tick& t : PlaceTicks(ts.duration, kLength, ts.startTimeOfDay, steps.minor))
    Line(dc, t.x + kLeft, 2, t.x + kLeft, 8);
  dc.SelectPen(kHeavy);
  const unsigned oldAlign = dc.SetTextAlign(TA_CENTER | TA_TOP);
  for (const Tick& t : PlaceTicks(ts.duration, kLength, ts.startTimeOfDay, steps.major)) {
    const int x = t.x + kLeft;
    Line(dc, x, 2, x, 16);
    if (gridBottom != 0) {
      dc.SelectPen(kGridPen);
      Line(dc, x, 50, x, gridBottom);
      dc.SelectPen(kHeavy);
    }
    // The distance to the ends is tested on the unshifted tick, since both limits belong to the
    // plot and not to the picture.
    if (100 < t.x && t.x + 100 < kLength) dc.TextOut(x, 16, ClockLabel(t.timeOfDay));
  }
  dc.SetTextAlign(oldAlign);
  dc.SelectPen(oldPen);
}

// ---------------------------------------------------------------- trend page

void DrawTrendPage(DrawContext& dc, const CQuorvelDoc& doc, int h, int selector) {
  DcState state(dc);
  // A named local, because tr may refer to it until the painter returns.
  const CTrendHRV empty;
  const CTrendHRV& tr = doc.m_trendHRV ? *doc.m_trendHRV : empty;
  const TimeScale ts = TimeScale::Of(doc);
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(1801, h);
  dc.SetWindowOrg(0, 0);
  dc.SelectPen(kHeavy);
  const Font f34 = ArialFont(34), f30 = ArialFont(30), f28r = ArialFont(28, false, 2700);
  dc.SelectFont(f34);
  dc.SetTextColor(RGB(0, 0, 0));
  const Point border[] = {{1, 1}, {1799, 1}, {1799, h - 2}, {1, h - 2}, {1, 1}};
  dc.Polyline(border);
  // y grows upwards from here on.
  dc.SetWindowExt(1801, -h);
  // With the negative height, y 0 is the lower edge and y h the upper one. This needs the
  // anisotropic map mode set above; a fixed mode would ignore the extents.
  dc.SetWindowOrg(0, h);
  Line(dc, 100, 40, 100, 600);
  Line(dc, 100, 40, 1800, 40);

  // The selector picks the curve: 0 R-R, 1 heart rate, 2 and 3 the two variability measures, 4 to
  // 6 the ST trend of a lead. The clamp keeps selector - 4 within the three leads.
  selector = std::clamp(selector, 0, 6);
  // start and step give the eight scale numbers, across is how many steps the whole axis holds,
  // and points is how many of them have been computed. Dividing by across rather than points keeps
  // a curve in step with the time axis.
  int start = 0, step = 0;
  std::int64_t across = 0;
  int points = 0;
  std::string title, extra, label;
  const std::int64_t durMin = ts.duration / 60;
  int e = 25;
  if (selector <= 1) {
    // These numbers must agree with the curve's formula below. For R-R the eighth line, 250 + 7 *
    // 250 = 2000 ms, lies 490 up, and (2000 - 250) * 560 / 2000 is also 490.
    start = selector == 0 ? 250 : 20;
    step = start;
    across = tr.RRMinutes() > 0 ? durMin / tr.RRMinutes() : 0;
    points = tr.m_nRRSteps;
    title = Fmt(Msg(selector == 0 ? 92 : 93), tr.m_props[0].nCycles, tr.m_props[0].nMinutes);
    label = selector == 0 ? "R-R [мс]" : Msg(94);
  } else if (selector <= 3) {
    const int maxV = selector == 2 ? tr.m_nMaxSD : tr.m_nMaxRMSSD;
    // The grid step grows with the largest value so that eight steps, the full height, hold 200,
    // 400 or 800 ms: a maximum of 260 gives steps of 50 and a full scale of 400.
    e = maxV > 400 ? 100 : maxV > 200 ? 50 : 25;
    start = 0;
    step = e;
    // One step for each 300 seconds of the record.
    across = ts.duration / 300;
    points = tr.m_nSegments;
    if (selector == 2) {
      extra = tr.m_nCountSD > 0 ? Fmt("SDANN-index = %.2f мс", static_cast<double>(tr.m_nSumSD) / tr.m_nCountSD)
                                : "SDANN-index = --- мс";
      title = Msg(95);
      label = "SDANN [мс]";
    } else {
      extra = tr.m_nDiffs > 0 ? Fmt("pNN50 = %.2f %%", 100.0 * static_cast<double>(tr.m_nDiffs50) / tr.m_nDiffs)
                              : "pNN50 = --- %";
      title = Msg(96);
      label = "r-MSSD [мс]";
    }
  } else {
    start = -400;
    step = 100;
    across = tr.STMinutes() > 0 ? durMin / tr.STMinutes() : 0;
    points = tr.m_nSTSteps;
    title = Fmt(Msg(97), doc.m_strLeadName[static_cast<std::size_t>(selector - 4)].c_str(), tr.m_props[1].nCycles,
                tr.m_props[1].nMinutes);
    label = Msg(98);
  }
  // points bounds the index into arrays of kTrendBins entries, so it must never exceed their size.
  points = std::clamp(points, 0, CTrendHRV::kTrendBins);

  // The scale column left of the axis holds the rotated label and the scale
  // numbers side by side: the numbers end just before the axis, the label's
  // line lies between the frame and the widest number; numbers too wide for
  // that are drawn in the 30 font (then a 26 one).
  constexpr int kColumnLeft = 6, kNumbersRight = 93, kGap = 5;
  dc.SelectFont(f28r);
  // Measured while the rotated font is selected; its height is the width the turned label takes up
  // in the column.
  const TextMetrics labelMetrics = dc.GetTextMetrics();
  int numbersLeft = 0;
  for (const int size : {34, 30, 26}) {
    dc.SelectFont(ArialFont(size));
    int widest = 0;
    for (int k = 0; k <= 7; ++k) widest = std::max(widest, dc.GetTextExtent(Num(start + k * step)).cx);
    numbersLeft = kNumbersRight - widest;
    // If the label is 32 high, the widest number may take up to 93 - 5 - 32 - 6 = 50 units. The
    // font that passes, or the 26 one if none does, stays selected and is the one the scale
    // numbers are drawn in.
    if (numbersLeft - kGap - labelMetrics.height >= kColumnLeft) break;
  }
  dc.SelectPen(kDotted);
  for (int k = 0; k <= 7; ++k) {
    const int y = 40 + 70 * k;
    Line(dc, 100, y, 1800, y);
    Text(dc, kNumbersRight, y + 4, Num(start + k * step), TA_BASELINE | TA_RIGHT);
  }
  dc.SelectFont(f34);
  dc.SetBkMode(TRANSPARENT);
  // The title's line under the top border, the extra line a line below it.
  const TextMetrics lines = dc.GetTextMetrics();
  // A low picture pulls the title down from 570 so that its ascent stays under the top border.
  const int titleBaseline = std::min(570, h - 3 - lines.ascent);
  if (!extra.empty()) Text(dc, 120, titleBaseline - lines.height, extra, TA_BASELINE | TA_LEFT);
  Text(dc, 120, titleBaseline, title, TA_BASELINE | TA_LEFT);
  // Turned by 270 degrees in the upward window the label's ascent lies to
  // the right of its baseline.
  dc.SelectFont(f28r);
  const int labelBaseline =
      std::max(kColumnLeft + labelMetrics.descent, numbersLeft - kGap - labelMetrics.ascent);
  Text(dc, labelBaseline, 300, label, TA_BASELINE | TA_CENTER);
  dc.SelectFont(f34);

  // Curves: point i at i x 1700 / steps + 100; a step longer than the
  // record (no steps across the axis) draws no points.
  if (across > 0) {
    // With 288 steps across, step 144 falls at 144 * 1700 / 288 + 100 = 950, the middle of the
    // axis. The product is formed in 64 bits so that it cannot overflow.
    const auto xOf = [&](int i) { return static_cast<int>(std::int64_t(i) * 1700 / across + 100); };
    // Values off the scale run along the edge of the grid instead of leaving it.
    const auto yOf = [](int scaled) { return std::clamp(scaled, 0, 560) + 40; };
    // One curve over the trend's own steps; INT_MAX is a step without a
    // value; `stairs` holds each value up to the next step.
    const auto curve = [&](const std::array<std::int32_t, CTrendHRV::kTrendBins>& series, auto y, bool stairs) {
      GapLine line(dc);
      for (int i = 0; i < points; ++i) {
        const std::int32_t v = series[static_cast<std::size_t>(i)];
        if (v == INT_MAX) {
          line.Gap();
          continue;
        }
        line.Add(xOf(i), yOf(y(v)));
        // The second point at the start of the next step makes the value a horizontal tread; the
        // next Add then draws the riser.
        if (stairs) line.Add(xOf(i + 1), yOf(y(v)));
      }
    };
    const auto rr = [&](std::int32_t v) {
      // Taking at least 100 ms avoids a division by zero and limits the rate to 600, which yOf
      // then clamps. A rate of 160 gives 140 * 560 / 160 = 490, the eighth grid line.
      return selector == 0 ? Scale(v - 250, 560, 2000) : Scale(60000 / std::max(v, 100) - 20, 560, 160);
    };
    if (selector <= 1) {
      dc.SelectPen(kThin);
      curve(tr.m_nRRMin, rr, false);
      curve(tr.m_nRRMax, rr, false);
      dc.SelectPen(kMedium);
      curve(tr.m_nRRMean, rr, false);
    } else if (selector <= 3) {
      dc.SelectPen(kMedium);
      curve(selector == 2 ? tr.m_nSD : tr.m_nRMSSD,
            [&](std::int32_t v) { return Scale(std::clamp(v, 0, 8 * e), 560, 8 * e); }, true);
    } else {
      dc.SelectPen(kMedium);
      // Zero lies in the middle at 280. A value of 100 gives 200 * 560 / 1600 + 280 = 350, the
      // height of the grid line marked 100.
      curve(tr.m_nST[static_cast<std::size_t>(selector - 4)],
            [](std::int32_t v) { return Scale(2 * std::int64_t(v), 560, 1600) + 280; }, false);
    }
  }

  // Time axis along the bottom.
  dc.SelectPen(kHeavy);
  const TickSteps steps = TrendPageTickSteps(ts.duration);
  constexpr int kL = 1700;
  // y grows upwards here, so ticks below the axis run from 40 down to smaller values.
  for (const Tick& t : PlaceTicks(ts.duration, kL, ts.startTimeOfDay, steps.minor)) Line(dc, t.x + 100, 40, t.x + 100, 32);
  dc.SelectFont(f30);
  for (const Tick& t : PlaceTicks(ts.duration, kL, ts.startTimeOfDay, steps.major)) {
    const int x = t.x + 100;
    Line(dc, x, 40, x, 24);
    if (x < 1750) Text(dc, x, 30, ClockLabel(t.timeOfDay), TA_CENTER | TA_TOP);
  }
}

// ------------------------------------------------------- interval trends

namespace {

// Type 2, the heart rate, has no series in these results; the null return is what sends
// DrawIntervalTrend to the rate trend and the rate summary instead.
const PqQtSeries* IntervalSeries(const PqQtResults& r, int type) {
  switch (type) {
    case 0: return &r.pq;
    case 1: return &r.p;
    case 3: return &r.qtc;
    case 4: return &r.qt;
    default: return nullptr;
  }
}

}  // namespace

void DrawIntervalTrend(DrawContext& dc, const CQuorvelDoc& doc, int height, int type) {
  DcState state(dc);
  // type indexes the title and unit tables, so it is clamped before either is read.
  type = std::clamp(type, 0, 4);
  static constexpr int kTitle[5] = {17, 18, 19, 20, 21};
  static constexpr const char* kUnit[5] = {"P-Q (мс)", "P (мс)", "ЧСС", "QTc (мс)", "Q-T (мс)"};
  const TimeScale ts = TimeScale::Of(doc);
  const PqQtResults emptyPq{};
  const PqQtResults& r = doc.m_pqqt ? *doc.m_pqqt : emptyPq;
  const CTrendHRV emptyTr;
  const CTrendHRV& tr = doc.m_trendHRV ? *doc.m_trendHRV : emptyTr;
  ChartFrame(dc, height, Msg(kTitle[type]));
  const int n = height - 83;
  // The scale is 20 to 200 for the heart rate, 0 to 300 ms for P-Q and P, and 0 to 600 ms for QTc
  // and Q-T.
  const int bottom = type == 2 ? 20 : 0, top = type == 2 ? 200 : type <= 1 ? 300 : 600;
  int rrTop = 1600;
  // The R-R curve behind QTc has its own scale, shown in grey. It grows from 1600 to 1800 when the
  // longest value passes 1700.
  if (type == 3 && r.rr.stats.nMax > 1700) rrTop = 1800;

  Text(dc, 5, 40, kUnit[type]);
  const COLORREF oldColour = dc.GetTextColor();
  if (type == 3) {
    dc.SetTextColor(RGB(128, 128, 128));
    Text(dc, 5, 74, "R-R");
    Text(dc, 195, 74, Num(rrTop), TA_RIGHT | TA_TOP);
    dc.SetTextColor(oldColour);
  }
  Text(dc, 195, height - 43, Num(bottom), TA_RIGHT | TA_BOTTOM);
  Text(dc, 195, 40, Num(top), TA_RIGHT | TA_TOP);

  const PqQtSeries* series = IntervalSeries(r, type);
  const int binLen = type <= 1 ? r.nPQBinLen : r.nQTBinLen;
  bool haveExtremes = false;
  int maxV = 0, minV = 0;
  std::int64_t maxPos = 0, minPos = 0;
  if (series) {
    // With no valid bin the minimum keeps one of these marker values, so neither the numbers nor
    // the ticks are drawn.
    haveExtremes = series->stats.nMin != kPqQtMinNone && series->stats.nMin != INT_MAX;
    maxV = series->stats.nMax;
    minV = series->stats.nMin;
    // The extreme is stored as a bin index; times the bin length it becomes a sample position, the
    // unit nPos already has in the rate branch.
    maxPos = std::int64_t(series->stats.nMaxBin) * binLen;
    minPos = std::int64_t(series->stats.nMinBin) * binLen;
  } else {
    haveExtremes = doc.m_rateSummary.nFastestRate[0] != 1111111 && doc.m_rateSummary.nSlowestRate[0] != 1111111;
    maxV = doc.m_rateSummary.nFastestRate[0];
    minV = doc.m_rateSummary.nSlowestRate[0];
    maxPos = doc.m_rateExtremes[3].nPos;
    minPos = doc.m_rateExtremes[2].nPos;
  }
  if (haveExtremes) {
    // Rows a line (34) apart under the unit and the R-R scale.
    LabelValueRows(dc, 108, {{Msg(22), Num(maxV)}, {Msg(23), Num(minV)}}, 140);
    // The origin is still at the chart's corner, so the plot's offset of 200 is added by hand.
    const int xMax = Scale(maxPos, 1593, ts.samples) + 200;
    Line(dc, xMax, 40, xMax, 60);
    MaxMarker(dc, xMax, 40, "M", false);
    const int xMin = Scale(minPos, 1593, ts.samples) + 200;
    Line(dc, xMin, height - 43, xMin, height - 63);
    MaxMarker(dc, xMin, height - 41, "m", true);
  }

  // From here (0, 0) is the upper left corner of the plot and y n its lower edge.
  dc.SetWindowOrg(-203, -41);
  const int range = top - bottom;
  int bandLo = 0, bandHi = 0;
  switch (type) {
    case 0: bandLo = 120, bandHi = 200; break;
    case 1: bandLo = 60, bandHi = 120; break;
    // Band limits are heights above the lower end of the scale. The rate scale begins at 20, so a
    // limit of 60 becomes 40; the other scales begin at 0 and need no shift.
    case 2: bandLo = doc.theRROpt.brady.nOn - 20, bandHi = doc.theRROpt.tachy.nOn - 20; break;
    case 3: bandLo = 280, bandHi = 450; break;
    default: break;
  }
  // Type 4 sets no band and skips this. The upper limit gives the smaller y, so the height is y1 -
  // y0.
  if (bandHi > bandLo) {
    const int y0 = n - Scale(bandHi, n, range), y1 = n - Scale(bandLo, n, range);
    dc.FillSolidRect(0, y0, 1593, y1 - y0, kLightGrey);
  }

  const auto clampY = [&](int y) { return std::clamp(y, 0, n); };
  if (series) {
    // Counts whole bins; an incomplete one at the record's end is not drawn. count is further
    // limited to the array size, while steps stays the divisor so that the time scale does not
    // shift.
    const std::int64_t steps = binLen > 0 ? ts.samples / binLen : 0;
    const int count = static_cast<int>(std::min<std::int64_t>(steps, kPqQtBins));
    dc.SelectPen(kMedium);
    {
      // The inner block ends this object's life before the thin pen is selected; otherwise its
      // last run would be drawn with the wrong pen.
      GapLine line(dc);
      for (int i = 0; i < count; ++i) {
        const std::int32_t v = series->values[i];
        // A bin holding 0 or INT_MAX has no value and breaks the line, so the curve does not dive
        // to the axis.
        if (v == 0 || v == INT_MAX) {
          line.Gap();
          continue;
        }
        line.Add(Scale(i, 1593, steps), clampY(n - Scale(v, n, range)));
      }
    }
    if (type == 3) {
      dc.SelectPen(kThin);
      GapLine line(dc);
      for (int i = 0; i < count; ++i) {
        const std::int32_t v = r.rr.values[i];
        if (v == 0 || v == INT_MAX) {
          line.Gap();
          continue;
        }
        line.Add(Scale(i, 1593, steps), clampY(n - Scale(v, n, rrTop)));
      }
    }
  } else {
    // The heart-rate trend: highest rate (minimum R-R), lowest rate, mean.
    const std::int64_t steps = tr.RRMinutes() > 0 ? ts.duration / 60 / tr.RRMinutes() : 0;
    const int count = std::clamp(tr.m_nRRSteps, 0, CTrendHRV::kTrendBins);
    const auto curve = [&](const std::array<std::int32_t, CTrendHRV::kTrendBins>& rr) {
      GapLine line(dc);
      // A record shorter than one step gives steps 0; the loop then draws nothing and Scale is
      // never given 0 as divisor.
      for (int i = 0; i < count && steps > 0; ++i) {
        const std::int32_t v = rr[static_cast<std::size_t>(i)];
        if (v == INT_MAX || v <= 0) {
          line.Gap();
          continue;
        }
        // An R-R of 1000 ms is a rate of 60, which is 40 of the scale's 180 above the lower edge.
        // The shortest R-R therefore gives the upper curve.
        line.Add(Scale(i, 1593, steps), clampY(n - Scale(60000 / std::max(v, 100) - 20, n, 180)));
      }
    };
    dc.SelectPen(kThin);
    curve(tr.m_nRRMin);
    curve(tr.m_nRRMax);
    dc.SelectPen(kMedium);
    curve(tr.m_nRRMean);
  }
  ChartTimeFrame(dc, ts, height);
}

// ----------------------------------------------------------- distributions

namespace {

void HistogramOutline(DrawContext& dc, const std::int32_t* counts, int bins, int width, int left, int height,
                      int peakCount) {
  const int u = height - 88;
  std::vector<Point> pts;
  pts.push_back({left, height - 47});
  // Two points per bin, at its left and right edge, draw a flat top, and the move to the next bin
  // draws the side. A bin as high as peakCount reaches y 43, just below the panel's title band; an
  // empty one lies at height - 45.
  for (int k = 0; k < bins; ++k) {
    const int y = u - Scale(counts[k], u, peakCount) + 43;
    pts.push_back({Scale(k, width, bins) + left, y});
    pts.push_back({Scale(k + 1, width, bins) + left, y});
  }
  dc.SelectPen(kHeavy);
  dc.Polyline(pts);
}

// Draws relative to the current origin, which the caller moves for each panel, and leaves the 34
// font selected for the labels that follow.
void DistributionPanel(DrawContext& dc, int panelWidth, int plotLeft, int plotRight, int height,
                       const std::string& title, int titleX) {
  dc.SelectPen(kHeavy);
  dc.SelectBrush(Brush::Hollow());
  dc.RoundRect(1, 1, panelWidth, height - 3, 20, 20);
  dc.SelectPen(kBeigePen);
  dc.SelectBrush(Brush::Solid(kBeige));
  dc.RoundRect(4, 4, panelWidth - 3, 38, 20, 20);
  dc.SelectBrush(Brush::Hollow());
  dc.SelectPen(kThin);
  dc.RoundRect(plotLeft, 41, plotRight, height - 43, 1, 1);
  dc.SelectFont(ArialFont(36, true));
  Text(dc, titleX, 0, title);
  dc.SelectFont(ArialFont(34));
}

std::string SharePct(int count, int total) {
  // 30 of 400 gives "7.5%"; with nothing counted the text is empty, which also avoids a division
  // by zero.
  return total > 0 ? Fmt("%.1f%%", 100.0 * count / total) : std::string();
}

}  // namespace

void DrawPQHistogram(DrawContext& dc, const CQuorvelDoc& doc, int height) {
  DcState state(dc);
  const PqQtResults empty{};
  const PqQtResults& r = doc.m_pqqt ? *doc.m_pqqt : empty;
  dc.SetWindowExt(1801, height + 1);
  dc.SetBkMode(TRANSPARENT);
  for (int panel = 0; panel < 2; ++panel) {
    // A negative origin moves the drawing right, so the second panel starts at 917.
    dc.SetWindowOrg(panel == 0 ? 0 : -917, 0);
    const bool pq = panel == 0;
    DistributionPanel(dc, 881, 201, 871, height, Msg(pq ? 31 : 30), 100);
    // Bins are 2.5 ms wide: 48 to 80 is 120 to 200 ms for P-Q, and 24 to 48 is 60 to 120 ms for P.
    // The grey range is filled before the outline so that the outline stays on top.
    const int lo = pq ? 48 : 24, hi = pq ? 80 : 48;
    const int x0 = Scale(lo, 670, 120) + 202, x1 = Scale(hi, 670, 120) + 202;
    dc.FillSolidRect(x0, 44, x1 - x0, height - 90, kLightGrey);
    const int mode = pq ? PqQtMode::PQ : PqQtMode::P;
    // A mode entry holds the index of the fullest bin, then its count; the count also sets the
    // vertical scale of the outline.
    const int peakBin = r.modes[mode][0], peak = r.modes[mode][1];
    const std::int32_t* cum = pq ? r.cumPQ : r.cumP;
    dc.SelectFont(ArialFont(34, true));
    Text(dc, 30, 54, pq ? "P-Q" : "P");
    dc.SelectFont(ArialFont(34));
    Text(dc, 30, 104, Msg(22));
    dc.SelectFont(ArialFont(34, true));
    // The halves are cut by integer division: bin 53 is 132.5 ms and shows as 132.
    Text(dc, 30, 132, Fmt("%d мс", peakBin * 5 / 2));
    dc.SelectFont(ArialFont(34));
    Text(dc, 30, 160, Fmt("N %d", peak));
    Text(dc, 30, 188, SharePct(peak, r.nPTotal));
    if (pq) {
      Text(dc, 30, 238, ">200");
      Text(dc, 30, 266, "<120");
      // cum is a running percentage. With cum[48] = 8 and cum[80] = 93 the rows show 7% above 200
      // ms, 8% below 120 ms and, under the line, the 85% between them.
      Text(dc, 180, 238, Fmt("%d%%", 100 - cum[80]), TA_RIGHT | TA_TOP);
      Text(dc, 180, 266, Fmt("%d%%", cum[48]), TA_RIGHT | TA_TOP);
      dc.SelectPen(kThin);
      Line(dc, 30, 302, 180, 302);
      Text(dc, 180, 304, Fmt("%d%%", cum[80] - cum[48]), TA_RIGHT | TA_TOP);
    } else {
      Text(dc, 30, 266, ">120");
      Text(dc, 180, 266, Fmt("%d%%", 100 - cum[48]), TA_RIGHT | TA_TOP);
      dc.SelectPen(kThin);
      Line(dc, 30, 302, 180, 302);
      Text(dc, 180, 304, Fmt("%d%%", cum[48]), TA_RIGHT | TA_TOP);
    }
    dc.SelectPen(kThin);
    // Every 20 bins is 50 ms, so the axis is marked from 0 to 250.
    for (int k = 0; k <= 100; k += 20) {
      const int x = Scale(k, 670, 120) + 202;
      Line(dc, x, height - 45, x, height - 35);
      Text(dc, x, height - 36, Num(k * 5 / 2), TA_CENTER | TA_TOP);
    }
    Text(dc, 870, height - 36, "мс", TA_RIGHT | TA_TOP);
    HistogramOutline(dc, pq ? r.distPQ : r.distP, 120, 670, 202, height, peak);
  }
}

void DrawQTHistogram(DrawContext& dc, const CQuorvelDoc& doc, int height) {
  DcState state(dc);
  const PqQtResults empty{};
  const PqQtResults& r = doc.m_pqqt ? *doc.m_pqqt : empty;
  dc.SetWindowExt(1801, height + 1);
  dc.SetBkMode(TRANSPARENT);
  static constexpr const char* kTitles[3] = {"Распределение QTc", "Распределение QT", "Распределение (QT - Ashman)"};
  for (int b = 0; b < 3; ++b) {
    // The three panels lie side by side, 600 units apart, and each is drawn with the same
    // coordinates.
    dc.SetWindowOrg(-600 * b, 0);
    DistributionPanel(dc, 596, 121, 586, height, kTitles[b], 30);
    if (b == 0) {
      // The plot starts at 200 ms, which is bin 80, so 32 and 100 stand for bins 112 and 180, or
      // 280 to 450 ms.
      const int x0 = Scale(32, 465, 160) + 122, x1 = Scale(100, 465, 160) + 122;
      dc.FillSolidRect(x0, 44, x1 - x0, height - 90, kLightGrey);
    } else if (b == 2) {
      // The deviation axis covers -200 to 200 ms in 200 parts of 2 ms, so 80 and 120 mark -40 and
      // +40 ms.
      const int x0 = Scale(80, 465, 200) + 122, x1 = Scale(120, 465, 200) + 122;
      dc.FillSolidRect(x0, 44, x1 - x0, height - 90, kLightGrey);
    }
    const int mode = b == 0 ? PqQtMode::QTc : b == 1 ? PqQtMode::QT : PqQtMode::Deviation;
    const int peakIdx = r.modes[mode][0], peak = r.modes[mode][1];
    // The label column ends before the plot's frame at 121; a text too wide
    // for it is drawn narrower.
    const auto column = [&](int y, const std::string& text) {
      // The font is put back after each text, so one narrowed line does not shrink the lines below
      // it.
      const Font body = dc.CurrentFont();
      dc.SelectFont(FittingFont(dc, text, 106));
      Text(dc, 10, y, text);
      dc.SelectFont(body);
    };
    column(104, Msg(22));
    dc.SelectFont(ArialFont(34, true));
    // The deviation's zero is index 128: index 144 gives (144 - 128) * 5 / 2 = 40 ms, and an index
    // below 128 gives a negative value.
    column(132, Fmt("%d мс", b == 2 ? (peakIdx - 128) * 5 / 2 : peakIdx * 5 / 2));
    dc.SelectFont(ArialFont(34));
    column(160, Fmt("N %d", peak));
    column(188, SharePct(peak, r.nQTcTotal));
    if (b != 1) {
      // QTc bins count from 0 ms; 450 ms is bin 180. The deviation's +40 ms
      // is index 128 + 16.
      const int c = b == 0 ? r.cumQTc[180] : r.cumDev[128 + 16];
      Text(dc, 130, 44, b == 0 ? ">450" : ">40");
      // c is the percentage up to the limit, so the share beyond it stands above the line and the
      // share within it below.
      Text(dc, 280, 44, Fmt("%d%%", 100 - c), TA_RIGHT | TA_TOP);
      dc.SelectPen(kThin);
      Line(dc, 130, 80, 280, 80);
      Text(dc, 280, 82, Fmt("%d%%", c), TA_RIGHT | TA_TOP);
    }
    dc.SelectPen(kThin);
    // o is the deviation in ms; the QT panels show the same ticks 400 higher, 200 to 500. The loop
    // ends before the axis does, which leaves the right end free for the unit.
    for (int o = -200; o <= 100; o += 100) {
      const int x = Scale(o + 200, 465, 400) + 121;
      Line(dc, x, height - 45, x, height - 35);
      Text(dc, x, height - 36, Num(b == 2 ? o : o + 400), TA_CENTER | TA_TOP);
    }
    Text(dc, 585, height - 36, "мс", TA_RIGHT | TA_TOP);
    // QTc and QT bins start at 80 frames (200 ms); the deviation's at -80.
    const std::int32_t* dist = b == 0 ? r.distQTc + 80 : b == 1 ? r.distQT + 80 : r.distDev + 48;
    HistogramOutline(dc, dist, 160, 465, 122, height, peak);
  }
}

// -------------------------------------------------------------- HRV trends

void DrawHRVTrends(DrawContext& dc, const CQuorvelDoc& doc, int height, bool timeDomain) {
  DcState state(dc);
  const TimeScale ts = TimeScale::Of(doc);
  ChartFrame(dc, height, Msg(timeDomain ? 32 : 33));
  // One row of the chart. round is the step its scale top is rounded to, ratio marks values stored
  // times 100, and inset keeps the curve off the row's lower line.
  struct Band {
    int series;
    const char* name;
    const char* unit;
    int round;
    bool ratio;
    bool inset;
  };
  static constexpr Band kTime[3] = {{HrvSeriesId::SDNN, "SDANN", "(мс)", 100, false, false},
                                    {HrvSeriesId::RMSSD, "RMSSD", "(мс)", 100, false, false},
                                    {HrvSeriesId::PNN50, "pNN50", "(%)", 20, false, true}};
  static constexpr Band kFreq[4] = {{HrvSeriesId::TP, "TP", "(мс*мс)", 2000, false, false},
                                    {HrvSeriesId::LF, "LF", "(мс*мс)", 2000, false, false},
                                    {HrvSeriesId::HF, "HF", "(мс*мс)", 1000, false, true},
                                    {HrvSeriesId::LFHF, "LF/HF", "", 1000, true, true}};
  const Band* bands = timeDomain ? kTime : kFreq;
  const int count = timeDomain ? 3 : 4;
  // The rows share the height between title and time frame; the division drops the remainder,
  // which stays empty below the last row.
  const int hb = (height - 83) / count;
  const HrvResults* hrv = doc.m_hrv.get();
  const int segments = hrv ? std::clamp(hrv->nSegments, 0, kHrvMaxSegments) : 0;
  for (int e = 0; e < count; ++e) {
    const Band& band = bands[e];
    // Moves each row so that its own y runs from 0 at the top to hb at the bottom, starting below
    // the title line.
    const int top = -(e * hb) - 41;
    dc.SetWindowOrg(0, top);
    dc.SelectPen(kThin);
    if (e + 1 < count) Line(dc, 0, hb, 1797, hb);
    dc.SelectPen(kMedium);
    const HrvSeries* s = hrv ? &hrv->series[band.series] : nullptr;
    const int m = s && s->nMax != INT_MAX ? std::max(0, s->nMax) : 0;
    // Always rounds to a step above the maximum: 230 and 200 both give 300 with a step of 100, so
    // the scale top exceeds every maximum and is never 0, even without data.
    const int T = m / band.round * band.round + band.round;
    const auto value = [&](int v) { return band.ratio ? Fmt("%.1f", v / 100.0) : Num(v); };
    LabelValueRows(dc, 0, {{band.name, band.ratio ? Fmt("%.1f", T / 100.0) : Num(T)}}, 195);
    Text(dc, 5, 34, band.unit);
    Text(dc, 195, hb, "0", TA_RIGHT | TA_BOTTOM);
    if (s && segments > 0) {
      std::vector<std::pair<std::string, std::string>> rows = {{Msg(22), value(s->nMax)},
                                                               {Msg(230), value(s->nMean)}};
      if (ts.HasNight()) {
        rows.emplace_back(Msg(9), value(s->nDayMean));
        rows.emplace_back(Msg(10), value(s->nNightMean));
      }
      LabelValueRows(dc, 68, rows);
      // The marker is set 60000 samples, or 150 seconds, after the start of its segment, so that
      // it does not stand on the segment's left edge.
      const int x = Scale(std::int64_t(s->nMaxBin) * kHrvSegmentFrames, 1593, ts.samples) +
                    Scale(60000, 1593, ts.samples) + 200;
      Line(dc, x, 0, x, 20);
      MaxMarker(dc, x, 0, "M", false);
      // Shifts only x to the plot's start. The marker above still needed the chart's own origin
      // and so had to be drawn first.
      dc.SetWindowOrg(-201, top);
      GapLine line(dc);
      for (int j = 0; j < segments; ++j) {
        const std::int32_t v = s->values[j];
        if (v == INT_MAX) {
          line.Gap();
          continue;
        }
        // With inset, 0 is drawn 3 units above the row's lower line and the scale top still
        // reaches y 0, so small values do not merge with that line.
        const int y = band.inset ? hb - Scale(v, hb - 3, T) - 3 : hb - Scale(v, hb, T);
        const int yc = std::clamp(y, 0, hb);
        line.Add(Scale(std::int64_t(j) * kHrvSegmentFrames, 1593, ts.samples), yc);
        // Each segment is drawn as a tread from its start to its end, and INT_MAX leaves a gap for
        // a segment without a value.
        line.Add(Scale(std::int64_t(j + 1) * kHrvSegmentFrames, 1593, ts.samples), yc);
      }
    }
  }
  ChartTimeFrame(dc, ts, height);
}

// ------------------------------------------------------ blood pressure

namespace {

struct BpWindow {
  int xs = 0, xe = 0;  // night on the 1593-unit plot; 0, 0 without a night
};

BpWindow NightWindow(const TimeScale& ts, int width) {
  BpWindow w;
  if (!ts.HasNight() || ts.samples <= 0) return w;
  w.xs = Scale((ts.nightStart - ts.start) * 400, width, ts.samples);
  // The end is worked out before xs is clamped. A night from -100 with width 531 ends at 431; with
  // xs clamped first it would wrongly end at 531.
  w.xe = w.xs + Scale((ts.nightEnd - ts.nightStart) * 400, width, ts.samples);
  // Kept on the plot: a night before the record or past its end is cut.
  w.xs = std::clamp(w.xs, 0, width);
  w.xe = std::clamp(w.xe, 0, width);
  return w;
}

// Maps 20 to 280 mmHg to the panel, lower edge to top, and holds values outside at the edges: 120
// mmHg lies 100 / 260 of the height above the lower edge.
int Pressure(int v, int panel) { return panel - Scale(std::min(260, std::max(0, v - 20)), panel, 260); }

// The valid measurements in list order.
std::vector<const S_AD*> ValidMeasurements(const CQuorvelDoc& doc) {
  // The pointers refer to the document's own measurements, so the result is good only while that
  // list stays unchanged.
  std::vector<const S_AD*> out;
  for (const S_AD& m : doc.m_listAD)
    if (m.Valid()) out.push_back(&m);
  return out;
}

// The norm corridor in the (0, -41) origin for a panel of height P.
void NormCorridor(DrawContext& dc, const BpWindow& nw, int P, int dayHi, int dayLo, int nightHi, int nightLo) {
  // Limits are scaled like the measurements in Pressure but without its clamping, so a norm
  // outside 20 to 280 would be drawn off the panel.
  const auto y = [&](int v) { return P - Scale(v - 20, P, 260); };
  const int ud = y(dayHi), un = y(nightHi), ld = y(dayLo), ln = y(nightLo);
  // With a night, the first rectangle covers only the day after it; without one, it covers the
  // whole plot from x 203.
  const int x0 = nw.xe > 0 ? nw.xe + 200 : 203;
  dc.SelectPen(kCorridorPen);
  dc.FillSolidRect(x0, ud, 1796 - x0, ld - ud, kCorridorFill);
  Line(dc, x0, ud, 1796, ud);
  Line(dc, x0, ld, 1796, ld);
  if (nw.xe > 0) {
    // The day before the night exists only if the night starts more than 3 units in, as the fill
    // begins 3 units right of the column's line.
    if (nw.xs > 3) dc.FillSolidRect(203, ud, nw.xs - 3, ld - ud, kCorridorFill);
    dc.FillSolidRect(nw.xs + 200, un, nw.xe - nw.xs, ln - un, kCorridorFill);
    // Runs along the day limit, steps to the night limit and back, and ends where the line to the
    // right edge begins.
    const Point upper[] = {{203, ud}, {nw.xs + 200, ud}, {nw.xs + 200, un}, {nw.xe + 200, un}, {nw.xe + 200, ud}};
    const Point lower[] = {{203, ld}, {nw.xs + 200, ld}, {nw.xs + 200, ln}, {nw.xe + 200, ln}, {nw.xe + 200, ld}};
    dc.Polyline(upper);
    dc.Polyline(lower);
  }
}


int TimeX(const S_AD& m, const TimeScale& ts) { return Scale(m.nTime, 1593, ts.samples); }

}  // namespace

void DrawBpTrendGraph(DrawContext& dc, const CQuorvelDoc& doc, int h) {
  DcState state(dc);
  const TimeScale ts = TimeScale::Of(doc);
  const BpWindow nw = NightWindow(ts, 1593);
  ChartFrame(dc, h, Msg(140));
  // Pressure takes two thirds of the plot and pulse one third: a height of 483 gives 133 for pulse
  // and 266 for pressure.
  const int pulseP = (h - 83) / 3, P = 2 * pulseP;
  dc.SetWindowOrg(0, -41);
  dc.SelectPen(kThin);
  Line(dc, 0, P, 1797, P);
  Text(dc, 5, 0, Msg(79));
  Text(dc, 5, P, "ЧСС");
  dc.SetTextColor(kScaleText);
  for (int v = 50; v <= 250; v += 50) {
    const int y = P - Scale(v - 20, P, 260);
    dc.SelectPen(kMedium);
    Line(dc, 182, y, 200, y);
    dc.SelectPen(kLightGridPen);
    Line(dc, 200, y, 1798, y);
    Text(dc, 198, y + 1, Num(v), TA_RIGHT | TA_BOTTOM);
  }
  Text(dc, 198, P, "200", TA_RIGHT | TA_TOP);
  Text(dc, 198, P + pulseP, "20", TA_RIGHT | TA_BOTTOM);
  const AdNormRow& nr = doc.m_adNorm;
  // Drawn after the grid and before the curves, in the chart's x coordinates. The origin moves to
  // the plot only afterwards.
  NormCorridor(dc, nw, P, nr.nSysDayHigh, nr.nSysDayLow, nr.nSysNightHigh, nr.nSysNightLow);
  dc.SetWindowOrg(-201, -41);
  const std::vector<const S_AD*> valid = ValidMeasurements(doc);
  const auto poly = [&](auto value) {
    std::vector<Point> pts;
    for (const S_AD* m : valid) pts.push_back({TimeX(*m, ts), Pressure(value(*m), P)});
    // A single measurement makes no line, so at least two are needed for a curve to appear.
    if (pts.size() > 1) dc.Polyline(pts);
  };
  dc.SelectPen(kHeavy);
  poly([](const S_AD& m) { return m.nSys; });
  poly([](const S_AD& m) { return m.nDia; });
  dc.SelectPen(kThin);
  // Mean pressure is the diastolic plus a third of the difference: 120 over 80 gives 80 + 40 / 3 =
  // 93 in whole numbers.
  poly([](const S_AD& m) { return m.nDia + (m.nSys - m.nDia) / 3; });
  // Moves down by P, so the pulse has y 0 at the line that divides the two panels and its own
  // scale of 20 to 200.
  dc.SetWindowOrg(-201, -41 - P);
  dc.SelectPen(kMedium);
  std::vector<Point> pulse;
  for (const S_AD* m : valid)
    pulse.push_back({TimeX(*m, ts), pulseP - Scale(std::min(180, std::max(0, m->nPulse - 20)), pulseP, 180)});
  if (pulse.size() > 1) dc.Polyline(pulse);
  ChartTimeFrame(dc, ts, h);
}

void DrawBpLoadGraph(DrawContext& dc, const CQuorvelDoc& doc, int h, int pressure) {
  DcState state(dc);
  const bool sys = pressure == 0;
  const TimeScale ts = TimeScale::Of(doc);
  const BpWindow nw = NightWindow(ts, 1593);
  ChartFrame(dc, h, Msg(142) + Msg(sys ? 143 : 144));
  const int P = ((h - 83) / 2) * 2;
  const AdNormRow& nr = doc.m_adNorm;
  const int dayHi = sys ? nr.nSysDayHigh : nr.nDiaDayHigh, dayLo = sys ? nr.nSysDayLow : nr.nDiaDayLow;
  const int nightHi = sys ? nr.nSysNightHigh : nr.nDiaNightHigh, nightLo = sys ? nr.nSysNightLow : nr.nDiaNightLow;
  dc.SetWindowOrg(0, -41);
  Text(dc, 5, 0, Msg(sys ? 5 : 6));
  Text(dc, 5, 32, Msg(147));
  Text(dc, 5, 64, Fmt(Msg(145), dayHi, dayLo));
  Text(dc, 5, 96, Fmt(Msg(146), nightHi, nightLo));
  Text(dc, 198, 0, "280", TA_RIGHT | TA_TOP);
  Text(dc, 198, P, "20", TA_RIGHT | TA_BOTTOM);
  NormCorridor(dc, nw, P, dayHi, dayLo, nightHi, nightLo);
  dc.SetWindowOrg(-201, -41);
  const std::vector<const S_AD*> valid = ValidMeasurements(doc);
  const auto value = [&](const S_AD& m) { return sys ? m.nSys : m.nDia; };
  const auto limitY = [&](int v) { return P - Scale(v - 20, P, 260); };
  for (std::size_t i = 1; i < valid.size(); ++i) {
    const int xa = TimeX(*valid[i - 1], ts), xb = TimeX(*valid[i], ts);
    // Two measurements on the same column have no stretch to fill, and the interpolation below
    // would divide by zero.
    if (xb <= xa) continue;
    const int pa = value(*valid[i - 1]), pb = value(*valid[i]);
    for (int c = xa; c < xb; ++c) {
      // Straight line between neighbours: from 130 at column 100 to 150 at column 110, column 105
      // gets 20 * 5 / 10 + 130 = 140.
      const int p = (pb - pa) * (c - xa) / (xb - xa) + pa;
      const int y = Pressure(p, P);
      const bool night = nw.xs < nw.xe && nw.xs < c && c < nw.xe;
      const int upper = limitY(night ? nightHi : dayHi), lower = limitY(night ? nightLo : dayLo);
      // A smaller y is a higher pressure. The column is filled from the curve to the limit it has
      // crossed, by day or night limits as the column requires.
      if (y < upper) dc.FillSolidRect(c, y, 1, upper - y, kLoadFill);
      if (y > lower) dc.FillSolidRect(c, lower, 1, y + 1 - lower, kLoadFill);
    }
  }
  // Drawn after the fills, which would otherwise cover half of the line.
  dc.SelectPen(kHeavy);
  std::vector<Point> pts;
  for (const S_AD* m : valid) pts.push_back({TimeX(*m, ts), Pressure(value(*m), P)});
  if (pts.size() > 1) dc.Polyline(pts);
  ChartTimeFrame(dc, ts, h);
}

void DrawBpCosinorGraph(DrawContext& dc, const CQuorvelDoc& doc, const BpAnalysisResult& bp, int h) {
  DcState state(dc);
  const TimeScale ts = TimeScale::Of(doc);
  ChartFrame(dc, h, Msg(148), 32);
  const int P = ((h - 83) / 2) * 2;
  dc.SetWindowOrg(-201, -41);
  dc.SelectPen(kThin);
  const std::vector<const S_AD*> valid = ValidMeasurements(doc);
  const auto marker = [&](int kind, int x, int y) {
    if (kind == 0) {
      dc.Ellipse(x - 5, y - 5, x + 5, y + 5);
    } else if (kind == 1) {
      dc.Rectangle(x - 5, y - 5, x + 5, y + 5);
    } else {
      Line(dc, x - 5, y - 5, x + 5, y + 5);
      Line(dc, x - 5, y + 5, x + 5, y - 5);
    }
  };
  for (int s = 0; s < 3; ++s) {
    std::vector<Point> pts;
    for (const S_AD* m : valid) {
      const int v = s == 0 ? m->nSys : s == 1 ? m->nDia : m->nDia + (m->nSys - m->nDia) / 3;
      pts.push_back({TimeX(*m, ts), Pressure(v, P)});
    }
    if (pts.size() > 1) dc.Polyline(pts);
    for (const Point& p : pts) marker(s, p.x, p.y);
  }
  Text(dc, -196, 0, "мм.рт.ст");
  Text(dc, -4, 0, "280", TA_RIGHT | TA_TOP);
  Text(dc, -4, P, "20", TA_RIGHT | TA_BOTTOM);
  // j = 0, 1, 2: SBP, mean pressure, DBP (the block's quantities 0, 2, 1).
  static constexpr int kQuantity[3] = {kBpSys, kBpMean, kBpDia};
  // Matches the legend to the curves: the mean, second in the legend, is the third curve and has
  // the cross, while the diastolic has the square.
  static constexpr int kMarker[3] = {0, 2, 1};
  for (int j = 0; j < 3; ++j) {
    const int d = 160 * j;
    const std::int32_t* c = bp.block.nCosinor[kQuantity[j]];
    dc.SelectPen(kThin);
    Line(dc, -110, d + 168, -50, d + 168);
    marker(kMarker[j], -80, d + 168);
    Text(dc, -196, d + 184, j == 0 ? Msg(5) : j == 1 ? std::string("СрАД") : Msg(6), TA_LEFT | TA_BOTTOM);
    // Each value right-aligned at -7, narrowed when it would run into its label.
    const auto row = [&](int y, const std::string& label, const std::string& value) {
      Text(dc, -196, y, label, TA_LEFT | TA_BOTTOM);
      const Font body = dc.CurrentFont();
      // The room left is from 8 units after the label to -7: a label 100 wide leaves 81. It is
      // measured in the body font, before the narrower one is selected.
      dc.SelectFont(FittingFont(dc, value, -7 - (-196 + dc.GetTextExtent(label).cx + 8)));
      Text(dc, -7, y, value, TA_RIGHT | TA_BOTTOM);
      dc.SelectFont(body);
    };
    row(d + 216, Msg(149), Num(c[0]));
    row(d + 248, Msg(150), Num(c[1]));
    // The fitted cosine peaks where c[2] + m is 0, that is -c[2] minutes after the start. A start
    // at 10:00 with c[2] = -300 shows 15:00.
    row(d + 280, Msg(151), ClockLabel(ts.startTimeOfDay - std::int64_t(c[2]) * 60));
    // The legend and its values are written even without a finished analysis; only the fitted
    // curve is left out.
    if (!bp.block.bDone) continue;
    dc.SelectPen(kHeavy);
    std::vector<Point> curve;
    // One point per minute of the record; 24000 samples are one minute at 400 per second. The
    // cosine has a period of 1440 minutes, a full day.
    for (std::int64_t m = 0; 60 * m < ts.duration; ++m) {
      const int value10 =
          10 * c[0] + static_cast<int>(std::trunc(10.0 * c[1] * std::cos(M_PI * static_cast<double>(c[2] + m) / 720.0)));
      // value10 is in tenths of mmHg, which keeps the curve smooth; 200 and 2600 are the same 20
      // and 260 that Pressure uses. A level of 120 with amplitude 10 peaks at 1300, or 1100 / 2600
      // of the height.
      curve.push_back({Scale(24000 * m, 1593, ts.samples), P - Scale(value10 - 200, P, 2600)});
    }
    if (curve.size() > 1) dc.Polyline(curve);
  }
  ChartTimeFrame(dc, ts, h);
}

// ------------------------------------------------------- parameter sheet

namespace {

// The trend of one blood-pressure parameter beside the sheet's statistics.
struct TrendPainter {
  const CQuorvelDoc& doc;
  const BpStatistics& stats;
  DrawContext& dc;
  // Defaults only: DrawBpParamSheet sets all of these before calling Draw, to fit its narrower
  // plot.
  int totalWidth = 1800, baseline = 200, plotWidth = 1478, plotHeight = 190, left = 200, right = 122;

  int Y(int v) const { return plotHeight - Scale(v - 20, plotHeight, 260); }

  void Draw(int trendKind) {
    // The caller passes 47 plus the sheet's kind, so kind is again 0 systolic, 1 diastolic, 2
    // pulse pressure or 3 double product, and it indexes the statistics.
    const int kind = trendKind - 47;
    const TimeScale ts = TimeScale::Of(doc);
    const Pen oldPen = dc.SelectPen(kDotted);
    const Font oldFont = dc.SelectFont(ArialFont(26));
    int xn0 = 0, xn1 = 0;
    if (ts.HasNight() && ts.samples > 0) {
      xn0 = std::clamp(Scale((ts.nightStart - ts.start) * 400, plotWidth, ts.samples), 0, plotWidth);
      xn1 = std::clamp(xn0 + Scale((ts.nightEnd - ts.nightStart) * 400, plotWidth, ts.samples), 0, plotWidth);
    }
    const AdNormRow& nr = doc.m_adNorm;
    // Only systolic and diastolic pressure have norm limits; the other two kinds draw no limit
    // lines.
    if (!doc.m_listAD.empty() && kind <= 1) {
      const int limits[2][2] = {{kind == 0 ? nr.nSysDayHigh : nr.nDiaDayHigh, kind == 0 ? nr.nSysNightHigh : nr.nDiaNightHigh},
                                {kind == 0 ? nr.nSysDayLow : nr.nDiaDayLow, kind == 0 ? nr.nSysNightLow : nr.nDiaNightLow}};
      for (const auto& lim : limits) {
        const int yd = Y(lim[0]), yn = Y(lim[1]);
        Line(dc, left + xn1, yd, totalWidth - right, yd);
        Line(dc, left, yd, left + xn0, yd);
        if (xn1 > 0) {
          // Joins the day line on both sides of the night through the night's own level. Without a
          // night xn1 is 0 and the day line alone spans the plot.
          const Point night[] = {{left + xn0, yd}, {left + xn0, yn}, {left + xn1, yn}, {left + xn1, yd}};
          dc.Polyline(night);
        }
      }
    }
    // Maximum and minimum markers of the day and the night.
    dc.SelectPen(kHeavy);
    const BpKindStatistics& ks = stats.kind[static_cast<std::size_t>(kind)];
    const auto marker = [&](const S_AD& m, bool max) {
      int x = Scale(m.nTime, plotWidth, ts.samples);
      const bool nearEnd = plotWidth - x < 24;
      if (max) {
        Line(dc, x, 0, x, 20);
        if (nearEnd) Text(dc, x - 16 + 8, 0, "M", TA_RIGHT | TA_TOP);
        else Text(dc, x + 8, 0, "M", TA_LEFT | TA_TOP);
      } else {
        Line(dc, x, baseline, x, baseline - 20);
        if (nearEnd) Text(dc, x - 16 + 8, baseline, "m", TA_RIGHT | TA_BOTTOM);
        else Text(dc, x + 8, baseline, "m", TA_LEFT | TA_BOTTOM);
      }
    };
    // The extreme records of the day or night are used only when that part holds measurements.
    if (stats.nCount[kBpDay] >= 1) marker(ks.maxRecord[kBpDay], true);
    if (stats.nCount[kBpNight] > 0) marker(ks.maxRecord[kBpNight], true);
    if (stats.nCount[kBpDay] >= 1) marker(ks.minRecord[kBpDay], false);
    if (stats.nCount[kBpNight] > 0) marker(ks.minRecord[kBpNight], false);
    // Only the double product sheet shows the mean heart rate as a thin curve behind the
    // measurements. The object closes with this block, before the pens change below.
    if (trendKind == 50 && doc.m_trendHRV) {
      const CTrendHRV& tr = *doc.m_trendHRV;
      dc.SelectPen(kThin);
      const int steps = std::clamp(tr.m_nRRSteps, 0, CTrendHRV::kTrendBins);
      GapLine line(dc);
      for (int i = 0; i < steps; ++i) {
        const std::int32_t rr = tr.m_nRRMean[static_cast<std::size_t>(i)];
        if (rr == INT_MAX) {
          line.Gap();
          continue;
        }
        line.Add(Scale(i, plotWidth, steps) + left,
                 baseline - std::clamp(Scale(60000 / std::max(rr, 100) - 20, plotHeight, 220), 0, plotHeight));
      }
    }
    // The measurements; a has-previous flag, so a point at y = 0 (280 mmHg)
    // still joins the line.
    bool havePrev = false;
    int px = 0, pys = 0, pyd = 0, pypp = 0, pydp = 0;
    bool prevDp = false;
    for (const S_AD& m : doc.m_listAD) {
      if (!m.Valid()) continue;
      const int x = Scale(m.nTime, plotWidth, ts.samples) + left;
      // Pulse pressure is the difference of the two pressures, drawn on the same 20 to 280 scale.
      const int ys = Y(m.nSys), yd = Y(m.nDia), ypp = Y(m.nSys - m.nDia);
      if (kind <= 2) {
        // A grey bar joins the two pressures of each measurement. It is drawn before the lines
        // that meet at its ends.
        dc.SelectPen(kGreyPen);
        Line(dc, x, ys, x, yd);
      }
      if (havePrev) {
        if (kind <= 2) {
          // The sheet's own quantity gets the heavy line; the other pressure is drawn thin for
          // comparison.
          dc.SelectPen(kind == 0 ? kHeavy : kThin);
          Line(dc, px, pys, x, ys);
          dc.SelectPen(kind == 1 ? kHeavy : kThin);
          Line(dc, px, pyd, x, yd);
        }
        if (kind == 2) {
          dc.SelectPen(kHeavy);
          Line(dc, px, pypp, x, ypp);
        }
      }
      // The double product joins only measurements that have one.
      if (kind == 3 && m.nProduct != 0) {
        const int ydp = Y(m.nProduct);
        if (prevDp) {
          dc.SelectPen(kHeavy);
          Line(dc, px, pydp, x, ydp);
        }
        pydp = ydp;
        prevDp = true;
      }
      // For the double product, px moves only with measurements that have one, so px and pydp
      // always describe the same point and a line can bridge those without.
      if (kind != 3 || m.nProduct != 0) px = x;
      pys = ys, pyd = yd, pypp = ypp;
      havePrev = true;
    }
    dc.SelectPen(oldPen);
    dc.SelectFont(oldFont);
  }
};

}  // namespace

void DrawBpParamSheet(DrawContext& dc, const CQuorvelDoc& doc, const BpAnalysisResult& bp, int height, int kind) {
  DcState state(dc);
  kind = std::clamp(kind, 0, 3);
  // The first two kinds have norm limits and so two more text rows, above and below the trend,
  // which changes most of the positions below.
  const bool tall = kind <= 1;
  dc.SetWindowExt(1801, height + 1);
  dc.SetWindowOrg(0, 0);
  dc.SelectPen(kThin);
  dc.SelectFont(ArialFont(34));
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetBkMode(TRANSPARENT);
  dc.SelectPen(kHeavy);
  const Point border[] = {{1, 1}, {1797, 1}, {1797, height - 3}, {1, height - 3}, {1, 1}};
  dc.Polyline(border);
  dc.SelectPen(kMedium);
  dc.FillSolidRect(3, 3, 1792, 37, kBeige);
  Line(dc, 1, 40, 1797, 40);
  Line(dc, 1000, 40, 1000, height - 3);
  if (tall) {
    Line(dc, 1, 80, 1000, 80);
    Line(dc, 1, height - 43, 1000, height - 43);
  }
  dc.SelectFont(ArialFont(36, true));
  Text(dc, 50, 2, Msg(1 + kind));
  dc.SelectFont(ArialFont(34));
  if (tall) {
    const BpLoad& above = bp.block.load[kLoadWhole][kind == 0 ? kSysAbove : kDiaAbove];
    const BpLoad& below = bp.block.load[kLoadWhole][kind == 0 ? kSysBelow : kDiaBelow];
    // The text from Msg is a temporary that lives until the end of this statement, so its c_str()
    // may be passed on but not kept.
    Text(dc, 50, 42, Fmt(Msg(7), Msg(kind == 0 ? 5 : 6).c_str(), TimeIndex(above.nSecondsBeyond, above.nSeconds)));
    Text(dc, 50, height - 43, Fmt(Msg(8), TimeIndex(below.nSecondsBeyond, below.nSeconds)));
  }
  const int b = tall ? 5 : 4;
  // Shades the night's rows. They start at the fifth row with four rows of 42 (168) on tall
  // sheets, and at the fourth with three (126) on the others.
  dc.FillSolidRect(1008, 42 * b, 784, tall ? 168 : 126, kLightGrey);
  Text(dc, 1020, 44, Msg(9));
  Text(dc, 1020, tall ? 212 : 170, Msg(10));
  Text(dc, 1020, tall ? 380 : 296, Msg(11));
  const TimeScale ts = TimeScale::Of(doc);
  for (int row = 1; row <= 10; ++row) {
    const BpStatRow r = FormatBpStatRow(doc, bp, row, kind);
    // A row without a value is left blank but keeps its place, so the rows after it still line up
    // with the shading and headings.
    if (r.value.empty()) continue;
    const int y = 44 + 42 * (row - 1);
    Text(dc, 1120, y, r.value);
    Text(dc, 1750, y, r.remark, TA_RIGHT | TA_TOP);
  }
  // The trend's height is what remains under the title and above the time frame: 83 units go on
  // every sheet, and 80 more on tall ones for the two text rows.
  const int d = tall ? height - 163 : height - 83;
  TrendPainter painter{doc, bp.stats, dc};
  painter.totalWidth = 1000;
  painter.baseline = d;
  painter.plotWidth = 996;
  painter.plotHeight = d - 10;
  painter.left = 2;
  painter.right = 2;
  // Puts y 0 under the title line at 40, or under the text row at 80 on tall sheets, since the
  // painter draws from its own top.
  dc.SetWindowOrg(0, tall ? -80 : -40);
  painter.Draw(47 + kind);
  if (tall) {
    // Leaves room below the axis for both the time frame and the text row at the foot; the grid
    // ends just under the upper text row.
    dc.SetWindowOrg(0, 83 - height);
    DrawTrendFrame(dc, ts, height - 165, 1000);
  } else {
    dc.SetWindowOrg(0, 44 - height);
    DrawTrendFrame(dc, ts, height - 84, 1000);
  }
}

}  // namespace report
