#include "workstation/mainwnd/layout_rules.h"

#include <gtest/gtest.h>

#include "workstation/mainwnd/frame_commands.h"

TEST(LayoutRules, ClampGivesEveryRowItsMinimumAndNeverANegativeFraction) {
  // Three rows, 600 pixels high: the third row gets at least 110 pixels.
  std::array<float, 2> p = {0.7f, 0.3f};
  ASSERT_TRUE(ClampRowRatios(p, 3, UsableHeight(600)));
  const float h = 582.0f;
  EXPECT_GE(h * (1 - p[0] - p[1]), 110.0f - 0.01f);
  EXPECT_GE(h * p[0], 110.0f - 0.01f);
  EXPECT_GE(h * p[1], 110.0f - 0.01f);
  EXPECT_LT(p[0], 0.7f);  // the larger fraction shrank

  std::array<float, 2> two = {0.95f, 0.05f};
  ASSERT_TRUE(ClampRowRatios(two, 2, 582));
  EXPECT_GE(582 * two[1], 110.0f - 0.01f);
  EXPECT_FLOAT_EQ(two[0] + two[1], 1.0f);

  // No room for the rows: the fractions stay as they are.
  for (int usable : {0, -18, 100, 329}) {
    std::array<float, 2> q = {0.33f, 0.33f};
    EXPECT_FALSE(ClampRowRatios(q, 3, usable)) << usable;
    EXPECT_EQ(q, (std::array<float, 2>{0.33f, 0.33f}));
  }
}

TEST(LayoutRules, RatioRowsAndTheStripFit) {
  EXPECT_EQ(RatioRows({1.0f, 0.5f}, 400), (std::array<int, 2>{430, 200}));  // the second row out of view
  EXPECT_EQ(RatioRows({0.5f, 0.5f}, 400), (std::array<int, 2>{200, 200}));
  EXPECT_EQ(StripRowFit(100, 900), (std::array<int, 2>{759, 132}));
  EXPECT_EQ(StripRowFit(500, 900), (std::array<int, 2>{591, 300}));
  // Minimum rows 88 / 88: the bar stops 88 + 4 above the bottom.
  EXPECT_EQ(ClampUpperBar(590, 600, 88, 88), 600 - 92);
  EXPECT_EQ(ClampUpperBar(20, 600, 88, 88), 88);
}

TEST(LayoutRules, HrvGraphsStandSideBySideOnlyInAWidePane) {
  EXPECT_EQ(LayoutHrvGraphs(1200, 300, false).kind, HrvGraphsLayout::Kind::SideBySide);
  EXPECT_EQ(LayoutHrvGraphs(300, 800, false).kind, HrvGraphsLayout::Kind::Stacked);
  // 800 x 300 scores equal, which the rule resolves as stacked.
  EXPECT_EQ(LayoutHrvGraphs(800, 300, false).kind, HrvGraphsLayout::Kind::Stacked);
  const HrvGraphsLayout side = LayoutHrvGraphs(1200, 300, false);
  EXPECT_EQ(side.first, (PaneRect{1, 1, 597, 298}));
  EXPECT_EQ(side.second, (PaneRect{602, 1, 597, 298}));
  EXPECT_EQ(LayoutHrvGraphs(1200, 300, true).first, (PaneRect{1, 1, 1198, 298}));
}

TEST(LayoutRules, CaliperText) {
  EXPECT_EQ(CaliperText(500, -1), "");
  EXPECT_EQ(CaliperText(500, 0), "A=500mkv  T=0ms");
  EXPECT_EQ(CaliperText(1000, 800), "A=1000mkv  T=800ms  HR: 75 /min");
  EXPECT_EQ(CaliperText(10, 2), "A=10mkv  T=2ms");
}

TEST(FrameCommands, TabToolbarsAndBarSlots) {
  const std::vector<int> tab2 = TabToolbarCommands(2, false, false);
  EXPECT_EQ(std::count(tab2.begin(), tab2.end(), 32782), 0);
  EXPECT_EQ(TabToolbarCommands(0, true, false), (std::vector<int>{32782, 32783, 0, 32788}));
  EXPECT_EQ(TabToolbarCommands(0, false, true).back(), 57603);
  EXPECT_TRUE(TabToolbarCommands(8, false, false).empty());
  EXPECT_TRUE(TabToolbarCommands(9, false, false).empty());

  const std::vector<BarSlot> slots = BarSlots(DefaultBarButtons());
  ASSERT_EQ(slots.size(), 19u);
  EXPECT_EQ(slots[0].x, 13);
  EXPECT_EQ(slots[5].command, 0);
  EXPECT_EQ(slots[18].x, 13 + 23 * 18);
  // Two 0 in a row end the list; a trailing single 0 is a separator slot.
  EXPECT_EQ(BarSlots({32818, 0, 0, 32817}).size(), 1u);
  EXPECT_EQ(BarSlots({32818, 0}).size(), 2u);
  EXPECT_EQ(BarToolTip(32829, "Паузы"), "Следующее событие (Паузы)");
  EXPECT_EQ(BarToolTip(32817, "x"), "Увеличить временную развертку");
}
