#pragma once
// The arithmetic of the progress bar with text (CProgressCtrlText): how
// much of the bar is filled, the bands of its colour gradient and its
// text. A range whose ends are equal, or a position outside the range,
// fills nothing and gives 0.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace progress_text {

inline constexpr unsigned kShowPercent = 0x100;
inline constexpr unsigned kShowPosition = 0x200;
inline constexpr unsigned kFollowBar = 0x1000;

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

bool InRange(int pos, int lower, int upper);
// The filled part of `length` pixels.
int FilledLength(int pos, int lower, int upper, int length);
// (pos - lower) x 100 / (upper - lower).
int Percent(int pos, int lower, int upper);

struct Band {
  int from = 0, to = 0;  // pixels from the bar's start, [from, to)
  Rgb colour;
};
// The gradient through `colours` over `fullLength`, cut at `filled`: n - 1
// equal segments, each of k bands (k the largest component difference,
// at most the segment's length, at least 1; 1 when `lowColour`).
std::vector<Band> GradientBands(const std::vector<Rgb>& colours, int fullLength, int filled, bool lowColour = false);

// The text: "%d" in `format` takes the value, "%%" is a "%"; an empty
// format means "%d%%" for the percentage and "%d" for the position.
// Nothing when neither style bit is set.
std::string BarText(std::string_view format, unsigned style, int pos, int lower, int upper);

}  // namespace progress_text
