#pragma once
// The P-Q and Q-T zebras without the window: the curves of the three 60-
// pixel bands over the whole record (P-Q and P, or Q-T, QTc and R-R, per
// analysis bin; heart rate per trend bin), one point per bin in arrays
// sized to the record. A point at y 60 has no value and breaks its curve.
// Plain C++.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/gdi_types.h"

struct PqQtResults;
class CTrendHRV;

inline constexpr int kZebraBandH = 60;

struct PqZebraCurves {
  std::array<std::vector<platform::gui::Point>, 3> upper;  // P-Q, P / Q-T, QTc, R-R
  std::array<std::vector<platform::gui::Point>, 3> rate;   // min, mean, max rate
  int rrScale = 1600;
};

// y in a band of a value scaled against `full` (0 = no value -> 60).
int ZebraY(int value, int full);
// y of the heart rate of an R-R (20..200 per minute; below 100 ms counts
// as 100; INT_MAX or 0 -> 60).
int ZebraRateY(int rrMs);

PqZebraCurves BuildPqZebraCurves(const PqQtResults* r, const CTrendHRV* trend, std::int64_t samples,
                                 std::int64_t durationSeconds, int drawW, int labelW, bool qt);

// Runs of consecutive points whose y is not 60, each a polyline.
std::vector<std::vector<platform::gui::Point>> SplitPolylineGaps(const std::vector<platform::gui::Point>& points);
// The value text at a bin: "  %d", or "  ...  " without a value.
std::string ZebraValueText(int value);
