// The HRV graphs: panel layout, index texts and scales headless; the view
// rendered offscreen over a record of steady beats and probed where the
// histogram, the scatterogram and the intervalogram must show them.

#include <gtest/gtest.h>

#include <QTest>

#include <climits>
#include <memory>

#include "view_test_support.h"
#include "workstation/analysis/document_hrv.h"
#include "workstation/analysis/hrv_engine.h"
#include "workstation/analysis/hrv_results.h"
#include "workstation/core/doc_messages.h"
#include "workstation/views/hrv_graphs_model.h"
#include "workstation/views/hrv_graphs_renderer.h"
#include "workstation/views/view_graph_hrv.h"
#include "workstation/views/view_rr_i.h"

using namespace viewtest;

TEST(HrvGraphsModel, PanelsStandInOneRowOrTwo) {
  const HrvGraphsGeometry wide = LayoutHrvPanels(1400, 300);
  EXPECT_TRUE(wide.oneRow);
  EXPECT_EQ(wide.histogram.w, 298);  // o = min(400, 300) - 2
  EXPECT_EQ(wide.periodogram.w, 447);
  EXPECT_LT(wide.periodogram.Right(), wide.histogram.x);
  EXPECT_LT(wide.histogram.Right(), wide.scatter.x);
  EXPECT_LE(wide.scatter.Right(), 1400);
  const HrvGraphsGeometry tall = LayoutHrvPanels(700, 800);
  EXPECT_FALSE(tall.oneRow);
  EXPECT_EQ(tall.histogram.w, 348);
  EXPECT_LT(tall.periodogram.Bottom(), tall.histogram.y);
  EXPECT_EQ(tall.histogram.y, tall.scatter.y);
  const HrvRect plot = HrvPlotRect({0, 0, 200, 200}, false);
  EXPECT_EQ(plot, (HrvRect{38, 24, 148, 160}));
}

TEST(HrvGraphsModel, SentinelsReadAsNotComputedAndScalesSwitch) {
  EXPECT_EQ(HrvIndexText(42), "42");
  EXPECT_EQ(HrvIndexText(INT_MAX), "---");
  EXPECT_EQ(HrvIndexText(-1), "---");  // no segment in the period
  EXPECT_EQ(HrvRatioText(167), "1.7");
  EXPECT_EQ(HrvRatioText(0), "--");
  EXPECT_EQ(HrvRatioText(INT_MAX), "---");
  std::int32_t spectrum[152] = {};
  spectrum[40] = 2199;
  EXPECT_EQ(PeriodogramFullScale(spectrum), 2500);
  spectrum[149] = 2200;
  EXPECT_EQ(PeriodogramFullScale(spectrum), 5000);
  spectrum[149] = 0;
  spectrum[150] = 9000;  // beyond the drawn bins
  EXPECT_EQ(PeriodogramFullScale(spectrum), 2500);
  EXPECT_EQ(HrvWindowName(2), " (w/Hahn)");
}

TEST(HrvGraphsModel, ScatterPictureClipsItsEdgeAndClampsAMissingScale) {
  auto scatter = std::make_unique<std::uint16_t[][400]>(400);
  scatter[399][0] = 5;   // paints x 399..400: the right column is clipped
  scatter[100][50] = 9;
  ColorPalette scale = DefaultPaletteTable()[1];
  const auto px = MakeScatterPixels(scatter.get(), scale, 0);
  ASSERT_EQ(px.size(), 160000u);
  const ScaleColour lowest = ColourScaleValue(scale, 0);
  EXPECT_EQ(px[399 * 400 + 399], lowest);
  EXPECT_EQ(px[(399 - 50) * 400 + 100], lowest);
  EXPECT_EQ(px[(399 - 50) * 400 + 101], lowest);
  EXPECT_EQ(px[(400 - 50) * 400 + 100], lowest);
  EXPECT_EQ(px[(399 - 200) * 400 + 200], ScaleRGB(220, 220, 220));  // the diagonal
  EXPECT_EQ(px[10 * 400 + 10], ScaleRGB(255, 255, 255));
}

TEST(HrvEngineScatter, CountsOfAWholeRecordSaturate) {
  // 70000 beats of 800 ms fall into one scatterogram cell.
  std::vector<QrsBeatRecord> beats(70002);
  for (std::size_t i = 0; i < beats.size(); ++i) {
    beats[i] = Beat(static_cast<std::int32_t>(i * 320));
    beats[i].nRR = 800;
  }
  auto engine = std::make_unique<CHrvEngine>();
  auto results = std::make_unique<HrvResults>();
  results->Clear();
  engine->RaschetHRV5Min(beats, *results, NightWindow{});
  engine->m_nPeriodBeg = engine->m_nPeriodEnd = 0;
  engine->AccumulatePeriod(beats, *results);
  EXPECT_EQ(engine->m_scatter[160][160], 65535);
}

namespace {

constexpr std::int64_t kFrames = 20 * 24000;  // 20 minutes

class HrvViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    record = SineRecord(kFrames);
    CQuorvelDoc& doc = record->Doc();
    // Beats of 800 ms (320 frames) over the whole record.
    doc.m_listQRS.clear();
    for (std::int64_t p = 0; p < kFrames; p += 320) {
      QrsBeatRecord b = Beat(static_cast<std::int32_t>(p));
      b.nRR = 800;
      doc.m_listQRS.push_back(b);
    }
    doc.m_nCurPos = 150000;  // segment 1
    view = std::make_unique<CViewGraphH>(&doc);
    view->resize(1400, 300);
    view->OnInitialUpdate();
    view->show();
    QCoreApplication::processEvents();
    view->SetPeriod(4, false);
  }
  std::unique_ptr<AnalysedRecord> record;
  std::unique_ptr<CViewGraphH> view;
};

}  // namespace

TEST_F(HrvViewTest, SegmentGraphsShowTheSteadyRhythm) {
  const HrvGraphsData d = view->Data();
  ASSERT_GT(d.nBeats, 300);
  EXPECT_EQ(d.nModeBin * d.nBinWidth, 800);
  EXPECT_EQ(d.nSDNN, 0);
  EXPECT_EQ(view->PeriodTitle(4), record->Doc().FormatPosTime(120000, false) + " + 5 мин.");
  const QImage image = view->RenderClient();
  const HrvGraphsGeometry g = LayoutHrvPanels(1400, 300);
  // The histogram's one bin (800..825 ms) reaches the top of the plot.
  const HrvRect hp = HrvPlotRect(g.histogram, false);
  const int x800 = hp.x + 32 * hp.w / 80 + 2;  // inside bin 32 of 80
  EXPECT_EQ(image.pixelColor(x800, hp.y), QColor(0, 0, 196));
  EXPECT_EQ(image.pixelColor(hp.x + 40 * hp.w / 80 + 2, hp.y + hp.h / 2), QColor(255, 250, 250));
  // The scatterogram's cell (160, 160) lies on the diagonal, coloured.
  const HrvRect sp = HrvPlotRect(g.scatter, false);
  int coloured = 0;
  const int cx = sp.x + 160 * sp.w / 400, cy = sp.y + (399 - 160) * sp.h / 400;
  for (int dx = -1; dx <= 2; ++dx)
    for (int dy = -1; dy <= 2; ++dy) {
      const QColor c = image.pixelColor(cx + dx, cy + dy);
      coloured += c != QColor(255, 255, 255) && c != QColor(220, 220, 220) ? 1 : 0;
    }
  EXPECT_GT(coloured, 0);
  // Nowhere else off the diagonal.
  EXPECT_EQ(image.pixelColor(sp.x + 100 * sp.w / 400, sp.y + 100 * sp.h / 400), QColor(255, 255, 255));
}

TEST_F(HrvViewTest, PositionsKeysAndTheReportPicture) {
  // Past the last complete segment: empty graphs.
  record->Doc().m_nCurPos = kFrames - 1000;
  view->OnDocumentMessage(UWM_POSITION, 0, 0);
  EXPECT_EQ(view->Data().nModeCount, 0);
  // The arrow key moves to the middle of the segment before.
  record->Doc().m_nCurPos = 250000;
  QTest::keyClick(view.get(), Qt::Key_Left);
  EXPECT_EQ(record->Doc().m_nCurPos, 180000);
  // The record's picture, the view keeping its own period.
  const platform::gui::Picture p = view->DrawForReport(1);
  EXPECT_EQ(p.LogicalSize().cx, 1801);
  EXPECT_EQ(p.LogicalSize().cy, 560);
  EXPECT_EQ(p.PhysicalSize().cy, 5609);
  EXPECT_EQ(view->Period(), 4);
  EXPECT_NE(view->ReportTitle(1).find("Период наблюдения:"), std::string::npos);
  // A client below 90 pixels draws nothing.
  view->resize(600, 89);
  const QImage blank = view->RenderClient();
  for (int x = 0; x < 600; x += 7)
    for (int y = 0; y < 89; y += 5) ASSERT_EQ(blank.pixelColor(x, y), QColor(255, 255, 255));
}

TEST_F(HrvViewTest, ImportPeriodChangesNothingReadyOrNot) {
  const int beats = view->Data().nBeats;
  view->SetPeriod(6, true);
  EXPECT_EQ(view->Period(), 4);
  EXPECT_EQ(view->Data().nBeats, beats);
  // Without a record the period is only remembered, and 6 is not one.
  CViewGraphH idle(nullptr);
  idle.SetPeriod(6, false);
  EXPECT_EQ(idle.Period(), 4);
  idle.SetPeriod(2, false);
  EXPECT_EQ(idle.Period(), 2);
}

TEST(RrIntervalogram, DemoThenTheSegmentsSeries) {
  App();
  const RrSeries demo = DemoRrSeries();
  int lo = 10000, hi = 0;
  for (int i = 0; i < 512; ++i) {
    lo = std::min(lo, RrColumnValue(demo, i));
    hi = std::max(hi, RrColumnValue(demo, i));
  }
  EXPECT_GE(lo, 630);
  EXPECT_LE(hi, 870);
  EXPECT_EQ(RrColumnHeight(150, 80), 0);
  EXPECT_EQ(RrColumnHeight(1800, 80), 80);
  auto record = SineRecord(kFrames);
  CQuorvelDoc& doc = record->Doc();
  for (std::int64_t p = 0; p < kFrames; p += 320) {
    QrsBeatRecord b = Beat(static_cast<std::int32_t>(p));
    b.nRR = 800;
    doc.m_listQRS.push_back(b);
  }
  EnsureHrv5Min(doc);
  CViewRR_i view(&doc);
  view.resize(640, 80);  // the plot starts at the label width
  view.OnInitialUpdate();
  doc.m_nCurPos = 130000;
  view.OnDocumentMessage(UWM_POSITION, doc.m_nCurPos, 0);
  EXPECT_FALSE(view.Invalid());
  EXPECT_EQ(RrColumnValue(view.Series(), 100), 800);
  EXPECT_GE(view.SegStart(), 120000 - 320);
  // The bars: 800 ms is 3/8 of the plot height, drawn in the window colour
  // inside the strip window.
  const QImage image = view.RenderClient();
  const int plotH = 80 - 8;
  const int x0 = 100;
  EXPECT_NE(image.pixelColor(x0 + 10, 76 - plotH * 600 / 1600 + 2), QColor(255, 255, 255));
  EXPECT_EQ(image.pixelColor(x0 + 10, 76 - plotH * 600 / 1600 - 3), QColor(255, 255, 255));
}

// The index lists stay inside their plots and their names clear of their
// values, in each panel of a wide and of a narrow view.
TEST(HrvGraphsView, IndexListsStayInsideTheirPlots) {
  App();
  const HrvTextWidth width = TextWidthIn("MS Sans Serif");
  const std::vector<std::pair<std::string, std::string>> lines = {
      {"TP мc2", "45968"}, {"VLF мc2", "19791"}, {"Кол-во", "106351"}, {"RMSSD мс", "141"}, {"LF/HF", "1.6"}};
  for (int clientW : {610, 300}) {
    const HrvGraphsGeometry g = LayoutHrvPanels(clientW, 170);
    for (const auto& [panel, periodogram] :
         {std::pair{g.periodogram, true}, std::pair{g.histogram, false}, std::pair{g.scatter, false}}) {
      const HrvRect plot = HrvPlotRect(panel, periodogram);
      const HrvIndexPlace at = PlaceHrvIndexList(plot, 1.0, 12, 13, lines, width);
      if (clientW == 610) {
        EXPECT_EQ(at.lines, lines.size());
      }
      if (at.lines == 0) continue;
      EXPECT_GE(at.nameX, plot.x) << clientW;
      EXPECT_LE(at.valueRight, plot.Right()) << clientW;
      EXPECT_LE(at.top + static_cast<int>(at.lines) * at.lineH, plot.Bottom()) << clientW;
      for (std::size_t i = 0; i < at.lines; ++i)
        EXPECT_LT(at.nameX + width(lines[i].first, at.fontHeight),
                  at.valueRight - width(lines[i].second, at.fontHeight))
            << clientW << " " << lines[i].first;
    }
  }
}
