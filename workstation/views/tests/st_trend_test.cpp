// The S-T trend graphs: scales and coordinates headless; the view drawn
// offscreen over a record with a known S-T trend and probed on its curve;
// clicks select the navigation and the commands jump to the extremes.

#include <gtest/gtest.h>

#include <QTest>

#include <climits>

#include "view_test_support.h"
#include "workstation/analysis/trend_hrv.h"
#include "workstation/core/doc_messages.h"
#include "workstation/views/st_trend_model.h"
#include "workstation/views/view_graph_st.h"

using namespace viewtest;

TEST(StTrendModel, ScalesRowsAndPositions) {
  const std::tuple<int, int, int> scales[] = {{400, -400, 400}, {401, 0, 800}, {0, -401, 800},
                                              {800, -800, 800}, {801, 0, 1200}, {0, -1500, 1200}};
  for (const auto& [hi, lo, want] : scales) EXPECT_EQ(StScale(hi, lo), want) << hi << " " << lo;
  EXPECT_EQ(StValueY(0, 400, 100), 50);
  EXPECT_EQ(StValueY(400, 400, 100), 0);
  EXPECT_EQ(StValueY(5000, 400, 100), 0);  // limited to the row
  // 20..180 per minute over the row; 60 ms counts as 100 ms (600/min).
  EXPECT_EQ(HeartRateY(3000, 160), 160);
  EXPECT_EQ(HeartRateY(600, 160), 80);
  EXPECT_EQ(HeartRateY(60, 160), HeartRateY(100, 160));
  EXPECT_LT(HeartRateY(300, 160), 0);  // 200 per minute is above the row's top
  EXPECT_EQ(StRowNavType(0), 9);
  EXPECT_EQ(StRowNavType(2), 37);
  // 24 h record, 2-minute bins: bin 360 is at 12 h.
  EXPECT_EQ(StBinPosition(360, 24 * 1440000, 24 * 3600, 2), 12 * 1440000);
  EXPECT_EQ(StBinPosition(5, 1000, 30, 2), 0);  // no whole bin
  const StTrendLayout l = LayoutStTrends(1000, 400, 60);
  EXPECT_EQ(l.plotW, 1000 - 60 - 97 - 2);
  EXPECT_EQ(l.rowPitch, 99);
  EXPECT_EQ(l.rowH, 97);
}

namespace {

constexpr std::int64_t kFrames = 40 * 24000;  // 40 minutes: 20 S-T bins of 2 minutes

class StViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    record = SineRecord(kFrames);
    CQuorvelDoc& doc = Doc();
    auto trend = std::make_shared<CTrendHRV>();
    trend->Reset(doc.m_nDuration);
    trend->m_nSTSteps = 20;
    for (int i = 0; i < 20; ++i) {
      trend->m_nST[0][i] = 300;
      trend->m_nST[1][i] = i == 7 ? INT_MAX : -100 * (i % 3);
    }
    trend->m_nSTMax[0] = trend->m_nSTMin[0] = 300;
    trend->m_nSTMax[1] = 0;
    trend->m_nSTMin[1] = -200;
    trend->m_nSTMaxBin[1] = 0;
    trend->m_nSTMinBin[1] = 5;
    trend->m_bSTFound = {true, true, false};
    doc.m_trendHRV = trend;
    view = std::make_unique<CViewGraph2>(&doc);
    view->resize(1000, 400);
    view->show();
    QCoreApplication::processEvents();
    view->OnInitialUpdate();
  }
  CQuorvelDoc& Doc() { return record->Doc(); }
  std::unique_ptr<AnalysedRecord> record;
  std::unique_ptr<CViewGraph2> view;
};

}  // namespace

TEST_F(StViewTest, LeadCurveLiesAtItsLevel) {
  const StTrendLayout& l = view->Layout();
  const QImage image = view->RenderClient();
  // Lead 1 at +300 uV on the +-400 scale.
  const int y = 2 + l.rowPitch + StValueY(300, 400, l.rowH);
  const int x = l.labelW + l.plotW / 2;
  EXPECT_EQ(image.pixelColor(x, y), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(x, y + 3), QColor(255, 255, 255));
  // Lead 2 has a gap at bin 7: no curve between bins 6 and 7... and 7 and 8.
  const auto binX = [&](int bin) { return l.labelW + TrendBinX(bin, 20, l.plotW, 48000, kFrames); };
  int blue = 0;
  for (int yy = 2 + 2 * l.rowPitch; yy < 2 + 2 * l.rowPitch + l.rowH; ++yy)
    blue += image.pixelColor((binX(6) + binX(7)) / 2, yy) == QColor(0, 0, 255) ? 1 : 0;
  EXPECT_EQ(blue, 0);
}

TEST_F(StViewTest, RowClickSelectsTheNavigationAndCommandsJump) {
  const StTrendLayout& l = view->Layout();
  view->ClickAt(20, 2 * l.rowPitch + 10);  // the label column of lead 2: no position change
  EXPECT_EQ(view->SelRow(), 2);
  EXPECT_EQ(Doc().m_nNavMarkType, 37);
  EXPECT_EQ(Doc().m_nCurPos, 0);
  EXPECT_TRUE(view->OnCommand(ID_GO_MIN_VALUE));
  EXPECT_EQ(Doc().m_nCurPos, StBinPosition(5, kFrames, Doc().m_nDuration, 2));
  view->ClickAt(20, 10);
  EXPECT_EQ(Doc().m_nNavMarkType, 9);
  // A click in the plot moves the position.
  view->ClickAt(l.labelW + (l.plotW - 2) / 2, 10);
  EXPECT_NEAR(static_cast<double>(Doc().m_nCurPos), kFrames / 2.0, kFrames / 200.0);
  EXPECT_FALSE(view->OnCommand(12345));
}
