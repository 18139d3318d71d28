#pragma once
// Re-measurement of one blood-pressure measurement from its cuff-pressure
// trace: runs the oscillometric context over the trace and fills the
// measurement record, or (without a record) gathers what the signal page
// draws.

#include <cstdint>
#include <span>
#include <vector>

#include "workstation/bp/osc_context.h"
#include "workstation/core/s_ad.h"

// The two trace buffers the document keeps for the signal page: the
// filtered oscillation signal and a second one (the slope energy, which no
// caller attaches).
struct OscTraceBuffers {
  static constexpr std::size_t kSize = 16392;
  std::vector<std::int16_t> filtered = std::vector<std::int16_t>(kSize);
  std::vector<std::int16_t> second = std::vector<std::int16_t>(kSize);
};

// What a display run leaves for the signal page.
struct OscDisplay {
  int nRawMin = 0, nRawMax = 0;            // raw trace
  int nFilteredMin = 0, nFilteredMax = 0;  // filtered buffer over the trace
  int nFirstAboveDia = 0;                  // first sample above DBP x 8 (0 = none)
  int nFirstAboveSys = 0;                  // first sample above SBP x 8 (0 = none)
};

// Error codes the measurement itself produces; a record carrying one of
// them is measured afresh (device codes are kept).
bool IsOscillogramErrorCode(std::int32_t code);

// Measures `trace` (cuff pressure in 1/8 mmHg). With `record`: its error
// code (when it was 0 or one of the measurement's own codes), SBP, DBP,
// pulse pressure, pulse and rate-pressure index are set, the comment is
// emptied and flag bit 0 is set on an error. Without `record` it is a
// display run and `display`, when given, is filled. `oldLayout` (a memory
// image of format '5') scales the pulse rate by 128 / 160.
void MeasureOscillogram(OscContext& ctx, std::span<const std::int16_t> trace, S_AD* record,
                        OscTraceBuffers& buffers, OscDisplay* display = nullptr,
                        bool oldLayout = false);
