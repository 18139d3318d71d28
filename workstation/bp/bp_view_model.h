#pragma once
// What the BP view draws, without Qt: the stacked page bands with their
// vertical tabs, the shared time and pressure scales, and the trends page
// (bars, SBP/DBP/mean polylines, norm lines) built from the document's
// measurement list. The widget (bp/ui) draws this model.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "workstation/core/quorvel_doc.h"

namespace bpview {

constexpr int kLegendWidth = 98;  // left legend area, pixels
constexpr int kTabStripWidth = 14;
constexpr int kPressureMin = 20;
constexpr int kPressureMax = 280;

enum BpPage : int { kPageTrends = 0, kPageLoad = 1, kPageCosinor = 2, kPageHistograms = 3, kPageSignal = 4 };

// The tab captions, in page order.
const char* PageCaption(int page);

struct Band {
  int top = 0;
  int height = 0;
};

// The bands of `pageCount` (4 or 5) pages stacked in a client of `height`:
// collapsed pages get H / 9 with 4 pages (H / 10 with 5), the selected page
// H - 3 (H / 9) (H - 4 (H / 10)).
std::vector<Band> LayoutPages(int height, int pageCount, int selected);

// x of a record sample: 98 + sample * drawW / samples.
int TimeX(SampleIndex sample, int drawW, SampleIndex samples);
// y of a pressure in a band of height H, the value kept to 20..280 mmHg.
int PressureY(int value, int bandHeight);

// The caption as it fits `maxWidth`: whole when it fits, else shortened one
// character at a time with "..." appended until it fits (UTF-8 aware).
std::string FitCaption(std::string_view text, int maxWidth, const std::function<int(std::string_view)>& measure);

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct TrendChart {
  std::vector<std::pair<Point, Point>> bars;  // SBP to DBP at every measurement
  std::vector<Point> sys, dia, mean;           // valid measurements only
  std::vector<int> gridY;                      // 50..250 mmHg
  // Norm lines: per line, its segments (day value outside the night, night value inside).
  std::vector<std::vector<std::pair<Point, Point>>> norms;
};

// The trends chart of `doc`'s list in a band of drawW x bandHeight (band top
// 0); the norm lines come from the document's age norms.
TrendChart BuildTrendChart(const CQuorvelDoc& doc, int drawW, int bandHeight);

// Index of the first measurement at or after `pos` (the last one when none);
// -1 for an empty list.
int MeasurementAtPosition(const CBPList& list, SampleIndex pos);

}  // namespace bpview
