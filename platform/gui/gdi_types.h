#pragma once
// The small value types of GDI drawing: colours as 0x00BBGGRR values,
// integer points, sizes and rectangles whose right and bottom edges are
// exclusive (a rectangle (0, 0, 10, 5) covers ten columns, 0 to 9).
//
// Views keep the drawing arithmetic of the workstation in these terms, so a
// formula that says "from x to x + w" means the same here as in the rules
// the views implement. Conversions to Qt types are at the bottom.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cstdint>

namespace platform::gui {

// A colour as 0x00BBGGRR: red in the low byte.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF ToColorRef(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  void Offset(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
  void Inflate(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
  // Swaps the edges so that left <= right and top <= bottom.
  Rect Normalized() const {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

inline QPoint ToQPoint(Point p) { return QPoint(p.x, p.y); }
inline Point FromQPoint(QPoint p) { return {p.x(), p.y()}; }
inline QSize ToQSize(Size s) { return QSize(s.cx, s.cy); }
// QRect's right() is inclusive; ours is exclusive. Width and height carry over.
inline QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
inline Rect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace platform::gui
