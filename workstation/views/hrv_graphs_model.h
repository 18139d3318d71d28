#pragma once
// The HRV graphs of one period without the window: where the periodogram,
// the R-R histogram and the scatterogram go in a client area, their
// scales, the texts of their indices (values that could not be computed
// read "---") and the scatterogram's 400 x 400 picture in scale colours.
// Plain C++.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "workstation/views/colour_scale.h"

struct HrvRect {
  int x = 0, y = 0, w = 0, h = 0;
  int Right() const { return x + w; }
  int Bottom() const { return y + h; }
  bool operator==(const HrvRect&) const = default;
};

struct HrvGraphsGeometry {
  bool oneRow = true;
  HrvRect periodogram, histogram, scatter;  // the panels
};
// Panels of a client of width l and height m (screen pixels).
HrvGraphsGeometry LayoutHrvPanels(int l, int m);
// The plot inside a panel: inset by 20, moved 18 right and 4 down; the
// periodogram's a further 6 narrower on each side and 5 to the left. The
// margins grow by `scale` for larger fonts (report pictures).
HrvRect HrvPlotRect(const HrvRect& panel, bool periodogram, double scale = 1.0);

// The numbers one period shows (the HRV engine's working block).
struct HrvGraphsData {
  const std::int32_t* hist = nullptr;  // 1024 bins of nBinWidth ms
  int nBinWidth = 25;
  int nBeats = 0, nModeBin = 0, nModeCount = 0, nRange = 0;
  int nSDNN = 0, nRMSSD = 0, nPNN50 = 0;
  const std::int32_t* spectrum = nullptr;  // 152 bins
  int nTP = 0, nVLF = 0, nLF = 0, nHF = 0, nLFHF = 0;
  int nMinBeats = 40;          // theHRVProp.nHistMinRR
  int nWindow = 3;             // theHRVProp.nSpectrumWindow
  std::string title;           // the period's title
  std::optional<ColorPalette> periodogramScale;
};

// "%d", or "---" for INT_MAX and negative values (not computable).
std::string HrvIndexText(std::int32_t v);
// LF/HF stored x 100: "%.1f", "--" for 0, "---" when not computable.
std::string HrvRatioText(std::int32_t lfhf);
bool HrvComputable(std::int32_t v);
// The periodogram's full scale: 5000 when a bin of 1..149 reaches 2200.
int PeriodogramFullScale(const std::int32_t* spectrum);
// " (w/Blackman)", " (w/Hahn)", " (w/Hamming)" or " (w/none)".
std::string HrvWindowName(int window);

// The scatterogram's picture: 400 x 400 colours, white with the grey
// identity diagonal; cell (i, j) of `scatter` (R-R / 5 of a beat and of the
// beat before) paints 2 x 2 pixels from (i, 399 - j), clipped to the
// picture. `fullScale` 0 gives every cell the scale's lowest colour.
std::vector<ScaleColour> MakeScatterPixels(const std::uint16_t (*scatter)[400], const ColorPalette& scale,
                                           int fullScale);
