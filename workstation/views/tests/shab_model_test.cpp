// The template grids without a window: layout, cell look-up, keys and
// selection of the grid; the texts; the cell traces against the raw
// samples; the split with its undo and the class and delete commands on a
// calculated generated record.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "view_test_support.h"
#include "workstation/views/shab_cells.h"
#include "workstation/views/shab_grid.h"
#include "workstation/views/template_commands.h"
#include "workstation/views/template_split.h"

using namespace viewtest;

namespace {

CShabGrid Grid(int cells, int w, int h, bool captions = true, int speed = 2, int ampl = 1) {
  CShabGrid g;
  g.m_bCaptions = captions;
  g.m_nCellW = 39;
  g.m_nCellH = 39;
  g.m_nSpeed = speed;
  g.m_nAmpl = ampl;
  g.UpdateCellSize();
  g.SetCellCount(cells);
  g.Relayout(w, h);
  return g;
}

TEST(ShabGridTest, LayoutFitsTheClientAndScrollsByRows) {
  struct Case {
    int cells, w, h;
    int cols, rows, extra, height;
  };
  // Speed 2, amplitude 1: cells of 2 x 5 grid cells, pitch 81 x (195 + 3 + 15).
  const Case cases[] = {
      {40, 30, 30, 1, 1, 39, 30 + 39},   // smaller than one cell: one row, one column
      {5, 900, 500, 11, 2, 0, 20},       // everything fits: no scrolling
      {40, 900, 500, 11, 2, 2, 502},     // 22 visible, 18 more in two rows
  };
  for (const Case& c : cases) {
    const CShabGrid g = Grid(c.cells, c.w, c.h);
    EXPECT_EQ(g.m_nCols, c.cols) << c.cells << " " << c.w;
    EXPECT_EQ(g.m_nRows, c.rows) << c.cells << " " << c.w;
    EXPECT_EQ(g.m_nExtraRows, c.extra) << c.cells << " " << c.w;
    EXPECT_EQ(CShabGrid(g).Relayout(c.w, c.h), c.height) << c.cells << " " << c.w;
  }
  const CShabGrid slow = Grid(1, 900, 500, false, 3, 2);
  EXPECT_EQ(slow.m_mX, 3);
  EXPECT_EQ(slow.m_mY, 9);
}

TEST(ShabGridTest, CellLookUpIsClampedToTheCells) {
  CShabGrid g = Grid(40, 900, 500);
  EXPECT_EQ(g.CellFromPoint(0, 0), 0);
  EXPECT_EQ(g.CellFromPoint(100, 10), 1);
  EXPECT_EQ(g.CellFromPoint(10, 300), 11);
  // Outside the client area the nearest edge counts; never a negative cell.
  EXPECT_EQ(g.CellFromPoint(-50, -400), 0);
  g.SetScroll(2);
  EXPECT_EQ(g.FirstCell(), 22);
  EXPECT_EQ(g.CellFromPoint(5, 5), 22);
  EXPECT_EQ(g.CellFromPoint(899, 499), 39);  // below the last cell: the last
  // A scroll position beyond the rows is kept within them.
  g.SetScroll(50);
  EXPECT_EQ(g.Scroll(), 2);
  // A cell off the screen scrolls its row to the top, at most to the end.
  EXPECT_FALSE(g.ScrollFor(30).has_value());
  EXPECT_EQ(g.ScrollFor(3).value(), 0);
  EXPECT_EQ(Grid(1, 10, 10).CellFromPoint(500, 500), 0);
  EXPECT_EQ(Grid(0, 0, 0).CellFromPoint(5, 5), 0);
}

TEST(ShabGridTest, KeysMoveWithinTheCells) {
  CShabGrid g = Grid(40, 900, 500);
  g.m_nCurCell = 5;
  EXPECT_EQ(g.KeyTarget(ShabKey::Down), 16);
  EXPECT_EQ(g.KeyTarget(ShabKey::Up), 0);
  EXPECT_EQ(g.KeyTarget(ShabKey::PageDown), 27);
  EXPECT_EQ(g.KeyTarget(ShabKey::Left), 4);
  g.m_nCurCell = 39;
  EXPECT_EQ(g.KeyTarget(ShabKey::Right), 39);
  EXPECT_EQ(g.KeyTarget(ShabKey::PageDown), 39);
}

TEST(ShabGridTest, SelectionGrowsWithTheCellsAndCounts) {
  CShabGrid g;
  g.SetCellCount(300000);
  EXPECT_TRUE(g.SetSelected(299999, true));
  EXPECT_FALSE(g.SetSelected(299999, true));
  EXPECT_FALSE(g.SetSelected(300000, true));
  EXPECT_FALSE(g.SetSelected(-1, true));
  EXPECT_TRUE(g.SetSelected(7, true));
  EXPECT_EQ(g.SelectedCount(), 2);
  g.SetCellCount(100);  // the bit beyond the new count goes
  EXPECT_EQ(g.SelectedCount(), 1);
  EXPECT_EQ(g.SelectedCells(), std::vector<int>{7});
  g.SelectAll(true);
  EXPECT_EQ(g.SelectedCount(), 100);
}

TEST(ShabGridTest, ScaleButtonsKeepTheirRanges) {
  CShabGrid list = Grid(1, 100, 100, true, 2, 0);
  EXPECT_FALSE(list.BarEnabled(ShabCommand::SpeedDown));  // the list stops at 2
  EXPECT_FALSE(list.BarEnabled(ShabCommand::AmplDown));
  EXPECT_TRUE(list.BarCommand(ShabCommand::SpeedUp));
  EXPECT_FALSE(list.BarCommand(ShabCommand::SpeedUp));
  EXPECT_EQ(list.m_nSpeed, 3);
  CShabGrid show = Grid(1, 100, 100, false, 2, 2);
  EXPECT_TRUE(show.BarEnabled(ShabCommand::SpeedDown));
  EXPECT_FALSE(show.BarEnabled(ShabCommand::AmplUp));
  EXPECT_EQ(ClampShabMode(0, 1, 3), 1);
  EXPECT_EQ(ClampShabMode(7, 1, 3), 3);
  EXPECT_EQ(ClampShabMode(1, 2, 3), 2);
}

TEST(ShabTextsTest, StatusAndProgress) {
  const ShabProgressText p = ShabProgress(12345, 85005);
  EXPECT_EQ(p.caption, "Обработано QRS комплексов:");
  EXPECT_EQ(p.count, "12 000 из 85 5 (14%)");
  EXPECT_EQ(ShabProgress(1, 0).count, "0 000 из 0 0 (0%)");
  EXPECT_EQ(ShabListStatus(2, 0), "№ 3");
  EXPECT_EQ(ShabListStatus(0, 120), "№ 1, выделено 120 QRS комплексов");
  EXPECT_EQ(ShabShowStatus(4, 17, 2), "QRS №5 / 17, выделено 2");
  EXPECT_EQ(ShabShowStatus(-1, 17, 2), "");
}

// A trace column covers the frames whose 2500-unit steps pass the speed's
// step; its two points are the minimum and maximum of those frames.
TEST(ShabCellsTest, RawTraceColumnsSpanTheSamplesTheyCover) {
  const auto frames = Frames(4000, [](std::int64_t f, int c) { return static_cast<int>((f * 37 + c * 11) % 401) - 200; });
  const SampleIndex pos = 2000;
  const ShabCellValues v = RawCellValues(frames, 4000, pos, false);
  for (int j = 0; j < kShabCellValues; ++j) ASSERT_EQ(v[1][j], frames[(pos - 328 + j) * 3 + 1]);
  // Before the record's start the first frame stands in.
  const ShabCellValues early = RawCellValues(frames, 4000, 100, false);
  EXPECT_EQ(early[0][0], frames[0]);
  EXPECT_EQ(early[0][228], frames[0]);
  EXPECT_EQ(early[0][229], frames[3]);

  const CShabGrid g = Grid(1, 500, 500, false, 3, 1);
  const ShabCellTrace t = CompressCellTrace(v, g, 200);
  const std::int64_t step = CShabGrid::SpeedConstant(3) / 39;
  std::int64_t phase = 0;
  int column = 0, lo = 1 << 30, hi = -(1 << 30);
  for (int j = 0; j < kShabCellValues && 2 * column + 2 <= g.Points(); ++j) {
    lo = std::min(lo, v[1][j]);
    hi = std::max(hi, v[1][j]);
    phase += 2500;
    if (phase < step) continue;
    phase -= step;
    // 1 mV (200 units) = half a cell height at amplitude 1; y grows downwards.
    ASSERT_EQ(t.lead[1][2 * column].y, -(lo * 39 * 5 / 2000)) << column;
    ASSERT_EQ(t.lead[1][2 * column + 1].y, -(hi * 39 * 5 / 2000)) << column;
    ASSERT_EQ(t.lead[1][2 * column].x, column);
    ++column;
    lo = 1 << 30;
    hi = -(1 << 30);
  }
  EXPECT_EQ(static_cast<int>(t.lead[1].size()), 2 * column);
  EXPECT_GT(column, 100);
}

TEST(ShabCellsTest, TemplateValuesAreTheAverageOfTheMembers) {
  ShabTemplate slot;
  for (int j = 0; j < 264; ++j) slot.nAccum[2][j] = 40 * j;
  slot.nCount = 4;
  EXPECT_EQ(TemplateCellValues(slot, false)[2][100], 1000);
  slot.nCount = 400;  // the accumulator holds 16 members' worth
  EXPECT_EQ(TemplateCellValues(slot, false)[2][100], 250);
  slot.nCount = 0;
  EXPECT_EQ(TemplateCellValues(slot, false)[2][100], 4000);
}

// ---- on a calculated record ------------------------------------------------------

class ShabDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    doc = &TemplateRecord().Doc();
    saved = std::make_unique<TemplateState>(*doc);
    savedSlots = doc->m_shab;
    ASSERT_GT(doc->m_nShabShown, 2);
    source = doc->m_nShabOrder[0];
    ASSERT_GT(doc->m_shab[source].nCount, 100);
  }
  void TearDown() override { saved->Restore(*doc); }
  std::set<std::size_t> MembersOf(int slot) const {
    std::set<std::size_t> m;
    for (std::size_t i = 0; i < doc->m_listQRS.size(); ++i)
      if (doc->m_listQRS[i].nShab == slot) m.insert(i);
    return m;
  }

  CQuorvelDoc* doc = nullptr;
  std::unique_ptr<TemplateState> saved;
  std::array<ShabTemplate, kShabSlots> savedSlots;
  int source = 0;
};

TEST_F(ShabDocTest, SplitMovesSimilarMembersAndUndoGivesThemBack) {
  const std::set<std::size_t> before = MembersOf(source);
  const int target = FreeLearnedSlot(*doc);
  ASSERT_GE(target, 0);
  CTemplateSplit split(*doc, source, target, 3);
  split.m_nIdentity = {97, 97, 97};
  split.Split();
  const std::set<std::size_t> moved = MembersOf(target);
  const std::set<std::size_t> left = MembersOf(source);
  ASSERT_FALSE(moved.empty());
  EXPECT_FALSE(left.empty());
  // The seed (the fourth member) goes first; every moved one was a member.
  EXPECT_TRUE(moved.count(*std::next(before.begin(), 3)));
  EXPECT_EQ(moved.size() + left.size(), before.size());
  for (std::size_t i : moved) EXPECT_EQ(doc->m_listQRS[i].nClass, BeatClass::Blocked);
  EXPECT_EQ(doc->m_shab[target].nCount, static_cast<int>(moved.size()));
  EXPECT_EQ(doc->m_shab[source].nCount, static_cast<int>(left.size()));
  EXPECT_EQ(split.SourceText(), "В исходном шаблоне " + std::to_string(before.size()) + " ?V");
  EXPECT_EQ(split.FoundText(), "найдено " + std::to_string(moved.size()) + " V ");

  // Lower thresholds take at least as many; undo between repeats, and
  // cancel at the end, give every complex back.
  split.Undo();
  split.m_nIdentity = {80, 80, 80};
  split.Split();
  EXPECT_GE(MembersOf(target).size(), moved.size());
  split.Cancel();
  EXPECT_EQ(MembersOf(source), before);
  EXPECT_TRUE(MembersOf(target).empty());
  EXPECT_EQ(doc->m_shab[target].nCount, 0);
  // Emptied with its sums: a beat folded in later starts the slot afresh.
  const auto& accum = doc->m_shab[target].nAccum;
  EXPECT_TRUE(std::all_of(&accum[0][0], &accum[0][0] + sizeof accum / sizeof accum[0][0], [](int v) { return v == 0; }));
  EXPECT_EQ(doc->m_shab[source].nCount, static_cast<int>(before.size()));
  for (std::size_t i : before) EXPECT_EQ(doc->m_listQRS[i].nClass, savedSlots[source].nClass);
}

TEST_F(ShabDocTest, SplitSeedBeyondTheMembersMovesNothingAndAcceptSetsTheClass) {
  const int target = FreeLearnedSlot(*doc);
  CTemplateSplit none(*doc, source, target, 1 << 20);
  none.Split();
  EXPECT_TRUE(MembersOf(target).empty());
  none.Cancel();

  CTemplateSplit split(*doc, source, target, 0);
  split.Split();
  const std::set<std::size_t> moved = MembersOf(target);
  ASSERT_FALSE(moved.empty());
  split.Accept(3);  // "Аберрантный"
  EXPECT_EQ(doc->m_shab[target].nClass, BeatClass::Blocked);
  split.Accept(2);  // "Желудочковый"
  EXPECT_EQ(doc->m_shab[target].nClass, BeatClass::Ventricular);
  for (std::size_t i : moved) EXPECT_EQ(doc->m_listQRS[i].nClass, BeatClass::Ventricular);
}

TEST_F(ShabDocTest, ClassCommandsReclassWholeTemplatesAndSingleComplexes) {
  const int other = doc->m_nShabOrder[1];
  const std::set<std::size_t> whole = MembersOf(source);
  const std::set<std::size_t> rest = MembersOf(other);
  ShabSelection sel;
  sel.templates = {source};
  const std::size_t single = *rest.begin();
  sel.complexes = {single};
  ASSERT_TRUE(ReclassSelection(*doc, sel, ID_SHAB_VENTRICULAR));
  // The whole template keeps its slot and takes the class with its members.
  EXPECT_EQ(MembersOf(source), whole);
  EXPECT_EQ(doc->m_shab[source].nClass, BeatClass::Ventricular);
  for (std::size_t i : whole) EXPECT_EQ(doc->m_listQRS[i].nClass, BeatClass::Ventricular);
  // The single complex moves to the slot of hand-set ventricular complexes.
  EXPECT_EQ(doc->m_listQRS[single].nShab, kShabSlotVentricularUnconfirmed);
  EXPECT_EQ(doc->m_listQRS[single].nClass, BeatClass::Ventricular);
  EXPECT_EQ(MembersOf(other).size(), rest.size() - 1);
  // The display order was sorted again and still lists every member.
  int listed = 0;
  for (int i = 0; i < doc->m_nShabShown; ++i) listed += doc->m_shab[doc->m_nShabOrder[i]].nCount;
  EXPECT_EQ(listed, static_cast<int>(doc->m_listQRS.size()) - static_cast<int>(MembersOf(QrsBeatRecord::kShabNone).size()));

  // "?QRS" gives the unconfirmed form of each beat's kind.
  ShabSelection one;
  one.complexes = {single};
  ASSERT_TRUE(ReclassSelection(*doc, one, ID_SHAB_UNCLASSIFIED));
  EXPECT_EQ(doc->m_listQRS[single].nClass, BeatClass::VentricularUnconfirmed);
  EXPECT_FALSE(ReclassSelection(*doc, ShabSelection{}, ID_SHAB_NORMAL));
}

TEST_F(ShabDocTest, ArtefactAndDeleteCommandsTakeTheSelectedComplexes) {
  const int other = doc->m_nShabOrder[1];
  const std::set<std::size_t> members = MembersOf(other);
  ShabSelection sel;
  sel.templates = {other};
  ASSERT_TRUE(ReclassSelection(*doc, sel, ID_SHAB_ARTEFACT));
  for (std::size_t i : members) {
    EXPECT_EQ(doc->m_listQRS[i].nShab, kShabSlotArtefact);
    EXPECT_NE(doc->m_listQRS[i].nFlags & QrsBeatRecord::kFlagUserArtefact, 0);
  }
  const std::size_t count = doc->m_listQRS.size();
  const std::int32_t gone = doc->m_listQRS[10].nPos;
  ShabSelection del;
  del.complexes = {10, 11, 10, count + 5};  // duplicates and indices beyond the list are ignored
  ASSERT_TRUE(DeleteSelection(*doc, del));
  EXPECT_EQ(doc->m_listQRS.size(), count - 2);
  EXPECT_NE(doc->m_listQRS[10].nPos, gone);
}

}  // namespace
