/*
 * Pins the geometry and text helpers of the BP view model with worked numbers, without any drawing
 * context. The plain layout functions are called directly. The chart builders get a small
 * document, filled by hand with samples, norms and measurements. In those tests SharedLocks is
 * declared before the document that points to it, so it is destroyed after it.
 */
#include <gtest/gtest.h>

#include "workstation/bp/bp_view_model.h"
#include "workstation/core/quorvel_doc.h"

using namespace bpview;

TEST(BpViewModel, PageBandsFollowTheCollapsedHeightRule) {
  struct Case {
    int height, pages, selected, collapsed, expanded;
  };
  // The selected page gets whatever the collapsed ones leave. For 999 pixels and five pages, four
  // bands of 99 take 396 and the selected one gets 603, so no pixel is lost to rounding.
  for (const Case c : {Case{900, 4, 0, 100, 600}, Case{905, 4, 2, 100, 605}, Case{1000, 5, 4, 100, 600},
                       Case{999, 5, 1, 99, 603}}) {
    const auto bands = LayoutPages(c.height, c.pages, c.selected);
    ASSERT_EQ(static_cast<int>(bands.size()), c.pages);
    int top = 0;
    for (int p = 0; p < c.pages; ++p) {
      // The bands have to stack without gaps or overlaps: each top is the sum of the heights
      // before it.
      EXPECT_EQ(bands[p].top, top);
      EXPECT_EQ(bands[p].height, p == c.selected ? c.expanded : c.collapsed) << c.height << " page " << p;
      top += bands[p].height;
    }
    EXPECT_EQ(top, c.height);
  }
}

TEST(BpViewModel, PressureIsKeptToTheChartRange) {
  // At height 260 one pixel is one mmHg and y grows downwards, so y = 280 - pressure between 20
  // and 280. 150 gives 130, and values outside the range stay on the edge.
  EXPECT_EQ(PressureY(280, 260), 0);
  EXPECT_EQ(PressureY(300, 260), PressureY(280, 260));
  EXPECT_EQ(PressureY(20, 260), 260);
  EXPECT_EQ(PressureY(0, 260), 260);
  EXPECT_EQ(PressureY(150, 260), 130);
  EXPECT_EQ(TimeX(0, 1000, 4000), kLegendWidth);
  // 2000 of 4000 samples is half of the 1000-pixel plot, counted from the legend's right edge.
  EXPECT_EQ(TimeX(2000, 1000, 4000), kLegendWidth + 500);
}

TEST(BpViewModel, LongCaptionIsShortenedWholeCharactersWithDots) {
  // Ten pixels a character, counting UTF-8 characters, not bytes.
  const auto measure = [](std::string_view t) {
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte Cyrillic
    // letter measures ten pixels like an ASCII one.
    for (unsigned char c : t) n += (c & 0xC0) != 0x80;
    return 10 * n;
  };
  // Six letters measure exactly 60, so a caption as wide as the limit is still kept whole.
  EXPECT_EQ(FitCaption("Тренды", 60, measure), "Тренды");
  // 100 pixels hold ten characters: seven letters and the three dots.
  EXPECT_EQ(FitCaption("Нагрузка давлением", 100, measure), "Нагрузк...");
  // The dots are the shortest result, returned even though their 30 pixels exceed the limit of 20.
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
  // The excluded measurement keeps its bar but gives no point to the lines, so two of the three
  // remain.
  ASSERT_EQ(chart.sys.size(), 2u);
  EXPECT_EQ(chart.sys[1], (Point{kLegendWidth + 1000, 140}));
  EXPECT_EQ(chart.dia[0], (Point{kLegendWidth, 200}));
  EXPECT_EQ(chart.gridY.front(), PressureY(50, 260));
  ASSERT_EQ(chart.norms.size(), 4u);

  // Position 1 lies just after the measurement at 0 yet gives index 1: the search takes the next
  // measurement, not the nearest. Past the end it stays on the last one.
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
  // The night from 1000 to 3000 of 4000 samples covers pixels 100 to 300 of 400, which splits the
  // line into day, night and day parts.
  ASSERT_EQ(sysHigh.size(), 3u);
  EXPECT_EQ(sysHigh[0].first.y, PressureY(doc.m_adNorm.nSysDayHigh, 260));
  EXPECT_EQ(sysHigh[1].first, (Point{kLegendWidth + 100, PressureY(doc.m_adNorm.nSysNightHigh, 260)}));
  EXPECT_EQ(sysHigh[1].second.x, kLegendWidth + 300);
  EXPECT_EQ(sysHigh[2].first.y, PressureY(doc.m_adNorm.nSysDayHigh, 260));
}

namespace {

S_AD Meas(int time, int sys, int dia, int pulse = 70) {
  S_AD m;
  m.nTime = time;
  m.nSys = sys;
  m.nDia = dia;
  m.nPulse = pulse;
  return m;
}

}  // namespace

TEST(BpViewModel, LoadFillsEveryColumnBeyondTheLimitWithTheInterpolatedPressure) {
  SharedLocks locks;
  CQuorvelDoc doc{DocumentServices{&locks}};
  doc.m_nSamples = 4000;
  doc.m_adNorm.nSysDayHigh = 140;
  doc.m_adNorm.nSysDayLow = 100;
  // 160 to 120 over the whole width: above 140 in the first half only.
  doc.m_listAD = {Meas(0, 160, 90), Meas(4000, 120, 80)};
  const LoadChart chart = BuildLoadChart(doc, kBpSys, 400, 260);
  EXPECT_TRUE(chart.below.empty());
  // The pressure falls by one mmHg every 10 pixels. Column 199 still has 160 - 19 = 141, column
  // 200 has exactly 140 and is no longer above the limit. Nothing goes below 100, so the other
  // list is empty.
  ASSERT_EQ(chart.above.size(), 200u);
  for (std::size_t i = 0; i < chart.above.size(); ++i) {
    const auto& [top, bottom] = chart.above[i];
    const int x = kLegendWidth + static_cast<int>(i);
    EXPECT_EQ(top, (Point{x, PressureY(140, 260)}));
    // The product is formed before the division, as 40 / 400 alone would be zero in integers.
    EXPECT_EQ(bottom, (Point{x, PressureY(160 - 40 * static_cast<int>(i) / 400, 260)}));
  }
  ASSERT_EQ(chart.line.size(), 2u);
  EXPECT_EQ(chart.upper.size(), 1u);  // no night: straight across
}

TEST(BpViewModel, LoadLegendRowsFitTheBandAndAnEmptyDivisorShowsDashes) {
  BpLoad g;
  g.nArea = 7200;
  g.nSeconds = 3600;
  g.nSecondsBeyond = 900;
  const std::vector<std::string> rows = LoadLegend(g, 100);
  ASSERT_EQ(rows.size(), 4u);
  // 7200 / 3600 gives 2.0, and 900 of 3600 seconds give 25.0%.
  EXPECT_EQ(rows[0], "Ин.Пл. 2.0");
  EXPECT_EQ(rows[1], "Ин.Пл.N 2.0");
  EXPECT_EQ(rows[2], "Ин.Вр. 25.0%");
  EXPECT_EQ(rows[3], "Ин.Изм. ----");
  // Two rows fit into 30 pixels, which agrees with the painter's baselines at 16, 28 and 40.
  EXPECT_EQ(LoadLegend(g, 30).size(), 2u);
  // A load with nothing in it gives no rows at all, not four rows of dashes.
  EXPECT_TRUE(LoadLegend(BpLoad{}, 100).empty());
}

TEST(BpViewModel, HistogramLayouts) {
  BpAnalysisBlock block{};
  block.nHistCount[kLoadWhole] = 4;
  block.nHistCount[kLoadDay] = 3;
  block.nHistCount[kLoadNight] = 1;
  block.nHist[kBpSys][kLoadWhole][24] = 3;  // 120..124 mmHg
  block.nHist[kBpSys][kLoadWhole][30] = 1;
  block.nBeyond[kBpSys][1] = 1;             // one above the upper limit
  AdNormRow norm;
  norm.nSysDayHigh = 140;
  norm.nSysDayLow = 100;
  // Only numbers 6 and 11 have a text here, so the "САД" expected below cannot come from this
  // lookup.
  const auto messages = [](int n) { return n == 6 ? std::string("ДАД") : n == 11 ? std::string("Сутки ") : std::string("?"); };
  struct Case {
    bool night;
    int height;
    std::size_t boxes;
    bool threeRows;
  };
  // Without a night there are three boxes, with one there are nine. These stand in three rows at
  // height 300 but in a single row at height 80.
  for (const Case c : {Case{false, 300, 3, false}, Case{true, 300, 9, true}, Case{true, 80, 9, false}}) {
    const auto boxes = LayoutHistograms(block, norm, c.night, 900, c.height, messages);
    ASSERT_EQ(boxes.size(), c.boxes);
    EXPECT_EQ(boxes.back().y != boxes[0].y, c.threeRows) << c.height;
    const HistogramBox& sys = boxes[0];
    EXPECT_EQ(sys.quantity, kBpSys);
    EXPECT_EQ(sys.period, kLoadWhole);
    // The tallest bin reaches the top, the 1-count bin a third of the way.
    EXPECT_EQ(sys.steps[2 * 24].y, sys.y);
    EXPECT_NEAR(sys.steps[2 * 30].y, sys.y + sys.h - sys.h / 3.0, 1);
    // A bin is 5 mmHg wide, so the limits 100 and 140 fall on the left edges of bins 20 and 28 of
    // 64.
    EXPECT_EQ(sys.normX0, sys.x + 20 * sys.w / 64);
    EXPECT_EQ(sys.normX1, sys.x + 28 * sys.w / 64);
    if (c.threeRows) {
      EXPECT_EQ(sys.above, "25% (>140)");
      EXPECT_EQ(sys.caption, "Сутки  (N = 4)");
    } else {
      EXPECT_EQ(sys.caption, "САД (N = 4)");
      EXPECT_EQ(boxes[1].caption, "ДАД");
    }
  }
}

TEST(BpViewModel, ListRowTexts) {
  S_AD m = Meas(400 * 60, 0, 0, 0);
  const auto cells = ListRowTexts(m, 12, 0);
  EXPECT_EQ(cells[0], "12");
  EXPECT_EQ(cells[2], "---");
  EXPECT_EQ(cells[4], "---");
  EXPECT_EQ(cells[5], "      ---");
  const auto valid = ListRowTexts(Meas(0, 128, 84, 66), 1, 0);
  // The blank after the number belongs to the cell text and sets it off from the slash, against
  // which the list right-aligns it.
  EXPECT_EQ(valid[2], "128 ");
  EXPECT_EQ(valid[4], "84 ");
  EXPECT_EQ(valid[5], "ЧСС 66");
}
