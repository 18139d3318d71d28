#pragma once
// TabTree: the window/tab kit's stand-in, a tree of tab windows, tabs,
// splitters and panes, each object known by a numeric id.
//
// The frame describes the tree first (AddRoot*, AddTab*, AddPane*), then
// Create builds the widgets: a Splitter per splitter object (made by the
// splitter factory, so the workstation can put its own row-ratio splitter
// there), a TabWindow per tab window, and a pane widget per pane from the
// pane's factory, given the pane's id. A splitter holds one row or one
// column of cells (rows x 1 or 1 x cols); children may be added in any
// order and take their cells. After Create the tree answers by id: the
// widget of an object, its splitter or tab window, the tab that holds it.
//
// Tabs: hot keys (Alt + key activates the object's tab), enabling and
// activating the tab that holds an object (outer tabs first), and
// Ctrl+Tab / Ctrl+Shift+Tab through ProcessKeyEvent, which the frame's
// message hook calls (InstallKeyHook does the wiring). The active pane
// follows the focus and tab activation; activePaneChanged reports it.
//
// MovePane re-parents a pane into another splitter's cell (the shared strip
// pane moves between tabs that way); a hidden placeholder in that cell
// stays behind it and takes no room.
//
// Not done: splitters with both several rows and several columns, tab
// drawing styles, objects added after Create.

#include "platform/gui/gdi_types.h"
#include "platform/gui/message_hook.h"
#include "platform/gui/splitter.h"
#include "platform/gui/tab_window.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QKeyEvent;

namespace platform::gui {

class TabTree : public QObject {
  Q_OBJECT

 public:
  using PaneFactory = std::function<QWidget*(int id, QWidget* parent)>;
  using SplitterFactory = std::function<Splitter*(int id, Qt::Orientation orientation, QWidget* parent)>;

  explicit TabTree(QObject* parent = nullptr);
  ~TabTree() override;

  // Building. Each returns false (and adds nothing) for an id that exists,
  // a missing parent or one of the wrong kind, a cell outside the splitter
  // or taken, or a splitter with several rows and several columns.
  bool AddRootSplitter(int id, std::string_view title, int rows, int cols);
  bool AddRootTabWindow(int id);
  bool AddTabWindow(int id, int parentSplitter, int row, int col);
  bool AddTab(int id, int tabWindow, std::string_view title, PaneFactory content);
  bool AddTabSplitter(int id, int tabWindow, std::string_view title, int rows, int cols);
  bool AddPane(int id, int parentSplitter, int row, int col, PaneFactory content, Size initial = {});
  bool AddPaneSplitter(int id, int parentSplitter, int row, int col, int rows, int cols);
  void SetSplitterFactory(SplitterFactory factory) { m_splitterFactory = std::move(factory); }

  // Builds every widget under `parent` and returns the root (null when there
  // is no root or the tree was created already).
  QWidget* Create(QWidget* parent);
  // Deletes every widget and forgets the tree.
  void DestroyAll();

  bool Contains(int id) const { return m_objects.count(id) != 0; }
  QWidget* GetObjectWnd(int id) const;
  Splitter* GetSplitter(int id) const;
  TabWindow* GetTabWindow(int id) const;
  // The id of the object whose widget is `widget` or holds it; 0 when none.
  int FindObjectOf(const QWidget* widget) const;
  // The first pane inside an object: itself for a pane, the first shown
  // pane in cell order for a splitter (searched recursively), the current
  // tab's content for a tab window; 0 when none.
  int FirstPane(int id) const;

  // Tabs. `id` is any object inside the tab concerned.
  bool SetHotKey(int id, QChar key);
  bool EnableTab(int id, bool enable);
  bool ActivateTab(int id);
  // Ctrl+Tab, Ctrl+Shift+Tab and Alt + hot key; true when the key was used.
  bool ProcessKeyEvent(const QKeyEvent& event);
  // Calls ProcessKeyEvent for key presses anywhere in `frame`.
  void InstallKeyHook(QWidget* frame);

  int ActivePane() const { return m_activePane; }
  void SetActivePane(int id);

  bool MovePane(int paneId, int splitterId, int row, int col);

 signals:
  void activePaneChanged(int id);

 private:
  enum class Kind { Splitter, TabWindow, Tab, Pane };
  struct Object {
    int id = 0;
    Kind kind = Kind::Pane;
    int parent = 0;  // 0 = root
    std::string title;
    int rows = 1;
    int cols = 1;
    int cell = 0;  // row * cols + col in the parent splitter
    Size initial;
    PaneFactory factory;
    std::vector<int> children;  // in the order they were added
    QChar hotKey;
    QPointer<QWidget> widget;
  };

  bool AddObject(Object object, int parent, std::optional<Kind> parentKind);
  bool CellFree(const Object& splitter, int row, int col) const;
  QWidget* Build(Object& object, QWidget* parent);
  const Object* Find(int id) const;
  // The (tab window, tab index) pairs that lead to `id`, outermost first.
  std::vector<std::pair<int, int>> TabPath(int id) const;
  int InsertIndex(Splitter* splitter, int cell, const QWidget* moving) const;
  void OnFocusChanged(QWidget* now);

  std::map<int, Object> m_objects;
  int m_root = 0;
  bool m_created = false;
  SplitterFactory m_splitterFactory;
  // The cell each widget occupies in the splitter it sits in now.
  std::map<const QWidget*, int> m_cellOf;
  int m_activePane = 0;
  std::unique_ptr<MessageHook> m_keyHook;
  QMetaObject::Connection m_focusConnection;
};

}  // namespace platform::gui
