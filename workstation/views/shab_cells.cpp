/*
 * Prepares the numbers a template cell is drawn from, without drawing anything. RawCellValues and
 * TemplateCellValues both yield 256 values per lead, one from the record and one from an
 * accumulator, optionally smoothed by RunningSum. CompressCellTrace takes either result and
 * reduces it to pixel columns using the modes and cell size of the grid.
 */
#include "workstation/views/shab_cells.h"

#include <algorithm>
#include <climits>

#include "workstation/views/shab_grid.h"

namespace {

constexpr int kFilterLength = 16;
constexpr int kFilterDivisor = 8;

// Replaces each value by the sum of the last 16 values of its sequence
// divided by 8; `before(k)` gives the value k places before the first.
template <class Before>
void RunningSum(std::array<std::int32_t, kShabCellValues>& v, Before before) {
  // The history and the values are copied out first, because v is overwritten while older inputs
  // are still needed.
  std::array<std::int32_t, kShabCellValues + kFilterLength> seq{};
  for (int k = 0; k < kFilterLength; ++k) seq[static_cast<std::size_t>(k)] = before(kFilterLength - k);
  std::copy(v.begin(), v.end(), seq.begin() + kFilterLength);
  std::int64_t sum = 0;
  // Starts with the 15 values before the first one. Each step then adds the newest value, stores
  // the result and drops the oldest, so a constant 80 comes out as 16 * 80 / 8 = 160.
  for (int k = 1; k < kFilterLength; ++k) sum += seq[static_cast<std::size_t>(k)];
  for (int j = 0; j < kShabCellValues; ++j) {
    sum += seq[static_cast<std::size_t>(j + kFilterLength)];
    v[static_cast<std::size_t>(j)] = static_cast<std::int32_t>(sum / kFilterDivisor);
    sum -= seq[static_cast<std::size_t>(j + 1)];
  }
}

}  // namespace

ShabCellValues RawCellValues(std::span<const std::int16_t> samples, SampleIndex frames, SampleIndex pos,
                             bool mioFilter) {
  ShabCellValues values{};
  // The frame count is cut to what the span holds, three samples a frame, so a count that is too
  // large cannot read past its end. An empty record gives all zeros.
  frames = std::min<SampleIndex>(frames, static_cast<SampleIndex>(samples.size() / 3));
  if (frames <= 0) return values;
  const SampleIndex first = pos - kShabRawLead;
  auto at = [&](SampleIndex f, int lead) -> std::int32_t {
    f = std::clamp<SampleIndex>(f, 0, frames - 1);
    return samples[static_cast<std::size_t>(f * 3 + lead)];
  };
  for (int l = 0; l < 3; ++l) {
    auto& v = values[static_cast<std::size_t>(l)];
    for (int j = 0; j < kShabCellValues; ++j) v[static_cast<std::size_t>(j)] = at(first + j, l);
    // The filter's history is the record just before the cell, so its first values are already
    // settled.
    if (mioFilter) RunningSum(v, [&](int k) { return at(first - k, l); });
  }
  return values;
}

ShabCellValues TemplateCellValues(const ShabTemplate& slot, bool mioFilter) {
  ShabCellValues values{};
  const std::int32_t divisor = std::clamp(slot.nCount, 1, 16);
  for (int l = 0; l < 3; ++l) {
    auto& v = values[static_cast<std::size_t>(l)];
    for (int j = 0; j < kShabCellValues; ++j) v[static_cast<std::size_t>(j)] = slot.nAccum[l][j] / divisor;
    if (mioFilter) {
      // A template has no samples before its first, so that value stands in as the history and the
      // trace starts without a ramp.
      const std::int32_t first = v[0];
      RunningSum(v, [first](int) { return first; });
    }
  }
  return values;
}

ShabCellTrace CompressCellTrace(const ShabCellValues& values, const CShabGrid& grid, int adcPerMv) {
  ShabCellTrace trace;
  // Each value adds 2500 to phase and a column closes once phase reaches step. Speed mode 2 with
  // 39-pixel cells gives step 10256, about 4.1 values a column; the remainder is carried over, so
  // the first columns take 5 and then 4 values.
  const std::int64_t step = std::max<std::int64_t>(1, CShabGrid::SpeedConstant(grid.m_nSpeed) / std::max(1, grid.m_nCellW));
  // Amplitude mode 1 with cells 39 high gives 39 * 5 / 10, so one millivolt is drawn 19 pixels up
  // after truncation.
  const std::int64_t scale = std::int64_t(grid.m_nCellH) * CShabGrid::AmplitudeTenths(grid.m_nAmpl);
  const std::int64_t divisor = std::int64_t(std::max(1, adcPerMv)) * 10;
  const std::size_t maxPoints = static_cast<std::size_t>(std::max(0, grid.Points()));
  for (int l = 0; l < 3; ++l) {
    auto& points = trace.lead[static_cast<std::size_t>(l)];
    points.reserve(maxPoints);
    int lo = INT_MAX, hi = INT_MIN;
    int traceMin = INT_MAX, traceMax = INT_MIN;
    std::int64_t phase = 0;
    int column = 0;
    const auto& v = values[static_cast<std::size_t>(l)];
    for (int j = 0; j < kShabCellValues && points.size() + 2 <= maxPoints; ++j) {
      const int y = static_cast<int>(-(std::int64_t(v[static_cast<std::size_t>(j)]) * scale / divisor));
      lo = std::min(lo, y);
      hi = std::max(hi, y);
      phase += 2500;
      if (phase < step) continue;
      phase -= step;
      // Since y grows downwards, hi is the lowest pixel of the column and lo the highest. Values
      // left in an unfinished column at the end are not drawn.
      points.push_back({column, hi});
      points.push_back({column, lo});
      traceMin = std::min(traceMin, lo);
      traceMax = std::max(traceMax, hi);
      ++column;
      lo = INT_MAX;
      hi = INT_MIN;
    }
    // A lead without a finished column reports an extent of 0 rather than the INT_MAX and INT_MIN
    // start values.
    trace.minY[static_cast<std::size_t>(l)] = traceMin == INT_MAX ? 0 : traceMin;
    trace.maxY[static_cast<std::size_t>(l)] = traceMax == INT_MIN ? 0 : traceMax;
  }
  return trace;
}

std::vector<std::size_t> SlotMembers(std::span<const QrsBeatRecord> list, int slot) {
  std::vector<std::size_t> members;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].nShab == slot) members.push_back(i);
  return members;
}
