#pragma once
// TabWindow: a tab window of the tab tree, over QTabWidget, whose every
// switch goes through SetActiveTab so the frame can refuse it.
//
// SetActiveTab(index) first asks the change handler (current tab,
// kTabMayLeave); a 0 answer refuses. The target must be enabled and not
// hidden. After the switch the page gets the focus, the first pane inside
// is activated when asked for, and the handler hears (new tab,
// kTabSwitched). Clicks on the tab bar and Ctrl+Tab / Ctrl+Shift+Tab take
// the same road; the tab bar does not take the focus, so arrow keys and the
// mouse wheel do not switch tabs behind the frame's back.
//
// When Qt itself moves the current tab (the current tab was disabled or
// removed), the switch cannot be refused; the handler still hears
// (new tab, kTabSwitched) so the frame stays in step.

#include <QTabBar>
#include <QTabWidget>

#include <functional>

namespace platform::gui {

constexpr int kTabMayLeave = 111;
constexpr int kTabSwitched = 1;

class TabWindow : public QTabWidget {
  Q_OBJECT

 public:
  // (tab index, mode) -> for kTabMayLeave: 0 refuses; the result of
  // kTabSwitched is ignored.
  using ChangeHandler = std::function<int(int index, int mode)>;
  // Activates the first pane inside a page (set by the tab tree).
  using ActivateViewHandler = std::function<void(int index)>;

  explicit TabWindow(QWidget* parent = nullptr);

  void SetChangeHandler(ChangeHandler handler) { m_changeHandler = std::move(handler); }
  void SetActivateViewHandler(ActivateViewHandler handler) { m_activateView = std::move(handler); }

  // True when `index` is (or already was) the current tab; false when it is
  // out of range, refused, disabled or hidden.
  bool SetActiveTab(int index, bool activateView = true);
  // Moves to the next (+1) or previous (-1) enabled, shown tab, wrapping.
  bool StepTab(int direction);
  bool IsTabSelectable(int index) const;

 signals:
  void tabSwitched(int index);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnCurrentChanged(int index);

  ChangeHandler m_changeHandler;
  ActivateViewHandler m_activateView;
  bool m_switching = false;
};

// The tab bar of a TabWindow: a press asks the window to switch.
class TabBar : public QTabBar {
  Q_OBJECT

 public:
  explicit TabBar(TabWindow* owner);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TabWindow* m_owner;
};

}  // namespace platform::gui
