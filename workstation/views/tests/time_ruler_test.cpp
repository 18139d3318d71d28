// The time ruler's mapping and its ladder of steps.

#include <gtest/gtest.h>

#include "workstation/views/time_ruler.h"

TEST(TimeRuler, LadderOfLabelAndTickSteps) {
  struct Case {
    int n;
    std::int64_t seconds;
    int label, tick;
  };
  for (const Case c : {Case{15, 86400, 7200, 1800}, Case{40, 86400, 3600, 600}, Case{2, 86400, 14400, 3600},
                       Case{20, 180, 10, 2}, Case{20, 600, 60, 10}, Case{0, 86400 * 2, 14400, 3600}})
    EXPECT_EQ(RulerScaleSteps(c.n, c.seconds).label, c.label) << c.n << " " << c.seconds;
  EXPECT_EQ(RulerScaleSteps(15, 86400).tick, 1800);
  EXPECT_EQ(RulerScaleSteps(20, 180).tick, 2);
}

TEST(TimeRuler, PositionsFromXStayInsideTheRecord) {
  const SampleIndex samples = 34560000;
  EXPECT_EQ(RulerPositionFromX(50, 102, 798, samples), 0);    // left of the drawing area
  EXPECT_EQ(RulerPositionFromX(102 + 399, 102, 798, samples), samples / 2);
  EXPECT_EQ(RulerPositionFromX(5000, 102, 798, samples), samples);  // beyond the right edge
  EXPECT_EQ(RulerPositionFromX(500, 102, 0, samples), 0);
  EXPECT_EQ(RulerXOfPosition(0, 102, 798, samples), 103);  // never on the separator
  EXPECT_EQ(RulerXOfPosition(samples, 102, 798, samples), 900);
}
