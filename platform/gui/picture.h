#pragma once
// Recorded pictures: the stand-in for metafiles.
//
// A report picture (a sheet of the full disclosure, a trend page, a strip
// fragment) is drawn once through a DrawContext into a PictureRecorder and
// kept as a Picture, which the report plays into any rectangle: on screen,
// into a printer page, or into an image to store.
//
// The picture is recorded in its own logical units (0.1 mm for the report's
// pictures) without a window transform on the QPainter: the DrawContext does
// the mapping itself, with the picture's frame as the viewport, as GDI plays
// a metafile into its frame. So MM_ANISOTROPIC with a window extent equal to
// the picture size draws 1:1, and a window extent of (W, -H) with origin
// (0, H) turns the y axis up inside the picture. The mapping to the target
// size is put on the painter that plays it (scale, then drawPicture): a
// QPainter::setWindow recorded inside a QPicture does not replay as the
// mapping modes do.
//
// Raster operations are not recorded (XOR draws as a plain pen). A Picture
// is immutable and cheap to copy.

#include "platform/gui/draw_context.h"
#include "platform/gui/gdi_types.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <memory>

namespace platform::gui {

class Picture {
 public:
  Picture() = default;

  bool IsEmpty() const { return !m_picture || m_logical.cx <= 0 || m_logical.cy <= 0; }
  // The frame in the picture's logical units.
  Size LogicalSize() const { return m_logical; }
  // The intended size on paper in hundredths of a millimetre.
  Size PhysicalSize() const { return m_physical; }
  void SetPhysicalSize(Size himetric) { m_physical = himetric; }

  // Plays the picture so that its frame fills `target` (in the painter's
  // current coordinates), clipped to `target`. An empty picture draws nothing.
  void Play(QPainter& painter, const QRectF& target) const;
  // The picture drawn over `background` into an image of `pixels`.
  QImage ToImage(QSize pixels, QColor background = Qt::white) const;

  // The recorded drawing as bytes (Qt's picture format), to be kept in a
  // file and read back with FromData; empty for an empty picture.
  QByteArray Data() const;
  // A picture of `logical` units from Data(); empty when the bytes are not
  // a picture.
  static Picture FromData(const QByteArray& data, Size logical, Size physical);

 private:
  friend class PictureRecorder;
  std::shared_ptr<const QPicture> m_picture;
  Size m_logical;
  Size m_physical;
};

class PictureRecorder {
 public:
  // `unitsPerMm` logical units make one millimetre on paper (10: 0.1 mm).
  explicit PictureRecorder(Size logicalSize, int unitsPerMm = 10);
  ~PictureRecorder();
  PictureRecorder(const PictureRecorder&) = delete;
  PictureRecorder& operator=(const PictureRecorder&) = delete;

  // The context to draw with; valid until Finish.
  DrawContext& Dc() { return *m_dc; }
  // Ends the recording and returns the picture; a second call returns an
  // empty picture.
  Picture Finish();

 private:
  Size m_size;
  int m_unitsPerMm;
  std::unique_ptr<QPicture> m_picture;
  std::unique_ptr<QPainter> m_painter;
  std::unique_ptr<DrawContext> m_dc;
};

}  // namespace platform::gui
