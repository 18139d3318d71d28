#pragma once
// What one cell of the template grids draws: 256 values per lead (the raw
// ECG around a complex, or a template's averaged shape), min/max-compressed
// into pixel columns at the grid's speed and scaled at its amplitude; and
// the members of a template, by their index in the beat list. Qt-free.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "workstation/core/records.h"

class CShabGrid;

inline constexpr int kShabCellValues = 256;
// The raw cell starts this many frames before the complex's position.
inline constexpr SampleIndex kShabRawLead = 328;

using ShabCellValues = std::array<std::array<std::int32_t, kShabCellValues>, 3>;

struct ShabPoint {
  int x = 0, y = 0;
};

// The three lead traces of a cell, before centring in their bands, with
// each trace's vertical extent.
struct ShabCellTrace {
  std::array<std::vector<ShabPoint>, 3> lead;
  std::array<int, 3> minY{}, maxY{};
};

// 256 frames of the record from `pos` - 328 (interleaved samples of
// `frames` frames). Frames before the start or after the end of the record
// repeat its first or last frame. With the muscle-noise filter each value
// is the sum of its lead's last 16 samples divided by 8.
ShabCellValues RawCellValues(std::span<const std::int16_t> samples, SampleIndex frames, SampleIndex pos,
                             bool mioFilter);
// The averaged shape of a template: its first 256 accumulated samples per
// lead divided by the population limited to 1..16 (the accumulator holds
// the sum of at most 16 members), through the same filter when it is on.
ShabCellValues TemplateCellValues(const ShabTemplate& slot, bool mioFilter);
// Columns of the grid's speed, two points (minimum and maximum) a column,
// at most grid.Points() points; y upwards negative, one millivolt =
// `adcPerMv` units.
ShabCellTrace CompressCellTrace(const ShabCellValues& values, const CShabGrid& grid, int adcPerMv);

// Indices in `list` of the beats of template slot `slot`, in list order.
std::vector<std::size_t> SlotMembers(std::span<const QrsBeatRecord> list, int slot);
