#pragma once
// The report's analysis pictures, drawn with one coordinate system: 0.1 mm
// logical units, 1801 wide and (height + 1) high, y growing downwards (the
// trend page alone turns y upwards), with the trend time frame under every
// trend chart. Each painter draws into a DrawContext whose window it sets
// itself; Make* record a painter into a picture of the report's size.
//
//   DrawTrendFrame    the time frame under a trend: night shading, ticks,
//                     clock labels, hour grid above it
//   DrawTimeStrip     the time strip over a whole picture
//   DrawTrendPage     a trend graph of the add-trend dialog (selectors 0..6)
//   DrawIntervalTrend the P-Q, P, heart-rate, QTc and Q-T trends
//   DrawPQHistogram, DrawQTHistogram   the interval distributions
//   DrawHRVTrends     the HRV index trends (time or frequency domain)
//   DrawBpParamSheet  one blood-pressure parameter sheet (kinds 0..3)
//   DrawBpTrendGraph, DrawBpLoadGraph, DrawBpCosinorGraph

#include <cstdint>
#include <string>

#include "platform/gui/draw_context.h"
#include "platform/gui/picture.h"

class CQuorvelDoc;
struct BpAnalysisResult;

namespace report {

// What the time axes read of the record.
struct TimeScale {
  std::int64_t duration = 0;  // seconds
  std::int64_t samples = 0;   // frames
  std::int64_t start = 0;     // time_t of the record start
  std::int64_t nightStart = 0, nightEnd = 0;  // time_t; a night only when start < end
  std::int64_t startTimeOfDay = 0;  // seconds since local midnight
  bool HasNight() const { return nightStart < nightEnd; }
  static TimeScale Of(const CQuorvelDoc& doc);
};

void DrawTrendFrame(platform::gui::DrawContext& dc, const TimeScale& ts, int gridDepth, int width);
void DrawTimeStrip(platform::gui::DrawContext& dc, const TimeScale& ts, int gridBottom);

void DrawTrendPage(platform::gui::DrawContext& dc, const CQuorvelDoc& doc, int height, int selector);
void DrawIntervalTrend(platform::gui::DrawContext& dc, const CQuorvelDoc& doc, int height, int type);
void DrawPQHistogram(platform::gui::DrawContext& dc, const CQuorvelDoc& doc, int height);
void DrawQTHistogram(platform::gui::DrawContext& dc, const CQuorvelDoc& doc, int height);
void DrawHRVTrends(platform::gui::DrawContext& dc, const CQuorvelDoc& doc, int height, bool timeDomain);

void DrawBpParamSheet(platform::gui::DrawContext& dc, const CQuorvelDoc& doc, const BpAnalysisResult& bp, int height,
                      int kind);
void DrawBpTrendGraph(platform::gui::DrawContext& dc, const CQuorvelDoc& doc, int height);
void DrawBpLoadGraph(platform::gui::DrawContext& dc, const CQuorvelDoc& doc, int height, int pressure);
void DrawBpCosinorGraph(platform::gui::DrawContext& dc, const CQuorvelDoc& doc, const BpAnalysisResult& bp, int height);

// Records a painter into a report picture 1801 x (height + 1) units whose
// size on paper is `himetricHeight` hundredths of a millimetre high.
template <typename Painter>
platform::gui::Picture RecordReportPicture(int height, int himetricHeight, Painter&& paint) {
  platform::gui::PictureRecorder rec({1801, height + 1});
  rec.Dc().SetMapMode(platform::gui::MM_ANISOTROPIC);
  paint(rec.Dc());
  platform::gui::Picture pic = rec.Finish();
  pic.SetPhysicalSize({18010, himetricHeight});
  return pic;
}

}  // namespace report
