/*
 * Two kinds of button and the colour arithmetic behind them. The hover button gives its command
 * from the press event and repeats it through a single-shot timer that is started again after each
 * command, so the repetition ends as soon as one of its conditions fails. The 3D button keeps its
 * shades in m_shares: UpdateColours computes them from the palette and the face colour, and
 * painting just reads them. Whatever changes a colour must therefore run UpdateColours before the
 * next repaint.
 */
#include "workstation/mainwnd/hover_button.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

namespace {

// Red is the low byte: shift 0 gives red, 8 green and 16 blue, so 0x00F0C8A0 has red 0xA0.
int Ch(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }
std::uint32_t Rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16);
}
template <class F>
std::uint32_t PerChannel(F f) {
  // f must return 0 to 255 for each shift, since Rgb does not mask its arguments and a larger
  // value would spill into the next channel.
  return Rgb(f(0), f(8), f(16));
}
QColor ToQColor(std::uint32_t c) { return QColor(Ch(c, 0), Ch(c, 8), Ch(c, 16)); }
std::uint32_t FromQColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }

}  // namespace

CHoverBitmapButton::CHoverBitmapButton(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
  // Single shot: the next interval starts after the command has been handled, so a slow handler
  // does not meet a backlog of timeouts.
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, [this] {
    // Returning without a new start is what ends the repetition.
    if (!m_bHover || !isEnabled() || !isDown()) return;
    emit command();
    m_timer.start(kRepeatMs);
  });
}

void CHoverBitmapButton::enterEvent(QEnterEvent* event) {
  m_bHover = true;
  QToolButton::enterEvent(event);
}

void CHoverBitmapButton::leaveEvent(QEvent* event) {
  m_bHover = false;
  m_timer.stop();
  QToolButton::leaveEvent(event);
}

void CHoverBitmapButton::mousePressEvent(QMouseEvent* event) {
  if (isEnabled() && event->button() == Qt::LeftButton) {
    m_bHover = rect().contains(event->position().toPoint());
    // Given before the base class handles the press, so the button is not yet down for the slots
    // connected here; by the first timeout it is, as the timer's isDown() test needs.
    emit command();
    if (m_bRepeat) m_timer.start(kFirstRepeatMs);
  }
  QToolButton::mousePressEvent(event);
}

void CHoverBitmapButton::mouseReleaseEvent(QMouseEvent* event) {
  m_timer.stop();
  QToolButton::mouseReleaseEvent(event);
}

ButtonShades ComputeButtonShades(int kind, std::uint32_t face, std::uint32_t highlight, std::uint32_t light,
                                 std::uint32_t shadow, std::uint32_t darkShadow) {
  ButtonShades s;
  s.face = face;
  s.shadow = shadow;
  if (kind == CButton3D::FacePush) {
    // A face channel of 240 gives light 255 (291 cut off) and mid shadow 189; highlight and
    // darkMidShadow stay 0 for this kind.
    s.light = PerChannel([&](int sh) { return std::min(255, Ch(face, sh) + 51); });
    s.midShadow = PerChannel([&](int sh) { return std::max(0, Ch(face, sh) - 51); });
    s.darkShadow = darkShadow;  // the window frame colour
    return s;
  }
  s.highlight = highlight;
  s.light = light;
  s.darkShadow = darkShadow;
  // Face 240 and shadow 160 give 240 + (-80) / 2 = 200; the difference is signed, so a shadow
  // lighter than the face works too.
  s.midShadow = PerChannel([&](int sh) { return Ch(face, sh) + (Ch(shadow, sh) - Ch(face, sh)) / 2; });
  s.darkMidShadow = PerChannel([&](int sh) { return Ch(shadow, sh) + (Ch(darkShadow, sh) - Ch(shadow, sh)) / 2; });
  return s;
}

CButton3D::CButton3D(Kind kind, QWidget* parent) : QAbstractButton(parent), m_kind(kind) {
  setCheckable(kind == Check || kind == Radio);
  setAutoExclusive(kind == Radio);
  m_face = FromQColor(palette().color(QPalette::Button));
  UpdateColours();
}

void CButton3D::SetFaceColor(std::uint32_t colorRef) {
  m_face = colorRef;
  UpdateColours();
  update();
}

void CButton3D::UpdateColours() {
  const QPalette& p = palette();
  // Just a FacePush button keeps the colour given to SetFaceColor; the other kinds take theirs
  // from the palette again on each update.
  if (m_kind != FacePush) m_face = FromQColor(p.color(QPalette::Button));
  m_shades = ComputeButtonShades(m_kind, m_face, FromQColor(p.color(QPalette::Light)),
                                 FromQColor(p.color(QPalette::Midlight)), FromQColor(p.color(QPalette::Mid)),
                                 FromQColor(p.color(m_kind == FacePush ? QPalette::WindowText : QPalette::Shadow)));
}

void CButton3D::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) UpdateColours();
  QAbstractButton::changeEvent(event);
}

QSize CButton3D::sizeHint() const {
  const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
  return QSize(text.width() + (m_kind == Check || m_kind == Radio ? 24 : 16), std::max(23, text.height() + 8));
}

void CButton3D::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect().adjusted(0, 0, -1, -1);
  p.fillRect(rect(), ToQColor(m_shades.face));
  // A Push button made checkable stays sunken while it is checked; a FacePush button is sunken
  // just while held down.
  const bool sunken = isDown() || (isChecked() && m_kind == Push);
  QRect textRect = r.adjusted(4, 0, -4, 0);
  if (m_kind == Push || m_kind == FacePush) {
    p.setPen(ToQColor(sunken ? m_shades.shadow : m_shades.light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(ToQColor(sunken ? m_shades.light : m_shades.darkShadow));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(ToQColor(m_shades.midShadow));
    p.drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1));
    if (sunken) textRect.translate(1, 1);
  } else {
    const QRect mark(r.left() + 2, r.center().y() - 6, 13, 13);
    p.setPen(ToQColor(m_shades.shadow));
    p.setBrush(Qt::white);
    if (m_kind == Radio)
      p.drawEllipse(mark);
    else
      p.drawRect(mark);
    if (isChecked()) {
      p.setBrush(Qt::black);
      p.setPen(Qt::NoPen);
      if (m_kind == Radio)
        p.drawEllipse(mark.adjusted(4, 4, -3, -3));
      else
        p.drawRect(mark.adjusted(3, 3, -2, -2));
    }
    // The mark covers x = 2 to 14, so the text starts at 19; the extra 24 pixels of sizeHint leave
    // room for this.
    textRect.setLeft(mark.right() + 5);
  }
  p.setPen(palette().color(isEnabled() ? QPalette::ButtonText : QPalette::Mid));
  p.drawText(textRect, (m_kind == Push || m_kind == FacePush ? Qt::AlignCenter : Qt::AlignVCenter | Qt::AlignLeft) |
                           Qt::TextShowMnemonic,
             text());
  if (hasFocus()) {
    p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(m_kind == Push || m_kind == FacePush ? r.adjusted(4, 4, -4, -4) : textRect.adjusted(-1, 1, 1, -1));
  }
}
