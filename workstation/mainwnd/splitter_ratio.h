#pragma once
// CSplitterRatio: every splitter of the frame's tab tree. It keeps the
// heights of its first two rows as fractions of its usable height (a pair
// of the frame's ratio table), so the panes keep their proportions when the
// window is resized; a drag of a bar keeps the minimum pane sizes and
// writes the new fractions back when it ends. With live handling off the
// bars cannot be dragged and a resize does not apply the fractions.

#include <array>
#include <functional>

#include "platform/gui/splitter.h"

class CSplitterRatio : public platform::gui::Splitter {
  Q_OBJECT

 public:
  CSplitterRatio(int id, Qt::Orientation orientation, QWidget* parent);

  int Id() const { return m_nId; }
  void SetLive(bool live);
  bool IsLive() const { return m_bLive; }
  // The ratio pair in the frame's table, or nullptr.
  void SetRatio(std::array<float, 2>* pair) { m_pRatio = pair; }
  std::array<float, 2>* Ratio() const { return m_pRatio; }
  // Minimum pane sizes: kept while dragging, and by the panes themselves.
  void SetMinColumns(int col0, int col1);
  void SetMinRows(int row0, int row1);
  void SetRowGap(int n) { SetGap(n); }

  // Row 0 (column 0) ideal size: `size` when not 0, else total - 9.
  void SetRow0(int size, int total);
  void SetColumn0(int size, int total);

  // The strip row fit: row 1 as high as the strip (plus 32) up to a third
  // of the splitter. `stripHeight` gives the strip view's logical height.
  void ApplyStripRowFit();
  void SetStripHeightSource(std::function<int()> source) { m_stripHeight = std::move(source); }
  // The row that holds the strip while the tab is shown: the ratios give it
  // at least the strip's height (its three channels and its bar).
  void SetStripRow(int row) { m_nStripRow = row; }
  // Rows from the given ratio pair of the table (pair 7 for the
  // blood-pressure tab).
  void ApplyRatioRows(const std::array<float, 2>& pair);
  // Raises the rows to 110 pixels at least (fractions rewritten), for the
  // splitter's own height or the given one (a splitter on a tab not shown
  // yet has no height of its own).
  void ClampRowRatios(int height = -1);
  // The rows of the splitter in the tree, the strip's row included while
  // the strip pane is on another tab.
  void SetRows(int rows) { m_nRows = rows; }
  // Applies the ratio pair to the current height.
  void ApplyRatios();

  // Called on resize before the ratios are applied (the frame's special
  // cases for the template and blood-pressure tabs), and after a drag.
  void SetResizeHook(std::function<void(CSplitterRatio&)> hook) { m_resizeHook = std::move(hook); }
  void SetDragEndHook(std::function<void()> hook) { m_dragEndHook = std::move(hook); }

  int RowCount() const { return PaneCount(); }

 protected:
  void OnResized(QSize oldSize, QSize newSize) override;
  int OnDragMove(int bar, int position) override;
  void OnDragEnd(int bar) override;

 private:
  int Extent() const;

  int m_nId;
  int m_nRows = 0;
  bool m_bLive = true;
  std::array<float, 2>* m_pRatio = nullptr;
  int m_nMinCol0 = 0, m_nMinCol1 = 0;
  int m_nMinRow0 = 0, m_nMinRow1 = 0;
  int m_nStripRow = -1;
  int m_nFirstPane0 = 0;  // the first pane's size, applied once the splitter has its size
  std::function<int()> m_stripHeight;
  std::function<void(CSplitterRatio&)> m_resizeHook;
  std::function<void()> m_dragEndHook;
};
