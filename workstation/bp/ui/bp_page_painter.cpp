/*
 * Turns the geometry from bp_view_model into drawing calls. DrawGraphAD stacks the bands; for each
 * it lays out the legend, draws the page through DrawBpPage, then draws the legend and the tab.
 * The legend comes first because the axis labels must avoid its rectangles. DrawBpPage shifts the
 * origin, so the page functions work in coordinates of their own band, while the legend and the
 * tabs use those of the whole view. Pen, font, brush and alignment are state of the DrawContext,
 * so a function sets what it needs before drawing.
 */
#include "workstation/bp/ui/bp_page_painter.h"

#include <algorithm>
#include <cstdio>

#include "platform/arith.h"
#include "platform/oletime.h"
#include "workstation/bp/bp_view_model.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/units.h"

using namespace platform::gui;
using namespace bpview;

namespace {

// The colours are COLORREF values with red in the lowest byte: 196 is a dark red, 0xC400 a green
// and 0xFF8080 a light blue.
constexpr COLORREF kSysColor = 196;
constexpr COLORREF kDiaColor = 0xC400;
constexpr COLORREF kMeanColor = 0xFF8080;
constexpr COLORREF kSysLimit = 0xB4B4FF;
constexpr COLORREF kDiaLimit = 0xB4FFB4;
constexpr COLORREF kBarColor = 0xDCDCDC;
constexpr COLORREF kGridColor = 0xE6E6E6;
constexpr COLORREF kTextColor = 0x646464;
constexpr COLORREF kCursorColor = 255;
constexpr COLORREF kWhite = RGB(255, 255, 255);

Font TabFont() {
  Font f = Arial(-16);  // 12 points at 96 pixels an inch
  // Escapement counts tenths of a degree, so 900 makes the text run upwards.
  f.escapement = 900;
  return f;
}

Font TextFont(int height = -11) { return Arial(height); }

// The largest character height from `from` down to `to` (negative
// heights) with which every text is at most `maxWidth` wide; `to` when none.
int FitTextHeight(DrawContext& dc, const std::vector<std::string>& texts, int maxWidth, int from, int to) {
  int h = from;
  // Negative heights grow towards zero, so each step makes the font smaller. From -11 to -8 the
  // loop measures -11, -10 and -9, and returns -8 unmeasured if none of them fits.
  for (; h < to; ++h) {
    // This leaves the last measured font selected, which is not always the one returned, so
    // callers select their font again afterwards.
    dc.SelectFont(TextFont(h));
    int widest = 0;
    for (const std::string& t : texts) widest = std::max(widest, dc.GetTextExtent(t).cx);
    if (widest <= maxWidth) break;
  }
  return h;
}

void Polyline(DrawContext& dc, const std::vector<bpview::Point>& points, int top = 0) {
  // A single point makes no line: a lone measurement shows in the trends by its bar alone.
  if (points.size() < 2) return;
  std::vector<platform::gui::Point> p;
  p.reserve(points.size());
  for (const auto& q : points) p.push_back({q.x, q.y + top});
  dc.Polyline(p);
}

// `top` moves points computed from a band's own top down to where that band lies in the page.
void Segments(DrawContext& dc, const std::vector<Segment>& segments, int top = 0) {
  for (const auto& [a, b] : segments) {
    dc.MoveTo(a.x, a.y + top);
    dc.LineTo(b.x, b.y + top);
  }
}

// The trends chart in a band of height h at `top`; the reduced form has no
// grid and no norm lines.
void DrawTrendChart(DrawContext& dc, const BpPageData& d, int drawW, int top, int h, bool full,
                    const std::vector<Rect>& keepClear) {
  const CQuorvelDoc& doc = *d.doc;
  const TrendChart chart = BuildTrendChart(doc, drawW, h);
  if (full) {
    // The grid and the norm lines are drawn before the bars and curves, which therefore lie over
    // them.
    dc.SelectPen({PS_DOT, 1, kGridColor});
    for (std::size_t i = 0; i < chart.gridY.size(); ++i) {
      dc.MoveTo(kLegendWidth, top + chart.gridY[i]);
      dc.LineTo(kLegendWidth + drawW, top + chart.gridY[i]);
    }
    dc.SetTextColor(kTextColor);
    dc.SelectFont(TextFont());
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    for (const BpAxisLabel& label : LayoutTrendAxisLabels(dc, chart.gridY, top, keepClear))
      dc.TextOut(label.rect.left, label.rect.top, label.text);
    // The first two norm entries are the systolic limits, the others the diastolic ones. The
    // colour depends on this order in BuildTrendChart.
    for (std::size_t i = 0; i < chart.norms.size(); ++i) {
      dc.SelectPen({PS_DOT, 1, i < 2 ? kSysLimit : kDiaLimit});
      Segments(dc, chart.norms[i], top);
    }
  }
  dc.SelectPen({PS_SOLID, 1, kBarColor});
  Segments(dc, chart.bars, top);
  if (d.byTime) {
    // The by-minute series, one point per minute where the value is set.
    const BpAnalysisBlock& b = d.study->analysis.block;
    const COLORREF colours[3] = {kSysColor, kDiaColor, kMeanColor};
    for (int q = 0; q < 3; ++q) {
      // A minute without a value is left out, so the curve runs straight from its neighbour before
      // to its neighbour after, without a gap.
      std::vector<bpview::Point> points;
      for (int m = 0; m < BpAnalysisBlock::kByMinute; ++m)
        if (b.nByMinute[q][m] >= 1)
          points.push_back({TimeX(SampleIndex(m) * kSampleRate * 60, drawW, doc.m_nSamples),
                            PressureY(b.nByMinute[q][m], h)});
      dc.SelectPen({PS_SOLID, 1, colours[q]});
      Polyline(dc, points, top);
    }
    // The by-minute curves replace the lines through the single measurements; the bars drawn above
    // stay.
    return;
  }
  dc.SelectPen({PS_SOLID, 1, kSysColor});
  Polyline(dc, chart.sys, top);
  dc.SelectPen({PS_SOLID, 1, kDiaColor});
  Polyline(dc, chart.dia, top);
  dc.SelectPen({PS_SOLID, 1, kMeanColor});
  Polyline(dc, chart.mean, top);
}

void DrawTrends(DrawContext& dc, const BpPageData& d, int drawW, int h, bool full, const std::vector<Rect>& keepClear) {
  if (!full) {
    DrawTrendChart(dc, d, drawW, 0, h, false, keepClear);
    return;
  }
  // The pressure chart takes the upper half and three strips share the rest. With h = 600 the
  // chart has 300 pixels and the strips start at 300, 400 and 500. A remainder of one or two
  // pixels stays blank at the bottom.
  const int upper = h / 2;
  DrawTrendChart(dc, d, drawW, 0, upper, true, keepClear);
  const int small = (h - upper) / 3;
  struct Row {
    int offset, range;
    COLORREF colour;
    // A pointer to member lets one loop draw three different fields of the measurement.
    std::int32_t S_AD::*field;
  };
  const Row rows[3] = {{20, 80, 0xFF0000, &S_AD::nPulsePressure},
                       {20, 180, 0x800000, &S_AD::nPulse},
                       {40, 260, 0xFF0000, &S_AD::nProduct}};
  for (int r = 0; r < 3; ++r) {
    const int top = upper + r * small;
    dc.SelectPen({PS_SOLID, 1, d.colors.btnShadow});
    dc.MoveTo(kLegendWidth, top);
    dc.LineTo(kLegendWidth + drawW, top);
    dc.SelectPen({PS_SOLID, 1, rows[r].colour});
    Polyline(dc, ValueLine(*d.doc, rows[r].field, rows[r].offset, rows[r].range, drawW, small), top);
  }
}

void DrawLoadBand(DrawContext& dc, const BpPageData& d, int quantity, int drawW, int top, int h, bool legend) {
  const LoadChart chart = BuildLoadChart(*d.doc, quantity, drawW, h);
  const COLORREF fill = quantity == kBpSys ? kSysLimit : kDiaLimit;
  dc.SelectPen({PS_SOLID, 1, fill});
  // The areas beyond the limits are filled by one vertical segment per pixel column. The limits
  // and the curve come later, or the fill would cover them.
  Segments(dc, chart.above, top);
  Segments(dc, chart.below, top);
  dc.SelectPen({PS_DOT, 1, fill});
  Segments(dc, chart.upper, top);
  Segments(dc, chart.lower, top);
  dc.SelectPen({PS_SOLID, 1, quantity == kBpSys ? kSysColor : kDiaColor});
  Polyline(dc, chart.line, top);
  // The chart itself needs only the document; the figures of the legend come from the study, so
  // without one the band is drawn bare.
  if (!legend || !d.study) return;
  const BpLoad& g = d.study->analysis.block.load[kLoadWhole][quantity == kBpSys ? kSysAbove : kDiaBelow];
  dc.SelectFont(TextFont());
  dc.SetTextColor(kTextColor);
  dc.SetTextAlign(TA_RIGHT | TA_BASELINE);
  const std::vector<std::string> rows = LoadLegend(g, h);
  // The baselines are 12 pixels apart from 16 down, which has to agree with the number of rows
  // LoadLegend allows for the height.
  for (std::size_t i = 0; i < rows.size(); ++i) dc.TextOut(90, top + 16 + 12 * static_cast<int>(i), rows[i]);
}

void DrawLoad(DrawContext& dc, const BpPageData& d, int drawW, int h, bool full) {
  if (!full) {
    DrawLoadBand(dc, d, kBpSys, drawW, 0, h, false);
    return;
  }
  // Two pressure bands of 40% each leave about 20% for the pulse: 240, 240 and 120 pixels of 600.
  // LayoutBpLegend places its pulse row at 80% to stand beside that strip, so the two shares
  // belong together.
  const int band = h * 40 / 100;
  DrawLoadBand(dc, d, kBpSys, drawW, 0, band, true);
  DrawLoadBand(dc, d, kBpDia, drawW, band, band, true);
  dc.SelectPen({PS_SOLID, 1, d.colors.btnShadow});
  for (int y : {band, 2 * band}) {
    dc.MoveTo(kLegendWidth, y);
    dc.LineTo(kLegendWidth + drawW, y);
  }
  dc.SelectPen({PS_SOLID, 1, 0x800000});
  // The strip takes all that is left, including the rounding: with h = 603 the bands are 241 each
  // and the strip is 121.
  Polyline(dc, ValueLine(*d.doc, &S_AD::nPulse, 20, 180, drawW, h - 2 * band), 2 * band);
}

void DrawHistograms(DrawContext& dc, const BpPageData& d, int drawW, int h, bool full) {
  if (!d.study) return;
  const CQuorvelDoc& doc = *d.doc;
  // A night within the record adds the day and night boxes to those of the whole record, nine
  // instead of three.
  const bool night = doc.NightInRecord();
  const std::vector<HistogramBox> boxes =
      LayoutHistograms(d.study->analysis.block, doc.m_adNorm, night, drawW, full ? h : std::min(h, 89), d.messages);
  const COLORREF pens[3] = {kSysColor, kDiaColor, kMeanColor};
  dc.SelectFont(TextFont());
  dc.SetTextColor(kTextColor);
  for (const HistogramBox& b : boxes) {
    // The norm range goes in first, one pixel inside the frame, so that the frame and the curve
    // stay visible on it. Reversed limits or a very low box give an empty rectangle, not a
    // negative size.
    dc.FillSolidRect(b.normX0, b.y + 1, std::max(0, b.normX1 - b.normX0), std::max(0, b.h - 2), 0xF5F5F5);
    dc.SelectPen({PS_SOLID, 1, 0xDCDCDC});
    // With a filled brush the rounded frame would paint over the norm range.
    dc.SelectBrush(Brush::Hollow());
    dc.RoundRect(b.x, b.y, b.x + b.w, b.y + b.h, 8, 8);
    dc.SelectPen({PS_SOLID, 1, pens[b.quantity]});
    // The boxes already carry page coordinates, so no offset is added here.
    Polyline(dc, b.steps);
    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    if (!b.above.empty()) dc.TextOut(b.x + b.w - 4, b.y + 2, b.above);
    if (!b.below.empty()) dc.TextOut(b.x + b.w - 4, b.y + 14, b.below);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    if (!b.caption.empty()) {
      // Nine boxes in one row leave a caption less room than its text: it
      // is cut at its box's right edge instead of running into the next.
      Rect r{b.x + 2, std::max(0, b.y - 16), b.x + b.w, b.y};
      dc.DrawText(b.caption, r, DT_LEFT | DT_TOP | DT_SINGLELINE);
    }
  }
}

void DrawCosinor(DrawContext& dc, const BpPageData& d, int drawW, int h, bool full) {
  if (!d.study) return;
  const std::vector<CosinorSeries> series =
      BuildCosinor(*d.doc, d.study->analysis.block, drawW, full ? h : std::min(h, 139), d.messages);
  const COLORREF colours[3] = {kSysColor, kDiaColor, kMeanColor};
  dc.SelectFont(TextFont());
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  for (const CosinorSeries& s : series) {
    // Only a series below another one gets a separating line; the first starts at the page's top.
    if (s.top > 0) {
      dc.SelectPen({PS_SOLID, 1, d.colors.btnShadow});
      dc.MoveTo(kLegendWidth, s.top);
      dc.LineTo(kLegendWidth + drawW, s.top);
    }
    dc.SelectPen({PS_SOLID, 1, kBarColor});
    Polyline(dc, s.measured);
    dc.SelectPen({PS_SOLID, 1, colours[s.quantity]});
    Polyline(dc, s.fitted);
    dc.SetTextColor(colours[s.quantity]);
    // The texts start 4 pixels right of the tab strip, and the 6 taken off the width leave 2
    // pixels free before the plot. Each series fits its own font.
    const int fontH = FitTextHeight(dc, s.texts, kLegendWidth - kTabStripWidth - 6, -11, -8);
    dc.SelectFont(TextFont(fontH));
    // The row step is the character height plus one: a height of -11 gives 12 pixels.
    for (std::size_t i = 0; i < s.texts.size(); ++i)
      dc.TextOut(kTabStripWidth + 4, s.top + 4 + (1 - fontH) * static_cast<int>(i), s.texts[i]);
    dc.SelectFont(TextFont());
  }
}

void DrawSignal(DrawContext& dc, const BpPageData& d, int drawW, int h, bool full) {
  if (!d.study) return;
  const BpStudy& st = *d.study;
  // The measurement whose trace is shown.
  const int shown = st.nLoadedIndex;
  const bool error = shown >= 0 && shown < static_cast<int>(d.doc->m_listAD.size()) &&
                     d.doc->m_listAD[static_cast<std::size_t>(shown)].nError != 0;
  // The trace of a failed measurement lies on a grey ground, painted over the white one from
  // DrawBpPage.
  if (error) dc.FillSolidRect(kLegendWidth, 1, drawW, std::max(0, h - 3), 0xF0F0F0);
  const SignalChart c =
      BuildSignalChart(st.trace, st.ctx, st.display, st.buffers.filtered, error, drawW, h, d.messages);
  if (c.pressure.empty()) return;
  // The collapsed form shows the pressure curve alone. In the full form the markers, envelopes and
  // stops are drawn before it, so the curve lies over them.
  if (full) {
    for (std::size_t i = 0; i < c.pulses.size(); ++i) {
      // `pulseValid` runs parallel to `pulses`; pulses not accepted get a paler grey.
      dc.SelectPen({PS_SOLID, 1, c.pulseValid[i] ? 0xDCDCDCu : 0xF3F3F3u});
      Segments(dc, {c.pulses[i]});
    }
    dc.SelectPen({PS_SOLID, 1, 0xDCDCDC});
    Segments(dc, c.validLevels);
    dc.SelectPen({PS_SOLID, 1, 0x0050C4});
    Polyline(dc, c.envelope1);
    dc.SelectPen({PS_SOLID, 1, 0xC45000});
    Polyline(dc, c.envelope2);
    dc.SelectPen({PS_SOLID, 1, 0x6464FF});
    Polyline(dc, c.sysMarker);
    dc.SelectPen({PS_SOLID, 1, 0x64FF64});
    Polyline(dc, c.diaMarker);
    dc.SelectPen({PS_SOLID, 1, 0x808080});
    for (int x : c.stopX) {
      dc.MoveTo(x, 0);
      dc.LineTo(x, h);
    }
    dc.SelectBrush(Brush::Hollow());
    for (int phase = 0; phase < 2; ++phase) {
      dc.SelectPen({PS_SOLID, 1, phase == 0 ? 0x0080FFu : 0xFF8000u});
      for (const bpview::Point& p : phase == 0 ? c.circles1 : c.circles2) dc.Ellipse(p.x - 2, p.y - 2, p.x + 3, p.y + 3);
    }
  }
  dc.SelectPen({PS_SOLID, 1, 0xBE0000});
  Polyline(dc, c.pressure);
  if (full) {
    dc.SelectPen({PS_SOLID, 1, 0xFF8080});
    Polyline(dc, c.filtered);
    const int fontH = FitTextHeight(dc, c.texts, kLegendWidth - kTabStripWidth - 6, -16, -10);
    // Rows here are set without the extra pixel used in the other legends: a height of -16 gives a
    // step of 16.
    const int line = -fontH;
    dc.SelectFont(TextFont(fontH));
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
      const int y = 4 + line * static_cast<int>(i);
      // A row that would pass the band's bottom ends the list. With h = 100 and a step of 16 the
      // last row starts at 84 and ends exactly at 100.
      if (y + line > h) break;
      // Rows 2 and 3 get dark red and dark green, the others dark blue, so the order of the texts
      // from BuildSignalChart matters here.
      dc.SetTextColor(i == 2 ? 128 : i == 3 ? 0x8000 : 0x800000);
      dc.TextOut(kTabStripWidth + 4, y, c.texts[i]);
    }
    // The trace cursor with the pressure there.
    const int len = static_cast<int>(st.trace.size());
    // A cursor of -1, or one beyond the end of a shorter trace, is not drawn.
    if (d.traceCursor >= 0 && d.traceCursor < len) {
      const int x = SignalX(d.traceCursor, drawW, len);
      dc.SelectPen({PS_SOLID, 1, kCursorColor});
      dc.MoveTo(x, 1);
      dc.LineTo(x, h - 2);
      char text[24];
      // The trace holds the pressure in eighths, so 960 is shown as 120.
      std::snprintf(text, sizeof text, "  %d", st.trace[static_cast<std::size_t>(d.traceCursor)] / 8);
      dc.SetTextColor(kCursorColor);
      dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
      dc.SelectFont(TextFont());
      dc.TextOut(86, h - 4, text);
    }
  }
}

void DrawLegend(DrawContext& dc, const std::vector<BpLegendRow>& rows) {
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  for (const BpLegendRow& r : rows) {
    dc.SelectFont(TextFont(r.fontHeight));
    dc.SetTextColor(r.color);
    dc.TextOut(r.rect.left, r.rect.top, r.text);
  }
}

}  // namespace

// Only measures and returns rows, but it does change the font of `dc`. Without a document, or with
// `selected` outside the list, there are no rows, and so nothing for the axis labels to avoid.
std::vector<BpLegendRow> LayoutBpLegend(DrawContext& dc, const BpPageData& d, int top, int h, bool trendsPage,
                                        bool loadPage) {
  std::vector<BpLegendRow> out;
  if (!d.doc) return out;
  const CQuorvelDoc& doc = *d.doc;
  if (d.selected < 0 || d.selected >= static_cast<int>(doc.m_listAD.size())) return out;
  const S_AD& m = doc.m_listAD[static_cast<std::size_t>(d.selected)];
  auto msg = [&](int n) { return d.messages ? d.messages(n) : std::string(); };
  struct Line {
    std::string text;
    COLORREF color;
  };
  std::vector<Line> lines;
  // Zero stands for a missing value and becomes dashes. Otherwise `format` has to take exactly one
  // int.
  auto row = [&](const std::string& name, int value, COLORREF colour, const char* format) {
    char text[48];
    if (value != 0)
      std::snprintf(text, sizeof text, format, value);
    else
      std::snprintf(text, sizeof text, "  ---");
    lines.push_back({name + text, colour});
  };
  int y = top + 4;
  if (loadPage) {
    // With h = 600 the row starts 484 pixels below the top, 4 pixels inside the pulse strip that
    // DrawLoad begins at 480.
    y = top + h * 80 / 100 + 4;
    row("ЧСС", m.nPulse, kTextColor, "  %d");
  } else {
    if (trendsPage) {
      // nTime counts samples from the start of the record, so it is divided by the sample rate to
      // give seconds.
      const std::int64_t t = doc.m_timeStart + m.nTime / kSampleRate;
      lines.push_back({platform::FormatLocalTime(t, "%H:%M:%S"), kTextColor});
      lines.push_back({platform::FormatLocalTime(t, "%d.%m.%y"), kTextColor});
    }
    row(msg(5), m.nSys, kSysColor, "  %d");
    // The mean is worked out here from the two pressures: 120 over 80 gives 80 + 40 / 3 = 93. If
    // both are zero the row shows dashes.
    if (h >= 36) row("СрАД", m.nSys || m.nDia ? m.nDia + (m.nSys - m.nDia) / 3 : 0, kMeanColor, "  %d");
    row(msg(6), m.nDia, kDiaColor, "  %d");
    if (trendsPage) {
      // The difference means something only with both pressures present; if one is missing, zero
      // leads to the dashes.
      row("Пульс.АД", m.nSys && m.nDia ? m.nSys - m.nDia : 0, kTextColor, "   %d");
      row("ЧСС", m.nPulse, kTextColor, "  %d");
      row("Инд.ДП", m.nProduct, kTextColor, "  %d");
    }
  }
  // Rows one character height apart, in the largest font from 11 down to
  // 8 pixels with which the widest fits the legend column.
  std::vector<std::string> texts;
  for (const Line& l : lines) texts.push_back(l.text);
  const int left = kTabStripWidth + 4;
  const int fontH = FitTextHeight(dc, texts, kLegendWidth - 2 - left, -11, -8);
  const int step = 1 - fontH;
  // FitTextHeight may have left another size selected, and the extents below must match the font
  // the rows are drawn in.
  dc.SelectFont(TextFont(fontH));
  for (const Line& l : lines) {
    // The first row that would cross the band's bottom ends the list, so the order of `lines` is
    // also their priority.
    if (y + step > top + h) break;
    const Size size = dc.GetTextExtent(l.text);
    // The rectangle encloses the measured text, not the column's full width, so an axis label may
    // still stand beside a short row.
    out.push_back({{left, y, left + size.cx, y + size.cy}, l.text, l.color, fontH});
    y += step;
  }
  return out;
}

std::vector<BpAxisLabel> LayoutTrendAxisLabels(DrawContext& dc, const std::vector<int>& gridY, int top,
                                               const std::vector<Rect>& keepClear) {
  std::vector<BpAxisLabel> out;
  dc.SelectFont(TextFont());
  const TextMetrics tm = dc.GetTextMetrics();
  for (std::size_t i = 0; i < gridY.size(); ++i) {
    // The labels count up in steps of 50 from the first grid line, so `gridY` has to start with
    // the line for 50 and run upwards in pressure.
    const std::string text = std::to_string(50 * static_cast<int>(i + 1));
    const Size size = dc.GetTextExtent(text);
    // Right-aligned at the axis with the baseline 4 pixels under the grid
    // line; where the legend is, just inside the plot above the line.
    const int baseline = top + gridY[i] + 4;
    // The rectangle's top is the baseline less the font's ascent. With the grid line at 130, an
    // ascent of 10 and a height of 12 it runs from 124 to 136.
    Rect r{96 - size.cx, baseline - tm.ascent, 96, baseline - tm.ascent + size.cy};
    // The comparisons are strict, so rectangles that merely touch do not count as overlapping.
    const bool taken = std::any_of(keepClear.begin(), keepClear.end(), [&](const Rect& k) {
      return r.left < k.right && k.left < r.right && r.top < k.bottom && k.top < r.bottom;
    });
    if (taken) {
      const int y = top + gridY[i] - size.cy;
      r = {kLegendWidth + 3, y, kLegendWidth + 3 + size.cx, y + size.cy};
    }
    out.push_back({r, text});
  }
  return out;
}

void DrawBpPage(DrawContext& dc, const BpPageData& data, int page, int x, int y, int w, int h, bool full,
                const std::vector<Rect>& keepClear) {
  // Times are scaled by the number of samples, so a record without any has no time axis to draw
  // on.
  if (!data.doc || w <= kLegendWidth || h <= 0 || data.doc->m_nSamples <= 0) return;
  // Saving and restoring undoes the shifted origin, and with it the pens, fonts and alignment
  // chosen by the page, so the caller goes on in view coordinates.
  const int saved = dc.SaveDC();
  dc.OffsetViewportOrg(x, y);
  // DrawGraphAD uses the same width for the record cursor; the two must stay equal or the cursor
  // drifts away from the charts.
  const int drawW = std::max(0, w - kLegendWidth - 4);
  dc.SetBkMode(TRANSPARENT);
  // The ground stops short of the band's last two rows of pixels, where the separator lines are
  // drawn.
  dc.FillSolidRect(kLegendWidth, 1, drawW, std::max(0, h - 3), kWhite);
  switch (page) {
    case kPageTrends: DrawTrends(dc, data, drawW, h, full, keepClear); break;
    case kPageLoad: DrawLoad(dc, data, drawW, h, full); break;
    case kPageCosinor: DrawCosinor(dc, data, drawW, h, full); break;
    case kPageHistograms: DrawHistograms(dc, data, drawW, h, full); break;
    case kPageSignal: DrawSignal(dc, data, drawW, h, full); break;
    default: break;
  }
  dc.RestoreDC(saved);
}

void DrawGraphAD(DrawContext& dc, const BpPageData& data, int width, int height, int page, int pageCount) {
  if (width <= 0 || height <= 0) return;
  const CQuorvelDoc* doc = data.doc;
  if (!doc || doc->m_listAD.empty() || doc->m_nSamples <= 0) {
    dc.FillSolidRect(0, 0, width, height, kWhite);
    return;
  }
  dc.FillSolidRect(0, 0, width, height, data.colors.btnFace);
  const int drawW = std::max(0, width - kLegendWidth - 4);
  const std::vector<Band> bands = LayoutPages(height, pageCount, page);
  dc.SetBkMode(TRANSPARENT);
  for (int p = 0; p < pageCount; ++p) {
    const Band& b = bands[static_cast<std::size_t>(p)];
    const bool full = p == page;
    std::vector<BpLegendRow> legend;
    // The trends band has a legend in both forms, with the time, pulse and further rows only when
    // selected. The load band has one only when selected.
    if (p == kPageTrends || (p == kPageLoad && full))
      legend = LayoutBpLegend(dc, data, b.top, b.height, p == kPageTrends && full, p == kPageLoad);
    // The chart's labels keep clear of the legend (in the page's coordinates).
    std::vector<Rect> keepClear;
    // Legend rows are in view coordinates, while the page draws from its own top, so the band's
    // top is taken off.
    for (const BpLegendRow& r : legend) keepClear.push_back({r.rect.left, r.rect.top - b.top, r.rect.right, r.rect.bottom - b.top});
    DrawBpPage(dc, data, p, 0, b.top, width, b.height, full, keepClear);
    DrawLegend(dc, legend);

    // The tab caption, rotated, in the tab strip.
    dc.SelectFont(TabFont());
    dc.SetTextColor(data.colors.btnText);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    // The caption runs along the height of the band, so it is the height that limits its length.
    const std::string caption = FitCaption(PageCaption(p), b.height - 4, [&](std::string_view t) {
      return dc.GetTextExtent(t).cx;
    });
    const int textW = dc.GetTextExtent(caption).cx;
    // The text runs upwards from its starting point, which therefore lies half a text length below
    // the middle. In a band of 100 pixels from 0, a caption of 60 starts at 80 and ends at 20.
    dc.TextOut(0, b.top + (b.height + textW) / 2, caption);
    if (!full) {
      // A small plus sign, 7 pixels across, marks a collapsed band.
      dc.SelectPen({PS_SOLID, 1, data.colors.btnText});
      dc.MoveTo(2, b.top + 5);
      dc.LineTo(9, b.top + 5);
      dc.MoveTo(5, b.top + 2);
      dc.LineTo(5, b.top + 9);
    }
    if (p + 1 < pageCount) {
      const int y = b.top + b.height - 2;
      dc.SelectPen({PS_SOLID, 1, data.colors.btnShadow});
      dc.MoveTo(0, y);
      dc.LineTo(width, y);
      dc.SelectPen({PS_SOLID, 1, RGB(64, 64, 64)});
      dc.MoveTo(0, y + 1);
      dc.LineTo(width, y + 1);
    }
  }
  // The record position, down to the histogram band.
  const int x = TimeX(doc->m_nCurPos, drawW, doc->m_nSamples);
  dc.SelectPen({PS_SOLID, 1, kCursorColor});
  dc.MoveTo(x, 1);
  dc.LineTo(x, bands[kPageHistograms].top);
}
