/*
 * Holds what zebra views share: the link to the document, the mapping between x and position, and
 * painting through an off-screen frame. A derived class calls AttachToDocument during its setup,
 * supplies Draw, and sets m_bCaptured to start the drag that the handlers here continue and end.
 */
#include "workstation/views/view_zebra_base.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "platform/arith.h"
#include "workstation/core/quorvel_doc.h"

using namespace platform::gui;

// Needs at least w * h pixels. Red is in the low byte of the source, so 0x0000FF comes out red;
// the image has to be RGB32 for its lines to be written as QRgb.
void CopyScaleImage(const std::vector<ScaleColour>& pixels, int w, int h, QImage& image) {
  if (image.size() != QSize(w, h) || image.format() != QImage::Format_RGB32) image = QImage(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const ScaleColour* src = pixels.data() + std::size_t(y) * w;
    for (int x = 0; x < w; ++x) line[x] = qRgb(src[x] & 0xFF, (src[x] >> 8) & 0xFF, (src[x] >> 16) & 0xFF);
  }
}

CViewZebraBase::CViewZebraBase(CQuorvelDoc* doc, QWidget* parent) : CViewBase00(doc, parent) {
  setFocusPolicy(Qt::StrongFocus);
}

CViewZebraBase::~CViewZebraBase() {
  if (m_bRegistered && m_pDoc) m_pDoc->RemoveView(this);
}

void CViewZebraBase::AttachToDocument() {
  m_nLabelW = kLabelW;
  const Size text = MeasureText(LabelFont(), " = 24:09:2_4 ");
  // m_nValueW0 keeps the measured width, so that a resize can start from it again.
  m_nValueW = m_nValueW0 = text.cx - 1;
  if (m_pDoc && !m_bRegistered) {
    m_pDoc->AddView(this);
    m_bRegistered = true;
  }
}

int CViewZebraBase::XOfPosition(SampleIndex pos) const {
  if (!m_pDoc || m_pDoc->m_nSamples <= 0 || m_nDrawW <= 0) return kLabelW;
  // The product needs 64 bits: 48000000 samples times 1000 pixels does not fit in 32.
  return kLabelW + static_cast<int>(std::int64_t(pos) * m_nDrawW / m_pDoc->m_nSamples);
}

void CViewZebraBase::SetPositionFromX(int x) {
  if (!m_pDoc || !m_pDoc->HasRecord() || m_nDrawW <= 0) return;
  // An x left of the data area gives 0 and one beyond it the record's end, so a drag may leave the
  // area.
  const SampleIndex p = std::clamp<SampleIndex>(
      platform::MulDiv(static_cast<int>(m_pDoc->m_nSamples), std::max(x - kLabelW, 0), m_nDrawW), 0,
      m_pDoc->m_nSamples);
  if (p != m_pDoc->m_nCurPos) {
    m_pDoc->m_nCurPos = p;
    m_pDoc->SyncViews();
  }
}

void CViewZebraBase::DrawRowLabel(DrawContext& dc, std::string_view text, int x, int right) {
  Font font;
  font.face = "Arial";
  // Tries smaller fonts until the text fits. If even height 10 is too wide, the clip cuts the text
  // off at right.
  for (int height = 14; height >= 10; --height) {
    font.height = height;
    dc.SelectFont(font);
    if (x + dc.GetTextExtent(text).cx <= right) break;
  }
  dc.SaveDC();
  dc.IntersectClipRect(x, 0, right, 18);
  dc.TextOut(x, 1 + (14 - font.height) / 2, text);
  dc.RestoreDC(-1);
  // Callers go on drawing with the font of height 14, so it is selected again.
  font.height = 14;
  dc.SelectFont(font);
}

QImage CViewZebraBase::RenderClient() {
  QImage frame(std::max(1, m_nWidth), std::max(1, m_nHeight), QImage::Format_RGB32);
  QPainter painter(&frame);
  DrawContext dc(painter, ImageMetrics(frame));
  Draw(dc);
  return frame;
}

void CViewZebraBase::paintEvent(QPaintEvent*) {
  const QImage frame = RenderClient();
  QPainter painter(this);
  painter.drawImage(0, 0, frame);
}

void CViewZebraBase::mouseMoveEvent(QMouseEvent* event) {
  if (m_bCaptured) SetPositionFromX(event->position().toPoint().x());
}

void CViewZebraBase::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_bCaptured || event->button() != Qt::LeftButton) return;
  SetPositionFromX(event->position().toPoint().x());
  m_bCaptured = false;
}
