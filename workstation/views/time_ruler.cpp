/*
 * Converts between ruler x and record position and picks label steps; the functions are stateless,
 * and both directions share one rounded scaling, so a round trip can differ by rounding.
 */
#include "workstation/views/time_ruler.h"

#include <algorithm>
#include <cmath>

RulerSteps RulerScaleSteps(int n, std::int64_t durationSec) {
  static constexpr RulerSteps kLadder[] = {{60, 10},    {120, 10},   {300, 60},    {600, 60},  {1200, 300},
                                           {1800, 600}, {3600, 600}, {7200, 1800}, {14400, 3600}};
  RulerSteps steps;
  // Compares n with the label count of the step already accepted, then moves up one rung. With n =
  // 10 and 3600 s, the 300 s step gives 12 labels, so 600 s is taken; that gives 6 and the climb
  // stops.
  for (const RulerSteps& next : kLadder) {
    if (n < durationSec / steps.label)
      steps = next;
    else
      break;
  }
  return steps;
}

namespace {

// MulDiv with 64-bit positions: rounded to the nearest, halves away from 0.
std::int64_t Scale(std::int64_t a, std::int64_t b, std::int64_t c) {
  if (c == 0) return 0;
  return std::llround(static_cast<long double>(a) * b / c);
}

}  // namespace

SampleIndex RulerPositionFromX(int x, int labelW, int drawW, SampleIndex samples) {
  if (drawW <= 0 || samples <= 0) return 0;
  return std::clamp<SampleIndex>(Scale(samples, std::max(x - labelW, 0), drawW), 0, samples);
}

int RulerX(SampleIndex pos, int labelW, int drawW, SampleIndex samples) {
  if (samples <= 0) return labelW;
  return static_cast<int>(Scale(pos, drawW, samples)) + labelW;
}

int RulerXOfPosition(SampleIndex pos, int labelW, int drawW, SampleIndex samples) {
  if (samples <= 0) return labelW + 1;
  const int x = static_cast<int>(Scale(pos, drawW, samples));
  return (x == 0 ? 1 : x) + labelW;
}
