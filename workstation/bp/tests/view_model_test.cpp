#include <gtest/gtest.h>

#include "workstation/bp/bp_view_model.h"
#include "workstation/core/quorvel_doc.h"

using namespace bpview;

TEST(BpViewModel, PageBandsFollowTheCollapsedHeightRule) {
  struct Case {
    int height, pages, selected, collapsed, expanded;
  };
  for (const Case c : {Case{900, 4, 0, 100, 600}, Case{905, 4, 2, 100, 605}, Case{1000, 5, 4, 100, 600},
                       Case{999, 5, 1, 99, 603}}) {
    const auto bands = LayoutPages(c.height, c.pages, c.selected);
    ASSERT_EQ(static_cast<int>(bands.size()), c.pages);
    int top = 0;
    for (int p = 0; p < c.pages; ++p) {
      EXPECT_EQ(bands[p].top, top);
      EXPECT_EQ(bands[p].height, p == c.selected ? c.expanded : c.collapsed) << c.height << " page " << p;
      top += bands[p].height;
    }
    EXPECT_EQ(top, c.height);
  }
}

TEST(BpViewModel, PressureIsKeptToTheChartRange) {
  EXPECT_EQ(PressureY(280, 260), 0);
  EXPECT_EQ(PressureY(300, 260), PressureY(280, 260));
  EXPECT_EQ(PressureY(20, 260), 260);
  EXPECT_EQ(PressureY(0, 260), 260);
  EXPECT_EQ(PressureY(150, 260), 130);
  EXPECT_EQ(TimeX(0, 1000, 4000), kLegendWidth);
  EXPECT_EQ(TimeX(2000, 1000, 4000), kLegendWidth + 500);
}

TEST(BpViewModel, LongCaptionIsShortenedWholeCharactersWithDots) {
  // Ten pixels a character, counting UTF-8 characters, not bytes.
  const auto measure = [](std::string_view t) {
    int n = 0;
    for (unsigned char c : t) n += (c & 0xC0) != 0x80;
    return 10 * n;
  };
  EXPECT_EQ(FitCaption("Тренды", 60, measure), "Тренды");
  EXPECT_EQ(FitCaption("Нагрузка давлением", 100, measure), "Нагрузк...");
  EXPECT_EQ(FitCaption("Сигнал", 20, measure), "...");
}

TEST(BpViewModel, TrendDrawsBarsForAllAndLinesThroughValidMeasurements) {
  SharedLocks locks;
  CQuorvelDoc doc{DocumentServices{&locks}};
  doc.m_nSamples = 4000;
  auto add = [&](int time, int sys, int dia, bool excluded) {
    S_AD m;
    m.nTime = time;
    m.nSys = sys;
    m.nDia = dia;
    m.nMean = dia + (sys - dia) / 3;
    if (excluded) m.nFlags = S_AD::kFlagExcluded;
    doc.m_listAD.push_back(m);
  };
  add(0, 120, 80, false);
  add(2000, 300, 90, true);
  add(4000, 140, 60, false);
  const TrendChart chart = BuildTrendChart(doc, 1000, 260);
  ASSERT_EQ(chart.bars.size(), 3u);
  EXPECT_EQ(chart.bars[1].first, (Point{kLegendWidth + 500, 0}));  // 300 drawn at 280
  ASSERT_EQ(chart.sys.size(), 2u);
  EXPECT_EQ(chart.sys[1], (Point{kLegendWidth + 1000, 140}));
  EXPECT_EQ(chart.dia[0], (Point{kLegendWidth, 200}));
  EXPECT_EQ(chart.gridY.front(), PressureY(50, 260));
  ASSERT_EQ(chart.norms.size(), 4u);

  EXPECT_EQ(MeasurementAtPosition(doc.m_listAD, 1), 1);
  EXPECT_EQ(MeasurementAtPosition(doc.m_listAD, 5000), 2);
  EXPECT_EQ(MeasurementAtPosition({}, 0), -1);
}

TEST(BpViewModel, NormLinesTakeTheNightValueInsideTheNight) {
  SharedLocks locks;
  CQuorvelDoc doc{DocumentServices{&locks}};
  doc.m_nSamples = 4000;
  doc.m_listAD.push_back(S_AD{});
  doc.m_nNightBegPos = 1000;
  doc.m_nNightEndPos = 3000;
  const TrendChart chart = BuildTrendChart(doc, 400, 260);
  const auto& sysHigh = chart.norms[0];
  ASSERT_EQ(sysHigh.size(), 3u);
  EXPECT_EQ(sysHigh[0].first.y, PressureY(doc.m_adNorm.nSysDayHigh, 260));
  EXPECT_EQ(sysHigh[1].first, (Point{kLegendWidth + 100, PressureY(doc.m_adNorm.nSysNightHigh, 260)}));
  EXPECT_EQ(sysHigh[1].second.x, kLegendWidth + 300);
  EXPECT_EQ(sysHigh[2].first.y, PressureY(doc.m_adNorm.nSysDayHigh, 260));
}
