// The classifier zebra as the user sees it: rendered offscreen and probed
// where the marks put into the record must show, and driven by clicks,
// keys and its menu commands.

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

#include <cstdlib>

#include "platform/arith.h"
#include "view_test_support.h"
#include "workstation/core/activity.h"
#include "workstation/core/doc_messages.h"
#include "workstation/views/view_lenta.h"
#include "workstation/views/view_registry.h"
#include "workstation/views/view_zebra.h"

using namespace viewtest;

namespace {

constexpr std::int64_t kFrames = 240000;

class ZebraViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    record = SineRecord(kFrames);
    // Three ventricular beats in one place, one pause, two fibrillation marks.
    for (int i = 0; i < 3; ++i) AddMark(MarkType::VSingle, 60000 + i * 100, 1, 1);
    AddMark(MarkType::Pause1, 150000, 900, 1);
    AddMark(MarkType::Arrhythmia, 20000, 4000, 10);
    AddMark(MarkType::Arrhythmia, 200000, 4000, 10);
    Doc().m_listQRS = {Beat(149000), Beat(151000), Beat(160000)};
    view = std::make_unique<CViewZebra2>(&Doc());
    view->resize(900, 500);
    view->show();
    QCoreApplication::processEvents();
    view->OnInitialUpdate();
    view->OnDocumentMessage(UWM_POSITION, 0, -1);
  }
  void AddMark(int type, std::int32_t start, std::int32_t dur, std::int32_t beats) {
    MarkRecord m = Mark(type, start, dur);
    m.nBeats = beats;
    Doc().m_listMarks.push_back(m);
  }
  CQuorvelDoc& Doc() { return record->Doc(); }
  int Top(int type) const { return record->Doc().m_markTypes[type].nRowTop - view->ScrollY(); }
  int ColumnX(SampleIndex pos) const {
    return CZebraModel::kLabelW + static_cast<int>(pos * view->m_nDrawW / kFrames);
  }

  std::unique_ptr<AnalysedRecord> record;
  std::unique_ptr<CViewZebra2> view;
};

TEST_F(ZebraViewTest, RowsShowTheMarksWhereTheyLie) {
  ASSERT_GT(view->m_nDrawW, 500);
  EXPECT_EQ(view->m_nDrawW, view->ClientWidth() - 100 - view->ValueW());
  const QImage image = view->RenderClient();
  const int vy = Top(MarkType::VGroup) + 6;
  const int x = ColumnX(60000);
  EXPECT_EQ(image.pixelColor(x, vy), QColor(51, 0, 204));  // three in one column
  EXPECT_EQ(image.pixelColor(x + 3, vy), QColor(255, 255, 255));
  // The pause row (the group, closed) counts its one pause in blue.
  const int py = Top(MarkType::Pauses) + 6;
  EXPECT_EQ(image.pixelColor(ColumnX(150000), py), QColor(0, 0, 255));
  // Rows below the last shown one are not drawn over the window.
  EXPECT_EQ(Top(MarkType::VSingle), -1 - view->ScrollY());
}

TEST_F(ZebraViewTest, CursorFollowsThePositionAndAClickMovesIt) {
  Doc().m_nCurPos = 120000;
  Doc().SyncViews();
  EXPECT_EQ(view->Cursor(), 120000);
  const QImage image = view->RenderClient();
  const int x = view->XOfPosition(120000);
  // A red XOR line: cyan over the white of the row.
  EXPECT_EQ(image.pixelColor(x, Top(MarkType::Bookmark) + 2), QColor(0, 255, 255));
  EXPECT_EQ(image.pixelColor(x + 1, Top(MarkType::Bookmark) + 2), QColor(255, 255, 255));

  // A click on the ventricular row moves the position and makes the row
  // the current type.
  const int cx = CZebraModel::kLabelW + 200;
  QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(cx, Top(MarkType::VGroup) + 8));
  EXPECT_EQ(Doc().m_nCurPos, platform::MulDiv(static_cast<int>(kFrames), 200, view->m_nDrawW));
  EXPECT_EQ(Doc().m_nNavMarkType, MarkType::VGroup);
  EXPECT_EQ(view->Cursor(), Doc().m_nCurPos);

  // Down and up step over the shown rows.
  QTest::keyClick(view.get(), Qt::Key_Down);
  EXPECT_EQ(Doc().m_nNavMarkType, MarkType::StGroup);
  QTest::keyClick(view.get(), Qt::Key_Up);
  QTest::keyClick(view.get(), Qt::Key_Up);
  EXPECT_EQ(Doc().m_nNavMarkType, MarkType::SvGroup);
}

TEST_F(ZebraViewTest, SwitchesOpenGroupsAndGraphs) {
  const int vTop = Top(MarkType::VGroup);
  const int total = view->TotalHeight();
  QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(90, vTop + 8));  // the group switch
  EXPECT_EQ(Doc().m_nNavMarkType, MarkType::Patient);                     // not a selection
  EXPECT_GE(Top(MarkType::VSingle), vTop);
  EXPECT_EQ(view->TotalHeight(), total + 7 * 18);
  QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(78, vTop + 8));  // the graph switch
  EXPECT_EQ(Doc().m_markTypes[MarkType::VGroup].nRowState, 3);
  EXPECT_EQ(view->TotalHeight(), total + 7 * 18 + 43);
  // The open graph replaces the row's picture: a curve, not the columns.
  const QImage image = view->RenderClient();
  EXPECT_NE(image.pixelColor(ColumnX(60000), vTop + 6), QColor(51, 0, 204));

  // "+" and "-" open and close the current row.
  Doc().m_nNavMarkType = MarkType::Activity;
  QTest::keyClick(view.get(), Qt::Key_Plus);
  EXPECT_EQ(Doc().m_markTypes[MarkType::Activity].nRowState, 3);
  QTest::keyClick(view.get(), Qt::Key_Minus);
  EXPECT_EQ(Doc().m_markTypes[MarkType::Activity].nRowState, 1);
}

TEST_F(ZebraViewTest, MenuTurnsPausesIntoArtefactAndRemovesFibrillation) {
  Doc().m_nNavMarkType = MarkType::Bookmark;
  EXPECT_TRUE(view->ArtefactItemText().empty());
  Doc().m_nNavMarkType = MarkType::Arrhythmia;
  EXPECT_EQ(view->ArtefactItemText(), "Удалить мерцательная аритмия");
  RecordingView other;
  Doc().AddView(&other);
  EXPECT_TRUE(view->OnCommand(ID_ZEBRA_TO_ARTEFACT));
  int arrhythmia = 0;
  for (const MarkRecord& m : Doc().m_listMarks) arrhythmia += m.nType == MarkType::Arrhythmia;
  EXPECT_EQ(arrhythmia, 0);
  EXPECT_EQ(Doc().m_listMarks.size(), 4u);
  ASSERT_FALSE(other.messages.empty());
  EXPECT_EQ(other.messages.back().code, UWM_MARKS_CHANGED);

  Doc().m_nNavMarkType = MarkType::Pause1;
  EXPECT_EQ(view->ArtefactItemText(), Doc().m_markTypes[MarkType::Pause1].strShort + "  в артефакт");
  EXPECT_TRUE(view->OnCommand(ID_ZEBRA_TO_ARTEFACT));
  // The beat that closes the pause is now an artefact; the others are not.
  EXPECT_NE(Doc().m_listQRS[1].nClass, BeatClass::Normal);
  EXPECT_EQ(Doc().m_listQRS[0].nClass, BeatClass::Normal);
  Doc().RemoveView(&other);
}

TEST_F(ZebraViewTest, NothingHappensWithoutARecord) {
  CQuorvelDoc empty({&record->Locks()});
  CViewZebra2 idle(&empty);
  idle.resize(600, 300);
  idle.OnInitialUpdate();
  const QImage image = idle.RenderClient();
  EXPECT_EQ(image.pixelColor(300, 100), QColor(255, 255, 255));
  QTest::mouseClick(&idle, Qt::LeftButton, {}, QPoint(300, 10));
  EXPECT_EQ(empty.m_nCurPos, 0);
  EXPECT_TRUE(idle.OnCommand(ID_ZEBRA_EXPAND_ALL));
}

// The classifier in the report: 1801 tenths of a millimetre wide, rows of
// 5 mm (lower when the picture would exceed 25.5 cm), each mark a tick in
// its row at 204 + 1472 x position / samples.
TEST_F(ZebraViewTest, ReportPictureHasARowPerTypeWithItsMarks) {
  RecordingReport report;
  report.resize(900, 500);
  view->setParent(&report);
  view->setGeometry(0, 0, 900, 500);
  ASSERT_TRUE(view->OnCommand(ID_ZEBRA_TO_REPORT));
  ASSERT_EQ(report.pictures, 1);
  int units = 0, before = 0;
  for (int t = 0; t < kMarkTypeCount; ++t) {
    if (t == MarkType::VSingle) before = units;
    units += ZebraReportUnits(Doc(), t);
  }
  const int unitH = std::min(50, 2550 / units);
  const int vTop = before * unitH;
  EXPECT_EQ(ZebraReportUnits(Doc(), MarkType::Bookmark), 0);
  EXPECT_EQ(report.picture.LogicalSize().cx, 1801);
  EXPECT_EQ(report.picture.LogicalSize().cy, units * unitH + 1);
  EXPECT_LE(report.picture.LogicalSize().cy, 2551);
  const QImage image = report.picture.ToImage(QSize(1801, units * unitH + 1));
  if (const char* file = std::getenv("VELMORA_SCREENSHOT")) image.save(file);
  auto inkIn = [&](int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (image.pixelColor(x, y).lightness() < 128) return true;
    return false;
  };
  const int x = 204 + 60000 * 1472 / static_cast<int>(kFrames);
  const int mid = vTop + unitH / 2;
  EXPECT_TRUE(inkIn(x - 2, x + 3, mid - 3, mid + 3));
  EXPECT_FALSE(inkIn(x + 40, x + 60, mid - 3, mid + 3));
  EXPECT_TRUE(inkIn(20, 190, vTop + 3, vTop + unitH - 3));  // the name
  view->setParent(nullptr);
}

TEST_F(ZebraViewTest, ArrowsStepTheStripAndOpenGraphsShowTheirValues) {
  CViewLenta strip(&Doc());
  strip.resize(900, 300);
  strip.OnInitialUpdate();
  Doc().m_nNavMarkType = MarkType::VSingle;
  Doc().m_nCurPos = 1000;
  Doc().SyncViews();
  view->setFocus();
  QTest::keyClick(view.get(), Qt::Key_Right);
  const SampleIndex next = Doc().m_nCurPos;
  EXPECT_GT(next, 1000);
  EXPECT_LE(next, 60200);
  Doc().m_nCurPos = 150000;
  Doc().SyncViews();
  QTest::keyClick(view.get(), Qt::Key_Left);
  EXPECT_LT(Doc().m_nCurPos, 150000);

  // The open heart-rate row writes its extremes in the value column.
  auto inkInValues = [&](const QImage& image) {
    int dark = 0;
    for (int y = 4; y < 34; ++y)
      for (int x = view->width() - view->ValueW() + 3; x < view->width() - 2; ++x)
        dark += image.pixelColor(x, y).lightness() < 128;
    return dark;
  };
  const int closed = inkInValues(view->RenderClient());
  Doc().m_rateSummary.nFastestRate[kRateAll] = 131;
  Doc().m_rateSummary.nSlowestRate[kRateAll] = 48;
  Doc().m_markTypes[MarkType::HeartRate].nRowState = 3;
  view->Relayout();
  EXPECT_GT(inkInValues(view->RenderClient()), closed + 20);

  // The activity row's value column shows the activity at the cursor.
  const int actTop = Top(MarkType::Activity);
  ASSERT_GE(actTop, 0);
  auto inkInActivity = [&] {
    const QImage image = view->RenderClient();
    int dark = 0;
    for (int y = actTop + 1; y < actTop + 16; ++y)
      for (int x = view->width() - view->ValueW() + 3; x < view->width() - 2; ++x)
        dark += image.pixelColor(x, y).lightness() < 128;
    return dark;
  };
  EXPECT_EQ(inkInActivity(), 0);
  std::vector<std::uint8_t> file(kActivityHeaderSize, 0);
  file.resize(file.size() + static_cast<std::size_t>(kFrames / kFramesPerActivityByte), 77);
  Doc().m_actTrend = ComputeActivityTrend(file, kFrames);
  Doc().SyncViews();
  EXPECT_GT(inkInActivity(), 10);
}

// A row's name ends before its switches, in a smaller font when needed.
TEST(ZebraLabelTest, LongNamesStopBeforeTheSwitches) {
  App();
  QImage image(120, 18, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    platform::gui::DrawContext dc(painter, ImageMetrics(image));
    dc.SetBkMode(platform::gui::TRANSPARENT);
    CViewZebraBase::DrawRowLabel(dc, "Частот. пар.", 8, CViewZebraBase::LabelRight(true, true));
  }
  // The graph switch is drawn at x = 76: the name leaves a gap before it.
  int inside = 0, beyond = 0;
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 120; ++x)
      if (image.pixelColor(x, y).lightness() < 160) (x < 74 ? inside : beyond) += 1;
  EXPECT_GT(inside, 40);
  EXPECT_EQ(beyond, 0);
}

TEST_F(ZebraViewTest, RegistryFillsTheClassifierPane) {
  ViewRegistry registry;
  RegisterAnalysisViews(registry);
  ASSERT_TRUE(registry.Has("CViewZebra2"));
  std::unique_ptr<QWidget> made(registry.Create("CViewZebra2", Doc(), nullptr));
  EXPECT_NE(dynamic_cast<CViewZebra2*>(made.get()), nullptr);
}

}  // namespace
