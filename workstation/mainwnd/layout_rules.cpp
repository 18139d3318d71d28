/*
 * Pure arithmetic on pixel sizes and ratios, with no state between calls. Ratio pairs are first
 * clamped against the usable height and then turned into row heights; the other functions work on
 * pixels directly.
 */
#include "workstation/mainwnd/layout_rules.h"

#include <algorithm>
#include <cstdio>

int UsableHeight(int height) { return std::max(0, height - 18); }

bool ClampRowRatios(std::array<float, 2>& p, int rows, int usable) {
  constexpr float kMin = 110.0f;
  if ((rows != 2 && rows != 3) || usable < rows * 110) return false;
  const float h = static_cast<float>(usable);
  const float m = kMin / h;
  for (float& v : p) v = std::clamp(v, 0.0f, 1.0f);
  if (rows == 2) {
    if (h * p[0] < kMin) {
      p[0] = m;
      p[1] = 1 - p[0];
    }
    if (h * p[1] < kMin) {
      p[1] = m;
      p[0] = 1 - p[1];
    }
  } else {
    // With usable 400, m is 0.275: the pair {0.7, 0.2} first becomes {0.7, 0.275}, which leaves
    // the last row 10 pixels, so the larger share drops to 0.425 and the last row gets 120.
    if (h * p[0] < kMin) p[0] = m;
    if (h * p[1] < kMin) p[1] = m;
    // The room check above guarantees an end: each step leaves both rows at
    // least m, and three rows of m fit.
    for (int guard = 0; h * (1 - p[0] - p[1]) < kMin && guard < 64; ++guard) {
      float& larger = p[0] > p[1] ? p[0] : p[1];
      larger = std::max(m, larger - m);
    }
  }
  for (float& v : p) v = std::clamp(v, 0.0f, 1.0f);
  return true;
}

std::array<int, 2> RatioRows(const std::array<float, 2>& p, int usable) {
  const int a = std::max(0, usable);
  const int base0 = p[0] == 1.0f ? a + 30 : a;
  return {static_cast<int>(p[0] * static_cast<float>(base0)), static_cast<int>(p[1] * static_cast<float>(a))};
}

std::array<int, 2> StripRowFit(int stripLogicalHeight, int height) {
  // A strip of 200 in a height of 900 gives rows of 659 and 232.
  const int row1 = std::min(stripLogicalHeight + 32, height / 3);
  return {std::max(0, height - row1 - 9), std::max(0, row1)};
}

int ClampUpperBar(int y, int bottom, int minRow0, int minRow1) {
  int h0 = std::max(y - 4, minRow0);
  // Applied last, so the lower row's minimum wins when both do not fit.
  if (bottom - h0 - 4 < minRow1) h0 = bottom - minRow1 - 4;
  return std::max(0, h0);
}

HrvGraphsLayout LayoutHrvGraphs(int w, int h, bool oneGraph) {
  HrvGraphsLayout l;
  if (oneGraph) {
    l.first = {1, 1, w - 2, h - 2};
    return l;
  }
  // Compares the graph size each arrangement allows; 1000 x 200 gives 142 against 100, so side by
  // side, while a tie is stacked.
  const int s1 = std::max(std::min(w / 4, h / 2), std::min(h, (2 * (w / 2)) / 7));
  const int s2 = std::max(std::min((2 * w) / 7, h / 2), std::min(h / 4, w / 2));
  if (s2 < s1) {
    l.kind = HrvGraphsLayout::Kind::SideBySide;
    l.first = {1, 1, w / 2 - 3, h - 2};
    l.second = {w / 2 + 2, 1, w - w / 2 - 3, h - 2};
  } else {
    l.kind = HrvGraphsLayout::Kind::Stacked;
    l.first = {1, 1, w - 2, h / 2 - 3};
    l.second = {1, h / 2 + 2, w - 2, h - h / 2 - 3};
  }
  return l;
}

std::string CaliperText(int microvolts, int milliseconds) {
  if (milliseconds == -1) return {};
  char text[96];
  std::snprintf(text, sizeof text, "A=%dmkv  T=%dms", microvolts, milliseconds);
  std::string result = text;
  if (milliseconds > 2) {
    // 800 ms gives 75 per minute.
    std::snprintf(text, sizeof text, "  HR: %d /min", 60000 / milliseconds);
    result += text;
  }
  return result;
}

std::vector<int> FitStripRow(std::vector<int> sizes, int stripRow, int need, int minOther) {
  if (stripRow < 0 || stripRow >= static_cast<int>(sizes.size())) return sizes;
  const auto strip = static_cast<std::size_t>(stripRow);
  // Each pass either meets the need or brings one donor down to minOther, which rules it out from
  // then on, so the loop ends. {300, 100, 200} with strip row 1, need 250 and minOther 110 becomes
  // {150, 250, 200}.
  while (sizes[strip] < need) {
    std::size_t donor = strip;
    for (std::size_t i = 0; i < sizes.size(); ++i)
      if (i != strip && sizes[i] > minOther && (donor == strip || sizes[i] > sizes[donor])) donor = i;
    if (donor == strip) break;
    const int give = std::min(need - sizes[strip], sizes[donor] - minOther);
    sizes[donor] -= give;
    sizes[strip] += give;
  }
  return sizes;
}
