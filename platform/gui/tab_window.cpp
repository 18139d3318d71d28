/*
 * Routes tab switches from clicks and keys through SetActiveTab and reports each change that took
 * place. A press on the bar or Ctrl+Tab ends there; it asks m_changeHandler, moves the tab with
 * m_switching set, then reports. Changes that Qt makes alone reach OnCurrentChanged through
 * currentChanged and are reported from there.
 */
#include "platform/gui/tab_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace platform::gui {

TabWindow::TabWindow(QWidget* parent) : QTabWidget(parent) {
  // QTabWidget wants its bar replaced before any page is added, so this stays first.
  setTabBar(new TabBar(this));
  connect(this, &QTabWidget::currentChanged, this, &TabWindow::OnCurrentChanged);
}

bool TabWindow::IsTabSelectable(int index) const {
  return index >= 0 && index < count() && isTabEnabled(index) && isTabVisible(index);
}

bool TabWindow::SetActiveTab(int index, bool activateView) {
  if (index < 0 || index >= count()) return false;
  const int current = currentIndex();
  if (index == current) return true;
  if (m_changeHandler && current >= 0 && m_changeHandler(current, kTabMayLeave) == 0) return false;
  // Tested after the handler has run, so a target that the handler removed or disabled is still
  // caught.
  if (!IsTabSelectable(index)) return false;
  // setCurrentIndex emits currentChanged before it returns; without the flag OnCurrentChanged
  // would report the same switch a second time.
  m_switching = true;
  setCurrentIndex(index);
  m_switching = false;
  if (QWidget* page = widget(index)) page->setFocus(Qt::TabFocusReason);
  if (activateView && m_activateView) m_activateView(index);
  if (m_changeHandler) m_changeHandler(index, kTabSwitched);
  emit tabSwitched(index);
  return true;
}

bool TabWindow::StepTab(int direction) {
  const int n = count();
  if (n == 0) return false;
  const int step = direction < 0 ? -1 : 1;
  int index = currentIndex();
  for (int tries = 0; tries < n - 1; ++tries) {
    // Adding n keeps the remainder from going negative: from tab 0 of 4, stepping back gives (0 -
    // 1 + 4) % 4 = 3.
    index = (index + step + n) % n;
    if (IsTabSelectable(index)) return SetActiveTab(index);
  }
  return false;
}

void TabWindow::OnCurrentChanged(int index) {
  if (m_switching || index < 0) return;
  // Qt moved the current tab by itself.
  if (m_changeHandler) m_changeHandler(index, kTabSwitched);
  emit tabSwitched(index);
}

void TabWindow::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
    // Qt usually delivers Shift+Tab as Key_Backtab, so both forms count as backwards.
    const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    StepTab(back ? -1 : 1);
    event->accept();
    return;
  }
  event->ignore();
}

TabBar::TabBar(TabWindow* owner) : QTabBar(owner), m_owner(owner) { setFocusPolicy(Qt::NoFocus); }

void TabBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const int index = tabAt(event->position().toPoint());
    if (index >= 0) m_owner->SetActiveTab(index);
    // QTabBar's own handler is skipped, since it would change the tab without asking.
    event->accept();
    return;
  }
  QTabBar::mousePressEvent(event);
}

void TabBar::wheelEvent(QWheelEvent* event) { event->ignore(); }

void TabBar::keyPressEvent(QKeyEvent* event) { event->ignore(); }

}  // namespace platform::gui
