// The P-Q and Q-T zebras: the curves and their gaps headless, arrays sized
// to long records, and the zebra drawn offscreen over known bins.

#include <gtest/gtest.h>

#include <QTest>

#include <climits>

#include "view_test_support.h"
#include "workstation/analysis/pq_qt_analysis.h"
#include "workstation/core/doc_messages.h"
#include "workstation/views/pq_zebra_model.h"
#include "workstation/views/view_zebra_pq.h"

using namespace viewtest;

TEST(PqZebraModel, CurvesBreakAtBinsWithoutAValue) {
  auto r = std::make_unique<PqQtResults>();
  for (int i = 0; i < 10; ++i) r->pq.values[i] = 150;
  r->pq.values[4] = 0;  // no P wave in bin 4
  const PqZebraCurves c = BuildPqZebraCurves(r.get(), nullptr, 10 * 24000, 600, 1000, 100, false);
  ASSERT_EQ(c.upper[0].size(), 10u);
  EXPECT_EQ(c.upper[0][0].y, 30);
  EXPECT_EQ(c.upper[0][0].x, 101);
  EXPECT_EQ(c.upper[0][4].y, kZebraBandH);
  const auto runs = SplitPolylineGaps(c.upper[0]);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].size(), 4u);
  EXPECT_EQ(runs[1].size(), 5u);
  // Heart rates beyond 20..200 per minute lie at the band's edges, not in
  // a gap.
  EXPECT_EQ(ZebraRateY(200), 0);    // 300 per minute
  EXPECT_EQ(ZebraRateY(5000), 59);  // 12 per minute
  EXPECT_EQ(ZebraRateY(INT_MAX), kZebraBandH);
  EXPECT_EQ(ZebraValueText(0), "  ...  ");
  EXPECT_EQ(ZebraValueText(152), "  152");
}

TEST(PqZebraModel, ArraysFollowTheRecordLength) {
  // 70 hours of one-minute bins: more points than a fixed 4000.
  auto r = std::make_unique<PqQtResults>();
  const std::int64_t samples = std::int64_t(70) * 1440000;
  const PqZebraCurves c = BuildPqZebraCurves(r.get(), nullptr, samples, 70 * 3600, 1500, 100, true);
  EXPECT_EQ(c.upper[0].size(), 4096u);  // capped by the pass's bins, never past them
  EXPECT_EQ(c.upper[2].size(), 4096u);
  EXPECT_LE(c.upper[0].back().x, 100 + 1 + 1500);
  // R-R above 1700 ms switches its band to 1800.
  r->rr.values[7] = 1750;
  EXPECT_EQ(BuildPqZebraCurves(r.get(), nullptr, samples, 70 * 3600, 1500, 100, true).rrScale, 1800);
}

TEST(PqZebraView, BandsShowTheBinValues) {
  App();
  auto record = SineRecord(20 * 24000);
  CQuorvelDoc& doc = record->Doc();
  doc.m_pqqt = std::make_shared<PqQtResults>();
  for (int i = 0; i < 20; ++i) {
    doc.m_pqqt->pq.values[i] = 150;
    doc.m_pqqt->p.values[i] = i == 10 ? 0 : 90;
  }
  CViewZebraPQ view(&doc);
  view.resize(900, 185);
  view.OnInitialUpdate();
  view.OnSize(900, 185);
  view.OnDocumentMessage(UWM_POSITION, 0, kPositionAfterOpen);
  const QImage image = view.RenderClient();
  const auto& pts = view.Curves().upper[0];
  ASSERT_EQ(pts.size(), 20u);
  EXPECT_EQ(image.pixelColor((pts[5].x + pts[6].x) / 2, 30), QColor(0, 196, 196));
  // The P band: y 61 + 42 for 90 ms, with the gap around bin 10.
  const auto& p = view.Curves().upper[1];
  EXPECT_EQ(image.pixelColor((p[3].x + p[4].x) / 2, 61 + 42), QColor(0, 96, 96));
  EXPECT_NE(image.pixelColor((p[9].x + p[10].x) / 2, 61 + 42), QColor(0, 96, 96));
  // A lower view scrolls its bands: scrolled to the end, the P band's
  // value lies 185 - 120 pixels higher.
  view.resize(900, 120);
  view.ScrollTo(65);
  ASSERT_EQ(view.ScrollY(), 65);
  const QImage scrolled = view.RenderClient();
  EXPECT_EQ(scrolled.pixelColor((p[3].x + p[4].x) / 2, 61 + 42 - 65), QColor(0, 96, 96));
  // A click moves the position; a key steps one minute to its middle.
  view.Locate(100 + view.m_nDrawW / 2);
  EXPECT_NEAR(static_cast<double>(doc.m_nCurPos), 10 * 24000, 24000 / 10.0);
  doc.m_nCurPos = 50000;
  QTest::keyClick(&view, Qt::Key_Right);
  EXPECT_EQ(doc.m_nCurPos, 84000);
}
