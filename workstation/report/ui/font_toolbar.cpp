/*
 * Builds the formatting controls on a toolbar and keeps them in step with the text selected in the
 * report view. The buttons send a command id to the view, while the name and size boxes merge a
 * character format into the selection themselves. In the other direction, the view's cursor and
 * selection signals call UpdateFromSelection, which reads the formats back into the boxes. Without
 * a view the controls are still built but have no effect.
 */
#include "workstation/report/ui/font_toolbar.h"

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>

#include <set>

#include "workstation/report/ui/view_report.h"

CFontToolBar::CFontToolBar(QToolBar* bar, CQuorvelView* view) : QObject(bar), m_view(view) {
  m_name = new QFontComboBox(bar);
  m_name->setObjectName("FontName32771");
  m_name->setEditable(false);
  m_size = new QComboBox(bar);
  m_size->setObjectName("FontSize32772");
  m_size->setEditable(true);
  m_size->lineEdit()->setMaxLength(4);
  m_size->setInsertPolicy(QComboBox::NoInsert);
  for (int s : kSizes) m_size->addItem(QString::number(s));
  bar->addWidget(m_name);
  bar->addWidget(m_size);
  bar->addSeparator();
  const auto add = [&](const QString& text, int id, bool checkable) {
    QAction* a = bar->addAction(text);
    a->setCheckable(checkable);
    a->setProperty("commandId", id);
    connect(a, &QAction::triggered, this, [this, id] {
      if (m_view) m_view->OnCommand(id);
    });
    return a;
  };
  add("Ж", ID_REPORT_BOLD, false)->setToolTip("Полужирный");
  add("К", ID_REPORT_ITALIC, false)->setToolTip("Курсив");
  add("Ч", ID_REPORT_UNDERLINE, false)->setToolTip("Подчеркнутый");
  bar->addSeparator();
  add("Цвет", ID_REPORT_COLOR, false);
  bar->addSeparator();
  add("≡←", ID_REPORT_LEFT, false)->setToolTip("По левому краю");
  add("≡", ID_REPORT_CENTER, false)->setToolTip("По центру");
  bar->addSeparator();
  add("→≡", ID_REPORT_RIGHT, false)->setToolTip("По правому краю");

  // textActivated fires only when the user picks an entry, so an index set by UpdateFromSelection
  // does not come back here and reformat the text.
  connect(m_name, &QFontComboBox::textActivated, this, [this](const QString& face) {
    if (!m_view || face.isEmpty()) return;
    QTextCharFormat f;
    f.setFontFamilies({face});
    m_view->mergeCurrentCharFormat(f);
    m_view->setFocus();
  });
  connect(m_size, &QComboBox::textActivated, this, [this](const QString& text) { ApplySize(text); });
  if (m_view) {
    connect(m_view, &QTextEdit::cursorPositionChanged, this, &CFontToolBar::UpdateFromSelection);
    connect(m_view, &QTextEdit::selectionChanged, this, &CFontToolBar::UpdateFromSelection);
  }
}

void CFontToolBar::ApplySize(const QString& text) {
  bool ok = false;
  // Whole numbers only: " 12 " gives 12, while "10.5" fails to convert and leaves the text as it
  // is.
  const int size = text.trimmed().left(4).toInt(&ok);
  if (!ok || size <= 0 || !m_view) return;
  QTextCharFormat f;
  f.setFontPointSize(size);
  m_view->mergeCurrentCharFormat(f);
  m_view->setFocus();
}

void CFontToolBar::UpdateFromSelection() {
  if (!m_view || m_name->hasFocus() || m_size->hasFocus()) return;
  const QTextCursor c = m_view->textCursor();
  std::set<QString> faces;
  std::set<int> sizes;
  const auto note = [&](const QTextCharFormat& f) {
    const QStringList fam = f.fontFamilies().toStringList();
    faces.insert(fam.isEmpty() ? f.font().family() : fam.front());
    // Fractions are cut, so 10.5 and 10 count as one size and show as 10.
    sizes.insert(static_cast<int>(f.fontPointSize() > 0 ? f.fontPointSize() : f.font().pointSizeF()));
  };
  if (!c.hasSelection()) {
    note(m_view->currentCharFormat());
  } else {
    const int a = c.selectionStart(), b = c.selectionEnd();
    for (QTextBlock blk = m_view->document()->findBlock(a); blk.isValid() && blk.position() < b; blk = blk.next())
      for (auto it = blk.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        // The first block may start before the selection and the last may run past it: with 5 to
        // 10 selected, a fragment at 0 to 5 is left out.
        if (fr.position() + fr.length() <= a || fr.position() >= b) continue;
        note(fr.charFormat());
      }
  }
  if (faces.size() == 1) {
    // A face the box does not list gives -1, which leaves the box empty.
    const int i = m_name->findText(*faces.begin());
    m_name->setCurrentIndex(i);
  } else {
    m_name->setCurrentIndex(-1);
  }
  m_size->setEditText(sizes.size() == 1 ? QString::number(*sizes.begin()) : QString());
}
