/*
 * Builds a TabTree and a Splitter out of real Qt widgets and checks what a frame would observe:
 * widget order, current tab, notifications and pane sizes. The first fixture registers objects by
 * id, parent and cell, turns them into widgets with one Create call, and records the order in
 * which the pane factory ran and the calls of the tab change handler. The second fixture feeds
 * made-up mouse events to a bare splitter. Registration has to come before Create, and the
 * QApplication before the first widget.
 */
#include "platform/gui/tab_tree.h"

#include "platform/gui/tests/qt_main_support.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace platform::gui {
namespace {

// A small copy of the frame's tree: a ruler row over a tab window whose
// tabs hold a single view, a row splitter, a splitter with a nested column
// splitter added after its second row, and a two-row tab with a hidden
// placeholder row.
class TabTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to run before the frame is made, since a QWidget cannot be constructed without a
    // QApplication.
    testing::App();
    frame = std::make_unique<QWidget>();
    frame->resize(800, 600);
    auto pane = [this](int id, QWidget* parent) {
      // Noting the id here shows when each pane is created, which the cell order test compares.
      created.push_back(id);
      auto* w = new QWidget(parent);
      w->setObjectName(QString("pane%1").arg(id));
      w->setFocusPolicy(Qt::StrongFocus);
      return w;
    };
    // A failed ASSERT in SetUp ends it and gtest then skips the test body, so the tests may rely
    // on the whole tree being there.
    ASSERT_TRUE(tree.AddRootSplitter(7, "Test", 2, 1));
    ASSERT_TRUE(tree.AddPane(8, 7, 0, 0, pane, Size{0, 190}));
    ASSERT_TRUE(tree.AddTabWindow(9, 7, 1, 0));
    // Tab indexes follow the order of these calls: object 10 is tab 0, 11 is tab 1, 15 is tab 2
    // and 20 is tab 3. The tests use those numbers.
    ASSERT_TRUE(tree.AddTab(10, 9, "Пациент", pane));
    ASSERT_TRUE(tree.AddTabSplitter(11, 9, "Классификатор", 3, 1));
    ASSERT_TRUE(tree.AddTabSplitter(15, 9, "Типы QRS", 2, 1));
    ASSERT_TRUE(tree.AddTabSplitter(20, 9, "S-T", 2, 1));
    ASSERT_TRUE(tree.AddPane(12, 11, 0, 0, pane, Size{88, 180}));
    ASSERT_TRUE(tree.AddPane(13, 11, 1, 0, pane, Size{1688, 180}));
    ASSERT_TRUE(tree.AddPane(14, 11, 2, 0, pane, Size{88, 180}));
    ASSERT_TRUE(tree.AddPane(16, 15, 1, 0, pane, Size{8, 180}));
    // One row and two columns, so this splitter lies horizontally inside the vertical splitter 15.
    // It is added after pane 16 on purpose: cells, not the order of the calls, must decide where
    // it ends up.
    ASSERT_TRUE(tree.AddPaneSplitter(17, 15, 0, 0, 1, 2));
    ASSERT_TRUE(tree.AddPane(18, 17, 0, 0, pane, Size{200, 50}));
    ASSERT_TRUE(tree.AddPane(19, 17, 0, 1, pane, Size{200, 50}));
    ASSERT_TRUE(tree.AddPane(21, 20, 0, 0, pane, Size{88, 180}));
    ASSERT_TRUE(tree.AddPane(22, 20, 1, 0, pane, Size{1688, 180}));
    root = tree.Create(frame.get());
    ASSERT_NE(root, nullptr);
    // Hidden explicitly, so showing a parent later does not bring it back; it keeps its place in
    // splitter 20 without counting as a pane.
    tree.GetObjectWnd(22)->hide();
    // The handler is asked before a tab is left and told after a switch. Returning 0 to
    // kTabMayLeave vetoes the switch; in the other cases it returns 1.
    tree.GetTabWindow(9)->SetChangeHandler([this](int index, int mode) {
      changes.emplace_back(index, mode);
      return refuseLeave && mode == kTabMayLeave ? 0 : 1;
    });
  }

  TabWindow* Tabs() { return tree.GetTabWindow(9); }

  // Declared before the tree and so destroyed after it: the tree goes away while the frame that
  // parents its widgets still exists.
  std::unique_ptr<QWidget> frame;
  TabTree tree;
  QWidget* root = nullptr;
  std::vector<int> created;
  // Pairs of tab index and mode, in the order the handler received them.
  std::vector<std::pair<int, int>> changes;
  bool refuseLeave = false;
};

TEST_F(TabTreeTest, CreatesTheWidgetsInCellOrder) {
  // Tabs are walked in order and each one to its end: 18 and 19 come before 16 because their
  // splitter sits in row 0 and 16 in row 1.
  EXPECT_EQ(created, (std::vector<int>{8, 10, 12, 13, 14, 18, 19, 16, 21, 22}));
  EXPECT_EQ(root, tree.GetObjectWnd(7));
  EXPECT_EQ(Tabs()->count(), 4);
  EXPECT_EQ(Tabs()->tabText(1), "Классификатор");
  Splitter* tab1 = tree.GetSplitter(11);
  ASSERT_NE(tab1, nullptr);
  EXPECT_EQ(tab1->orientation(), Qt::Vertical);
  EXPECT_EQ(tab1->Pane(1), tree.GetObjectWnd(13));
  // Splitter 17 fills row 0 of splitter 15 although it was added after row 1.
  Splitter* tab2 = tree.GetSplitter(15);
  EXPECT_EQ(tab2->widget(0), tree.GetObjectWnd(17));
  EXPECT_EQ(tab2->widget(1), tree.GetObjectWnd(16));
  EXPECT_EQ(tree.GetSplitter(17)->orientation(), Qt::Horizontal);
  EXPECT_EQ(tree.FindObjectOf(tree.GetObjectWnd(19)), 19);
  // Object 13 exists but is a pane, so asking for it as a splitter gives null, just as an unknown
  // id does below.
  EXPECT_EQ(tree.GetSplitter(13), nullptr);
  EXPECT_EQ(tree.GetObjectWnd(99), nullptr);
}

// Works on a tree of its own, because the fixture's tree is already built and would refuse
// additions for that reason alone.
TEST_F(TabTreeTest, RefusesBadObjects) {
  TabTree other;
  ASSERT_TRUE(other.AddRootSplitter(1, "", 2, 1));
  EXPECT_FALSE(other.AddRootSplitter(2, "", 2, 1));          // a second root
  EXPECT_FALSE(other.AddPane(1, 1, 0, 0, {}));               // the id exists
  EXPECT_FALSE(other.AddPane(3, 42, 0, 0, {}));              // no such parent
  EXPECT_FALSE(other.AddPane(3, 1, 2, 0, {}));               // outside the splitter
  EXPECT_FALSE(other.AddPaneSplitter(3, 1, 0, 0, 2, 2));     // rows and columns at once
  EXPECT_FALSE(other.AddTab(3, 1, "t", {}));                 // a tab needs a tab window
  EXPECT_TRUE(other.AddPane(3, 1, 0, 0, {}));
  // Id 4 is new, so only the occupied cell can be the cause of the refusal; the id stays free for
  // the lines below.
  EXPECT_FALSE(other.AddPane(4, 1, 0, 0, {}));               // the cell is taken
  EXPECT_FALSE(other.AddPane(4, 3, 0, 0, {}));               // a pane holds no children
  QWidget parent;
  EXPECT_NE(other.Create(&parent), nullptr);
  // Row 1 is still free and the id unused, which leaves the finished Create as the only ground for
  // refusing. A second Create gives null as well.
  EXPECT_FALSE(other.AddPane(4, 1, 1, 0, {}));               // the tree is built
  EXPECT_EQ(other.Create(&parent), nullptr);
}

TEST_F(TabTreeTest, ActivatingAPaneSwitchesItsTabAndNotifies) {
  QSignalSpy active(&tree, &TabTree::activePaneChanged);
  EXPECT_TRUE(tree.ActivateTab(13));
  EXPECT_EQ(Tabs()->currentIndex(), 1);
  // The question carries the index being left, 0, and the report the index now current, 1.
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, kTabMayLeave}, {1, kTabSwitched}}));
  // The id passed in only selects the tab: asking for 13 activates 12, which stands in row 0.
  EXPECT_EQ(tree.ActivePane(), 12);  // the first pane of the tab
  EXPECT_EQ(active.count(), 1);

  changes.clear();
  EXPECT_TRUE(Tabs()->SetActiveTab(1));  // already current: nothing asked
  EXPECT_TRUE(changes.empty());
  EXPECT_FALSE(Tabs()->SetActiveTab(-1));
  EXPECT_FALSE(Tabs()->SetActiveTab(4));

  // Pane 19 sits two levels down, in splitter 17 within splitter 15, so the search for its tab has
  // to climb past the inner splitter to reach tab 2.
  EXPECT_TRUE(tree.ActivateTab(19));  // nested: the first pane is 18
  EXPECT_EQ(Tabs()->currentIndex(), 2);
  EXPECT_EQ(tree.ActivePane(), 18);
  EXPECT_EQ(tree.FirstPane(9), 18);
  EXPECT_FALSE(tree.ActivateTab(8));  // the ruler is in no tab
}

TEST_F(TabTreeTest, TheFrameCanRefuseASwitch) {
  refuseLeave = true;
  EXPECT_FALSE(tree.ActivateTab(12));
  EXPECT_EQ(Tabs()->currentIndex(), 0);
  // Only the question is recorded; with the switch refused, no kTabSwitched call may follow.
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, kTabMayLeave}}));
}

TEST_F(TabTreeTest, DisabledTabsCannotBeEntered) {
  // Disabling takes the id of the tab's own object, 15, and then blocks entry through a pane
  // inside it, 16.
  ASSERT_TRUE(tree.EnableTab(15, false));
  EXPECT_FALSE(tree.ActivateTab(16));
  EXPECT_EQ(Tabs()->currentIndex(), 0);
  // Stepping skips the disabled tab: 0 -> 1 -> 3 -> 0.
  EXPECT_TRUE(Tabs()->StepTab(1));
  EXPECT_TRUE(Tabs()->StepTab(1));
  EXPECT_EQ(Tabs()->currentIndex(), 3);
  EXPECT_TRUE(Tabs()->StepTab(1));
  EXPECT_EQ(Tabs()->currentIndex(), 0);
}

TEST_F(TabTreeTest, DisablingTheCurrentTabStillReportsTheNewTab) {
  ASSERT_TRUE(tree.ActivateTab(21));
  changes.clear();
  tree.EnableTab(20, false);  // Qt moves off the disabled tab by itself
  ASSERT_FALSE(changes.empty());
  // Only the last entry is checked, so the test does not depend on which tab Qt picks or on how
  // many calls come before the final report.
  EXPECT_EQ(changes.back(), std::make_pair(Tabs()->currentIndex(), kTabSwitched));
  EXPECT_NE(Tabs()->currentIndex(), 3);
}

TEST_F(TabTreeTest, HotKeysAndCtrlTabWorkThroughTheMessageHook) {
  // The key is tied to pane 16 but opens the tab that holds it, so Alt+3 leads to index 2.
  tree.SetHotKey(16, '3');
  tree.InstallKeyHook(frame.get());
  QWidget* target = tree.GetObjectWnd(12);

  QKeyEvent alt3(QEvent::KeyPress, Qt::Key_3, Qt::AltModifier, "3");
  // Sent straight to a pane deep in the tree, which shows that a hook installed on the frame also
  // sees keys meant for its descendants.
  QApplication::sendEvent(target, &alt3);
  EXPECT_TRUE(alt3.isAccepted());
  EXPECT_EQ(Tabs()->currentIndex(), 2);

  QKeyEvent ctrlTab(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
  QApplication::sendEvent(target, &ctrlTab);
  EXPECT_EQ(Tabs()->currentIndex(), 3);
  // Qt reports Shift+Tab as Key_Backtab, so stepping backwards has to be tested with that key
  // code.
  QKeyEvent back(QEvent::KeyPress, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  QApplication::sendEvent(target, &back);
  EXPECT_EQ(Tabs()->currentIndex(), 2);

  // A window outside the frame is not hooked.
  QWidget outside;
  QKeyEvent other(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
  QApplication::sendEvent(&outside, &other);
  EXPECT_EQ(Tabs()->currentIndex(), 2);
}

TEST_F(TabTreeTest, MovedPaneSitsInFrontOfTheHiddenPlaceholder) {
  Splitter* st = tree.GetSplitter(20);
  QWidget* strip = tree.GetObjectWnd(13);
  // Row 1 of splitter 20 already holds the hidden pane 22. The moved pane takes widget index 1 and
  // pushes 22 to index 2, so count() is 3 while PaneCount(), which skips hidden widgets, is 2.
  ASSERT_TRUE(tree.MovePane(13, 20, 1, 0));
  EXPECT_EQ(strip->parentWidget(), st);
  ASSERT_EQ(st->count(), 3);
  EXPECT_EQ(st->widget(1), strip);
  EXPECT_EQ(st->widget(2), tree.GetObjectWnd(22));
  EXPECT_EQ(st->PaneCount(), 2);
  EXPECT_EQ(st->Pane(1), strip);
  EXPECT_EQ(tree.GetSplitter(11)->PaneCount(), 2);
  EXPECT_TRUE(tree.ActivateTab(13));  // the pane's tab is now S-T
  EXPECT_EQ(Tabs()->currentIndex(), 3);

  // Moving back must restore the old order 12, 13, 14 and not append the pane at the end.
  ASSERT_TRUE(tree.MovePane(13, 11, 1, 0));
  Splitter* tab1 = tree.GetSplitter(11);
  EXPECT_EQ(tab1->widget(0), tree.GetObjectWnd(12));
  EXPECT_EQ(tab1->widget(1), strip);
  EXPECT_EQ(tab1->widget(2), tree.GetObjectWnd(14));
  EXPECT_FALSE(tree.MovePane(13, 11, 3, 0));
  EXPECT_FALSE(tree.MovePane(11, 20, 0, 0));  // only panes move
}

TEST_F(TabTreeTest, DestroyAllDeletesTheWidgets) {
  // QPointer turns null when its object is deleted, so it can be checked after DestroyAll where a
  // raw pointer would dangle.
  QPointer<QWidget> pane = tree.GetObjectWnd(13);
  tree.DestroyAll();
  EXPECT_TRUE(pane.isNull());
  EXPECT_FALSE(tree.Contains(13));
  EXPECT_EQ(frame->findChildren<QSplitter*>().size(), 0);
}

// ---- Splitter ----------------------------------------------------------------

// Keeps row 0 at least 100 pixels high while dragging.
class ClampingSplitter : public Splitter {
 public:
  using Splitter::Splitter;
  // Bar numbers in the order their drags ended.
  std::vector<int> ends;

 protected:
  // The returned value is the position that takes effect, so a drag towards 50 stops at 100.
  int OnDragMove(int, int position) override { return std::max(position, 100); }
  void OnDragEnd(int bar) override { ends.push_back(bar); }
};

class SplitterTest : public ::testing::Test {
 protected:
  // The height of 400 less one gap of 4 leaves 396 to share, hence 300 and 96. The hidden middle
  // widget takes neither space nor a gap.
  void SetUp() override {
    splitter.resize(200, 400);
    splitter.SetGap(4);
    for (int i = 0; i < 3; ++i) {
      auto* w = new QWidget;
      w->setMinimumSize(0, 0);
      splitter.addWidget(w);
    }
    splitter.widget(1)->hide();  // a placeholder between two shown rows
    splitter.show();
    splitter.SetPaneSizes({300, 96});
  }

  // Plays a whole left-button drag. Both y values are relative to the handle, so a negative toY
  // pulls the bar upwards.
  void Drag(QWidget* handle, int fromY, int toY) {
    const QPoint from(2, fromY);
    const QPoint to(2, toY);
    QMouseEvent press(QEvent::MouseButtonPress, from, handle->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
  }

  // Members are initialised in declaration order, so this has to stay above splitter; creating the
  // application in SetUp would come too late for a widget held by value.
  bool m_app = (testing::App(), true);  // before any widget
  ClampingSplitter splitter{Qt::Vertical};
};

TEST_F(SplitterTest, SizesSkipHiddenPanes) {
  EXPECT_EQ(splitter.PaneCount(), 2);
  EXPECT_EQ(splitter.PaneSizes(), (std::vector<int>{300, 96}));
  // Pane 0 gets 200 and the last pane 396 - 200 = 196.
  splitter.SetPaneSize(0, 200);  // the last pane takes the rest
  EXPECT_EQ(splitter.PaneSizes(), (std::vector<int>{200, 196}));
  splitter.SetPaneSize(1, 46);  // the last pane set: the one before takes the rest
  EXPECT_EQ(splitter.PaneSizes(), (std::vector<int>{350, 46}));
}

TEST_F(SplitterTest, DragGoesThroughTheHooks) {
  QSignalSpy started(&splitter, &Splitter::dragStarted);
  QSignalSpy finished(&splitter, &Splitter::dragFinished);
  // Qt numbers handles by widget, hidden ones included, so the bar between the two shown panes is
  // handle 2, while the splitter's own signals and hooks call it bar 0.
  QWidget* bar = splitter.handle(2);  // the bar in front of the last shown pane
  ASSERT_TRUE(bar->isVisible());
  Drag(bar, 1, -250);  // towards y 50, clamped to 100
  EXPECT_EQ(splitter.PaneSizes().front(), 100);
  EXPECT_EQ(started.count(), 1);
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.front().front().toInt(), 0);
  EXPECT_EQ(splitter.ends, std::vector<int>{0});
  EXPECT_FALSE(splitter.IsDragging());

  // A locked splitter must ignore the same gesture entirely: the size stays 100 and no further
  // dragStarted is emitted.
  splitter.SetDraggable(false);
  Drag(bar, 1, 100);
  EXPECT_EQ(splitter.PaneSizes().front(), 100);
  EXPECT_EQ(started.count(), 1);
}

TEST_F(SplitterTest, ResizeIsReported) {
  // The spy starts after SetUp, so only the resize below is counted.
  QSignalSpy resized(&splitter, &Splitter::resized);
  splitter.resize(200, 500);
  ASSERT_EQ(resized.count(), 1);
  EXPECT_EQ(resized.front().at(1).toSize(), QSize(200, 500));
}

}  // namespace
}  // namespace platform::gui
