/*
 * Draws with GDI conventions on a QPainter. Logical coordinates go through the window and viewport
 * mapping held in m_state, and the painter receives device pixels. Pen, brush, colour, font and
 * raster mode changes touch only m_state; each drawing call sets up the painter from it just
 * before painting, through ApplyPenMode for lines and shapes or ApplyCopyMode for fills, images
 * and text. The clip is the exception: it is pushed to the painter as soon as it changes. The
 * painter's own state is saved on construction and restored on destruction, so the painter must
 * outlive the context.
 */
#include "platform/gui/draw_context.h"

#include "platform/gui/font_faces.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPolygon>

#include <cmath>
#include <cstdlib>
#include <utility>

namespace platform::gui {

namespace {

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
int RoundToInt(double v) { return static_cast<int>(std::lround(v)); }

// GDI's dash lengths of cosmetic pens, in pixels.
QList<qreal> DashPattern(int style) {
  // Qt counts dash lengths in pen widths. DevicePen uses these patterns only for pens of at most
  // one pixel, so the numbers come out as pixels. An empty list means a solid line.
  switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

bool IsExtentMode(int mode) { return mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC; }

}  // namespace

DeviceMetrics DeviceMetrics::Of(const QPaintDevice& device) {
  DeviceMetrics m;
  m.width = device.width();
  m.height = device.height();
  m.widthMM = device.widthMM();
  m.heightMM = device.heightMM();
  // A device that reports no resolution counts as 96 dpi, because the metric map modes and the
  // font heights are derived from these values.
  m.dpiX = device.logicalDpiX() > 0 ? device.logicalDpiX() : 96;
  m.dpiY = device.logicalDpiY() > 0 ? device.logicalDpiY() : 96;
  return m;
}

DrawContext::DrawContext(QPainter& painter)
    : m_painter(painter), m_metrics(painter.device() ? DeviceMetrics::Of(*painter.device()) : DeviceMetrics{}) {
  Init();
}

DrawContext::DrawContext(QPainter& painter, const DeviceMetrics& metrics)
    : m_painter(painter), m_metrics(metrics) {
  Init();
}

// Pairs with the save() in Init. Any save() made on the painter in between has to be balanced by
// then, or this restores the wrong level.
DrawContext::~DrawContext() { m_painter.restore(); }

void DrawContext::Init() {
  m_painter.save();
  m_baseTransform = m_painter.transform();
  m_baseHadClip = m_painter.hasClipping();
  // The clip the painter arrived with is kept so that ApplyClip can intersect with it; clipping in
  // this context never reaches outside it.
  if (m_baseHadClip) m_baseClip = m_painter.clipRegion();
  m_baseComposition = m_painter.compositionMode();
  // Shapes are placed on whole pixels, and blended edges would keep an XOR figure from erasing
  // itself when drawn a second time.
  m_painter.setRenderHint(QPainter::Antialiasing, false);
  m_painter.setRenderHint(QPainter::TextAntialiasing, true);
  m_painter.setBackgroundMode(Qt::TransparentMode);
}

void DrawContext::PinViewportTo(Size frame) {
  m_pinnedViewport = frame;
  // In the extent modes the frame takes effect at once, at one logical unit per pixel. In the
  // other modes it is only remembered until SetMapMode switches to an extent mode.
  if (IsExtentMode(m_state.mapMode)) {
    m_state.viewportExt = frame;
    m_state.windowExt = frame;
  }
}

int DrawContext::GetDeviceCaps(int index) const {
  switch (index) {
    case HORZSIZE: return m_metrics.widthMM;
    case VERTSIZE: return m_metrics.heightMM;
    case HORZRES: return m_metrics.width;
    case VERTRES: return m_metrics.height;
    case LOGPIXELSX: return m_metrics.dpiX;
    case LOGPIXELSY: return m_metrics.dpiY;
    default: return 0;
  }
}

bool DrawContext::SupportsRasterOps() const {
  const QPaintEngine* engine = m_painter.paintEngine();
  // The raster operations in ApplyPenMode are used only when this holds; on other engines the pen
  // paints normally whatever the ROP2 mode.
  return engine && engine->type() == QPaintEngine::Raster && engine->hasFeature(QPaintEngine::RasterOpModes);
}

// ---- objects and attributes -------------------------------------------------

Pen DrawContext::SelectPen(const Pen& pen) { return std::exchange(m_state.pen, pen); }
// Like the other Select and Set calls built on std::exchange, this hands back the previous value
// so that the caller can put it back later.
Brush DrawContext::SelectBrush(const Brush& brush) { return std::exchange(m_state.brush, brush); }
Font DrawContext::SelectFont(const Font& font) { return std::exchange(m_state.font, font); }

int DrawContext::PointSizeToHeight(int pointTenths) const {
  // The size is in tenths of a point and an inch has 72 points, hence 720. At 96 dpi a value of
  // 100 (10 points) is 13.33 pixels, which at scale 1 returns -13. The negative sign makes
  // DeviceFont take it as the em size, not the cell height.
  const double devicePixels = std::abs(pointTenths) * static_cast<double>(m_metrics.dpiY) / 720.0;
  const double sy = std::abs(ScaleY());
  return -std::max(1, RoundToInt(devicePixels / (sy > 0 ? sy : 1.0)));
}

COLORREF DrawContext::SetTextColor(COLORREF color) { return std::exchange(m_state.textColor, color); }
COLORREF DrawContext::SetBkColor(COLORREF color) { return std::exchange(m_state.bkColor, color); }

int DrawContext::SetBkMode(int mode) {
  // An unknown mode changes nothing and returns 0.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(m_state.bkMode, mode);
}

unsigned DrawContext::SetTextAlign(unsigned flags) { return std::exchange(m_state.textAlign, flags); }

int DrawContext::SetROP2(int rop) { return std::exchange(m_state.rop2, rop); }

// ---- mapping -----------------------------------------------------------------

int DrawContext::SetMapMode(int mode) {
  const int old = m_state.mapMode;
  // Maps one inch of logical units to one inch of device pixels. The negative y extent makes y
  // grow upwards. With 254 units per inch at 96 dpi, y = 254 lands 96 pixels above the origin.
  auto metric = [&](int unitsPerInch) {
    m_state.windowExt = {unitsPerInch, unitsPerInch};
    m_state.viewportExt = {m_metrics.dpiX, -m_metrics.dpiY};
  };
  switch (mode) {
    case MM_TEXT:
      m_state.windowExt = {1, 1};
      m_state.viewportExt = {1, 1};
      break;
    case MM_LOMETRIC: metric(254); break;
    case MM_HIMETRIC: metric(2540); break;
    case MM_LOENGLISH: metric(100); break;
    case MM_HIENGLISH: metric(1000); break;
    case MM_TWIPS: metric(1440); break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
      // The extents of the previous mode stay, except in a recorded picture,
      // whose frame is the viewport.
      if (m_pinnedViewport) {
        m_state.viewportExt = *m_pinnedViewport;
        // Coming from a fixed mode, the window starts equal to the frame, which is scale 1.
        // Switching between the two extent modes keeps the window extent already set.
        if (!IsExtentMode(old)) m_state.windowExt = *m_pinnedViewport;
      }
      break;
    default:
      // Returns before m_state.mapMode is assigned, so an unknown mode leaves the mapping as it
      // was.
      return 0;
  }
  m_state.mapMode = mode;
  // Must follow the extent changes above, since it works on the extents then in force.
  if (mode == MM_ISOTROPIC) FixIsotropic();
  return old;
}

Point DrawContext::SetWindowOrg(int x, int y) { return std::exchange(m_state.windowOrg, Point{x, y}); }

Point DrawContext::OffsetWindowOrg(int dx, int dy) {
  const Point old = m_state.windowOrg;
  m_state.windowOrg = {old.x + dx, old.y + dy};
  return old;
}

Size DrawContext::SetWindowExt(int cx, int cy) {
  const Size old = m_state.windowExt;
  // The fixed modes own their extents, so the call has no effect there. A zero extent is refused
  // because ScaleX and ScaleY divide by the window extent and DPtoLP divides by the scale.
  if (!IsExtentMode(m_state.mapMode) || cx == 0 || cy == 0) return old;
  m_state.windowExt = {cx, cy};
  if (m_state.mapMode == MM_ISOTROPIC) FixIsotropic();
  return old;
}

Point DrawContext::SetViewportOrg(int x, int y) { return std::exchange(m_state.viewportOrg, Point{x, y}); }

Point DrawContext::OffsetViewportOrg(int dx, int dy) {
  const Point old = m_state.viewportOrg;
  m_state.viewportOrg = {old.x + dx, old.y + dy};
  return old;
}

Size DrawContext::SetViewportExt(int cx, int cy) {
  const Size old = m_state.viewportExt;
  // With a pinned viewport the frame stays in force, and the request is ignored like one in a
  // fixed mode.
  if (!IsExtentMode(m_state.mapMode) || cx == 0 || cy == 0 || m_pinnedViewport) return old;
  m_state.viewportExt = {cx, cy};
  // The correction overwrites the viewport just set, so in MM_ISOTROPIC the order of calls
  // matters. Starting from 1x1 extents, window 100x50 and then viewport 200x100 keeps 200x100.
  // Setting the viewport first shrinks it to 100x100, and the window call then makes it 100x50.
  if (m_state.mapMode == MM_ISOTROPIC) FixIsotropic();
  return old;
}

// In MM_ISOTROPIC one logical unit has the same size on both axes: the axis
// with the larger scale is shrunk to the other, keeping its sign.
void DrawContext::FixIsotropic() {
  Size& v = m_state.viewportExt;
  const Size& w = m_state.windowExt;
  // Window 100x100 with viewport 300x200 gives scales 3 and 2, so the viewport width is cut to 200
  // and both axes end at 2.
  const double sx = std::abs(static_cast<double>(v.cx) / w.cx);
  const double sy = std::abs(static_cast<double>(v.cy) / w.cy);
  if (sx < sy) {
    const int cy = RoundToInt(std::abs(w.cy) * sx);
    v.cy = (v.cy < 0) != (w.cy < 0) ? -cy : cy;
  } else if (sy < sx) {
    const int cx = RoundToInt(std::abs(w.cx) * sy);
    v.cx = (v.cx < 0) != (w.cx < 0) ? -cx : cx;
  }
  // A strong reduction can round an extent to 0, which would make the scale 0 and DPtoLP divide by
  // it.
  if (v.cx == 0) v.cx = 1;
  if (v.cy == 0) v.cy = 1;
}

double DrawContext::ScaleX() const {
  return static_cast<double>(m_state.viewportExt.cx) / m_state.windowExt.cx;
}
double DrawContext::ScaleY() const {
  return static_cast<double>(m_state.viewportExt.cy) / m_state.windowExt.cy;
}

Point DrawContext::LPtoDP(Point p) const {
  // Only the scaled distance from the window origin is rounded; the viewport origin is added as
  // whole pixels. At 96 pixels per 254 units, x = 100 gives 37.8 and so 38.
  return {RoundToInt((p.x - m_state.windowOrg.x) * ScaleX()) + m_state.viewportOrg.x,
          RoundToInt((p.y - m_state.windowOrg.y) * ScaleY()) + m_state.viewportOrg.y};
}

Point DrawContext::DPtoLP(Point p) const {
  // The inverse, rounded again, so a round trip need not be exact: at 96 pixels per 254 units, 100
  // maps to pixel 38, and 38 maps back to 101.
  return {RoundToInt((p.x - m_state.viewportOrg.x) / ScaleX()) + m_state.windowOrg.x,
          RoundToInt((p.y - m_state.viewportOrg.y) / ScaleY()) + m_state.windowOrg.y};
}

Rect DrawContext::LPtoDP(const Rect& r) const {
  // The corners are mapped one by one and keep their roles. On an axis that changes direction, top
  // ends up greater than bottom, which is why the drawing methods normalize the result.
  const Point a = LPtoDP(Point{r.left, r.top});
  const Point b = LPtoDP(Point{r.right, r.bottom});
  return {a.x, a.y, b.x, b.y};
}

Rect DrawContext::DPtoLP(const Rect& r) const {
  const Point a = DPtoLP(Point{r.left, r.top});
  const Point b = DPtoLP(Point{r.right, r.bottom});
  return {a.x, a.y, b.x, b.y};
}

void DrawContext::LPtoDP(std::span<Point> points) const {
  for (Point& p : points) p = LPtoDP(p);
}

void DrawContext::DPtoLP(std::span<Point> points) const {
  for (Point& p : points) p = DPtoLP(p);
}

// ---- saved states and clipping ----------------------------------------------

int DrawContext::SaveDC() {
  m_saved.push_back(m_state);
  // The depth after the push serves as a 1-based handle that RestoreDC accepts.
  return static_cast<int>(m_saved.size());
}

bool DrawContext::RestoreDC(int saved) {
  const int depth = static_cast<int>(m_saved.size());
  // Negative values count back from the newest state: with three saved, -1 means 3 and -2 means 2.
  const int target = saved < 0 ? depth + saved + 1 : saved;  // -1 = the last one
  if (target < 1 || target > depth) return false;
  m_state = m_saved[static_cast<std::size_t>(target - 1)];
  // The restored state and those saved after it are dropped, so each can be restored only once.
  // Restoring level 1 of 3 empties the stack.
  m_saved.resize(static_cast<std::size_t>(target - 1));
  // The rest of m_state is read at the next drawing call, but the painter holds the clip itself
  // and has to be told.
  ApplyClip();
  return true;
}

void DrawContext::IntersectClipRect(int left, int top, int right, int bottom) {
  // The clip is stored in device pixels, so later changes of origin, extent or map mode do not
  // move it.
  const QRegion r(ToQRect(LPtoDP(Rect{left, top, right, bottom}).Normalized()));
  m_state.clip = m_state.clip ? m_state.clip->intersected(r) : r;
  ApplyClip();
}

void DrawContext::SelectClipRect(const Rect* rect) {
  if (rect) {
    // Replaces the clip of this context instead of narrowing it; a null rectangle removes it.
    m_state.clip = QRegion(ToQRect(LPtoDP(*rect).Normalized()));
  } else {
    m_state.clip.reset();
  }
  ApplyClip();
}

void DrawContext::ApplyClip() {
  if (m_state.clip) {
    QRegion region = *m_state.clip;
    if (m_baseHadClip) region &= m_baseClip;
    m_painter.setClipRegion(region);
  } else if (m_baseHadClip) {
    // Without a clip of its own the context falls back to the painter's initial one. Clipping is
    // switched off only when there was none to begin with.
    m_painter.setClipRegion(m_baseClip);
  } else {
    m_painter.setClipping(false);
  }
}

// ---- pens, brushes, modes ----------------------------------------------------

QPen DrawContext::DevicePen() const {
  const Pen& pen = m_state.pen;
  if (pen.style == PS_NULL) return QPen(Qt::NoPen);
  QPen qpen(ToQColor(pen.color));
  double width = 1.0;
  if (m_pinnedViewport) {
    // A picture keeps widths in its own units so that they scale on replay;
    // a width of 0 stays one pixel wherever it is played.
    width = pen.width <= 0 ? 0.0 : std::max(1.0, pen.width * std::abs(ScaleX()));
    // Only a width of 0 is cosmetic here; other widths must follow the transform that is in effect
    // on replay.
    qpen.setCosmetic(pen.width <= 0);
    qpen.setWidthF(width);
  } else {
    width = pen.width <= 1 ? 1.0 : std::max(1.0, std::round(pen.width * std::abs(ScaleX())));
    // The width already includes the mapping scale, so a cosmetic pen keeps the painter's
    // transform from scaling it again. A pen of width 3 at scale 1.5 is 4.5 and becomes 5 pixels.
    qpen.setCosmetic(true);
    qpen.setWidthF(width);
  }
  if (width <= 1.0) {
    qpen.setCapStyle(Qt::FlatCap);  // the end point is not drawn
    qpen.setJoinStyle(Qt::MiterJoin);
    const QList<qreal> dashes = DashPattern(pen.style);
    if (!dashes.isEmpty()) qpen.setDashPattern(dashes);
  } else {
    // Styled pens wider than one pixel draw solid, with round ends.
    qpen.setCapStyle(Qt::RoundCap);
    qpen.setJoinStyle(Qt::RoundJoin);
  }
  return qpen;
}

QBrush DrawContext::DeviceBrush() const {
  if (m_state.brush.null) return QBrush(Qt::NoBrush);
  return QBrush(ToQColor(m_state.brush.color));
}

void DrawContext::ApplyPenMode() {
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  // ROP2 values not listed below, and every value on an engine without raster operations, paint as
  // plain SourceOver.
  if (SupportsRasterOps()) {
    switch (m_state.rop2) {
      case R2_XORPEN: mode = QPainter::RasterOp_SourceXorDestination; break;
      case R2_NOTXORPEN: mode = QPainter::RasterOp_NotSourceXorDestination; break;
      case R2_NOT: mode = QPainter::RasterOp_NotDestination; break;
      case R2_MASKPEN: mode = QPainter::RasterOp_SourceAndDestination; break;
      case R2_MERGEPEN: mode = QPainter::RasterOp_SourceOrDestination; break;
      default: break;
    }
  }
  m_painter.setCompositionMode(mode);
  m_painter.setPen(DevicePen());
  // Shapes that fill through the painter's brush must set it after this call. Rectangle relies on
  // the empty brush, since it fills its interior separately and wants drawRect to give the outline
  // alone.
  m_painter.setBrush(Qt::NoBrush);
  // The gaps of dashed lines take the background colour in opaque mode.
  if (m_state.bkMode == OPAQUE) {
    m_painter.setBackgroundMode(Qt::OpaqueMode);
    m_painter.setBackground(QBrush(ToQColor(m_state.bkColor)));
  } else {
    m_painter.setBackgroundMode(Qt::TransparentMode);
  }
}

void DrawContext::ApplyCopyMode() {
  // ROP2 applies to pen drawing only. Fills, images and text reset what an earlier ApplyPenMode
  // may have left on the painter.
  m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  m_painter.setBackgroundMode(Qt::TransparentMode);
}

// ---- lines and shapes --------------------------------------------------------

Point DrawContext::MoveTo(int x, int y) { return std::exchange(m_state.current, Point{x, y}); }

void DrawContext::LineTo(int x, int y) {
  const Point from = LPtoDP(m_state.current);
  const Point to = LPtoDP(Point{x, y});
  // The current position advances even with a null pen, so a following LineTo starts at the right
  // place. The old position is mapped before it is overwritten.
  m_state.current = {x, y};
  if (m_state.pen.style == PS_NULL) return;
  ApplyPenMode();
  m_painter.drawLine(ToQPoint(from), ToQPoint(to));
}

void DrawContext::Polyline(std::span<const Point> points) {
  // The current position is neither used nor moved.
  if (points.size() < 2 || m_state.pen.style == PS_NULL) return;
  QPolygon poly;
  poly.reserve(static_cast<qsizetype>(points.size()));
  for (const Point& p : points) poly.append(ToQPoint(LPtoDP(p)));
  ApplyPenMode();
  m_painter.drawPolyline(poly);
}

void DrawContext::Polygon(std::span<const Point> points) {
  if (points.size() < 2) return;
  QPolygon poly;
  poly.reserve(static_cast<qsizetype>(points.size()));
  for (const Point& p : points) poly.append(ToQPoint(LPtoDP(p)));
  ApplyPenMode();
  // Set after ApplyPenMode, which clears the brush. A null pen does not end the call early here,
  // because the interior still has to be filled.
  m_painter.setBrush(DeviceBrush());
  m_painter.drawPolygon(poly);
}

void DrawContext::Rectangle(int left, int top, int right, int bottom) {
  const Rect d = LPtoDP(Rect{left, top, right, bottom}).Normalized();
  if (d.IsEmpty()) return;
  ApplyPenMode();
  const QPen pen = DevicePen();
  if (pen.style() == Qt::NoPen) {
    // Without a pen the filled area is one pixel smaller each way.
    if (!m_state.brush.null && d.Width() > 1 && d.Height() > 1) {
      m_painter.fillRect(QRect(d.left, d.top, d.Width() - 1, d.Height() - 1), DeviceBrush());
    }
    return;
  }
  // The interior is filled inside the outline, so that an XOR rectangle
  // drawn twice restores every pixel.
  const int inset = std::max(1, (RoundToInt(pen.widthF()) + 1) / 2);
  // A one-pixel pen gives an inset of 1 and a three-pixel pen one of 2. A 10x6 rectangle with a
  // one-pixel pen fills 8x4 pixels and leaves the border to the outline. When the two insets use
  // up the width or height, only the outline is drawn. fillRect follows the composition mode set
  // above, so ROP2 affects the interior too.
  if (!m_state.brush.null && d.Width() > 2 * inset && d.Height() > 2 * inset) {
    m_painter.fillRect(QRect(d.left + inset, d.top + inset, d.Width() - 2 * inset, d.Height() - 2 * inset),
                       DeviceBrush());
  }
  // The outline runs along the last column and row inside the rectangle.
  m_painter.drawRect(QRect(d.left, d.top, d.Width() - 1, d.Height() - 1));
}

void DrawContext::RoundRect(int left, int top, int right, int bottom, int ellipseW, int ellipseH) {
  const Rect d = LPtoDP(Rect{left, top, right, bottom}).Normalized();
  if (d.IsEmpty()) return;
  // The ellipse size is a full width and height, while Qt takes radii: a width of 20 at scale 1.5
  // gives a radius of 7.5 times 2 halves, that is 15. The absolute value is needed where an axis
  // is flipped.
  const double rx = std::abs(ellipseW * ScaleX()) / 2.0;
  const double ry = std::abs(ellipseH * ScaleY()) / 2.0;
  ApplyPenMode();
  m_painter.setBrush(DeviceBrush());
  m_painter.drawRoundedRect(QRectF(d.left, d.top, d.Width() - 1, d.Height() - 1), rx, ry);
}

void DrawContext::Ellipse(int left, int top, int right, int bottom) {
  const Rect d = LPtoDP(Rect{left, top, right, bottom}).Normalized();
  if (d.IsEmpty()) return;
  ApplyPenMode();
  m_painter.setBrush(DeviceBrush());
  // Qt's one-pixel outline reaches one pixel past the given width and height, so both are reduced
  // by one to stay within the right and bottom edges.
  m_painter.drawEllipse(QRect(d.left, d.top, d.Width() - 1, d.Height() - 1));
}

// ---- fills and images --------------------------------------------------------

void DrawContext::FillRect(const Rect& r, const Brush& brush) {
  if (brush.null) return;
  const Rect d = LPtoDP(r).Normalized();
  if (d.IsEmpty()) return;
  ApplyCopyMode();
  m_painter.fillRect(ToQRect(d), ToQColor(brush.color));
}

void DrawContext::FillSolidRect(const Rect& r, COLORREF color) { FillRect(r, Brush::Solid(color)); }

void DrawContext::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  FillRect(Rect{x, y, x + cx, y + cy}, Brush::Solid(color));
}

void DrawContext::SetPixel(int x, int y, COLORREF color) {
  const Point d = LPtoDP(Point{x, y});
  ApplyCopyMode();
  // Fills exactly one device pixel, whatever the mapping scale, and leaves the pen out of it.
  m_painter.fillRect(QRect(d.x, d.y, 1, 1), ToQColor(color));
}

void DrawContext::DrawImage(int x, int y, const QImage& image, const Rect* source) {
  // Only the position is mapped. The image is not resized by the mapping scale, and `source` is in
  // the image's own pixels.
  const Point d = LPtoDP(Point{x, y});
  ApplyCopyMode();
  if (source) {
    m_painter.drawImage(QPoint(d.x, d.y), image, ToQRect(*source));
  } else {
    m_painter.drawImage(QPoint(d.x, d.y), image);
  }
}

void DrawContext::StretchImage(const Rect& target, const QImage& image) {
  // Normalizing means that a flipped axis moves the target but does not mirror the image.
  const Rect d = LPtoDP(target).Normalized();
  if (d.IsEmpty()) return;
  ApplyCopyMode();
  m_painter.drawImage(ToQRect(d), image);
}

// ---- text --------------------------------------------------------------------

QFont DrawContext::DeviceFont() const {
  const Font& f = m_state.font;
  const double sy = std::abs(ScaleY());
  // A height of 0 selects 12 pixels, without scaling. Other heights are scaled to device pixels by
  // their magnitude; the sign is looked at below.
  const double requested = f.height == 0 ? 12.0 : std::abs(f.height) * sy;
  QFont font = MakeFont(f.face, std::max(1, RoundToInt(requested)), f.weight, f.italic, f.underline);
  if (f.height > 0) {
    // A positive height is the cell (ascent + descent): find the em size that
    // gives that cell.
    const QFontMetricsF fm(font, m_painter.device());
    if (fm.height() > 0) {
      // If 20 pixels are requested and the font measures 25 high at size 20, the size becomes 20 *
      // 20 / 25 = 16.
      font.setPixelSize(std::max(1, RoundToInt(font.pixelSize() * requested / fm.height())));
    }
  }
  return font;
}

void DrawContext::TextOut(int x, int y, std::string_view text) {
  const QString s = ToQString(text);
  const QFont font = DeviceFont();
  const QFontMetrics fm(font, m_painter.device());
  const int width = fm.horizontalAdvance(s);
  const int ascent = fm.ascent();
  const int descent = fm.descent();

  int dx = 0;
  // TA_CENTER includes the bit of TA_RIGHT, so the masked value is compared as a whole; testing
  // single bits would take centred text for right-aligned.
  switch (m_state.textAlign & TA_CENTER) {
    case TA_RIGHT: dx = -width; break;
    case TA_CENTER: dx = -width / 2; break;
    default: break;
  }
  int baseline = ascent;  // TA_TOP: the reference point is the top of the cell
  // TA_BASELINE also contains the TA_BOTTOM bit, so it must be tested first and in full.
  if ((m_state.textAlign & TA_BASELINE) == TA_BASELINE) {
    baseline = 0;
  } else if (m_state.textAlign & TA_BOTTOM) {
    baseline = -descent;
  }

  const Point ref = LPtoDP(Point{x, y});
  ApplyCopyMode();
  m_painter.save();
  // The reference point becomes the origin, so the rotation turns the text about it and dx and
  // baseline are offsets along the turned axes. Escapement is in tenths of a degree
  // counterclockwise, while Qt turns clockwise, hence the minus: 900 makes the text run upwards.
  m_painter.translate(ref.x, ref.y);
  if (m_state.font.escapement != 0) m_painter.rotate(-m_state.font.escapement / 10.0);
  if (m_state.bkMode == OPAQUE) {
    // Painted inside the rotated coordinates, so the background box turns with the text.
    m_painter.fillRect(QRect(dx, baseline - ascent, width, ascent + descent), ToQColor(m_state.bkColor));
  }
  m_painter.setFont(font);
  m_painter.setPen(ToQColor(m_state.textColor));
  m_painter.drawText(QPoint(dx, baseline), s);
  m_painter.restore();
}

Size DrawContext::GetTextExtent(std::string_view text) const {
  const QFontMetrics fm(DeviceFont(), m_painter.device());
  const int w = fm.horizontalAdvance(ToQString(text));
  const int h = fm.ascent() + fm.descent();
  // Measured with the device font and then divided by the scale, so the result is in logical units
  // and positive even when y grows upwards.
  return {RoundToInt(w / std::abs(ScaleX())), RoundToInt(h / std::abs(ScaleY()))};
}

TextMetrics DrawContext::GetTextMetrics() const {
  const QFont font = DeviceFont();
  const QFontMetrics fm(font, m_painter.device());
  const double sx = std::abs(ScaleX());
  const double sy = std::abs(ScaleY());
  TextMetrics tm;
  tm.ascent = RoundToInt(fm.ascent() / sy);
  tm.descent = RoundToInt(fm.descent() / sy);
  // Summed from the rounded parts, so height always equals ascent plus descent; rounding the total
  // separately could differ by one.
  tm.height = tm.ascent + tm.descent;
  tm.internalLeading = std::max(0, RoundToInt((fm.ascent() + fm.descent() - font.pixelSize()) / sy));
  tm.externalLeading = RoundToInt(fm.leading() / sy);
  tm.aveCharWidth = RoundToInt(fm.averageCharWidth() / sx);
  tm.maxCharWidth = RoundToInt(fm.maxWidth() / sx);
  return tm;
}

int DrawContext::DrawText(std::string_view text, Rect& rect, unsigned flags) {
  const QString s = ToQString(text);
  const QFont font = DeviceFont();
  const QFontMetrics fm(font, m_painter.device());
  const Rect d = LPtoDP(rect).Normalized();

  int qflags = 0;
  if (flags & DT_RIGHT) {
    qflags |= Qt::AlignRight;
  } else if (flags & DT_CENTER) {
    qflags |= Qt::AlignHCenter;
  } else {
    qflags |= Qt::AlignLeft;
  }
  if (flags & DT_SINGLELINE) {
    qflags |= Qt::TextSingleLine;
    if (flags & DT_BOTTOM) {
      qflags |= Qt::AlignBottom;
    } else if (flags & DT_VCENTER) {
      qflags |= Qt::AlignVCenter;
    } else {
      qflags |= Qt::AlignTop;
    }
  } else {
    qflags |= Qt::AlignTop;  // vertical alignment needs a single line
    if (flags & DT_WORDBREAK) qflags |= Qt::TextWordWrap;
  }

  const double sx = std::abs(ScaleX());
  const double sy = std::abs(ScaleY());
  if (flags & DT_CALCRECT) {
    // Measure from the rectangle's left-top: the width stays for word
    // breaking, otherwise it becomes the longest line's.
    const int wrapWidth = (flags & DT_WORDBREAK) ? std::max(1, d.Width()) : 1 << 20;
    // Measured from the origin in an area far taller than ordinary text. The vertical alignment
    // flags are removed, as they only make sense against the real rectangle.
    const QRect bound = fm.boundingRect(QRect(0, 0, wrapWidth, 1 << 20), qflags & ~Qt::AlignVertical_Mask, s);
    const int lw = RoundToInt(bound.width() / sx);
    const int lh = RoundToInt(bound.height() / sy);
    rect.right = rect.left + ((flags & DT_WORDBREAK) ? rect.Width() : lw);
    // When y grows upwards, the bottom lies at a smaller value: top 100 and a height of 20 give
    // bottom 80.
    rect.bottom = rect.top + (ScaleY() < 0 ? -lh : lh);
    // A measuring call changes `rect` and paints nothing.
    return lh;
  }

  const QRect target = ToQRect(d);
  const QRect bound = fm.boundingRect(target, qflags, s);
  ApplyCopyMode();
  m_painter.save();
  // Intersecting keeps the context's own clip in force; replacing it could let text show outside
  // that clip. The restore() below undoes it.
  if (!(flags & DT_NOCLIP)) m_painter.setClipRect(target, Qt::IntersectClip);
  // Only the area the text takes up is filled, not the whole rectangle.
  if (m_state.bkMode == OPAQUE) m_painter.fillRect(bound, ToQColor(m_state.bkColor));
  m_painter.setFont(font);
  m_painter.setPen(ToQColor(m_state.textColor));
  m_painter.drawText(target, qflags, s);
  m_painter.restore();
  // The text height in logical units, as in the measuring branch, not the height of `rect`.
  return RoundToInt(bound.height() / sy);
}

}  // namespace platform::gui
