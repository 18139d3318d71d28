#pragma once
// The metrics every analysis view shares (client size, grid cell, label
// column, wheel step) and the rules on them that need no window: the wheel
// decision, the ECG-paper cell from the screen's physical size and the
// 10 x 10 raster of one paper cell.
//
// CViewBase00 (view_base.h) inherits these members, so the views and their
// Qt-free builders read the same fields.

#include <cstdint>
#include <vector>

#include "workstation/core/records.h"

class CQuorvelDoc;

struct ViewBaseMetrics {
  CQuorvelDoc* m_pDoc = nullptr;  // the record document; null until OnInitialUpdate
  int m_nWidth = 0;      // client width, pixels
  int m_nHeight = 0;     // client height
  int m_nCellW = 0;      // grid cell width (paper views only)
  int m_nCellH = 0;      // grid cell height
  int m_nDrawW = 0;      // m_nWidth - m_nLabelW; may be 0 or negative on a narrow view
  int m_nDrawH = 0;      // m_nHeight
  int m_nLabelW = 0;     // label column at the left edge
  int m_nLabelH = 0;     // one label text line
  int m_nWheelStep = 0;  // frames moved by one wheel notch
};

// True when a wheel notch moves the record position instead of scrolling
// the view: turning away from the user at the top, towards the user at the
// bottom, or whenever the content is shorter than the client area.
bool WheelMovesPosition(int zDelta, int scrollY, int totalHeight, int clientHeight);

// Moves the document's position by one notch (back for zDelta > 0) and
// broadcasts it.
void MovePositionByWheel(CQuorvelDoc& doc, int zDelta, SampleIndex step);

// One cell of ECG paper: 12 mm of the physical screen, at most 39
// pixels wide (the height is not limited). A device that does not report
// its physical size counts as 96 pixels an inch.
struct GridCell {
  int width = 0;
  int height = 0;
};
GridCell CalcGridCell(int screenW, int screenWidthMM, int screenH, int screenHeightMM);

// The tile of one cell: 1 where the grid colour goes, 0 for the paper. Left
// and top edges solid, the two halves dotted (every other pixel), and a
// 9 x 9 raster of dots at the tenths.
struct GridTileMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> ink;  // row-major, width x height
  bool At(int x, int y) const { return ink[static_cast<std::size_t>(y) * width + x] != 0; }
};
GridTileMask MakeGridTileMask(int width, int height);
