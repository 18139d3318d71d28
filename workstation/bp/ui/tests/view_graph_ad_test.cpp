/*
 * Drives the blood pressure view with synthetic cuff traces and checks the list it builds, the
 * pixels it draws and its reaction to clicks and commands. RecordWithBp writes the measurement
 * image to the path the document names, and the view later fills m_listAD from it, either when it
 * is shown or through RaschetAD. Expected pixel positions come from the bpview layout functions,
 * so the tests hold no screen coordinates of the curves. App() has to run before a widget or
 * painter is created.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <cstdlib>

#include "platform/fileio.h"
#include "tools/cuffsynth/adf_builder.h"
#include "tools/cuffsynth/cuff_trace.h"
#include "tools/viewshot/analysed_record.h"
#include "workstation/bp/bp_view_model.h"
#include "workstation/bp/ui/bp_page_painter.h"
#include "workstation/bp/ui/view_graph_ad_left.h"
#include "workstation/views/view_registry.h"

namespace {

QApplication& App() {
  // Kept for the life of the process, as the other window tests do.
  static QApplication* app = [] {
    // The last argument 0 keeps a platform already set in the environment. This must come before
    // the constructor, which is where Qt chooses its platform plugin.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QApplication holds on to argc and argv for its whole life, so they are static rather than
    // locals of the lambda.
    static int argc = 1;
    static char name[] = "bp_ui_test";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

constexpr std::int64_t kFrames = 400LL * 3600 * 2;  // two hours

// A two-hour record with three measurements beside it: 120/80 at 10 min,
// 150/95 at 40 min, 135/85 at 90 min.
std::unique_ptr<AnalysedRecord> RecordWithBp() {
  // Three values per frame, 8,640,000 zeros in all: the signal is flat, and the measurements come
  // only from the image written below.
  std::vector<std::int16_t> frames(static_cast<std::size_t>(kFrames) * 3, 0);
  auto record = std::make_unique<AnalysedRecord>(frames, 1710226800);
  cuffsynth::AdfImageSpec spec;
  const double sys[3] = {120, 150, 135}, dia[3] = {80, 95, 85};
  const std::uint32_t start[3] = {600, 2400, 5400};
  for (int i = 0; i < 3; ++i) {
    cuffsynth::CuffTraceSpec t;
    t.sys = sys[i];
    t.dia = dia[i];
    t.seed = std::uint32_t(i + 7);
    spec.measurements.push_back({start[i], cuffsynth::GenerateCuffTrace(t), 0, false, false});
  }
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
  // function that returns one.
  EXPECT_TRUE(platform::WriteFileAtomic(record->Doc().m_strAdfPath, cuffsynth::BuildAdfImage(spec)));
  return record;
}

// COLORREF keeps red in the lowest byte, QRgb in the third: 196 becomes 0xC40000 (red) and 0xC400
// stays green.
QRgb Rgb(platform::gui::COLORREF c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Whether a pixel of `colour` lies within `r` pixels of (x, y).
bool ColourNear(const QImage& image, int x, int y, QRgb colour, int r = 2) {
  // Scans a square, 5 by 5 pixels for the default r, which absorbs rounding and line width. Pixels
  // outside the image are skipped, and the masks leave alpha out of the comparison.
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < image.width() && py < image.height() &&
          (image.pixel(px, py) & 0xFFFFFF) == (colour & 0xFFFFFF))
        return true;
    }
  return false;
}

}  // namespace

TEST(ViewGraphAD, ShowingTheViewBuildsTheListAndDrawsEachMeasurement) {
  App();
  auto record = RecordWithBp();
  CQuorvelDoc& doc = record->Doc();
  ViewRegistry registry;
  RegisterBpViews(registry);
  // With no parent the widget belongs to this pointer. Being declared after the record, it is
  // destroyed before the document it points to.
  std::unique_ptr<QWidget> widget(registry.Create("CViewGraphADLeft", doc, nullptr));
  auto* view = dynamic_cast<CViewGraphADLeft*>(widget.get());
  ASSERT_NE(view, nullptr);
  view->resize(1200, 800);
  view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
  ASSERT_EQ(doc.m_listAD.size(), 3u);
  EXPECT_EQ(doc.m_bADDone, 1);
  EXPECT_EQ(view->SelectedMeasurement(), 0);

  const QImage image = view->RenderClient();
  const auto bands = bpview::LayoutPages(image.height(), view->PageCount(), 0);
  const int upper = bands[0].height / 2;
  // Has to equal the width the view itself draws with, since TimeX scales by it; otherwise the
  // expected columns drift away from the curve.
  const int drawW = image.width() - bpview::kLegendWidth - 4;
  for (const S_AD& m : doc.m_listAD) {
    ASSERT_GT(m.nSys, 0);
    const int x = bpview::TimeX(m.nTime, drawW, doc.m_nSamples);
    // Each measurement's SBP and DBP vertex lies on its polyline, at the
    // pressure measured from its own trace.
    EXPECT_TRUE(ColourNear(image, x, bpview::PressureY(m.nSys, upper), Rgb(196))) << m.nSys;
    EXPECT_TRUE(ColourNear(image, x, bpview::PressureY(m.nDia, upper), Rgb(0xC400))) << m.nDia;
  }
  // The spec carried only the trace, not the pressures, so this value was measured; 146 to 154
  // passes.
  EXPECT_NEAR(doc.m_listAD[1].nSys, 150, 4);

  // A click on the fourth tab selects the histograms; a click in the chart moves the position.
  const int tabY = bands[3].top + bands[3].height / 2;
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(6, tabY));
  EXPECT_EQ(view->SelectedPage(), 3);
  const int x = bpview::TimeX(doc.m_listAD[2].nTime, drawW, doc.m_nSamples);
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(x, 10));
  // One pixel column spans about m_nSamples / drawW samples, so a click cannot hit the time more
  // exactly; the 1 makes up for integer division.
  EXPECT_NEAR(static_cast<double>(doc.m_nCurPos), doc.m_listAD[2].nTime, doc.m_nSamples / drawW + 1);
  EXPECT_EQ(view->SelectedMeasurement(), 2);
}

TEST(ViewGraphAD, WithoutMeasurementsTheViewStaysWhiteAndIgnoresClicks) {
  App();
  std::vector<std::int16_t> frames(400 * 60 * 3, 0);
  // One minute of signal, and no measurement image is written for it.
  AnalysedRecord record(frames, 1710226800);
  CViewGraphADLeft view(&record.Doc());
  view.OnInitialUpdate();
  view.resize(600, 400);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  EXPECT_TRUE(record.Doc().m_listAD.empty());
  const QImage image = view.RenderClient();
  EXPECT_EQ(image.pixel(300, 200) & 0xFFFFFF, 0xFFFFFFu);
  QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(300, 10));
  EXPECT_EQ(record.Doc().m_nCurPos, 0);
}

TEST(ViewGraphAD, StepsSkipExcludedMeasurementsAndStopAtTheEnds) {
  App();
  auto record = RecordWithBp();
  CQuorvelDoc& doc = record->Doc();
  CViewGraphADLeft view(&doc);
  view.OnInitialUpdate();
  // Builds the list directly, as this view is never shown.
  view.RaschetAD(true);
  ASSERT_EQ(doc.m_listAD.size(), 3u);
  doc.m_listAD[1].nFlags |= S_AD::kFlagExcluded;
  doc.m_nCurPos = doc.m_listAD[0].nTime;

  struct Step {
    int command;
    int selected;
  };
  // From row 0, next skips the excluded row 1 and lands on 2, then stays there; previous goes back
  // to 0 and stays. The command counts as handled even when nothing moves.
  for (const Step s : {Step{33977, 2}, Step{33977, 2}, Step{33976, 0}, Step{33976, 0}}) {
    EXPECT_TRUE(view.OnCommand(s.command));
    EXPECT_EQ(view.SelectedMeasurement(), s.selected) << s.command;
    EXPECT_EQ(doc.m_nCurPos, doc.m_listAD[static_cast<std::size_t>(s.selected)].nTime);
  }
  EXPECT_EQ(view.Study().nLoadedIndex, 0);
  EXPECT_FALSE(view.Study().trace.empty());

  platform::gui::CommandUi previous(33976), next(33977);
  view.OnUpdateCommandUi(previous);
  view.OnUpdateCommandUi(next);
  EXPECT_FALSE(previous.Enabled());
  // Row 2 is still reachable past the excluded row 1.
  EXPECT_TRUE(next.Enabled());
}

// The legend of the selected measurement fits its column, and the trends
// chart's pressure labels keep clear of it, at the usual height and at a
// small one.
TEST(ViewGraphAD, LegendAndPressureLabelsDoNotMeet) {
  App();
  auto record = RecordWithBp();
  CQuorvelDoc& doc = record->Doc();
  CViewGraphADLeft view(&doc);
  view.OnInitialUpdate();
  view.RaschetAD(true);
  view.resize(600, 500);
  const BpPageData data = view.PageData();
  ASSERT_EQ(data.selected, 0);
  // Only gives the painter a device to measure text on. It is declared first because it must
  // outlive the painter.
  QImage scratch(4, 4, QImage::Format_RGB32);
  QPainter painter(&scratch);
  platform::gui::DrawContext dc(painter);
  // Strict comparisons let rectangles share an edge: one ending at 50 and one starting at 50 do
  // not meet.
  const auto meet = [](const platform::gui::Rect& a, const platform::gui::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  for (int h : {330, 160}) {
    const std::vector<BpLegendRow> legend = LayoutBpLegend(dc, data, 0, h, true, false);
    // Stops here on a short legend, before legend[5] is read.
    ASSERT_GE(legend.size(), 6u) << h;
    EXPECT_EQ(legend[5].text.rfind("Пульс.АД", 0), 0u) << h;
    std::vector<platform::gui::Rect> rects;
    for (const BpLegendRow& r : legend) {
      EXPECT_LE(r.rect.right, bpview::kLegendWidth) << h << " " << r.text;
      EXPECT_LE(r.rect.bottom, h) << h << " " << r.text;
      // Compares with the earlier rows only, so each pair is tested once and no row against
      // itself.
      for (const platform::gui::Rect& o : rects) EXPECT_FALSE(meet(r.rect, o)) << h << " " << r.text;
      rects.push_back(r.rect);
    }
    const bpview::TrendChart chart = bpview::BuildTrendChart(doc, 600 - bpview::kLegendWidth - 4, h / 2);
    const std::vector<BpAxisLabel> labels = LayoutTrendAxisLabels(dc, chart.gridY, 0, rects);
    // Labels must be moved clear of the legend, not dropped: one remains for each grid line.
    ASSERT_EQ(labels.size(), chart.gridY.size());
    for (const BpAxisLabel& l : labels)
      for (const platform::gui::Rect& o : rects) EXPECT_FALSE(meet(l.rect, o)) << h << " " << l.text;
  }
}
