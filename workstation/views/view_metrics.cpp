/*
 * Holds the wheel rules and the ECG paper geometry as free functions without state of their own;
 * only MovePositionByWheel changes anything, namely the document it is given.
 */
#include "workstation/views/view_metrics.h"

#include <algorithm>

#include "workstation/core/quorvel_doc.h"

bool WheelMovesPosition(int zDelta, int scrollY, int totalHeight, int clientHeight) {
  // Content exactly as tall as the client passes this test, but at scroll 0 both edge tests below
  // hold, so the wheel moves the position there too.
  if (totalHeight < clientHeight) return true;
  if (zDelta > 0 && scrollY <= 0) return true;
  if (zDelta < 0 && scrollY + clientHeight >= totalHeight) return true;
  return false;
}

void MovePositionByWheel(CQuorvelDoc& doc, int zDelta, SampleIndex step) {
  doc.m_nCurPos += zDelta > 0 ? -step : step;
  doc.SyncViews();
}

GridCell CalcGridCell(int screenW, int screenWidthMM, int screenH, int screenHeightMM) {
  // 96 pixels an inch when the size in millimetres is unknown.
  if (screenWidthMM <= 0) screenWidthMM = std::max(1, screenW * 254 / 960);
  // A 1920 x 1080 screen of unknown size counts as 508 x 285 mm. Both cell sides then come to 45
  // pixels, and the width is cut to 39.
  if (screenHeightMM <= 0) screenHeightMM = std::max(1, screenH * 254 / 960);
  GridCell cell;
  cell.width = std::min(39, screenW * 12 / screenWidthMM);
  cell.height = screenH * 12 / screenHeightMM;
  // A cell must hold its raster; a degenerate screen gets the smallest one.
  cell.width = std::max(cell.width, 10);
  cell.height = std::max(cell.height, 10);
  return cell;
}

GridTileMask MakeGridTileMask(int w, int h) {
  GridTileMask tile;
  tile.width = std::max(w, 1);
  tile.height = std::max(h, 1);
  w = tile.width;
  h = tile.height;
  tile.ink.assign(static_cast<std::size_t>(w) * h, 0);
  // Points outside the tile are dropped. In a tile one pixel wide the ninth tenth rounds to column
  // 1, which does not exist.
  auto set = [&](int x, int y) {
    if (x >= 0 && x < w && y >= 0 && y < h) tile.ink[static_cast<std::size_t>(y) * w + x] = 1;
  };
  // Solid left and top edges.
  for (int y = 0; y < h; ++y) set(0, y);
  for (int x = 0; x < w; ++x) set(x, 0);
  // Dotted halves.
  for (int y = 0; y < h; y += 2) set(w / 2, y);
  for (int x = 0; x < w; x += 2) set(x, h / 2);
  // Tenths.
  for (int i = 1; i <= 9; ++i)
    for (int j = 1; j <= 9; ++j)
      set(static_cast<int>(static_cast<float>(i * w) * 0.1f + 0.5f),
          static_cast<int>(static_cast<float>(j * h) * 0.1f + 0.5f));
  return tile;
}
