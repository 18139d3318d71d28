#pragma once
// The HRV zebra without a window: 32 parameter rows, each painted per
// five-minute segment (the heart-rate row per trend step) in the colour of
// its value on the row's colour scale, the spectrogram of all segments,
// the row layout, the value texts at a position and the key steps that
// snap to the middle of a segment. Qt-free.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "workstation/core/records.h"
#include "workstation/views/colour_scale.h"

class CQuorvelDoc;

// The position one five-minute segment back (direction -1) or forward,
// snapped to the middle of its segment and kept inside a record of
// `samples` frames.
SampleIndex HrvSegmentStep(SampleIndex pos, int direction, SampleIndex samples);

struct HrvZebraRow {
  std::string name;
  int parent = 0;
  int group = 0;
  int groupOpen = 0;
  int spare = 1;
  int shown = 0;
  int top = -1;
  int state = 0;  // bit 0 the row has a graph, bit 1 it is open
};

class CHrvZebraModel {
 public:
  static constexpr int kRows = 32;
  static constexpr int kBitmapW = 2048;
  static constexpr int kBitmapH = 8;
  static constexpr int kSpectrumH = 128;
  static constexpr int kLabelW = 100;
  static constexpr int kPeriodogramRow = 5;
  static constexpr int kModeCountRow = 13;
  static constexpr SampleIndex kSegment = 120000;

  explicit CHrvZebraModel(CQuorvelDoc* doc);

  std::array<HrvZebraRow, kRows> m_rows;
  PaletteTable m_palettes = DefaultPaletteTable();

  // Repaints the spectrogram and the row pictures for a data area `drawW`
  // pixels wide.
  void Rebuild(int drawW, ScaleColour window = ScaleRGB(255, 255, 255));
  ScaleColour Pixel(int row, int x, int y) const { return m_bitmaps[row][std::size_t(y) * kBitmapW + x]; }
  const std::vector<ScaleColour>& Row(int row) const { return m_bitmaps[row]; }
  ScaleColour SpectrumPixel(int x, int y) const { return m_spectrum[std::size_t(y) * kBitmapW + x]; }
  const std::vector<ScaleColour>& Spectrum() const { return m_spectrum; }

  // Complete five-minute segments with results.
  int Segments() const;
  // The value of `row` for segment (or trend step) `index`; INT_MAX when
  // there is none. Row 0 is heart rate - 20 per trend step.
  std::int32_t Value(int row, int index) const;
  int TrendSteps() const;

  // Height of a shown row: 18, 61 when open, 129 for the open periodogram.
  int RowHeight(int row) const;
  int UpdateLayout();  // row tops and the total height
  int TotalHeight() const { return m_nTotalH; }
  int RowAt(int contentY) const;
  // A click at x on `row`: right of 83 a group, at 83 or left a graph.
  // Returns whether anything changed; row 13 is hidden again after it.
  bool ToggleAt(int row, int x);
  // Shows or hides the rows of index group `groupRow` (1 time, 5
  // frequency, 11 statistical parameters); rows shown again start with the
  // first one closed and the others open. Lays the rows out again.
  void ToggleGroup(int groupRow);
  bool PeriodogramOpen() const { return m_rows[kPeriodogramRow].state == 3; }

  // The text in the value column of `row` at record position `pos`.
  std::string ValueText(int row, SampleIndex pos) const;
  // The position one segment back (direction -1) or forward, snapped to the
  // middle of its segment and kept inside the record.
  SampleIndex StepPosition(SampleIndex pos, int direction) const;

 private:
  CQuorvelDoc* m_pDoc;
  int m_nTotalH = 10;
  std::array<std::vector<ScaleColour>, kRows> m_bitmaps;
  std::vector<ScaleColour> m_spectrum;
};
