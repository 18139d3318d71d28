#pragma once
// The bases of the analysis views. CViewBase00 gives a view the record
// document, its client metrics (ViewBaseMetrics), the label column and the
// wheel rule: the wheel scrolls the view while it can scroll that way and
// moves the record position otherwise. CViewBaseMM adds the ECG paper: a
// grid tile of one 12-mm cell of the physical screen, tiled over the client
// area right of the label column.
//
// A view scrolls vertically only; its content height is set with
// SetScrollSizes and a scroll bar appears at the right when the content is
// taller than the client area (m_nWidth then excludes the bar). Views draw
// into a cached image of their static content through the drawing context
// and repaint cursors and calipers over it (see the derived views).

#include <QImage>
#include <QWidget>

#include "platform/gui/draw_context.h"
#include "platform/gui/gdi_types.h"
#include "workstation/views/view_metrics.h"

class QScrollBar;

// The system colours the views use (COLOR_WINDOW, COLOR_BTNFACE, ...),
// taken from the widget's palette.
struct SysColors {
  platform::gui::COLORREF window = platform::gui::RGB(255, 255, 255);
  platform::gui::COLORREF btnFace = platform::gui::RGB(240, 240, 240);
  platform::gui::COLORREF btnShadow = platform::gui::RGB(160, 160, 160);
  platform::gui::COLORREF btnText = platform::gui::RGB(0, 0, 0);
  static SysColors FromPalette(const QPalette& palette);
};

// The 8-point "MS Sans Serif" of the views' labels, at 96 pixels an inch.
platform::gui::Font LabelFont();
// Extent of `text` in `font` on a 96-dpi raster device.
platform::gui::Size MeasureText(const platform::gui::Font& font, std::string_view text);
// Device metrics of the views' offscreen images (96 dpi).
platform::gui::DeviceMetrics ImageMetrics(const QImage& image);

class CViewBase00 : public QWidget, public ViewBaseMetrics {
  Q_OBJECT

 public:
  CViewBase00(CQuorvelDoc* doc, QWidget* parent = nullptr);
  ~CViewBase00() override;

  // Takes the document, measures the label column and sets the wheel step.
  virtual void OnInitialUpdate();
  virtual void OnSize(int cx, int cy);
  // Returns whether the position moved (else the view scrolled).
  virtual bool OnMouseWheel(int zDelta);

  void SetScrollSizes(int totalHeight);
  // Width of the client area (without the scroll bar when it shows).
  int ClientWidth() const;
  int ScrollY() const { return m_nScrollY; }
  int TotalHeight() const { return m_nTotalH; }
  void ScrollTo(int y);
  // Vertical line step of the scroll bar.
  int LineStep() const { return m_nLineStep; }
  // Line and page steps of the scroll bar in scroll units (call after
  // SetScrollSizes, which sets the line to a hundredth of the height; a
  // page of 0 is the client height).
  void SetScrollSteps(int line, int page);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  virtual void OnScrolled() { update(); }
  SysColors Colors() const { return SysColors::FromPalette(palette()); }

  int m_nScrollY = 0;
  int m_nTotalH = 10;
  int m_nLineStep = 10;
  int m_nPageStep = 0;

 private:
  void LayoutScrollBar();
  CQuorvelDoc* m_pAttachDoc;
  QScrollBar* m_scrollBar;
};

class CViewBaseMM : public CViewBase00 {
  Q_OBJECT

 public:
  CViewBaseMM(CQuorvelDoc* doc, QWidget* parent = nullptr);

  void OnInitialUpdate() override;
  // Rebuilds the tile for the screen's pixel and millimetre size.
  void MakeGridBitmap();
  // Tests fix the screen instead of reading the widget's screen.
  void SetScreenMetrics(int widthPx, int widthMm, int heightPx, int heightMm);
  const QImage& GridTile() const { return m_bmpGrid; }
  // Paints the paper (OnEraseBkgnd): tiles from the label column's right
  // edge, shifted by the scroll position, and fills the label column.
  void DrawBackground(platform::gui::DrawContext& dc, int sx, int sy);

  platform::gui::COLORREF m_clrTrace = platform::gui::RGB(0, 0, 255);
  platform::gui::COLORREF m_clrBack = platform::gui::RGB(250, 255, 250);
  platform::gui::COLORREF m_clrGrid = platform::gui::RGB(182, 243, 255);
  QImage m_bmpGrid;
  int m_nScreenW = 0, m_nScreenH = 0;
  int m_nPxPerMv = 10;

 protected:
  void CheckScreen();

 private:
  bool m_bFixedScreen = false;
  int m_nScreenWmm = 0, m_nScreenHmm = 0;
};

// The grid tile of a cell of `w` x `h` in the two paper colours.
QImage MakeGridTile(int w, int h, platform::gui::COLORREF back, platform::gui::COLORREF grid);
// Paints the paper over a client of `width` x `height`.
void DrawPaper(platform::gui::DrawContext& dc, const QImage& tile, platform::gui::COLORREF back, int labelW,
               int width, int height, int sx, int sy);
