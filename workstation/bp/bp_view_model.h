#pragma once
// What the BP view draws, without Qt: the stacked page bands with their
// vertical tabs, the shared time and pressure scales, and the trends page
// (bars, SBP/DBP/mean polylines, norm lines) built from the document's
// measurement list. The widget (bp/ui) draws this model.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "workstation/bp/bp_analysis.h"
#include "workstation/bp/osc_context.h"
#include "workstation/bp/measure_oscillogram.h"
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


using Segment = std::pair<Point, Point>;

// The night as x positions of the time scale; both 0 without a night
// (only when its end lies after its start).
struct NightX {
  int x0 = 0, x1 = 0;
  bool Inside(int x) const { return x1 > x0 && x >= x0 && x <= x1; }
};
NightX NightPositions(const CQuorvelDoc& doc, int drawW);

// Pressure load page: for one quantity (kBpSys or kBpDia), the vertical
// fill lines of the parts beyond the limit lines, the two limit lines and
// the measurement polyline, in a band of drawW x bandHeight (top 0).
struct LoadChart {
  std::vector<Segment> above, below;  // fill lines beyond the upper, the lower limit
  std::vector<Segment> upper, lower;  // limit lines, day and night pieces
  std::vector<Point> line;
};
LoadChart BuildLoadChart(const CQuorvelDoc& doc, int quantity, int drawW, int bandHeight);

// The four legend rows of a load band ("Ин.Пл.", "Ин.Пл.N", "Ин.Вр.",
// "Ин.Изм.") for the whole-record group, as many as a band of `bandHeight`
// holds (rows at y 16, 28, 40, 52 while the band is taller than 15, 27,
// 39, 51); none when the group has no analysed seconds.
std::vector<std::string> LoadLegend(const BpLoad& group, int bandHeight);

// Pulse (or any value - offset in 0..range) polyline of the valid
// measurements in a band of height h.
std::vector<Point> ValueLine(const CQuorvelDoc& doc, std::int32_t S_AD::*field, int offset, int range, int drawW,
                             int h);

// Histograms page: each histogram's frame, shaded norm range, step line
// and texts, in a band of drawW x bandHeight at x 98.
struct HistogramBox {
  int x = 0, y = 0, w = 0, h = 0;
  int quantity = 0, period = 0;
  int normX0 = 0, normX1 = 0;  // shaded norm range
  std::vector<Point> steps;
  std::string above, below;    // "%d%% (>%d)", "%d%% (<%d)" (three-row layout)
  std::string caption;         // over the box, may be empty
};
// `night`: a valid night period (nine histograms, else three); three rows
// when nine and the band is at least 90 high.
std::vector<HistogramBox> LayoutHistograms(const BpAnalysisBlock& block, const AdNormRow& norm, bool night,
                                           int drawW, int bandHeight, const std::function<std::string(int)>& messages);

// Cosinor page: per series shown (SBP; mean and DBP too when the band is
// taller than 139) its sub-band, measurement polyline, fitted curve and
// text block (when taller than 140).
struct CosinorSeries {
  int quantity = 0;
  int top = 0, height = 0;
  std::vector<Point> measured, fitted;
  std::vector<std::string> texts;
};
std::vector<CosinorSeries> BuildCosinor(const CQuorvelDoc& doc, const BpAnalysisBlock& block, int drawW,
                                        int bandHeight, const std::function<std::string(int)>& messages);

// Signal page: the loaded trace and its display measurement in a band of
// drawW x bandHeight (top 0, time from x 99).
struct SignalChart {
  bool bError = false;                 // grey background
  std::vector<Segment> pulses;         // vertical lines, valid first
  std::vector<bool> pulseValid;
  std::vector<Segment> validLevels;    // valid pulses back to x 99
  std::vector<Point> envelope1, envelope2;
  std::vector<Point> circles1, circles2;
  std::vector<Point> sysMarker, diaMarker;  // three points each, empty without a result
  std::vector<int> stopX;              // two x, empty when outside the trace
  std::vector<Point> pressure, filtered;
  std::vector<std::string> texts;      // left texts
  int sys = 0, dia = 0;
};
inline constexpr int kSignalX = 99;
inline constexpr int kTraceRate = 160;  // samples a second of a cuff trace
SignalChart BuildSignalChart(const std::vector<std::int16_t>& trace, const OscContext& ctx,
                             const OscDisplay& display, const std::vector<std::int16_t>& filtered, bool error,
                             int drawW, int bandHeight, const std::function<std::string(int)>& messages);
// x of trace sample s, y of raw pressure p on the signal page.
int SignalX(int s, int drawW, int length);
int SignalY(int p, int rawMin, int rawMax, int h);

// The cells of a row of the measurement list: number, time, SBP, "/",
// DBP, pulse, comment.
std::vector<std::string> ListRowTexts(const S_AD& m, int row, std::int64_t recordStart);

}  // namespace bpview
