#pragma once
// DrawContext: a GDI-style device context over a QPainter.
//
// The analysis views, the report pictures and the printed pages are drawn
// with the vocabulary of GDI: a selected pen, brush and font, a text colour,
// background mode and text alignment, mapping modes with window and
// viewport extents, a current position, saved states and a raster
// operation for XOR cursors. DrawContext keeps that state and turns every
// call into QPainter operations, so one drawing routine serves a widget, a
// QImage, a QPrinter and a recorded Picture.
//
// How it works: coordinates are mapped from logical to device units here
// (LPtoDP, rounded to whole device units as GDI does), and the painter draws
// in device units with the transform it had when the context was made. Text
// is always upright unless the font has an escapement, also in modes whose
// y axis points up. Pens of width 0 or 1 are one device pixel wide and do not
// cover the end point of a line (GDI's rule, so XOR polylines do not cancel
// at their joints); wider pens scale with the mapping and have round ends.
//
// What it does not do: bitmaps selected into the context, regions other than
// rectangles, paths, hatched brushes, world transforms, TA_UPDATECP. Raster
// operations work only on raster targets (QImage, QPixmap on the raster
// back end, a widget's backing store); elsewhere (printers, PDF, pictures)
// R2_XORPEN and R2_NOTXORPEN draw like R2_COPYPEN. Note that a widget is
// repainted from scratch on every paint event, so "erase by drawing again"
// works only within one paint; widgets draw their XOR cursor once per paint
// over freshly drawn content.
//
// The painter must be active and outlive the context; the context restores
// the painter's transform, clip and composition mode when it is destroyed.

#include "platform/gui/gdi_types.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gui {

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;

// Font weights.
constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_LIGHT = 300;
constexpr int FW_NORMAL = 400;
constexpr int FW_MEDIUM = 500;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr int FW_HEAVY = 900;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Text alignment flags (SetTextAlign). Horizontal: left, right or centre;
// vertical: top, bottom or baseline.
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_RIGHT = 2;
constexpr unsigned TA_CENTER = 6;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_BOTTOM = 8;
constexpr unsigned TA_BASELINE = 24;

// DrawText flags.
constexpr unsigned DT_TOP = 0x0000;
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_VCENTER = 0x0004;
constexpr unsigned DT_BOTTOM = 0x0008;
constexpr unsigned DT_WORDBREAK = 0x0010;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_NOCLIP = 0x0100;
constexpr unsigned DT_CALCRECT = 0x0400;

// Mapping modes.
constexpr int MM_TEXT = 1;         // 1 unit = 1 device pixel, y down
constexpr int MM_LOMETRIC = 2;     // 0.1 mm, y up
constexpr int MM_HIMETRIC = 3;     // 0.01 mm, y up
constexpr int MM_LOENGLISH = 4;    // 0.01 inch, y up
constexpr int MM_HIENGLISH = 5;    // 0.001 inch, y up
constexpr int MM_TWIPS = 6;        // 1/1440 inch, y up
constexpr int MM_ISOTROPIC = 7;    // window/viewport extents, equal scales on both axes
constexpr int MM_ANISOTROPIC = 8;  // window/viewport extents as set

// Raster operations of the pen (SetROP2).
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_COPYPEN = 13;

// GetDeviceCaps indices.
constexpr int HORZSIZE = 4;     // width of the device in millimetres
constexpr int VERTSIZE = 6;     // height in millimetres
constexpr int HORZRES = 8;      // width in pixels
constexpr int VERTRES = 10;     // height in pixels
constexpr int LOGPIXELSX = 88;  // pixels per logical inch
constexpr int LOGPIXELSY = 90;

struct Pen {
  int style = PS_SOLID;
  int width = 1;  // logical units; 0 = one device pixel
  COLORREF color = RGB(0, 0, 0);
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
  bool null = false;  // the hollow brush: nothing is filled
  COLORREF color = RGB(255, 255, 255);
  static Brush Solid(COLORREF c) { return {false, c}; }
  static Brush Hollow() { return {true, 0}; }
  friend bool operator==(const Brush&, const Brush&) = default;
};

struct Font {
  // Logical height: negative = character (em) height, positive = cell height
  // (ascent + descent); 0 = a 12-pixel default.
  int height = 0;
  int weight = FW_NORMAL;
  bool italic = false;
  bool underline = false;
  int escapement = 0;  // text angle in tenths of a degree, counter-clockwise
  std::string face = "MS Sans Serif";
  friend bool operator==(const Font&, const Font&) = default;
};

// "Arial" at a logical height and weight: the face the drawings name.
inline Font Arial(int height, int weight = FW_NORMAL) {
  Font f;
  f.face = "Arial";
  f.height = height;
  f.weight = weight;
  return f;
}

struct TextMetrics {
  int height = 0;  // ascent + descent, logical units
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
};

// The numbers GetDeviceCaps reports. By default they are read from the
// painter's device; tests and recorded pictures pass their own.
struct DeviceMetrics {
  int width = 0;      // pixels
  int height = 0;     // pixels
  int widthMM = 0;    // physical size
  int heightMM = 0;
  int dpiX = 96;      // pixels per logical inch
  int dpiY = 96;

  static DeviceMetrics Of(const QPaintDevice& device);
};

class DrawContext {
 public:
  explicit DrawContext(QPainter& painter);
  DrawContext(QPainter& painter, const DeviceMetrics& metrics);
  ~DrawContext();
  DrawContext(const DrawContext&) = delete;
  DrawContext& operator=(const DrawContext&) = delete;

  QPainter& Painter() { return m_painter; }
  int GetDeviceCaps(int index) const;
  const DeviceMetrics& Metrics() const { return m_metrics; }
  // Whether R2_XORPEN and R2_NOTXORPEN really combine with the target.
  bool SupportsRasterOps() const;

  // Drawing objects. Each Select returns the object it replaces.
  Pen SelectPen(const Pen& pen);
  Brush SelectBrush(const Brush& brush);
  Font SelectFont(const Font& font);
  const Pen& CurrentPen() const { return m_state.pen; }
  const Brush& CurrentBrush() const { return m_state.brush; }
  const Font& CurrentFont() const { return m_state.font; }
  // The logical height of a font of `pointTenths` tenths of a point on this
  // device (negative: a character height), as CreatePointFont computes it.
  int PointSizeToHeight(int pointTenths) const;

  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return m_state.textColor; }
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const { return m_state.bkColor; }
  int SetBkMode(int mode);
  int GetBkMode() const { return m_state.bkMode; }
  unsigned SetTextAlign(unsigned flags);
  unsigned GetTextAlign() const { return m_state.textAlign; }
  int SetROP2(int rop);
  int GetROP2() const { return m_state.rop2; }

  // Mapping.
  int SetMapMode(int mode);
  int GetMapMode() const { return m_state.mapMode; }
  Point SetWindowOrg(int x, int y);
  Point OffsetWindowOrg(int dx, int dy);
  Size SetWindowExt(int cx, int cy);
  Point SetViewportOrg(int x, int y);
  Point OffsetViewportOrg(int dx, int dy);
  Size SetViewportExt(int cx, int cy);
  Point GetWindowOrg() const { return m_state.windowOrg; }
  Size GetWindowExt() const { return m_state.windowExt; }
  Point GetViewportOrg() const { return m_state.viewportOrg; }
  Size GetViewportExt() const { return m_state.viewportExt; }
  Point LPtoDP(Point p) const;
  Point DPtoLP(Point p) const;
  Rect LPtoDP(const Rect& r) const;
  Rect DPtoLP(const Rect& r) const;
  void LPtoDP(std::span<Point> points) const;
  void DPtoLP(std::span<Point> points) const;

  // Saved states: SaveDC returns the new depth (1 for the first save);
  // RestoreDC(-1) restores the last one, RestoreDC(n) the one SaveDC
  // returned n for, dropping those saved after it. False for a bad index.
  int SaveDC();
  bool RestoreDC(int saved);

  // Clipping to rectangles in logical units.
  void IntersectClipRect(int left, int top, int right, int bottom);
  void SelectClipRect(const Rect* rect);  // nullptr removes the clip

  // Lines and shapes with the current pen (and brush for closed shapes).
  Point MoveTo(int x, int y);
  Point MoveTo(Point p) { return MoveTo(p.x, p.y); }
  void LineTo(int x, int y);
  void LineTo(Point p) { LineTo(p.x, p.y); }
  Point GetCurrentPosition() const { return m_state.current; }
  void Polyline(std::span<const Point> points);
  void Polygon(std::span<const Point> points);
  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const Rect& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
  void RoundRect(int left, int top, int right, int bottom, int ellipseW, int ellipseH);
  void Ellipse(int left, int top, int right, int bottom);
  void Ellipse(const Rect& r) { Ellipse(r.left, r.top, r.right, r.bottom); }

  // Fills without the pen and without the raster operation.
  void FillRect(const Rect& r, const Brush& brush);
  void FillSolidRect(const Rect& r, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void SetPixel(int x, int y, COLORREF color);
  // Copies an image 1:1 in device pixels with its top-left corner at the
  // logical point (x, y) (BitBlt with SRCCOPY); a source part can be given.
  void DrawImage(int x, int y, const QImage& image, const Rect* source = nullptr);
  // Scales an image onto a logical rectangle (StretchBlt).
  void StretchImage(const Rect& target, const QImage& image);

  // Text (UTF-8) with the current font, colours, background mode and
  // alignment. GetTextExtent gives logical units.
  void TextOut(int x, int y, std::string_view text);
  Size GetTextExtent(std::string_view text) const;
  TextMetrics GetTextMetrics() const;
  // Lays text out in a logical rectangle by DT_* flags and returns the height
  // of the text in logical units; DT_CALCRECT only measures, setting
  // rect.right and rect.bottom.
  int DrawText(std::string_view text, Rect& rect, unsigned flags);

 private:
  struct State {
    Pen pen;
    Brush brush;
    Font font;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    unsigned textAlign = TA_LEFT | TA_TOP;
    int rop2 = R2_COPYPEN;
    int mapMode = MM_TEXT;
    Point windowOrg;
    Size windowExt{1, 1};
    Point viewportOrg;
    Size viewportExt{1, 1};
    Point current;
    std::optional<QRegion> clip;  // device units
  };

  friend class PictureRecorder;
  // For recorded pictures: the frame in MM_ISOTROPIC/MM_ANISOTROPIC is the
  // picture itself, so the viewport extent stays at `frame` and the window
  // extent starts there (as when a metafile is played into its frame).
  void PinViewportTo(Size frame);

  void Init();
  double ScaleX() const;  // device units per logical unit (signed)
  double ScaleY() const;
  void FixIsotropic();
  QPen DevicePen() const;
  QBrush DeviceBrush() const;
  QFont DeviceFont() const;
  void ApplyPenMode();  // composition by the raster operation
  void ApplyCopyMode();
  void ApplyClip();

  QPainter& m_painter;
  DeviceMetrics m_metrics;
  QTransform m_baseTransform;
  bool m_baseHadClip = false;
  QRegion m_baseClip;
  QPainter::CompositionMode m_baseComposition;
  std::optional<Size> m_pinnedViewport;
  State m_state;
  std::vector<State> m_saved;
};

}  // namespace platform::gui
