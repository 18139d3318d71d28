/*
 * Turns a series of 1024 R-R values into pixel columns for the screen and into line graphics for
 * the report. On screen, two neighbouring values make one of 512 columns, averaged by
 * RrColumnValue and scaled by RrColumnHeight before DrawRrScreen colours it by the strip's window.
 * The report side draws either the series as a curve or the beats as bars, on the same 200 to 1800
 * scale, and IntervalogramPicture records that drawing. No state is kept between calls.
 */
#include "workstation/views/rr_intervalogram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "platform/arith.h"

using namespace platform::gui;

// One sine period takes 64 values, so the series holds 16 waves between 630 and 870.
RrSeries DemoRrSeries() {
  RrSeries t{};
  for (int i = 0; i < 1024; ++i)
    t[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(750 + 120 * std::sin(i * std::numbers::pi / 32));
  return t;
}

// An out-of-range column takes the nearest end pair: column 600 reads values 1022 and 1023. The
// 64-bit sum cannot overflow on two large values.
int RrColumnValue(const RrSeries& tach, int column) {
  const std::size_t i = static_cast<std::size_t>(std::clamp(column, 0, 511)) * 2;
  return static_cast<int>((std::int64_t(tach[i]) + tach[i + 1]) / 2);
}

// A value of 1000 on a 160-pixel plot gives 160 * 800 / 1600 = 80. Values of 200 or less give 0.
int RrColumnHeight(int value, int plotH) {
  return std::clamp(static_cast<int>(std::int64_t(plotH) * (value - 200) / 1600), 0, std::max(0, plotH));
}

void DrawRrScreen(DrawContext& dc, const RrSeries& tach, const RrScreen& s) {
  dc.FillSolidRect(0, 0, s.width, s.height, RGB(255, 255, 255));
  dc.SelectFont(Arial(15));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  const int top = 4, bottom = s.height - 4;
  const int plotH = std::max(0, bottom - top);
  int x0 = s.labelW;
  // A wide window centres the 512 columns in the space right of the labels: width 800 with labelW
  // 100 gives x0 = 194.
  if (s.width > 512 + s.labelW + 40) x0 = s.labelW + (s.width - s.labelW - 512) / 2;
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  dc.TextOut(4, top, "RR(t) мc");
  dc.TextOut(4, top + 16, "Сглаженный");
  dc.SetTextAlign(TA_RIGHT | TA_TOP);
  dc.TextOut(x0 - 3, top, "1800");
  dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
  dc.TextOut(x0 - 3, bottom, "200");
  for (int i = 0; i < 512; ++i) {
    const int x = x0 + i;
    if (x >= s.width) break;
    // 234.4 frames per column from the segment's first beat.
    const SampleIndex pos = s.segStart + static_cast<SampleIndex>(std::int64_t(i) * 1172 / 5);
    const bool inWindow = pos >= s.winStart && pos <= s.winEnd;
    const int h = RrColumnHeight(RrColumnValue(tach, i), plotH);
    // A column without height is filled pale over the whole plot, which keeps gaps in the series
    // visible.
    if (h == 0) {
      dc.FillSolidRect(x, top, 1, plotH, RGB(248, 248, 248));
      continue;
    }
    dc.FillSolidRect(x, bottom - h, 1, h, inWindow ? RGB(148, 209, 221) : RGB(118, 179, 191));
  }
  if (s.invalid) {
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.TextOut(x0 + 256, top, "Спектральный анализ выполнить невозможно.");
  }
}

void DrawIntervalogram(DrawContext& dc, int height, int kind, const RrSeries& tach, SampleIndex segStart,
                       std::span<const QrsBeatRecord> beats, const std::function<std::string(SampleIndex)>& timeText) {
  dc.SelectFont(Arial(32));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SelectPen({PS_SOLID, 1, RGB(0, 0, 0)});
  // The vertical axis runs from y = 5 to height - 10, so d is its length: 185 for height 200,
  // where a value of 1000 scales to 92.
  const int d = height - 15;
  dc.MoveTo(200, 5);
  dc.LineTo(200, height - 10);
  dc.LineTo(1795, height - 10);
  dc.SetTextAlign(TA_RIGHT | TA_TOP);
  dc.TextOut(195, 5, "1800");
  dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
  dc.TextOut(195, height - 10, "200");
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  dc.TextOut(10, 50, kind == 1 ? "RR(t) мc" : "RR(n) мc");
  dc.TextOut(10, 85, kind == 1 ? "Сглаженный" : "Исходный");
  const auto scaled = [d](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>((v - 200) * d / 1600, 0, d)); };
  const auto text = [&timeText](SampleIndex p) { return timeText ? timeText(p) : std::string(); };
  if (kind == 1) {
    std::vector<Point> run;
    const auto flush = [&] {
      if (run.size() > 1) dc.Polyline(run);
      run.clear();
    };
    for (int k = 0; k < 1024; ++k) {
      const std::int32_t v = tach[static_cast<std::size_t>(k)];
      // A zero breaks the curve: the run so far is drawn and no line crosses the gap. A run of a
      // single point draws nothing.
      if (v == 0) {
        flush();
        continue;
      }
      run.push_back({205 + k * 1590 / 1024, height - 10 - std::min(d, scaled(v))});
    }
    // Draws the run that reaches the last value, which no zero has ended.
    flush();
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(210, 2, text(segStart));
    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    dc.TextOut(1790, 2, text(segStart + 120000));
    return;
  }
  // The binary search needs the beats sorted by nPos.
  auto it = std::lower_bound(beats.begin(), beats.end(), segStart,
                             [](const QrsBeatRecord& b, SampleIndex p) { return b.nPos < p; });
  std::int64_t sum = 0;
  int n = 0;
  SampleIndex last = segStart;
  for (; it != beats.end(); ++it) {
    const std::int64_t rr = std::max(0, it->nRR);
    // Bars stand at the running sum of R-R, not at the beat's position: a sum of 150000 lands at x
    // = 1000. The beat that would take the sum past 300000 ends the graph, so x stays within
    // 205..1795.
    if (sum + rr > 300000) break;
    sum += rr;
    const int x = 205 + platform::MulDiv(static_cast<int>(sum), 1590, 300000);
    dc.MoveTo(x, height - 10);
    dc.LineTo(x, height - 10 - scaled(rr));
    last = it->nPos;
    ++n;
  }
  char buf[96];
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  std::snprintf(buf, sizeof buf, "n = 0 (%s)", text(segStart).c_str());
  dc.TextOut(210, 2, buf);
  dc.SetTextAlign(TA_RIGHT | TA_TOP);
  std::snprintf(buf, sizeof buf, "n = %d (%s)", n, text(last).c_str());
  dc.TextOut(1790, 2, buf);
}

Picture IntervalogramPicture(int kind, const RrSeries& tach, SampleIndex segStart, std::span<const QrsBeatRecord> beats,
                             const std::function<std::string(SampleIndex)>& timeText) {
  PictureRecorder rec({1801, 200});
  DrawIntervalogram(rec.Dc(), 200, kind, tach, segStart, beats, timeText);
  Picture p = rec.Finish();
  p.SetPhysicalSize({18010, 2010});
  return p;
}
