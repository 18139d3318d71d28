/*
 * Gives the analysis views their scrolling, client metrics, label column and ECG paper. Resizing
 * and content height both lead to LayoutScrollBar, which shows or hides the bar and reports the
 * remaining width through OnSize. Scroll changes end in OnScrolled, whether they come from the bar
 * or are set directly. The document handed to the constructor becomes available to the view in
 * OnInitialUpdate, so that call must come before record-dependent work. The paper is one grid
 * tile, rebuilt when the screen metrics change and repeated at paint time.
 */
#include "workstation/views/view_base.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

#include "workstation/core/quorvel_doc.h"

using namespace platform::gui;

SysColors SysColors::FromPalette(const QPalette& palette) {
  SysColors c;
  c.window = ToColorRef(palette.color(QPalette::Base));
  c.btnFace = ToColorRef(palette.color(QPalette::Button));
  c.btnShadow = ToColorRef(palette.color(QPalette::Dark));
  c.btnText = ToColorRef(palette.color(QPalette::ButtonText));
  return c;
}

Font LabelFont() {
  Font font;
  font.height = -11;  // 8 points at 96 pixels an inch
  font.face = "MS Sans Serif";
  return font;
}

DeviceMetrics ImageMetrics(const QImage& image) {
  DeviceMetrics m;
  m.width = image.width();
  m.height = image.height();
  // 25.4 mm per 96 pixels in integers: an image 960 pixels wide reports 254 mm, and fractions are
  // dropped.
  m.widthMM = image.width() * 254 / 960;
  m.heightMM = image.height() * 254 / 960;
  m.dpiX = m.dpiY = 96;
  return m;
}

Size MeasureText(const Font& font, std::string_view text) {
  // One small image serves every call, because only its 96-dpi metrics matter for the extent and
  // nothing is drawn into it.
  static QImage scratch(4, 4, QImage::Format_RGB32);
  QPainter painter(&scratch);
  DrawContext dc(painter, ImageMetrics(scratch));
  dc.SelectFont(font);
  return dc.GetTextExtent(text);
}

// ---- CViewBase00 -----------------------------------------------------------------

CViewBase00::CViewBase00(CQuorvelDoc* doc, QWidget* parent)
    : QWidget(parent), m_pAttachDoc(doc), m_scrollBar(new QScrollBar(Qt::Vertical, this)) {
  // The document stays in m_pAttachDoc until OnInitialUpdate. Until then the handlers see a null
  // m_pDoc and must test for it.
  m_pDoc = nullptr;
  m_nLabelW = 0;
  m_nLabelH = 0;
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  m_scrollBar->hide();
  // The bar is the source of the scroll offset while it shows; ScrollTo relies on this handler to
  // update m_nScrollY and repaint.
  connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int v) {
    m_nScrollY = v;
    OnScrolled();
  });
}

CViewBase00::~CViewBase00() = default;

void CViewBase00::OnInitialUpdate() {
  SetScrollSizes(10);
  const Size label = MeasureText(LabelFont(), ".Ch.1.");
  m_nLabelW = label.cx;
  m_nLabelH = label.cy;
  m_nDrawW = m_nWidth - m_nLabelW;
  m_pDoc = m_pAttachDoc;
  // Two thirds of the visible window, so a third of the old content stays in view after a step: a
  // window of 900 samples gives 600.
  if (m_pDoc) m_nWheelStep = static_cast<int>(2 * m_pDoc->m_nWindow / 3);
}

void CViewBase00::OnSize(int cx, int cy) {
  m_nWidth = cx;
  m_nHeight = cy;
  m_nDrawW = cx - m_nLabelW;
  m_nDrawH = cy;
}

void CViewBase00::SetScrollSizes(int totalHeight) {
  m_nTotalH = std::max(totalHeight, 1);
  m_nLineStep = std::max(1, m_nTotalH / 100);
  LayoutScrollBar();
}

void CViewBase00::SetScrollSteps(int line, int page) {
  m_nLineStep = std::max(1, line);
  m_nPageStep = std::max(0, page);
  m_scrollBar->setSingleStep(m_nLineStep);
  m_scrollBar->setPageStep(m_nPageStep > 0 ? m_nPageStep : std::max(1, height()));
}

int CViewBase00::ClientWidth() const {
  return m_scrollBar->isVisible() ? width() - m_scrollBar->width() : width();
}

void CViewBase00::ScrollTo(int y) {
  // The last offset puts the end of the content at the bottom edge. Content of 700 in a height of
  // 500 allows 0..200; shorter content allows only 0.
  const int maxY = std::max(0, m_nTotalH - height());
  y = std::clamp(y, 0, maxY);
  // With the bar visible, setValue reaches OnScrolled through the valueChanged handler. Calling it
  // here as well would run it twice, so only the branch without a bar does so.
  if (m_scrollBar->isVisible())
    m_scrollBar->setValue(y);
  else if (y != m_nScrollY) {
    m_nScrollY = y;
    OnScrolled();
  }
}

void CViewBase00::LayoutScrollBar() {
  const bool needed = m_nTotalH > height();
  const int barW = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  m_scrollBar->setGeometry(width() - barW, 0, barW, height());
  m_scrollBar->setRange(0, std::max(0, m_nTotalH - height()));
  m_scrollBar->setPageStep(m_nPageStep > 0 ? m_nPageStep : std::max(1, height()));
  m_scrollBar->setSingleStep(m_nLineStep);
  const bool wasVisible = m_scrollBar->isVisible();
  m_scrollBar->setVisible(needed);
  // Content that fits has no bar to scroll back with, so an offset left from a taller layout must
  // be dropped here.
  if (!needed && m_nScrollY != 0) {
    m_nScrollY = 0;
    OnScrolled();
  }
  const int clientW = needed ? width() - barW : width();
  // OnSize is virtual and may be costly in a derived view, so it runs only when the bar's
  // visibility or the client width changes. A height change alone is reported by resizeEvent.
  if (wasVisible != needed || clientW != m_nWidth) OnSize(clientW, height());
}

void CViewBase00::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The width is worked out from the content height rather than from the bar's visibility, which
  // still reflects the old size until LayoutScrollBar runs.
  const int barW = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const bool bar = m_nTotalH > height();
  OnSize(bar ? width() - barW : width(), height());
  LayoutScrollBar();
}

bool CViewBase00::OnMouseWheel(int zDelta) {
  // The decision is made before anything moves. When the wheel belongs to the position, true is
  // returned even without a record; otherwise the view scrolls three line steps, 45 units for a
  // step of 15, and ScrollTo clamps the result.
  if (WheelMovesPosition(zDelta, m_nScrollY, m_nTotalH, m_nHeight)) {
    if (m_pDoc && m_pDoc->HasRecord()) MovePositionByWheel(*m_pDoc, zDelta, m_nWheelStep);
    return true;
  }
  ScrollTo(m_nScrollY + (zDelta > 0 ? -3 : 3) * m_nLineStep);
  return false;
}

void CViewBase00::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  OnMouseWheel(delta);
  event->accept();
}

// ---- CViewBaseMM -----------------------------------------------------------------

QImage MakeGridTile(int w, int h, COLORREF back, COLORREF grid) {
  const GridTileMask mask = MakeGridTileMask(w, h);
  QImage tile(mask.width, mask.height, QImage::Format_RGB32);
  const QRgb paper = ToQColor(back).rgb(), ink = ToQColor(grid).rgb();
  for (int y = 0; y < mask.height; ++y) {
    // Writing whole QRgb values depends on the 32-bit format chosen above; another format would
    // need different row access.
    auto* line = reinterpret_cast<QRgb*>(tile.scanLine(y));
    for (int x = 0; x < mask.width; ++x) line[x] = mask.At(x, y) ? ink : paper;
  }
  return tile;
}

void DrawPaper(DrawContext& dc, const QImage& tile, COLORREF back, int labelW, int width, int height, int sx,
               int sy) {
  if (tile.isNull() || width <= 0 || height <= 0) return;
  const int cw = tile.width(), ch = tile.height();
  // One row of tiles, then that row repeated down the client.
  QImage row(std::max(1, width - std::max(labelW, 0)) + cw, ch, QImage::Format_RGB32);
  {
    QPainter p(&row);
    for (int x = 0; x < row.width(); x += cw) p.drawImage(x, 0, tile);
  }
  // The double modulo keeps the shift within one tile for negative offsets too. With a 10-pixel
  // tile, sx = 25 gives x0 = -5, and sx = -3 gives -7.
  const int x0 = -(((sx % cw) + cw) % cw);
  const Rect source{-x0, 0, -x0 + std::max(0, width - labelW), ch};
  for (int y = -(((sy % ch) + ch) % ch); y < height; y += ch) dc.DrawImage(labelW, y, row, &source);
  // Filled last, so the label column ends up plain whatever the tiles painted.
  dc.FillSolidRect(0, 0, labelW, height, back);
}

CViewBaseMM::CViewBaseMM(CQuorvelDoc* doc, QWidget* parent) : CViewBase00(doc, parent) {
  m_nWidth = m_nHeight = m_nCellW = m_nCellH = m_nDrawW = m_nDrawH = 10;
  m_nLabelW = m_nLabelH = m_nWheelStep = 10;
}

void CViewBaseMM::OnInitialUpdate() {
  CViewBase00::OnInitialUpdate();
  const Size label = MeasureText(LabelFont(), " 09:24 ");
  m_nLabelW = label.cx;
  m_nLabelH = std::max(label.cy, 15);
  m_nDrawW = m_nWidth - m_nLabelW;
  // Repeats the scroll layout now that this class has its own label size, which replaces the one
  // measured by the base.
  SetScrollSizes(10);
  MakeGridBitmap();
}

void CViewBaseMM::SetScreenMetrics(int widthPx, int widthMm, int heightPx, int heightMm) {
  // From here on CheckScreen returns at once and MakeGridBitmap keeps these values instead of
  // asking the widget's screen.
  m_bFixedScreen = true;
  m_nScreenW = widthPx;
  m_nScreenWmm = widthMm;
  m_nScreenH = heightPx;
  m_nScreenHmm = heightMm;
  MakeGridBitmap();
}

void CViewBaseMM::CheckScreen() {
  if (m_bFixedScreen) return;
  const QScreen* s = screen();
  if (!s) return;
  const QSize px = s->size();
  const QSizeF mm = s->physicalSize();
  // The millimetres are compared as truncated integers because they are stored that way; comparing
  // the fractional size would rebuild the tile on each call.
  if (px.width() != m_nScreenW || px.height() != m_nScreenH || static_cast<int>(mm.width()) != m_nScreenWmm ||
      static_cast<int>(mm.height()) != m_nScreenHmm) {
    m_nScreenW = px.width();
    m_nScreenH = px.height();
    m_nScreenWmm = static_cast<int>(mm.width());
    m_nScreenHmm = static_cast<int>(mm.height());
    MakeGridBitmap();
  }
}

void CViewBaseMM::MakeGridBitmap() {
  if (!m_bFixedScreen) {
    // Without a screen the last known metrics are kept, and the tile is still built from them.
    if (const QScreen* s = screen()) {
      m_nScreenW = s->size().width();
      m_nScreenH = s->size().height();
      m_nScreenWmm = static_cast<int>(s->physicalSize().width());
      m_nScreenHmm = static_cast<int>(s->physicalSize().height());
    }
  }
  const GridCell cell = CalcGridCell(m_nScreenW, m_nScreenWmm, m_nScreenH, m_nScreenHmm);
  m_nCellW = cell.width;
  m_nCellH = cell.height;
  m_bmpGrid = MakeGridTile(m_nCellW, m_nCellH, m_clrBack, m_clrGrid);
}

void CViewBaseMM::DrawBackground(DrawContext& dc, int sx, int sy) {
  DrawPaper(dc, m_bmpGrid, m_clrBack, m_nLabelW, m_nWidth, m_nHeight, sx, sy);
}
