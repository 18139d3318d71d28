/*
 * Computes what the HRV graphs show before anything is drawn: panel and plot rectangles, index
 * texts, the spectrum's scale and the scatterogram's pixels. The functions keep no state and
 * depend only on their arguments. HrvComputable is the shared test for a usable value, behind both
 * text functions.
 */
#include "workstation/views/hrv_graphs_model.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/arith.h"

// Tries the panel height for one row (o) and for two (u) and takes the larger, a tie going to two
// rows. The periodogram is 1.5 times as wide as high, so a row needs 3.5 heights, hence 2 * l / 7.
// A client of 1400 x 400 gives o = 400 and u = 200: one row, 398 high.
HrvGraphsGeometry LayoutHrvPanels(int l, int m) {
  HrvGraphsGeometry g;
  const int o = std::min(2 * l / 7, m);
  const int u = std::min(m / 2, l / 2);
  if (u < o) {
    const int w = o - 2;
    const int pw = w * 3 / 2;
    // The 6 gives back the 2 pixels taken from each of the three panels, so the gaps share what is
    // really left.
    const int gap = std::max(0, (l - 3 * o - w / 2 + 6) / 4);
    const int y = std::max(0, (m - w) / 2);
    g.oneRow = true;
    g.periodogram = {gap, y, pw, w};
    g.histogram = {2 * gap + pw, y, w, w};
    g.scatter = {3 * gap + pw + w, y, w, w};
  } else {
    const int w = std::max(0, u - 2);
    const int pw = w * 3 / 2;
    const int gy = std::max(0, (m - 2 * w) / 3);
    const int gx = std::max(0, (l - 2 * w) / 3);
    g.oneRow = false;
    g.periodogram = {std::max(0, (l - pw) / 2), gy, pw, w};
    g.histogram = {gx, 2 * gy + w, w, w};
    g.scatter = {2 * gx + w, 2 * gy + w, w, w};
  }
  return g;
}

HrvRect HrvPlotRect(const HrvRect& p, bool periodogram, double scale) {
  // Each margin is rounded by itself before they are added, so a sum may differ from the scaled
  // total by a pixel or so.
  const auto k = [scale](int v) { return static_cast<int>(v * scale + 0.5); };
  HrvRect r{p.x + k(20) + k(18), p.y + k(20) + k(4), p.w - 2 * k(20), p.h - 2 * k(20)};
  if (periodogram) {
    r.x += k(6) - k(5);
    r.w -= 2 * k(6);
  } else {
    r.w -= k(12);  // room for the last tick label
  }
  // A panel smaller than its margins gives an empty plot, not a negative size.
  r.w = std::max(0, r.w);
  r.h = std::max(0, r.h);
  return r;
}

bool HrvComputable(std::int32_t v) { return v != INT_MAX && v >= 0; }

std::string HrvIndexText(std::int32_t v) { return HrvComputable(v) ? std::to_string(v) : "---"; }

std::string HrvRatioText(std::int32_t lfhf) {
  if (!HrvComputable(lfhf)) return "---";
  if (lfhf == 0) return "--";
  char buf[32];
  // A stored 153 reads "1.5".
  std::snprintf(buf, sizeof buf, "%.1f", lfhf / 100.0);
  return buf;
}

int PeriodogramFullScale(const std::int32_t* spectrum) {
  int peak = 0;
  // Bin 0 is left out, as in the drawn curve. Without a spectrum the scale is 2500, so the axis
  // can still be labelled.
  if (spectrum)
    for (int k = 1; k < 150; ++k) peak = std::max(peak, spectrum[k]);
  return peak >= 2200 ? 5000 : 2500;
}

std::string HrvWindowName(int window) {
  switch (window) {
    case 1: return " (w/Blackman)";
    case 2: return " (w/Hahn)";
    case 3: return " (w/Hamming)";
    default: return " (w/none)";
  }
}

std::vector<ScaleColour> MakeScatterPixels(const std::uint16_t (*scatter)[400], const ColorPalette& scale,
                                           int fullScale) {
  constexpr int N = 400;
  std::vector<ScaleColour> px(static_cast<std::size_t>(N * N), ScaleRGB(255, 255, 255));
  const auto put = [&px](int x, int y, ScaleColour c) {
    if (x >= 0 && x < N && y >= 0 && y < N) px[static_cast<std::size_t>(y * N + x)] = c;
  };
  // The diagonal goes in first, so that cells cover it.
  for (int i = 0; i < N; ++i) put(i, N - 1 - i, ScaleRGB(220, 220, 220));
  if (!scatter) return px;
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N - 1; ++j) {
      const int c = scatter[i][j];
      if (c == 0) continue;
      // A count equal to fullScale gives index 255, half of it 127. Neighbouring cells overlap,
      // and the one painted later wins.
      const ScaleColour colour = ColourScaleValue(scale, platform::MulDiv(c, 256, fullScale) - 1);
      put(i, N - 1 - j, colour);
      put(i + 1, N - 1 - j, colour);
      put(i, N - j, colour);
      put(i + 1, N - j, colour);
    }
  return px;
}
