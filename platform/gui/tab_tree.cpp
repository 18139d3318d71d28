/*
 * Keeps a description of nested tab windows, splitters and panes in a map by id, and turns it into
 * widgets once. Descriptions are added parent first, then Create builds recursively from the root;
 * after that, additions are refused until DestroyAll. Later calls find an object by id and reach
 * its widget through a guarded pointer, which turns null if Qt deletes the widget. Focus changes,
 * tab activation and hooked key presses all feed back into the same map, and the active pane is
 * the state they share.
 */
#include "platform/gui/tab_tree.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

namespace platform::gui {

TabTree::TabTree(QObject* parent) : QObject(parent) {}

TabTree::~TabTree() {
  // The widgets belong to their Qt parent and may outlive the tree. Their handlers capture this
  // object, so they are cleared here.
  m_keyHook.reset();
  for (auto& [id, object] : m_objects) {
    if (object.kind == Kind::TabWindow && object.widget) {
      static_cast<TabWindow*>(object.widget.data())->SetActivateViewHandler(nullptr);
    }
  }
}

// ---- building ------------------------------------------------------------------

bool TabTree::CellFree(const Object& splitter, int row, int col) const {
  if (row < 0 || col < 0 || row >= splitter.rows || col >= splitter.cols) return false;
  // One of the two dimensions is 1, so the cell number simply counts along the row or column:
  // column 2 of a 1 x 3 splitter is cell 2.
  const int cell = row * splitter.cols + col;
  return std::none_of(splitter.children.begin(), splitter.children.end(),
                      [&](int child) { return m_objects.at(child).cell == cell; });
}

// Every check comes before the first change, so a refused object leaves the tree as it was. Ids
// must be positive because 0 stands for no parent, no root and no pane.
bool TabTree::AddObject(Object object, int parent, std::optional<Kind> parentKind) {
  if (m_created || object.id <= 0 || Contains(object.id)) return false;
  if (object.kind == Kind::Splitter &&
      (object.rows < 1 || object.cols < 1 || (object.rows > 1 && object.cols > 1))) {
    return false;
  }
  if (parent == 0) {
    if (m_root != 0) return false;
    m_root = object.id;
  } else {
    auto it = m_objects.find(parent);
    if (it == m_objects.end() || !parentKind || it->second.kind != *parentKind) return false;
    // For a tab window, this order becomes the tab order, and a position in the list is used as
    // the tab index.
    it->second.children.push_back(object.id);
  }
  object.parent = parent;
  m_objects.emplace(object.id, std::move(object));
  return true;
}

bool TabTree::AddRootSplitter(int id, std::string_view title, int rows, int cols) {
  Object o;
  o.id = id;
  o.kind = Kind::Splitter;
  o.title = std::string(title);
  o.rows = rows;
  o.cols = cols;
  return AddObject(std::move(o), 0, std::nullopt);
}

bool TabTree::AddRootTabWindow(int id) {
  Object o;
  o.id = id;
  o.kind = Kind::TabWindow;
  return AddObject(std::move(o), 0, std::nullopt);
}

// The splitter is looked up before AddObject runs because its column count is needed to work out
// the cell.
bool TabTree::AddTabWindow(int id, int parentSplitter, int row, int col) {
  const Object* s = Find(parentSplitter);
  if (!s || s->kind != Kind::Splitter || !CellFree(*s, row, col)) return false;
  Object o;
  o.id = id;
  o.kind = Kind::TabWindow;
  o.cell = row * s->cols + col;
  return AddObject(std::move(o), parentSplitter, Kind::Splitter);
}

bool TabTree::AddTab(int id, int tabWindow, std::string_view title, PaneFactory content) {
  Object o;
  o.id = id;
  o.kind = Kind::Tab;
  o.title = std::string(title);
  o.factory = std::move(content);
  return AddObject(std::move(o), tabWindow, Kind::TabWindow);
}

// The splitter is itself the page of the tab, with no separate tab object between it and the tab
// window.
bool TabTree::AddTabSplitter(int id, int tabWindow, std::string_view title, int rows, int cols) {
  Object o;
  o.id = id;
  o.kind = Kind::Splitter;
  o.title = std::string(title);
  o.rows = rows;
  o.cols = cols;
  return AddObject(std::move(o), tabWindow, Kind::TabWindow);
}

bool TabTree::AddPane(int id, int parentSplitter, int row, int col, PaneFactory content, Size initial) {
  const Object* s = Find(parentSplitter);
  if (!s || s->kind != Kind::Splitter || !CellFree(*s, row, col)) return false;
  Object o;
  o.id = id;
  o.kind = Kind::Pane;
  o.cell = row * s->cols + col;
  o.factory = std::move(content);
  o.initial = initial;
  return AddObject(std::move(o), parentSplitter, Kind::Splitter);
}

bool TabTree::AddPaneSplitter(int id, int parentSplitter, int row, int col, int rows, int cols) {
  const Object* s = Find(parentSplitter);
  if (!s || s->kind != Kind::Splitter || !CellFree(*s, row, col)) return false;
  Object o;
  o.id = id;
  o.kind = Kind::Splitter;
  o.rows = rows;
  o.cols = cols;
  o.cell = row * s->cols + col;
  return AddObject(std::move(o), parentSplitter, Kind::Splitter);
}

QWidget* TabTree::Create(QWidget* parent) {
  if (m_created || m_root == 0) return nullptr;
  // Set before building, so a factory that calls back into the tree can neither add objects nor
  // start a second build.
  m_created = true;
  QWidget* root = Build(m_objects.at(m_root), parent);
  // Connected after the build, so focus changes while widgets are being made do not pick an active
  // pane.
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    m_focusConnection = connect(app, &QApplication::focusChanged, this,
                                [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
  }
  return root;
}

QWidget* TabTree::Build(Object& object, QWidget* parent) {
  QWidget* widget = nullptr;
  switch (object.kind) {
    case Kind::Pane:
    case Kind::Tab: {
      widget = object.factory ? object.factory(object.id, parent) : nullptr;
      // A missing factory or a null result still gives a plain widget, so cell and tab positions
      // stay in step with the description.
      if (!widget) widget = new QWidget(parent);
      // A factory may ignore the parent it was given; the tree relies on Qt parentage for deletion
      // and for finding the object around a widget.
      if (widget->parentWidget() != parent) widget->setParent(parent);
      break;
    }
    case Kind::Splitter: {
      // Several rows stack vertically; a single cell counts as horizontal.
      const Qt::Orientation orientation = object.rows > 1 ? Qt::Vertical : Qt::Horizontal;
      Splitter* splitter = m_splitterFactory ? m_splitterFactory(object.id, orientation, parent) : nullptr;
      if (!splitter) splitter = new Splitter(orientation, parent);
      widget = splitter;
      const int cells = object.rows * object.cols;
      QList<int> sizes;
      // Goes by cell and not by the order of adding, because addWidget appends: splitter position
      // and cell number then agree at the start.
      for (int cell = 0; cell < cells; ++cell) {
        auto child = std::find_if(object.children.begin(), object.children.end(),
                                  [&](int c) { return m_objects.at(c).cell == cell; });
        QWidget* w = nullptr;
        int initial = 0;
        if (child != object.children.end()) {
          Object& c = m_objects.at(*child);
          w = Build(c, splitter);
          initial = orientation == Qt::Vertical ? c.initial.cy : c.initial.cx;
        } else {
          w = new QWidget(splitter);  // an empty cell
        }
        splitter->addWidget(w);
        m_cellOf[w] = cell;
        sizes.append(std::max(0, initial));
      }
      // When no cell has an initial size, the division below is skipped and QSplitter shares out
      // the room itself.
      if (std::any_of(sizes.begin(), sizes.end(), [](int s) { return s > 0; })) {
        // Cells without an initial size get the mean of the others.
        int sum = 0, given = 0;
        for (int s : sizes) {
          sum += s;
          given += s > 0;
        }
        // Initial sizes of 200, 0 and 400 become 200, 300 and 400; the sum was taken before any
        // gap is filled.
        for (int& s : sizes) {
          if (s == 0) s = sum / given;
        }
        splitter->setSizes(sizes);
      }
      break;
    }
    case Kind::TabWindow: {
      auto* tabs = new TabWindow(parent);
      widget = tabs;
      for (int childId : object.children) {
        Object& child = m_objects.at(childId);
        QWidget* page = Build(child, tabs);
        tabs->addTab(page, QString::fromUtf8(child.title.data(), static_cast<qsizetype>(child.title.size())));
      }
      // The handler keeps the id and looks the object up on each call, so after DestroyAll it
      // finds nothing and returns.
      const int id = object.id;
      tabs->SetActivateViewHandler([this, id](int index) {
        const Object* o = Find(id);
        if (!o || index < 0 || index >= static_cast<int>(o->children.size())) return;
        if (const int pane = FirstPane(o->children[static_cast<std::size_t>(index)])) {
          // Set explicitly as well as through the focus, since a pane may not accept focus. When
          // it does, OnFocusChanged arrives with the same id and no second signal follows.
          SetActivePane(pane);
          if (QWidget* w = GetObjectWnd(pane)) w->setFocus(Qt::OtherFocusReason);
        }
      });
      break;
    }
  }
  object.widget = widget;
  return widget;
}

// The hook and the focus connection go first, because deleting widgets can move the focus and call
// back into a half-removed tree. Deleting the root takes its child widgets with it. Afterwards a
// new tree can be described and created; the splitter factory is kept, and the active pane is
// reset without a signal.
void TabTree::DestroyAll() {
  m_keyHook.reset();
  disconnect(m_focusConnection);
  if (const Object* root = Find(m_root); root && root->widget) delete root->widget.data();
  m_objects.clear();
  m_cellOf.clear();
  m_root = 0;
  m_created = false;
  m_activePane = 0;
}

// ---- look-up -------------------------------------------------------------------

const TabTree::Object* TabTree::Find(int id) const {
  auto it = m_objects.find(id);
  return it == m_objects.end() ? nullptr : &it->second;
}

QWidget* TabTree::GetObjectWnd(int id) const {
  const Object* o = Find(id);
  return o ? o->widget.data() : nullptr;
}

Splitter* TabTree::GetSplitter(int id) const {
  const Object* o = Find(id);
  return o && o->kind == Kind::Splitter ? static_cast<Splitter*>(o->widget.data()) : nullptr;
}

TabWindow* TabTree::GetTabWindow(int id) const {
  const Object* o = Find(id);
  return o && o->kind == Kind::TabWindow ? static_cast<TabWindow*>(o->widget.data()) : nullptr;
}

// Climbs from the widget through its parents, so the innermost object wins: a button inside a pane
// gives the pane and not the splitter around it.
int TabTree::FindObjectOf(const QWidget* widget) const {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    for (const auto& [id, object] : m_objects) {
      if (object.widget == w) return id;
    }
  }
  return 0;
}

int TabTree::FirstPane(int id) const {
  const Object* o = Find(id);
  if (!o || !o->widget) return 0;
  switch (o->kind) {
    case Kind::Pane:
    case Kind::Tab:
      return id;
    case Kind::Splitter: {
      // The panes that sit in the splitter now, moved ones included.
      const auto* splitter = static_cast<const Splitter*>(o->widget.data());
      // Hidden placeholders and disabled widgets are passed over. A filler widget for an empty
      // cell matches no object, and a nested object without a usable pane lets the search go on to
      // the next widget.
      for (int i = 0; i < splitter->count(); ++i) {
        const QWidget* w = splitter->widget(i);
        if (w->isHidden() || !w->isEnabled()) continue;
        for (const auto& [childId, child] : m_objects) {
          if (child.widget == w) {
            if (const int pane = FirstPane(childId)) return pane;
            break;
          }
        }
      }
      return 0;
    }
    case Kind::TabWindow: {
      const auto* tabs = static_cast<const TabWindow*>(o->widget.data());
      const int index = tabs->currentIndex();
      if (index < 0 || index >= static_cast<int>(o->children.size())) return 0;
      return FirstPane(o->children[static_cast<std::size_t>(index)]);
    }
  }
  return 0;
}

// For a pane in a splitter that is the second tab of root tab window 10, the result is the single
// pair (10, 1). The walk follows the recorded parents, which MovePane keeps up to date, and
// collects innermost first, hence the reversal. An unknown id or one outside any tab gives an
// empty path.
std::vector<std::pair<int, int>> TabTree::TabPath(int id) const {
  std::vector<std::pair<int, int>> path;
  for (const Object* o = Find(id); o && o->parent != 0; o = Find(o->parent)) {
    const Object* parent = Find(o->parent);
    if (parent && parent->kind == Kind::TabWindow) {
      const auto& tabs = parent->children;
      const auto at = std::find(tabs.begin(), tabs.end(), o->id);
      path.emplace_back(parent->id, static_cast<int>(at - tabs.begin()));
    }
  }
  std::reverse(path.begin(), path.end());
  return path;
}

// ---- tabs ----------------------------------------------------------------------

bool TabTree::SetHotKey(int id, QChar key) {
  auto it = m_objects.find(id);
  if (it == m_objects.end()) return false;
  // Stored in upper case because ProcessKeyEvent builds its letters from 'A' to 'Z'.
  it->second.hotKey = key.toUpper();
  return true;
}

bool TabTree::EnableTab(int id, bool enable) {
  const auto path = TabPath(id);
  if (path.empty()) return false;
  // The last pair is the innermost tab around the object; outer tabs keep their state.
  TabWindow* tabs = GetTabWindow(path.back().first);
  if (!tabs) return false;
  tabs->setTabEnabled(path.back().second, enable);
  return true;
}

bool TabTree::ActivateTab(int id) {
  const auto path = TabPath(id);
  if (path.empty()) return false;
  // Stops at the first tab that cannot be activated; outer tabs switched before that stay
  // switched. The flag is true only for the innermost tab.
  for (std::size_t i = 0; i < path.size(); ++i) {
    TabWindow* tabs = GetTabWindow(path[i].first);
    if (!tabs || !tabs->SetActiveTab(path[i].second, i + 1 == path.size())) return false;
  }
  return true;
}

bool TabTree::ProcessKeyEvent(const QKeyEvent& event) {
  if (event.type() != QEvent::KeyPress || !m_created) return false;
  const Qt::KeyboardModifiers mods = event.modifiers();
  const int key = event.key();
  // Qt usually reports Shift+Tab as Key_Backtab, so both that key and the Shift modifier are taken
  // to mean backwards.
  if ((mods & Qt::ControlModifier) && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
    // The tab window around the active pane, else the outermost one.
    TabWindow* tabs = nullptr;
    if (const auto path = TabPath(m_activePane); !path.empty()) tabs = GetTabWindow(path.back().first);
    if (!tabs) {
      // Starts with the tab window of the lowest id, but one that lies in no other tab replaces
      // it.
      for (const auto& [id, object] : m_objects) {
        if (object.kind == Kind::TabWindow && (!tabs || TabPath(id).empty())) tabs = GetTabWindow(id);
      }
    }
    if (!tabs) return false;
    tabs->StepTab(key == Qt::Key_Backtab || (mods & Qt::ShiftModifier) ? -1 : 1);
    return true;
  }
  // Ctrl must be up, because AltGr arrives as Ctrl+Alt on Windows and would otherwise trigger hot
  // keys while typing.
  if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier)) {
    QChar pressed;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) pressed = QChar('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_A && key <= Qt::Key_Z) pressed = QChar('A' + (key - Qt::Key_A));
    // Objects without a hot key hold a null character, so a null here would match the first of
    // them.
    if (pressed.isNull()) return false;
    for (const auto& [id, object] : m_objects) {
      if (object.hotKey == pressed) {
        // The lowest id wins if two objects share a key, and the key counts as used even when the
        // tab cannot be activated.
        ActivateTab(id);
        return true;
      }
    }
  }
  return false;
}

void TabTree::InstallKeyHook(QWidget* frame) {
  m_keyHook = std::make_unique<MessageHook>(frame, [this](QWidget*, QEvent* event) {
    // The type is tested before the cast, since the hook is offered every kind of event. Returning
    // true keeps the key from the focused widget.
    return event->type() == QEvent::KeyPress && ProcessKeyEvent(*static_cast<QKeyEvent*>(event));
  });
}

void TabTree::SetActivePane(int id) {
  if (id == m_activePane) return;
  // Stored before the signal, so a slot that asks for ActivePane gets the new id.
  m_activePane = id;
  emit activePaneChanged(id);
}

void TabTree::OnFocusChanged(QWidget* now) {
  // When the focus goes to nothing or to a widget outside the panes, no object matches and the
  // last active pane is kept, so Ctrl+Tab still knows where to work.
  for (const QWidget* w = now; w; w = w->parentWidget()) {
    for (const auto& [id, object] : m_objects) {
      if (object.widget == w && (object.kind == Kind::Pane || object.kind == Kind::Tab)) {
        SetActivePane(id);
        return;
      }
    }
  }
}

// ---- moving panes --------------------------------------------------------------

int TabTree::InsertIndex(Splitter* splitter, int cell, const QWidget* moving) const {
  // Counts the widgets in lower cells. The strict comparison puts the pane before a placeholder of
  // the same cell: with cells 0, 1 and 2 present, a pane for cell 1 gets index 1. The moving pane
  // is left out so that its old place does not shift the result.
  int index = 0;
  for (int i = 0; i < splitter->count(); ++i) {
    const QWidget* w = splitter->widget(i);
    if (w == moving) continue;
    auto it = m_cellOf.find(w);
    if (it != m_cellOf.end() && it->second < cell) ++index;
  }
  return index;
}

bool TabTree::MovePane(int paneId, int splitterId, int row, int col) {
  auto paneIt = m_objects.find(paneId);
  auto splitIt = m_objects.find(splitterId);
  if (paneIt == m_objects.end() || splitIt == m_objects.end()) return false;
  Object& pane = paneIt->second;
  Object& target = splitIt->second;
  if (pane.kind != Kind::Pane || target.kind != Kind::Splitter || !pane.widget || !target.widget) return false;
  if (row < 0 || col < 0 || row >= target.rows || col >= target.cols) return false;
  const int cell = row * target.cols + col;
  auto* splitter = static_cast<Splitter*>(target.widget.data());
  QWidget* w = pane.widget.data();
  // Reparenting hides a widget in Qt, so its own state is read first; a pane hidden on purpose
  // stays hidden after the move.
  const bool wasHidden = w->isHidden();
  splitter->insertWidget(InsertIndex(splitter, cell, w), w);
  if (!wasHidden) w->show();
  m_cellOf[w] = cell;
  // The recorded parent must follow the widget, or TabPath would lead to the old tab. Appending is
  // enough, because a splitter's children are placed by cell and not by list order.
  if (pane.parent != splitterId) {
    if (auto old = m_objects.find(pane.parent); old != m_objects.end()) {
      auto& kids = old->second.children;
      kids.erase(std::remove(kids.begin(), kids.end(), paneId), kids.end());
    }
    target.children.push_back(paneId);
    pane.parent = splitterId;
  }
  pane.cell = cell;
  return true;
}

}  // namespace platform::gui
