#pragma once
// The arithmetic of the frame's splitters and panes, free of widgets: row
// ratios and their clamping, the strip row fit, the bar-drag limits, the
// layout of the heart-rate-variability graphs pane and the caliper text of
// the strip pane.

#include <array>
#include <string>
#include <vector>

// Usable height of a splitter: its height less the 18 pixels of the bars.
int UsableHeight(int height);

// Raises every row of `pair` (the first two rows of a splitter of `rows`
// rows, the last row taking the rest) to at least 110 pixels of the usable
// height `usable`. Nothing is changed (false) when the splitter has no room
// for that many rows of 110 pixels, or is not a two- or three-row splitter;
// the fractions stay within [0, 1].
bool ClampRowRatios(std::array<float, 2>& pair, int rows, int usable);

// Row heights from a ratio pair: row 0 = p0 x A (A + 30 when p0 is exactly
// 1.0, which pushes the second row out of view), row 1 = p1 x A.
std::array<int, 2> RatioRows(const std::array<float, 2>& pair, int usable);

// The strip row fit: row 1 = min(stripHeight + 32, height / 3), row 0 =
// height - row 1 - 9.
std::array<int, 2> StripRowFit(int stripLogicalHeight, int height);

// Row sizes with the strip's row `stripRow` grown to `need` pixels where
// the other rows can give it while they keep `minOther` (the largest gives
// first); the total stays.
std::vector<int> FitStripRow(std::vector<int> sizes, int stripRow, int need, int minOther);

// Where the upper bar of a two-row splitter may go while dragged: at least
// minRow0 from the top, and leaving at least minRow1 + 4 above the bottom.
int ClampUpperBar(int y, int bottom, int minRow0, int minRow1);

// The heart-rate-variability graphs pane: one graph, two side by side or
// two stacked, and the rectangles of the graphs (x, y, w, h).
struct PaneRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PaneRect&) const = default;
};
struct HrvGraphsLayout {
  enum class Kind { One, SideBySide, Stacked } kind = Kind::One;
  PaneRect first, second;
};
HrvGraphsLayout LayoutHrvGraphs(int width, int height, bool oneGraph);

// The strip pane's text for a caliper notice: "" for -1 ms, else
// "A=%dmkv  T=%dms", with "  HR: %d /min" when ms is above 2.
std::string CaliperText(int microvolts, int milliseconds);
