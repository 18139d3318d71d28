/*
 * Turns a requested face name into a QFont by way of a fixed substitution table, and a finished
 * font into a callable that measures UTF-8 text.
 */
#include "platform/gui/font_faces.h"

#include <QFontMetricsF>

#include <algorithm>
#include <array>

namespace platform::gui {

namespace {

struct FaceMapping {
  const char* requested;
  const char* installed;
};

constexpr std::array<FaceMapping, 6> kFaces{{
    {"Arial", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Book Antiqua", "TeX Gyre Pagella"},
}};

}  // namespace

QString MapFaceName(std::string_view face) {
  // Names match whole, trimmed and without regard to case: " arial " finds Liberation Sans, while
  // "Arial Narrow" matches no row and is returned trimmed.
  const QString name = QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size())).trimmed();
  for (const auto& m : kFaces) {
    if (name.compare(QLatin1String(m.requested), Qt::CaseInsensitive) == 0) {
      return QString::fromLatin1(m.installed);
    }
  }
  return name;
}

QFont MakeFont(std::string_view face, int pixelSize, int weight, bool italic, bool underline) {
  QFont font(MapFaceName(face));
  // Qt rejects pixel sizes of zero or less, so 0 or -12 becomes 1. Weights are bounded too: 50
  // gives 100 and 1000 gives 900.
  font.setPixelSize(std::max(1, pixelSize));
  // GDI weights run 100..900 like CSS; 0 means the default (normal).
  font.setWeight(static_cast<QFont::Weight>(std::clamp(weight == 0 ? 400 : weight, 100, 900)));
  font.setItalic(italic);
  font.setUnderline(underline);
  // Views lay text out from measured extents; keep kerning as measured.
  font.setStyleStrategy(QFont::PreferDefault);
  return font;
}


std::function<double(std::string_view)> TextWidthIn(const QFont& font, const QPaintDevice* device) {
  const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
  // The callable holds its own copy of the metrics, so the caller's font may go away first.
  return [metrics](std::string_view s) {
    return metrics.horizontalAdvance(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
  };
}

}  // namespace platform::gui
