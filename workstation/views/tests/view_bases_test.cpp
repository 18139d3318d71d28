// The view bases: the paper cell from the screen's physical size, the grid
// tile, the wheel rule, and the widget's wheel and label metrics.

#include <gtest/gtest.h>

#include <QWheelEvent>

#include "view_test_support.h"
#include "workstation/core/doc_messages.h"
#include "workstation/views/view_base.h"

using namespace viewtest;
using platform::gui::RGB;

// The arguments are the screen's width in pixels and millimetres, then its height in both. A side
// is pixels * 12 / millimetres in whole numbers: 1024 * 12 / 270 gives 45, which the limit lowers
// to 39, while the height 768 * 12 / 203 = 45 is not cut.
TEST(GridCell, WidthIsCutAt39AndHeightFollowsTheScreen) {
  const GridCell cell = CalcGridCell(1024, 270, 768, 203);
  EXPECT_EQ(cell.width, 39);  // 45 before the cut
  EXPECT_EQ(cell.height, 768 * 12 / 203);
  // 1920 * 12 / 600 is 38.4, below the limit, so the truncated 38 stands.
  EXPECT_EQ(CalcGridCell(1920, 600, 1080, 340).width, 38);
}

// In a 39 x 45 tile the halves lie at column 39 / 2 = 19 and row 45 / 2 = 22. Their dots fall on
// even pixels, hence 2 is set and 3 is clear.
TEST(GridTile, EdgesHalvesAndTenths) {
  const GridTileMask tile = MakeGridTileMask(39, 45);
  for (int y = 0; y < 45; ++y) EXPECT_TRUE(tile.At(0, y));
  for (int x = 0; x < 39; ++x) EXPECT_TRUE(tile.At(x, 0));
  // Dotted halves: every other pixel.
  EXPECT_TRUE(tile.At(19, 2));
  EXPECT_FALSE(tile.At(19, 3));
  EXPECT_TRUE(tile.At(2, 22));
  EXPECT_FALSE(tile.At(3, 22));
  // Dots at the tenths, nothing between them.
  EXPECT_TRUE(tile.At(4, 5));    // (0.1 x 39 + 0.5, 0.1 x 45 + 0.5)
  EXPECT_TRUE(tile.At(35, 41));  // (0.9 x 39 + 0.5, 0.9 x 45 + 0.5)
  EXPECT_FALSE(tile.At(5, 5));
  EXPECT_FALSE(tile.At(4, 6));
  const QImage image = MakeGridTile(39, 45, RGB(250, 255, 250), RGB(182, 243, 255));
  EXPECT_EQ(image.pixelColor(4, 5), QColor(182, 243, 255));
  EXPECT_EQ(image.pixelColor(5, 5), QColor(250, 255, 250));
}

// The scroll range is total less client, here 500 - 200 = 300. An upward turn at 0 or a downward
// one at 300 has nowhere to scroll, while 10 and 290 still leave ten pixels. Content of 100 in a
// client of 200 has no range, so both directions move the position.
TEST(Wheel, MovesThePositionOnlyWhereTheViewCannotScroll) {
  struct Case {
    int delta, scrollY, total, client;
    bool moves;
  };
  for (const Case c : {Case{120, 0, 500, 200, true}, Case{120, 10, 500, 200, false},
                       Case{-120, 300, 500, 200, true}, Case{-120, 290, 500, 200, false},
                       Case{-120, 0, 100, 200, true}, Case{120, 0, 100, 200, true}})
    EXPECT_EQ(WheelMovesPosition(c.delta, c.scrollY, c.total, c.client), c.moves)
        << c.delta << " " << c.scrollY << " " << c.total;
}

TEST(ViewBase, WheelMovesThePositionByTwoThirdsOfTheStripWindow) {
  App();
  auto record = SineRecord(40000);
  CQuorvelDoc& doc = record->Doc();
  doc.m_nWindow = 3000;
  RecordingView other;
  doc.AddView(&other);
  CViewBase00 view(&doc);
  view.resize(300, 200);
  view.OnInitialUpdate();
  EXPECT_EQ(view.m_pDoc, &doc);
  EXPECT_EQ(view.m_nWheelStep, 2000);
  EXPECT_GT(view.m_nLabelW, 0);
  EXPECT_GT(view.m_nLabelH, 0);
  doc.m_nCurPos = 10000;
  // The turn is in the angle delta, 120 for one notch; the empty point before it is the pixel
  // delta.
  QWheelEvent away(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(&view, &away);
  EXPECT_EQ(doc.m_nCurPos, 8000);
  ASSERT_FALSE(other.messages.empty());
  EXPECT_EQ(other.messages.back().code, UWM_POSITION);
  EXPECT_EQ(other.messages.back().wParam, 8000);
  QWheelEvent towards(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&view, &towards);
  EXPECT_EQ(doc.m_nCurPos, 10000);
  // A small width is stored as given.
  view.OnSize(12, 30);
  EXPECT_EQ(view.m_nWidth, 12);
  EXPECT_EQ(view.m_nDrawW, 12 - view.m_nLabelW);
}

// OnMouseWheel returns true when it moved the position and false when it scrolled, so one turn
// never does both here.
TEST(ViewBase, WheelScrollsATallViewUntilItsEdge) {
  App();
  auto record = SineRecord(40000);
  CQuorvelDoc& doc = record->Doc();
  doc.m_nWindow = 3000;
  CViewBase00 view(&doc);
  view.resize(300, 100);
  view.OnInitialUpdate();
  view.SetScrollSizes(400);
  doc.m_nCurPos = 10000;
  view.ScrollTo(50);
  EXPECT_FALSE(view.OnMouseWheel(120));  // scrolls up
  EXPECT_LT(view.ScrollY(), 50);
  EXPECT_EQ(doc.m_nCurPos, 10000);
  view.ScrollTo(0);
  EXPECT_TRUE(view.OnMouseWheel(120));
  EXPECT_EQ(doc.m_nCurPos, 8000);
}
