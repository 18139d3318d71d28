#pragma once
// The time axes of the report's pictures: the choice of the major and
// minor tick steps and the tick positions along a scale of L units for a
// record of `duration` seconds starting at the time of day t0 (seconds).
// Positions are integer arithmetic in the order that keeps the ticks from
// accumulating rounding: x(k) = (L * step * (k + 1) - L * (t0 mod step)) / duration.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace report {

struct TickSteps {
  int major = 14400;
  int minor = 3600;
};

// The first row of the step table whose major step `fits` (given the
// number of major intervals, duration / major); else 4 h / 1 h.
TickSteps ChooseTickSteps(std::int64_t duration, const std::function<bool(std::int64_t)>& fits);
// The trend frame's rule: duration / M <= width / 200.
TickSteps FrameTickSteps(std::int64_t duration, int width);
// The time strip's rule: duration / M < 8; the trend page's: < 18.
TickSteps StripTickSteps(std::int64_t duration);
TickSteps TrendPageTickSteps(std::int64_t duration);

struct Tick {
  int x = 0;
  std::int64_t timeOfDay = 0;  // seconds (may pass 86400)
};
// Ticks of `step` seconds on a scale of `length` units, while x < length.
// No ticks for a duration or step of 0.
std::vector<Tick> PlaceTicks(std::int64_t duration, int length, std::int64_t t0, int step);
// "%H:%M" of a time of day, hours modulo 24.
std::string ClockLabel(std::int64_t timeOfDay);

// scale(v, a, b) of the pictures: v * a / b rounded as MulDiv, -1 for a
// divisor of 0 or a result outside 32 bits.
int Scale(std::int64_t v, std::int64_t a, std::int64_t b);

}  // namespace report
