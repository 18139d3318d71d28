// The template list and complexes views as the user drives them: clicks,
// Ctrl-drags and keys through QTest, the split dialog's repeat and cancel,
// and the complexes' traces probed against the raw samples.

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "view_test_support.h"
#include "workstation/core/doc_messages.h"
#include "workstation/views/dlg_split_template.h"
#include "workstation/views/view_messages.h"
#include "workstation/views/view_registry.h"
#include "workstation/views/view_shab.h"

using namespace viewtest;
using platform::gui::ToQColor;

namespace {

class ShabViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    doc = &TemplateRecord().Doc();
    saved = std::make_unique<TemplateState>(*doc);
    shown = doc->m_nShabShown;
    doc->m_nShabSel = 0;
    ViewRegistry registry;
    RegisterAnalysisViews(registry);
    list.reset(static_cast<CViewShabList*>(registry.Create("CViewShabList", *doc, nullptr)));
    show.reset(static_cast<CViewShabShow*>(registry.Create("CViewShabShow", *doc, nullptr)));
    ASSERT_TRUE(list && show);
    for (CViewShabBase* v : {static_cast<CViewShabBase*>(list.get()), static_cast<CViewShabBase*>(show.get())}) {
      v->SetScreenMetrics(1024, 270, 768, 203);  // cells of 39 x 45
      v->resize(900, 480);
      v->show();
    }
    QCoreApplication::processEvents();
    list->Relayout();
    show->Relayout();
    doc->AddView(&recorder);
    list->OnDocumentMessage(UWM_SHAB_SELECT, 0, 10);
  }
  void TearDown() override {
    doc->RemoveView(&recorder);
    list.reset();
    show.reset();
    saved->Restore(*doc);
  }
  QPoint CellPoint(const CViewShabBase& v, int cell) const {
    const ShabCellPlace p = v.Grid().CellOrigin(cell);
    return {p.x, p.y};
  }
  int Population(int cell) const { return doc->m_shab[doc->m_nShabOrder[cell]].nCount; }

  CQuorvelDoc* doc = nullptr;
  std::unique_ptr<TemplateState> saved;
  int shown = 0;
  std::unique_ptr<CViewShabList> list;
  std::unique_ptr<CViewShabShow> show;
  RecordingView recorder;
};

TEST_F(ShabViewTest, ClickingATemplateShowsItsMembersAndAComplexMovesThePosition) {
  ASSERT_GT(shown, 2);
  EXPECT_EQ(list->Grid().m_nCells, shown);
  EXPECT_EQ(show->Grid().m_nCells, Population(0));
  QTest::mouseClick(list.get(), Qt::LeftButton, {}, CellPoint(*list, 1));
  EXPECT_EQ(doc->m_nShabSel, 1);
  EXPECT_EQ(list->StatusText(), "№ 2");
  ASSERT_EQ(show->Grid().m_nCells, Population(1));
  EXPECT_EQ(show->ShownSlot(), doc->m_nShabOrder[1]);
  for (std::size_t i : show->Members()) EXPECT_EQ(doc->m_listQRS[i].nShab, show->ShownSlot());

  // A click on the third complex: the record goes there and the strips
  // select the complex.
  QTest::mouseClick(show.get(), Qt::LeftButton, {}, CellPoint(*show, 2));
  const std::int32_t pos = doc->m_listQRS[show->Members()[2]].nPos;
  EXPECT_EQ(doc->m_nCurPos, pos);
  EXPECT_EQ(show->StatusText(), "QRS №3 / " + std::to_string(Population(1)));
  const auto sel = std::find_if(recorder.messages.rbegin(), recorder.messages.rend(),
                                [](const RecordingView::Message& m) { return m.code == UWM_SELECT_RANGE; });
  ASSERT_NE(sel, recorder.messages.rend());
  EXPECT_EQ(sel->wParam, pos - 96);
  EXPECT_EQ(sel->lParam, 256);

  // Keys move the current complex within the members.
  QTest::keyClick(show.get(), Qt::Key_Right);
  EXPECT_EQ(show->CurrentCell(), 3);
  EXPECT_EQ(doc->m_nCurPos, doc->m_listQRS[show->Members()[3]].nPos);
  QTest::keyClick(show.get(), Qt::Key_PageUp);
  EXPECT_EQ(show->CurrentCell(), 0);
}

TEST_F(ShabViewTest, TabMovesBetweenTheTwoViews) {
  QWidget window;
  list->setParent(&window);
  show->setParent(&window);
  window.show();
  list->setFocus();
  QCoreApplication::processEvents();
  QTest::keyClick(list.get(), Qt::Key_Tab);
  EXPECT_EQ(window.focusWidget(), show.get());
  QTest::keyClick(show.get(), Qt::Key_Tab);
  EXPECT_EQ(window.focusWidget(), list.get());
  list->setParent(nullptr);
  show->setParent(nullptr);
}

TEST_F(ShabViewTest, CtrlDragSelectsTemplatesByTheFirstCellsState) {
  QTest::mousePress(list.get(), Qt::LeftButton, Qt::ControlModifier, CellPoint(*list, 0));
  QTest::mouseMove(list.get(), CellPoint(*list, 1));
  QTest::mouseRelease(list.get(), Qt::LeftButton, Qt::ControlModifier, CellPoint(*list, 2));
  EXPECT_EQ(list->Grid().SelectedCells(), (std::vector<int>{0, 1, 2}));
  // Selecting a template selects all its members in the complexes view.
  EXPECT_EQ(show->Grid().SelectedCount(), Population(2));
  EXPECT_EQ(list->StatusText(),
            "№ 3, выделено " + std::to_string(Population(0) + Population(1) + Population(2)) + " QRS комплексов");
  // Starting on a selected cell clears.
  QTest::mousePress(list.get(), Qt::LeftButton, Qt::ControlModifier, CellPoint(*list, 1));
  QTest::mouseRelease(list.get(), Qt::LeftButton, Qt::ControlModifier, CellPoint(*list, 2));
  EXPECT_EQ(list->Grid().SelectedCells(), std::vector<int>{0});
  const ShabSelection sel = GatherShabSelection(list.get(), show.get());
  EXPECT_EQ(sel.templates, std::vector<int>{doc->m_nShabOrder[0]});
  EXPECT_TRUE(sel.complexes.empty());
}

TEST_F(ShabViewTest, SelectingEveryMemberSelectsTheTemplate) {
  // The smallest template shown, member by member with Insert.
  int cell = shown - 1;
  while (cell > 0 && Population(cell) == 0) --cell;
  ASSERT_LT(Population(cell), 60);
  QTest::mouseClick(list.get(), Qt::LeftButton, {}, CellPoint(*list, cell));
  show->setFocus();
  for (int i = 0; i < Population(cell); ++i) QTest::keyClick(show.get(), Qt::Key_Insert);
  EXPECT_EQ(show->Grid().SelectedCount(), Population(cell));
  EXPECT_TRUE(list->Grid().IsSelected(cell));
  QTest::keyClick(show.get(), Qt::Key_Insert);  // the last one again: off
  EXPECT_FALSE(list->Grid().IsSelected(cell));
  EXPECT_EQ(show->SelectedBeats().size(), static_cast<std::size_t>(Population(cell) - 1));
}

// In the complexes view, each lead's trace is centred in its third of the
// cell and spans, from its highest to its lowest pixel, the range of the
// raw samples of its 256 frames (1 mV = half a cell at amplitude 1).
TEST_F(ShabViewTest, ComplexTracesSpanTheRawSamples) {
  show->Grid().BarCommand(ShabCommand::AmplUp);
  show->Relayout();
  QTest::mouseClick(show.get(), Qt::LeftButton, {}, CellPoint(*show, 1));  // cell 0 in the grid colour
  const QImage image = show->RenderClient();
  const CShabGrid& g = show->Grid();
  const ShabCellPlace at = g.CellPlace(0);
  const std::int32_t pos = doc->m_listQRS[show->Members()[0]].nPos;
  ASSERT_GE(pos, 328);
  const auto samples = doc->Samples();
  const int band = g.LeadBand();
  ASSERT_EQ(band, 2 * (45 * 5 / 6));
  // The cell is ECG paper: the second grid cell's left edge is solid grid.
  EXPECT_EQ(image.pixelColor(at.x + 39, at.y + 7), ToQColor(show->m_clrGrid));
  EXPECT_EQ(image.pixelColor(at.x + 41, at.y + 7), ToQColor(show->m_clrBack));
  const QColor ink(0, 0, 255);
  for (int lead = 0; lead < 3; ++lead) {
    int lo = INT_MAX, hi = INT_MIN;
    for (int j = 0; j < 256; ++j) {
      const int v = samples[static_cast<std::size_t>((pos - 328 + j) * 3 + lead)];
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    const int extent = (hi - lo) * 45 * 5 / 2000;
    const int centre = at.y + lead * band + band / 2;
    int top = INT_MAX, bottom = INT_MIN;
    for (int y = centre - extent / 2 - 4; y <= centre + extent / 2 + 4; ++y)
      for (int x = at.x + 1; x < at.x + g.CellPixelW(); ++x)
        if (image.pixelColor(x, y) == ink) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    ASSERT_NE(top, INT_MAX) << lead;
    EXPECT_NEAR(bottom - top, extent, 2) << lead;
    EXPECT_NEAR((top + bottom) / 2, centre, 2) << lead;
  }
}

TEST_F(ShabViewTest, SplitDialogRepeatsAndCancelGivesTheComplexesBack) {
  const int source = doc->m_nShabOrder[0];
  const int target = FreeLearnedSlot(*doc);
  std::vector<std::size_t> before;
  for (std::size_t i = 0; i < doc->m_listQRS.size(); ++i)
    if (doc->m_listQRS[i].nShab == source) before.push_back(i);
  CDlgSplitTemplate dlg(*doc, source, target, 0);
  EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Разделение типов QRS"));
  EXPECT_EQ(dlg.Choice(), 2);
  const int first = doc->m_shab[target].nCount;
  EXPECT_GT(first, 0);
  EXPECT_EQ(dlg.FoundText(), QString::fromUtf8("найдено %1 V ").arg(first));
  if (const char* file = std::getenv("VELMORA_SCREENSHOT")) dlg.grab().save(file);
  for (int l = 0; l < 3; ++l) dlg.SetIdentity(l, 99);
  dlg.Repeat();
  EXPECT_LE(doc->m_shab[target].nCount, first);
  dlg.Repeat();
  dlg.reject();
  std::vector<std::size_t> after;
  for (std::size_t i = 0; i < doc->m_listQRS.size(); ++i)
    if (doc->m_listQRS[i].nShab == source) after.push_back(i);
  EXPECT_EQ(after, before);
  EXPECT_EQ(doc->m_shab[target].nCount, 0);
}

TEST_F(ShabViewTest, FindTheTemplateOfABeatSelectsItInBothViews) {
  const int cell = 1;
  const int slot = doc->m_nShabOrder[cell];
  std::size_t beat = 0;
  int rank = -1;
  for (std::size_t i = 0; i < doc->m_listQRS.size(); ++i)
    if (doc->m_listQRS[i].nShab == slot && ++rank == 4) {
      beat = i;
      break;
    }
  int tabs = 0;
  ASSERT_TRUE(SelectTemplateOfSample(*doc, doc->m_listQRS[beat].nPos + 5, [&] { ++tabs; }));
  EXPECT_EQ(tabs, 1);
  EXPECT_EQ(doc->m_nShabSel, cell);
  EXPECT_EQ(show->ShownSlot(), slot);
  EXPECT_EQ(show->CurrentCell(), 4);
  // Between two beats nothing is chosen.
  const SampleIndex gap = (doc->m_listQRS[beat].nPos + doc->m_listQRS[beat + 1].nPos) / 2;
  EXPECT_FALSE(SelectTemplateOfSample(*doc, gap, [&] { ++tabs; }));
  EXPECT_EQ(tabs, 1);
}

// An edit of the beats elsewhere (the strip, a command) leaves the record
// position alone; the complexes view lists the members as they now are.
TEST_F(ShabViewTest, EditsRecountTheMembersWithoutMovingThePosition) {
  QTest::mouseClick(list.get(), Qt::LeftButton, {}, CellPoint(*list, 0));
  show->setFocus();
  QTest::keyClick(show.get(), Qt::Key_Insert);
  ASSERT_EQ(show->Grid().SelectedCount(), 1);
  const int slot = show->ShownSlot();
  const std::size_t members = show->Members().size();
  doc->m_nCurPos = 33333;
  // Two members of the shown template deleted, one beat of another
  // template re-classed.
  doc->DeleteQrsList({show->Members()[5], show->Members()[6]});
  std::size_t other = 0;
  while (doc->m_listQRS[other].nShab == slot) ++other;
  ASSERT_TRUE(doc->ReclassQrs(other, BeatClass::Ventricular));
  EXPECT_EQ(doc->m_nCurPos, 33333);
  EXPECT_EQ(show->ShownSlot(), doc->m_nShabOrder[doc->m_nShabSel]);
  if (show->ShownSlot() == slot) {
    EXPECT_EQ(show->Members().size(), members - 2);
  }
  for (std::size_t i : show->Members()) EXPECT_EQ(doc->m_listQRS[i].nShab, show->ShownSlot());
  EXPECT_EQ(show->Grid().SelectedCount(), 0);
  EXPECT_EQ(show->Grid().m_nCells, static_cast<int>(show->Members().size()));
}

// Dragging above the complexes scrolls up a row every 250 ms while the
// button is held; the point counts as the top edge.
TEST_F(ShabViewTest, DragAboveTheComplexesScrollsUp) {
  ASSERT_GT(show->Grid().MaxScroll(), 3);
  show->ScrollTo(3);
  ASSERT_EQ(show->Grid().Scroll(), 3);
  const QPoint start(10, 10);
  QTest::mousePress(show.get(), Qt::LeftButton, Qt::ControlModifier, start);
  QTest::mouseMove(show.get(), QPoint(10, -20));
  QTest::qWait(600);
  EXPECT_LT(show->Grid().Scroll(), 3);
  QTest::mouseRelease(show.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(10, 10));
  const int after = show->Grid().Scroll();
  QTest::qWait(300);
  EXPECT_EQ(show->Grid().Scroll(), after);  // the timer ended with the drag
  // The Ctrl-drag selected the cells it passed.
  EXPECT_GE(show->Grid().SelectedCount(), 1);
}

}  // namespace
