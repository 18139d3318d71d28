// The progress bar with text: its fill, gradient bands and text, with the
// ranges that would divide by zero, and the painted bar.

#include <gtest/gtest.h>

#include <QImage>

#include "workstation/mainwnd/progress_ctrl_text.h"
#include "workstation/mainwnd/progress_text_model.h"
#include "workstation/mainwnd/tests/frame_fixture.h"

using namespace progress_text;

namespace {

TEST(ProgressText, FillPercentAndText) {
  struct Case {
    int pos, lower, upper;
    int filled, percent;
  };
  const Case cases[] = {
      {50, 0, 100, 100, 50}, {100, 0, 100, 200, 100}, {5, 5, 5, 0, 0},  // equal ends: nothing, no division
      {-1, 0, 100, 0, 0},    {101, 0, 100, 0, 0},     {7, 10, 0, 0, 0},  // outside, reversed
      {2000000000, 0, 2100000000, 190, 95},                               // no overflow
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilledLength(c.pos, c.lower, c.upper, 200), c.filled) << c.pos << " " << c.lower << " " << c.upper;
    EXPECT_EQ(Percent(c.pos, c.lower, c.upper), c.percent) << c.pos;
  }
  EXPECT_EQ(BarText("             %d%%", kShowPercent, 50, 0, 100), "             50%");
  EXPECT_EQ(BarText(" ", kShowPercent, 50, 0, 100), " ");
  EXPECT_EQ(BarText("", kShowPosition, 42, 0, 100), "42");
  EXPECT_EQ(BarText("%s%n", kShowPercent, 50, 0, 100), "%s%n");  // no other conversions
  EXPECT_EQ(BarText("%d", 0, 50, 0, 100), "");
}

TEST(ProgressText, GradientBands) {
  // Equal colours: one band per segment, cut at the fill.
  const auto one = GradientBands({{0, 0, 127}, {0, 0, 127}}, 200, 120);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].from, 0);
  EXPECT_EQ(one[0].to, 120);
  // Black to 100 red over 50 pixels: 50 bands (the length limits them).
  const auto ramp = GradientBands({{0, 0, 0}, {100, 0, 0}}, 50, 50);
  ASSERT_EQ(ramp.size(), 50u);
  EXPECT_EQ(ramp.front().colour, (Rgb{0, 0, 0}));
  EXPECT_EQ(ramp.back().colour, (Rgb{98, 0, 0}));
  EXPECT_EQ(GradientBands({{0, 0, 0}, {100, 0, 0}}, 50, 50, true).size(), 1u);
  EXPECT_TRUE(GradientBands({{0, 0, 0}, {100, 0, 0}}, 50, 0).empty());
}

TEST(ProgressText, PaintsHalfTheBarWithItsText) {
  mainwnd_test::App();
  CProgressCtrlText bar;
  bar.resize(204, 24);
  bar.m_clrBackground = QColor(240, 240, 240);
  bar.m_clrTextOnBar = QColor(255, 255, 255);
  bar.m_clrTextOnBackground = QColor(0, 0, 0);
  bar.SetBarColours(QColor(0, 0, 127));
  bar.SetMargins(2, 2, 2, 2);
  bar.setRange(0, 100);
  bar.setValue(50);
  bar.SetBarText("%d%%", kShowPercent);
  const QImage img = bar.grab().toImage();
  EXPECT_EQ(img.pixelColor(10, 4), QColor(0, 0, 127));
  EXPECT_EQ(img.pixelColor(99, 20), QColor(0, 0, 127));
  EXPECT_EQ(img.pixelColor(110, 4), QColor(240, 240, 240));
  EXPECT_EQ(img.pixelColor(1, 12), QColor(240, 240, 240));  // the margin
  // The text straddles the bar's end: light over the bar, dark beside it.
  bool light = false, dark = false;
  for (int y = 2; y < 22; ++y)
    for (int x = 80; x < 125; ++x) {
      const QColor c = img.pixelColor(x, y);
      light |= x < 102 && c.blue() < 250 && c.red() > 128;
      dark |= x >= 102 && c.red() < 100 && c.blue() < 100;
    }
  EXPECT_TRUE(light);
  EXPECT_TRUE(dark);
  bar.setRange(5, 5);  // nothing to fill, nothing divides by zero
  bar.setValue(5);
  EXPECT_EQ(bar.grab().toImage().pixelColor(10, 4), QColor(240, 240, 240));
}

}  // namespace
