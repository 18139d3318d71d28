#pragma once
// The R-R intervalogram of a 5-minute HRV segment: the resampled series
// (1024 values at 293 ms) as a bar graph on screen, and the two report
// pictures, the smoothed series RR(t) and the raw beat-by-beat series
// RR(n), each into any drawing context.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/gui/draw_context.h"
#include "platform/gui/picture.h"
#include "workstation/core/records.h"

using RrSeries = std::array<std::int32_t, 1024>;

// The demonstration series shown before any segment: 750 + 120 sin(i pi / 32).
RrSeries DemoRrSeries();

// Screen column i (0..511) of the series: the mean of values 2i and 2i+1.
int RrColumnValue(const RrSeries& tach, int column);
// Height of a column of `value` ms on a plot of `plotH` (200..1800 ms).
int RrColumnHeight(int value, int plotH);

struct RrScreen {
  int width = 0, height = 0;
  int labelW = 100;
  bool invalid = false;              // the segment's series was not usable
  SampleIndex segStart = 0;          // first beat of the segment
  SampleIndex winStart = 0, winEnd = 0;  // the strip's window
};
void DrawRrScreen(platform::gui::DrawContext& dc, const RrSeries& tach, const RrScreen& s);

// The report picture of `kind` (1 smoothed RR(t), 0 raw RR(n)) in a
// logical window of 1801 x height; `timeText` names a record position.
void DrawIntervalogram(platform::gui::DrawContext& dc, int height, int kind, const RrSeries& tach,
                       SampleIndex segStart, std::span<const QrsBeatRecord> beats,
                       const std::function<std::string(SampleIndex)>& timeText);
// The same recorded: 1801 x 200 units, 180.1 x 20.1 mm.
platform::gui::Picture IntervalogramPicture(int kind, const RrSeries& tach, SampleIndex segStart,
                                            std::span<const QrsBeatRecord> beats,
                                            const std::function<std::string(SampleIndex)>& timeText);
