/*
 * Turns stored height fractions into pane sizes and a finished drag back into fractions. A
 * first-pane size given before the splitter has an extent waits in m_nFirstPane0 until a resize
 * while visible. OnResized applies that size, then calls the resize hook, then ApplyRatios, so for
 * a live vertical splitter with a ratio pair the fractions override what the earlier steps set.
 * The pair is reached through a plain pointer and must outlive its use here.
 */
#include "workstation/mainwnd/splitter_ratio.h"

#include <algorithm>
#include <vector>

#include "workstation/mainwnd/layout_rules.h"

CSplitterRatio::CSplitterRatio(int id, Qt::Orientation orientation, QWidget* parent)
    : platform::gui::Splitter(orientation, parent), m_nId(id) {}

void CSplitterRatio::SetLive(bool live) {
  m_bLive = live;
  SetDraggable(live);
}

int CSplitterRatio::Extent() const { return orientation() == Qt::Vertical ? height() : width(); }

namespace {
constexpr int kStripBarAndMargin = 56;  // the pane's button bar and the strip's margins
}  // namespace

void CSplitterRatio::SetMinColumns(int col0, int col1) {
  m_nMinCol0 = col0, m_nMinCol1 = col1;
  // Collapsible children could be dragged down to nothing despite their minimum. Only panes
  // already added receive the widget minimum below, so add the panes before calling this.
  setChildrenCollapsible(false);
  if (count() > 0) widget(0)->setMinimumWidth(col0);
  if (count() > 1) widget(1)->setMinimumWidth(col1);
}

void CSplitterRatio::SetMinRows(int row0, int row1) {
  m_nMinRow0 = row0, m_nMinRow1 = row1;
  setChildrenCollapsible(false);
  if (count() > 0) widget(0)->setMinimumHeight(row0);
  if (count() > 1) widget(1)->setMinimumHeight(row1);
}

void CSplitterRatio::SetRow0(int size, int total) {
  // A size of 0 gives pane 0 all but 9 pixels: a total of 500 yields 491, and a total below 9
  // yields 0.
  const int first = size != 0 ? size : std::max(0, total - 9);
  SetPaneSize(0, first);
  // Before the splitter has its size the pane sizes do not hold: keep the
  // size for the first resize.
  if (Extent() == 0) m_nFirstPane0 = first;
}

// Pane 0 is a row or a column depending on the orientation, so the same code serves both.
void CSplitterRatio::SetColumn0(int size, int total) { SetRow0(size, total); }

void CSplitterRatio::ApplyStripRowFit() {
  if (!isVisible() || PaneCount() < 2) return;
  const int strip = m_stripHeight ? m_stripHeight() : 0;
  const auto rows = StripRowFit(strip, height());
  // The strip's three channels and its button bar stay in view while the
  // row above keeps its minimum.
  SetPaneSizes(FitStripRow({rows[0], rows[1]}, 1, strip + kStripBarAndMargin, 88));
  update();
}

void CSplitterRatio::ApplyRatioRows(const std::array<float, 2>& pair) {
  const auto rows = RatioRows(pair, UsableHeight(height()));
  std::vector<int> sizes = {rows[0], rows[1]};
  if (PaneCount() > 2) sizes.push_back(std::max(0, height() - rows[0] - rows[1]));
  SetPaneSizes(sizes);
}

void CSplitterRatio::ClampRowRatios(int h) {
  if (!m_pRatio || orientation() != Qt::Vertical) return;
  ::ClampRowRatios(*m_pRatio, m_nRows > 0 ? m_nRows : PaneCount(), UsableHeight(h >= 0 ? h : height()));
}

void CSplitterRatio::ApplyRatios() {
  if (!m_bLive || !m_pRatio || Extent() == 0 || orientation() != Qt::Vertical) return;
  const int h = UsableHeight(height());
  const int n = PaneCount();
  if (n < 2) return;
  // With a usable height of 600 and fractions 0.5 and 0.25, three panes get 300, 150 and the
  // remaining 150. Two panes get 300 and 300, and the second fraction is not used. The last pane
  // takes the remainder, which absorbs the pixels lost by truncation.
  const int row0 = static_cast<int>((*m_pRatio)[0] * static_cast<float>(h));
  std::vector<int> sizes = {row0};
  if (n > 2) {
    const int row1 = static_cast<int>((*m_pRatio)[1] * static_cast<float>(h));
    sizes.push_back(row1);
    sizes.push_back(std::max(0, h - row0 - row1));
  } else {
    sizes.push_back(std::max(0, h - row0));
  }
  if (m_nStripRow >= 0 && m_stripHeight) sizes = FitStripRow(sizes, m_nStripRow, m_stripHeight() + kStripBarAndMargin, 88);
  SetPaneSizes(sizes);
}

void CSplitterRatio::OnResized(QSize, QSize) {
  if (!isVisible()) return;
  if (m_nFirstPane0 > 0 && Extent() > 0) {
    const int min0 = orientation() == Qt::Horizontal ? m_nMinCol0 : m_nMinRow0;
    const int min1 = orientation() == Qt::Horizontal ? m_nMinCol1 : m_nMinRow1;
    // With an extent of 600, a second minimum of 150 and a handle of 6, a kept size of 500 becomes
    // 444. If both minimums cannot fit, the outer max favours the first pane.
    SetPaneSize(0, std::max(min0, std::min(m_nFirstPane0, Extent() - min1 - handleWidth())));
    // Cleared so that later resizes do not bring the initial size back.
    m_nFirstPane0 = 0;
  }
  if (m_resizeHook) m_resizeHook(*this);
  ApplyRatios();
}

int CSplitterRatio::OnDragMove(int bar, int position) {
  if (!m_bLive) return position;
  const int extent = Extent();
  if (orientation() == Qt::Horizontal) {
    int col0 = std::max(position, m_nMinCol0);
    // With an extent of 800 and a second minimum of 200, position 700 would leave 91, so the bar
    // goes to 591. This runs after the first column's minimum and therefore wins when both cannot
    // fit.
    if (extent - col0 - 9 < m_nMinCol1) col0 = extent - m_nMinCol1 - 9;
    return std::max(0, col0);
  }
  if (bar == 0 && PaneCount() == 2) return ClampUpperBar(position + 4, extent, m_nMinRow0, m_nMinRow1);
  // With more than two rows the first bar keeps only row 0's minimum, and the other bars are not
  // limited here.
  if (bar == 0) return std::max(position, m_nMinRow0);
  return position;
}

void CSplitterRatio::OnDragEnd(int) {
  if (!m_bLive) return;
  if (m_pRatio && orientation() == Qt::Vertical && PaneCount() > 1) {
    const std::vector<int> sizes = PaneSizes();
    // The same usable height as in ApplyRatios makes the round trip agree: 300 of 600 is stored as
    // 0.5 and gives 300 again.
    const int h = UsableHeight(height());
    (*m_pRatio)[0] = h > 0 ? static_cast<float>(sizes[0]) / static_cast<float>(h) : 0.0f;
    (*m_pRatio)[1] = h > 0 ? static_cast<float>(sizes[1]) / static_cast<float>(h) : 0.0f;
  }
  // Called last, so the hook sees the new fractions; it also runs for horizontal splitters, which
  // store none.
  if (m_dragEndHook) m_dragEndHook();
}
