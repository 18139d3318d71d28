#pragma once
// Font faces named by the workstation, mapped to the metric-compatible free
// fonts that the set-up script installs: "Arial" and "MS Sans Serif" to
// Liberation Sans, "Times New Roman" to Liberation Serif, "Courier New" to
// Liberation Mono, "Book Antiqua" to TeX Gyre Pagella.
//
// fontconfig substitutes most of these by itself, but not everywhere alike
// ("Book Antiqua" falls back to an unrelated sans face on a plain Debian), so
// the drawing context asks for the free face explicitly and text measures the
// same on every machine. Unknown names pass through unchanged.

#include <QFont>
#include <QString>

#include <functional>
#include <string_view>

namespace platform::gui {

// The face to ask Qt for in place of `face` (UTF-8).
QString MapFaceName(std::string_view face);

// A font of `face` with its pixel size set (at least 1), no hinting
// differences between machines beyond those of the font itself.
QFont MakeFont(std::string_view face, int pixelSize, int weight = 400, bool italic = false,
               bool underline = false);

// The advance of UTF-8 text in `font` on `device` (the screen when null),
// in the device's pixels: the measure for laying texts out by tab stops.
std::function<double(std::string_view)> TextWidthIn(const QFont& font, const QPaintDevice* device = nullptr);

}  // namespace platform::gui
