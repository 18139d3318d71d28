/*
 * Shows tabbed statistics as plain, unwrapped text that is replaced as a whole.
 */
#include "workstation/bp/ui/view_ad_stat_text.h"

#include <QTextCursor>

CViewADStatText::CViewADStatText(QWidget* parent) : QTextEdit(parent) {
  setObjectName("CViewADStatText");
  setAcceptRichText(false);
  setLineWrapMode(QTextEdit::NoWrap);
  QFont font("Arial");
  font.setPointSize(9);
  setFont(font);
  document()->setDefaultFont(font);
  // Columns line up on stops eight digit widths apart, so the distance must be measured in the
  // font set above.
  setTabStopDistance(QFontMetricsF(font).horizontalAdvance(QLatin1Char('0')) * 8);
}

void CViewADStatText::SetStatText(const std::string& utf8) {
  setPlainText(QString::fromStdString(utf8));
  QTextCursor c = textCursor();
  c.movePosition(QTextCursor::Start);
  setTextCursor(c);
}
