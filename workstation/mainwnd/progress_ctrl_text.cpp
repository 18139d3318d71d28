/*
 * Draws the background, the filled part and the caption into an image of the widget's size, then
 * copies the image to the widget in one step. The setters store their values and request a
 * repaint; paintEvent does the drawing from them. The filled length, the colour bands and the
 * caption text come from the progress_text functions, which count in pixels from the bar's start,
 * and paintEvent turns these into rectangles for either orientation.
 */
#include "workstation/mainwnd/progress_ctrl_text.h"

#include <QImage>
#include <QPainter>

#include "workstation/mainwnd/progress_text_model.h"

using namespace progress_text;

CProgressCtrlText::CProgressCtrlText(QWidget* parent) : QProgressBar(parent) {
  const QPalette& p = palette();
  // Two equal colours have no difference to spread, so GradientBands returns a single plain band.
  m_barColours = {p.color(QPalette::Highlight), p.color(QPalette::Highlight)};
  m_clrBackground = p.color(QPalette::Button);
  m_clrTextOnBar = p.color(QPalette::HighlightedText);
  m_clrTextOnBackground = p.color(QPalette::ButtonText);
  setTextVisible(false);
}

void CProgressCtrlText::SetBarText(const QString& format, unsigned style) {
  // The old format stays stored; style 0 alone makes BarText return an empty text.
  if (format.isEmpty() || style == 0) {
    m_nStyle = 0;
  } else {
    m_nStyle = style;
    m_strFormat = format;
  }
  update();
}

void CProgressCtrlText::SetBarColours(const QColor& first, const QColor& second) {
  // The default second colour is an invalid QColor, which gives a plain bar in the first colour.
  m_barColours = {first, second.isValid() ? second : first};
  update();
}

void CProgressCtrlText::SetMargins(int left, int top, int right, int bottom) {
  m_margin[0] = left, m_margin[1] = top, m_margin[2] = right, m_margin[3] = bottom;
  update();
}

void CProgressCtrlText::paintEvent(QPaintEvent*) {
  QImage image(size(), QImage::Format_RGB32);
  {
    // The inner block ends this painter before the image is copied to the widget.
    QPainter p(&image);
    p.fillRect(image.rect(), m_clrBackground);
    const QRect area = image.rect().adjusted(m_margin[0], m_margin[1], -m_margin[2], -m_margin[3]);
    const bool upright = orientation() == Qt::Vertical;
    const int length = upright ? area.height() : area.width();
    // Outside the range, as after QProgressBar::reset(), only the background is painted, without a
    // caption.
    if (InRange(value(), minimum(), maximum()) && length > 0) {
      const int filled = FilledLength(value(), minimum(), maximum(), length);
      std::vector<Rgb> colours;
      for (const QColor& c : m_barColours) colours.push_back({c.red(), c.green(), c.blue()});
      const bool lowColour = image.depth() < 8;
      for (const Band& b : GradientBands(colours, length, filled, lowColour)) {
        const QColor c(b.colour.r, b.colour.g, b.colour.b);
        // An upright bar grows from the bottom. QRect::bottom() is the last row inside the area,
        // hence the + 1: with rows 0 to 99 the band 0 to 10 covers rows 90 to 99.
        if (upright)
          p.fillRect(QRect(area.left(), area.bottom() + 1 - b.to, area.width(), b.to - b.from), c);
        else
          p.fillRect(QRect(area.left() + b.from, area.top(), b.to - b.from, area.height()), c);
      }
      const std::string text = BarText(m_strFormat.toStdString(), m_nStyle, value(), minimum(), maximum());
      if (!text.empty()) {
        const QString t = QString::fromStdString(text);
        QRect textRect = area;
        if (m_nStyle & kFollowBar) {
          const int w = p.fontMetrics().horizontalAdvance(t);
          // The caption's right edge follows the bar's end but never starts left of the area: a
          // text 30 wide begins at 50 when 80 pixels are filled, and at 0 when 20 are.
          if (!upright) textRect = QRect(area.left() + std::max(0, filled - w), area.top(), w, area.height());
        }
        const QRect bar = upright ? QRect(area.left(), area.bottom() + 1 - filled, area.width(), filled)
                                  : QRect(area.left(), area.top(), filled, area.height());
        // The part over the bar in one colour, the rest in the other; the
        // painter's state is restored after each.
        p.save();
        p.setClipRect(bar);
        p.setPen(m_clrTextOnBar);
        p.drawText(textRect, Qt::AlignCenter, t);
        p.restore();
        p.save();
        // The same text is drawn again at the same place with the opposite clip, so a letter
        // crossing the bar's end changes colour exactly there.
        p.setClipRegion(QRegion(area).subtracted(QRegion(bar)));
        p.setPen(m_clrTextOnBackground);
        p.drawText(textRect, Qt::AlignCenter, t);
        p.restore();
      }
    }
  }
  QPainter(this).drawImage(0, 0, image);
}
