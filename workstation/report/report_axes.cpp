/*
 * Picks a major and minor time step by running a predicate down a step table, and turns a step
 * into tick positions by integer division. The three named rules differ only in the predicate they
 * pass. Nothing here keeps state.
 */
#include "workstation/report/report_axes.h"

#include <climits>
#include <cstdio>

namespace report {
namespace {

// Rows ascend by major step, so the first that fits is the finest.
constexpr TickSteps kSteps[] = {{10, 2},     {60, 10},    {120, 10},   {300, 60},   {600, 60},
                                {1200, 300}, {1800, 600}, {3600, 600}, {7200, 1800}, {14400, 3600}};

}  // namespace

int Scale(std::int64_t v, std::int64_t a, std::int64_t b) {
  if (b == 0) return -1;
  // 128-bit product: v and a may both be sample counts.
  const __int128 p = static_cast<__int128>(v) * a;
  __int128 q = p / b;
  const __int128 r = p % b;
  const __int128 twice = (r < 0 ? -r : r) * 2;
  const __int128 absB = b < 0 ? -static_cast<__int128>(b) : b;
  // Rounds halves away from zero: -5 / 2 truncates to -2 with remainder -1, and becomes -3.
  if (twice >= absB) q += ((p < 0) != (b < 0)) ? -1 : 1;
  if (q > INT_MAX || q < INT_MIN) return -1;
  return static_cast<int>(q);
}

TickSteps ChooseTickSteps(std::int64_t duration, const std::function<bool(std::int64_t)>& fits) {
  for (const TickSteps& s : kSteps)
    if (fits(duration / s.major)) return s;
  return kSteps[std::size(kSteps) - 1];
}

TickSteps FrameTickSteps(std::int64_t duration, int width) {
  // Width 1000 allows 5 intervals, so 3600 s skips 600 (6) and takes 1200 / 300.
  return ChooseTickSteps(duration, [&](std::int64_t n) { return n <= width / 200; });
}
TickSteps StripTickSteps(std::int64_t duration) {
  return ChooseTickSteps(duration, [](std::int64_t n) { return n < 8; });
}
TickSteps TrendPageTickSteps(std::int64_t duration) {
  return ChooseTickSteps(duration, [](std::int64_t n) { return n < 18; });
}

std::vector<Tick> PlaceTicks(std::int64_t duration, int length, std::int64_t t0, int step) {
  std::vector<Tick> ticks;
  if (duration <= 0 || step <= 0 || length <= 0) return ticks;
  // The second modulo keeps r in 0..step-1 for a negative t0. With t0 3700 and step 600, r is 100
  // and the first tick is 4200.
  const std::int64_t r = ((t0 % step) + step) % step;
  for (std::int64_t k = 0;; ++k) {
    const std::int64_t x = (std::int64_t(length) * step * (k + 1) - std::int64_t(length) * r) / duration;
    if (x >= length) break;
    ticks.push_back(Tick{static_cast<int>(x), t0 - r + std::int64_t(step) * (k + 1)});
  }
  return ticks;
}

std::string ClockLabel(std::int64_t timeOfDay) {
  const std::int64_t t = ((timeOfDay % 86400) + 86400) % 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.2d:%.2d", static_cast<int>(t / 3600), static_cast<int>(t / 60 % 60));
  return buf;
}

}  // namespace report
