// The HRV zebra: bands coloured per five-minute segment on each row's
// scale, the spectrogram, blanks where there is no segment, the value
// texts, the layout with the open periodogram, the snapping key steps, and
// the view rendered offscreen, driven by keys and clicks and given a new
// colour table.

#include <gtest/gtest.h>

#include <QTest>

#include <climits>

#include "platform/arith.h"
#include "view_test_support.h"
#include "workstation/analysis/hrv_results.h"
#include "workstation/core/doc_messages.h"
#include "workstation/views/hrv_zebra_model.h"
#include "workstation/views/view_registry.h"
#include "workstation/views/view_zebra_hrv.h"

using namespace viewtest;

namespace {

constexpr std::int64_t kFrames = 4 * 120000 + 50000;  // four segments and a part
constexpr int kDrawW = 480;                           // 100 columns a segment
constexpr char kBlank[] = "            ";

class HrvZebraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    record = SineRecord(kFrames);
    auto hrv = std::make_shared<HrvResults>();
    hrv->Clear();
    hrv->bComputed = 1;
    hrv->nSegments = 4;
    for (auto& s : hrv->series) std::fill(std::begin(s.values), std::end(s.values), INT_MAX);
    const std::int32_t sdnn[4] = {128, INT_MAX, 255, 10};
    for (int i = 0; i < 4; ++i) {
      hrv->series[HrvSeriesId::SDNN].values[i] = sdnn[i];
      hrv->series[HrvSeriesId::LFHF].values[i] = 245;
      hrv->series[HrvSeriesId::Beats].values[i] = 400;
      hrv->series[HrvSeriesId::ModeCount].values[i] = 100;
    }
    hrv->spectrum[0][1] = 3000;  // the top of the scale at the lowest bin
    Doc().m_hrv = hrv;
  }
  CQuorvelDoc& Doc() { return record->Doc(); }
  std::unique_ptr<AnalysedRecord> record;
};

TEST_F(HrvZebraTest, BandsFollowEachSegmentsValueOnTheRowsScale) {
  CHrvZebraModel model(&Doc());
  model.Rebuild(kDrawW);
  const ColorPalette& sd = model.m_palettes[2];
  ASSERT_EQ(sd.nFullScale, 255);
  // SDNN 128 on a full scale of 255 is scale value MulDiv(128, 256, 255) = 129.
  EXPECT_EQ(model.Pixel(2, 50, 0), ColourScaleValue(sd, 129));
  EXPECT_EQ(model.Pixel(2, 150, 7), ScaleRGB(255, 255, 255));  // no value
  EXPECT_EQ(model.Pixel(2, 250, 3), ColourScaleValue(sd, 257));
  EXPECT_EQ(model.Pixel(2, 460, 0), ScaleRGB(255, 255, 255));  // the partial segment
  EXPECT_EQ(model.Pixel(12, 50, 0), ScaleRGB(255, 255, 255));  // Mode is left white
  EXPECT_EQ(model.SpectrumPixel(50, 126), ColourScaleValue(model.m_palettes[5], 256));
  EXPECT_EQ(model.SpectrumPixel(50, 125), ColourScaleValue(model.m_palettes[5], 0));
  EXPECT_EQ(model.SpectrumPixel(450, 126), ScaleRGB(255, 255, 255));

  // A new table recolours the bands.
  model.m_palettes[2].crMax = static_cast<std::int32_t>(ScaleRGB(0, 0, 0));
  model.Rebuild(kDrawW);
  EXPECT_EQ(model.Pixel(2, 250, 3), ColourScaleValue(model.m_palettes[2], 257));
}

TEST_F(HrvZebraTest, ValueTextsAndBoundsOfTheSegments) {
  CHrvZebraModel model(&Doc());
  EXPECT_EQ(model.ValueText(10, 130000), "2.5    ");
  EXPECT_EQ(model.ValueText(2, 10), "128         ");
  EXPECT_EQ(model.ValueText(2, 130000), kBlank);
  EXPECT_EQ(model.ValueText(13, 10), "25         ");
  EXPECT_EQ(model.ValueText(2, 4 * 120000 + 10), kBlank);  // past the last segment
  EXPECT_EQ(model.ValueText(2, 40 * 120000), kBlank);
  EXPECT_EQ(model.ValueText(0, 10), kBlank);  // no trend

  // A record under five minutes has no segment: white rows and blanks.
  Doc().m_hrv->nSegments = 0;
  model.Rebuild(kDrawW);
  EXPECT_EQ(model.Pixel(2, 50, 0), ScaleRGB(255, 255, 255));
  EXPECT_EQ(model.ValueText(2, 10), kBlank);
}

TEST_F(HrvZebraTest, LayoutAndKeySteps) {
  CHrvZebraModel model(&Doc());
  const int closed = model.UpdateLayout();
  EXPECT_EQ(closed, 14 * 18);  // 15 rows less the hidden A Mode
  EXPECT_TRUE(model.ToggleAt(5, 78));
  EXPECT_TRUE(model.PeriodogramOpen());
  EXPECT_EQ(model.TotalHeight(), closed + 43 + 68);
  EXPECT_TRUE(model.ToggleAt(1, 90));  // the time-domain group closes
  EXPECT_EQ(model.m_rows[3].top, -1);
  EXPECT_EQ(model.m_rows[13].top, -1);
  EXPECT_FALSE(model.ToggleAt(2, 50));

  EXPECT_EQ(model.StepPosition(130000, 1), 300000);
  EXPECT_EQ(model.StepPosition(130000, -1), 60000);
  EXPECT_EQ(model.StepPosition(10, -1), 60000);
  EXPECT_LT(model.StepPosition(kFrames - 10, 1), kFrames);
}

TEST_F(HrvZebraTest, ViewShowsTheBandsAndFollowsKeysAndTables) {
  App();
  CViewZebraH view(&Doc());
  view.resize(kDrawW + 100 + 80, 400);
  view.show();
  QCoreApplication::processEvents();
  view.OnInitialUpdate();
  view.OnDocumentMessage(UWM_POSITION, 0, -1);
  ASSERT_GT(view.m_nDrawW, 300);
  const int x = view.XOfPosition(60000);
  const int y = view.Model().m_rows[2].top + 6;
  QImage image = view.RenderClient();
  const ScaleColour expected = ColourScaleValue(view.Palettes()[2], platform::MulDiv(128, 256, 255));
  EXPECT_EQ(image.pixelColor(x, y), platform::gui::ToQColor(expected));

  PaletteTable table = view.Palettes();
  table[2] = table[0];  // heart-rate colours and full scale (150) on SDNN
  view.SetPalettes(table);
  image = view.RenderClient();
  EXPECT_EQ(image.pixelColor(x, y), platform::gui::ToQColor(ColourScaleValue(table[0], platform::MulDiv(128, 256, 150))));

  Doc().m_nCurPos = 130000;
  QTest::keyClick(&view, Qt::Key_Right);
  EXPECT_EQ(Doc().m_nCurPos, 300000);
  QTest::keyClick(&view, Qt::Key_Down);
  EXPECT_EQ(Doc().m_nCurPos, 180000);
  QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(90, view.Model().m_rows[5].top + 8));
  EXPECT_EQ(view.Model().m_rows[7].top, -1);  // the frequency group closed

  ViewRegistry registry;
  RegisterAnalysisViews(registry);
  std::unique_ptr<QWidget> made(registry.Create("CViewZebraH", Doc(), nullptr));
  EXPECT_NE(dynamic_cast<IPaletteHolder*>(made.get()), nullptr);
}

}  // namespace
