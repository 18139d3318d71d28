/*
 * Records drawing commands at a fixed logical size and replays them scaled into any rectangle. The
 * recorder stacks a draw context on a painter on a picture; finishing takes the stack down in that
 * order and hands the picture to a shared, read-only result. Playing, rendering to an image and
 * exporting bytes all work from that shared recording.
 */
#include "platform/gui/picture.h"

#include <algorithm>
#include <cmath>

namespace platform::gui {

void Picture::Play(QPainter& painter, const QRectF& target) const {
  if (IsEmpty() || target.isEmpty()) return;
  painter.save();
  // Set before the transform changes, so the clip is in the caller's coordinates, and it narrows
  // any clip the caller already has.
  painter.setClipRect(target, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  painter.translate(target.topLeft());
  // A 2000 x 1000 picture played into 400 x 200 gets a factor of 0.2 both ways.
  painter.scale(target.width() / m_logical.cx, target.height() / m_logical.cy);
  // A QPicture plays itself larger on a device of more than 96 dots an
  // inch (a printer, a PDF): undo that, the target rectangle decides.
  if (const QPaintDevice* device = painter.device()) {
    // An unused picture tells the resolution that recordings assume: with 96 there and 600 on a
    // printer, the factor is 0.16.
    const QPicture probe;
    const double sx = double(probe.logicalDpiX()) / device->logicalDpiX();
    const double sy = double(probe.logicalDpiY()) / device->logicalDpiY();
    if (sx > 0 && sy > 0) painter.scale(sx, sy);
  }
  painter.drawPicture(QPointF(0, 0), *m_picture);
  painter.restore();
}

QImage Picture::ToImage(QSize pixels, QColor background) const {
  // A zero size still yields a 1 x 1 image holding just the background, since Play refuses the
  // empty target.
  QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.fill(background);
  QPainter painter(&image);
  Play(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
  painter.end();
  return image;
}

QByteArray Picture::Data() const {
  if (IsEmpty()) return {};
  return QByteArray(m_picture->data(), static_cast<qsizetype>(m_picture->size()));
}

// The bytes carry neither size, so a caller that stores Data() must store both sizes beside it.
Picture Picture::FromData(const QByteArray& data, Size logical, Size physical) {
  Picture result;
  if (data.isEmpty() || logical.cx <= 0 || logical.cy <= 0) return result;
  auto picture = std::make_shared<QPicture>();
  // Qt checks the picture's header when it is played: bytes that are no
  // picture draw nothing.
  picture->setData(data.constData(), static_cast<uint>(data.size()));
  if (picture->isNull()) return result;
  result.m_picture = std::move(picture);
  result.m_logical = logical;
  result.m_physical = physical;
  return result;
}

PictureRecorder::PictureRecorder(Size logicalSize, int unitsPerMm)
    : m_size{std::max(1, logicalSize.cx), std::max(1, logicalSize.cy)},
      m_unitsPerMm(std::max(1, unitsPerMm)),
      m_picture(std::make_unique<QPicture>()),
      m_painter(std::make_unique<QPainter>(m_picture.get())) {
  DeviceMetrics metrics;
  metrics.width = m_size.cx;
  metrics.height = m_size.cy;
  metrics.widthMM = m_size.cx / m_unitsPerMm;
  metrics.heightMM = m_size.cy / m_unitsPerMm;
  // Ten units per millimetre give 254 dots per inch.
  metrics.dpiX = metrics.dpiY = static_cast<int>(std::lround(m_unitsPerMm * 25.4));
  m_dc = std::make_unique<DrawContext>(*m_painter, metrics);
  m_dc->PinViewportTo(m_size);
}

PictureRecorder::~PictureRecorder() {
  m_dc.reset();
  if (m_painter && m_painter->isActive()) m_painter->end();
}

// A width of 2100 units at 10 per millimetre gives a physical width of 21000. Moving the picture
// out leaves m_picture null, which is what makes a second call return empty.
Picture PictureRecorder::Finish() {
  Picture result;
  if (!m_picture) return result;
  m_dc.reset();
  m_painter->end();
  m_picture->setBoundingRect(QRect(0, 0, m_size.cx, m_size.cy));
  result.m_picture = std::shared_ptr<const QPicture>(std::move(m_picture));
  result.m_logical = m_size;
  // Hundredths of a millimetre.
  result.m_physical = {m_size.cx * 100 / m_unitsPerMm, m_size.cy * 100 / m_unitsPerMm};
  m_painter.reset();
  return result;
}

}  // namespace platform::gui
