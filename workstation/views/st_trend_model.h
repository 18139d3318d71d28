#pragma once
// The S-T trend graphs without the window: four stacked rows over the
// whole record (heart rate, then the S-T level of each lead), their
// scales, coordinates and texts, the extremes' positions and the
// navigation a row click selects. Plain C++.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "workstation/core/records.h"

struct StTrendLayout {
  int labelW = 97;
  int panelW = 60;  // right panel with the extremes
  int plotW = 0;
  int rowPitch = 0;
  int rowH = 0;
  int rows = 4;
};
StTrendLayout LayoutStTrends(int width, int height, int panelW);

// The scale of a lead row, microvolts: 400, 800 when the lead's extremes
// pass +-400, 1200 when they pass +-800.
int StScale(int maxUv, int minUv);
// Row-relative y of an S-T value on a row of height `rowH`.
int StValueY(int uv, int scale, int rowH);
// Row-relative y of the heart rate of an R-R (20..180 per minute over the
// row; an R-R below 100 ms counts as 100).
int HeartRateY(int rrMs, int rowH);
// x of trend bin `bin` (the end of the bin) of `bins` over the part of the
// plot covered by whole bins.
int TrendBinX(int bin, int bins, int plotW, std::int64_t binFrames, std::int64_t samples);

// The mark type the previous/next navigation walks after a click on row
// `row`: 9 (rhythm) for the heart-rate row, 36..38 for the leads.
int StRowNavType(int row);
// The record position of trend bin `bin` (commands 33927/33928).
std::int64_t StBinPosition(int bin, std::int64_t samples, std::int64_t durationSeconds, int periodMinutes);

// "(%d)" or "(?)" of a value (INT_MAX none).
std::string StValueText(std::int32_t v);
