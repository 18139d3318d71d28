/*
 * Draws the values of one beat as a small bordered table and hides it on a click near the top
 * right. The widget holds its own copy of the beat, so the caller's record may change afterwards,
 * and the drawing function needs neither widget nor document.
 */
#include "workstation/views/view_qrs_info.h"

#include <QMouseEvent>
#include <QPainter>

#include "workstation/views/qrs_info.h"

using namespace platform::gui;

void DrawQrsInfo(DrawContext& dc, const QrsBeatRecord& beat, int width, int height, const SysColors& colors) {
  if (width <= 0 || height <= 0) return;
  const int right = width, top = 0;
  dc.FillSolidRect(0, 0, width, height, colors.btnFace);
  dc.SelectPen({PS_SOLID, 1, colors.btnShadow});
  dc.SelectBrush(Brush::Hollow());
  dc.Rectangle(0, 0, width, height);
  dc.MoveTo(right - 12, top + 12);
  dc.LineTo(right - 5, top + 5);
  dc.MoveTo(right - 12, top + 5);
  dc.LineTo(right - 5, top + 12);
  Font font;
  font.face = "Arial";
  // Measuring leaves the measured size selected in dc, so the size used for the rows has to be
  // selected again after the layout.
  auto measure = [&](std::string_view text, int px) {
    font.height = px;
    dc.SelectFont(font);
    return dc.GetTextExtent(text).cx;
  };
  int fontPx = 14;
  // The cross at the top right is kept free of the first row's text.
  const std::vector<QrsInfoText> texts = QrsInfoLayout(beat, width - 2, height, measure, fontPx);
  font.height = fontPx;
  dc.SelectFont(font);
  const int rowH = fontPx + 2;
  // Six rules separate seven rows. With a 14 pixel font a row is 16 high and the rules lie at y =
  // 18, 34 and so on to 98.
  for (int i = 1; i < 7; ++i) {
    dc.MoveTo(2, 2 + i * rowH);
    dc.LineTo(right - 2, 2 + i * rowH);
  }
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(colors.btnText);
  for (const QrsInfoText& t : texts) {
    dc.SetTextAlign((t.right ? TA_RIGHT : TA_LEFT) | TA_TOP);
    dc.TextOut(t.x, t.y, t.text);
  }
}

CViewQRSIno::CViewQRSIno(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void CViewQRSIno::OnInitialUpdate() {
  m_beat = QrsBeatRecord{};
  update();
}

void CViewQRSIno::SetBeat(const QrsBeatRecord& beat) {
  m_beat = beat;
  update();
}

QImage CViewQRSIno::RenderClient() const {
  QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  QPainter painter(&image);
  DrawContext dc(painter, ImageMetrics(image));
  DrawQrsInfo(dc, m_beat, width(), height(), SysColors::FromPalette(palette()));
  return image;
}

void CViewQRSIno::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, RenderClient());
}

void CViewQRSIno::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (p.x() > 80 && p.y() < 20 && isVisible()) {
    hide();
    // Called after hide(), so a pane that lays itself out here finds the panel already gone.
    if (m_onClose) m_onClose();
  }
}
