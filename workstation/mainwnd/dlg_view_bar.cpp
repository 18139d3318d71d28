/*
 * Draws and runs a one-row button bar whose layout comes wholly from BarSlots over the command
 * list. The constructor makes a button for each non-zero slot, keyed by command id, and puts the
 * text field to the right of the last slot. Presses leave as the command signal, while
 * EnableButton, SetText and SetNavName change the row from outside. Separators are no widgets:
 * paintEvent draws them from SeparatorLines.
 */
#include "workstation/mainwnd/dlg_view_bar.h"

#include <QPainter>

#include "workstation/mainwnd/frame_commands.h"
#include "workstation/mainwnd/hover_button.h"

namespace {

QString Glyph(int command) {
  switch (command) {
    case 32817: return "T+";
    case 32818: return "T−";
    case 32819: return "A−";
    case 32820: return "A+";
    case 32821: return "1:1";
    case 32822: return "RR";
    case 32823: return "HR";
    case 32824: return "‹";
    case 32825: return "«";
    case 32826: return "›";
    case 32827: return "»";
    case 32828: return "◂E";
    case 32829: return "E▸";
    case 32830: return "↕+";
    case 32831: return "↕−";
    default: return QString::number(command % 100);
  }
}

}  // namespace

CDlgViewBar::CDlgViewBar(std::vector<int> buttons, QWidget* parent) : QWidget(parent), m_nCmd(std::move(buttons)) {
  setFixedHeight(kHeight);
  QFont small = font();
  small.setPixelSize(9);
  for (const BarSlot& slot : BarSlots(m_nCmd)) {
    // Taken before separators are skipped, so a closing separator also pushes the text field to
    // the right.
    m_textX = slot.x + 23;
    if (slot.command == 0) continue;
    auto* b = new CHoverBitmapButton(this);
    b->setGeometry(slot.x, 1, 23, 23);
    b->setText(Glyph(slot.command));
    b->setFont(small);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setEnabled(false);
    const int id = slot.command;
    connect(b, &CHoverBitmapButton::command, this, [this, id] { emit command(id); });
    m_buttons[id] = b;
  }
  m_text = new QLabel(this);  // control 1001
  m_text->setObjectName("text1001");
  // Clamped at zero, since a bar narrower than its buttons would give a negative width.
  m_text->setGeometry(m_textX + 8, 3, std::max(0, width() - m_textX - 12), 20);
  UpdateToolTips();
}

void CDlgViewBar::SetText(const QString& text) { m_text->setText(text); }

void CDlgViewBar::SetNavName(const QString& name) {
  m_strNavName = name;
  UpdateToolTips();
}

void CDlgViewBar::EnableButton(int command, bool enable) {
  // An id without a button on this bar is ignored, so a view may enable commands the bar does not
  // carry.
  if (QToolButton* b = Button(command)) b->setEnabled(enable);
}

QToolButton* CDlgViewBar::Button(int command) const {
  auto it = m_buttons.find(command);
  return it == m_buttons.end() ? nullptr : it->second;
}

void CDlgViewBar::UpdateToolTips() {
  const std::string nav = m_strNavName.toStdString();
  for (auto& [id, button] : m_buttons) button->setToolTip(QString::fromStdString(BarToolTip(id, nav)));
}

std::vector<int> CDlgViewBar::SeparatorLines() const {
  std::vector<int> xs = {4};
  const std::vector<BarSlot> cells = BarSlots(m_nCmd);
  // The index counts separators as well as buttons: a separator in slot 2 gives 27 + 23 * 2 = 73.
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (cells[i].command == 0) xs.push_back(27 + 23 * static_cast<int>(i));
  return xs;
}

void CDlgViewBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  p.fillRect(rect(), pal.color(QPalette::Button));
  for (int x : SeparatorLines()) {
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(x, 1, x, 24);
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(x + 1, 1, x + 1, 24);
  }
}

void CDlgViewBar::resizeEvent(QResizeEvent*) {
  m_text->setGeometry(m_textX + 8, 3, std::max(0, width() - m_textX - 12), 20);
}
