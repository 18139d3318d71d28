/*
 * Pure coordinate and scale arithmetic for the trend graphs, kept free of drawing so that curves,
 * limit lines and clicks share the same mapping.
 */
#include "workstation/views/st_trend_model.h"

#include <algorithm>
#include <climits>

#include "platform/arith.h"
#include "workstation/core/mark_types.h"

using platform::MulDiv;

StTrendLayout LayoutStTrends(int width, int height, int panelW) {
  StTrendLayout l;
  l.panelW = panelW;
  l.plotW = width - l.panelW - l.labelW - 2;
  l.rowPitch = height / l.rows - 1;
  l.rowH = height / l.rows - 3;
  return l;
}

int StScale(int maxUv, int minUv) {
  if (maxUv > 800 || minUv < -800) return 1200;
  if (maxUv > 400 || minUv < -400) return 800;
  return 400;
}

int StValueY(int uv, int scale, int rowH) {
  // Zero lies in the middle and values beyond the scale stick to the edge: 200 at scale 400 on a
  // row of 100 gives 25.
  return rowH / 2 - MulDiv(std::clamp(uv, -scale, scale), rowH, 2 * scale);
}

// Not clamped to the row: 600 ms is 100 per minute and lies halfway up, but very short intervals
// give a negative y.
int HeartRateY(int rrMs, int rowH) { return rowH - MulDiv(60000 / std::max(100, rrMs) - 20, rowH, 160); }

int TrendBinX(int bin, int bins, int plotW, std::int64_t binFrames, std::int64_t samples) {
  if (bins <= 0 || samples <= 0) return 0;
  // An incomplete last bin leaves the right end empty: 10 bins of 100 frames in a record of 1050
  // cover 952 of 1000 pixels.
  const std::int64_t covered = std::int64_t(plotW) * bins * binFrames / samples;
  return static_cast<int>(std::int64_t(bin + 1) * covered / bins);
}

int StRowNavType(int row) { return row == 0 ? MarkType::Rhythm : row + 35; }

std::int64_t StBinPosition(int bin, std::int64_t samples, std::int64_t durationSeconds, int periodMinutes) {
  const std::int64_t bins = durationSeconds / 60 / std::max(1, periodMinutes);
  if (bins <= 0) return 0;
  return (std::int64_t(bin) * samples + bins / 2) / bins;
}

std::string StValueText(std::int32_t v) { return v == INT_MAX ? "(?)" : "(" + std::to_string(v) + ")"; }
