/*
 * Feeds a cuff-pressure trace sample by sample through the oscillometric context, then evaluates
 * the collected pulses in up to two passes and combines their pressures into one result. That
 * result goes either into a measurement record or, without one, into the extremes and crossing
 * points for display. The evaluation steps build on each other's state in the context, so their
 * order matters.
 */
#include "workstation/bp/measure_oscillogram.h"

#include <algorithm>
#include <iterator>

bool IsOscillogramErrorCode(std::int32_t code) {
  return code == 6 || code == 7 || code == 8 || code == 9 || code == 33;
}

void MeasureOscillogram(OscContext& ctx, std::span<const std::int16_t> trace, S_AD* record,
                        OscTraceBuffers& buffers, OscDisplay* display, bool oldLayout) {
  buffers.filtered.assign(OscTraceBuffers::kSize, 0);
  buffers.second.assign(OscTraceBuffers::kSize, 0);
  // Attached before OscReset, which clears all other state but keeps the two buffers.
  ctx.SetFilteredBuffer(buffers.filtered);
  ctx.SetEnergyBuffer({});
  ctx.OscReset();
  // Clearing the code here lets the new result be stored below.
  if (record && IsOscillogramErrorCode(record->nError)) record->nError = 0;

  for (std::int16_t x : trace) ctx.OscPulseDetect(x);

  ctx.OscSplitPasses();
  ctx.OscPulseRate();
  ctx.ClearEnvelope();
  ctx.OscRejectArtefacts();
  ctx.OscEnvelopeFit(0);
  ctx.OscSysDia(0);
  ctx.SavePhase1Envelope();
  // A fit that fails leaves the envelope untouched, so without this the second pass would read the
  // first one's curve.
  ctx.ClearEnvelope();
  if (ctx.EndIndex() > OscContext::kPhase2First) {
    ctx.OscMergeRuns();
    ctx.OscEnvelopeFit(OscContext::kPhase2First);
    ctx.OscSysDia(OscContext::kPhase2First);
  }
  ctx.OscCombine();
  ctx.OscErrorCode();
  // OscSplitPasses cut the count down to the first pass; this sets it to the end of all pulses.
  ctx.SetPulseCount(ctx.EndIndex());

  if (record) {
    if (record->nError == 0) record->nError = ctx.ErrorCode();
    record->nSys = ctx.Sys();
    record->nDia = ctx.Dia();
    // In the old layout a rate of 80 becomes 64, and the product below uses that scaled value.
    record->nPulse = oldLayout ? ctx.Rate() * 128 / 160 : ctx.Rate();
    record->nProduct = record->nPulse * record->nSys / 100;
    record->nPulsePressure = record->nSys - record->nDia;
    std::fill(std::begin(record->szComment), std::end(record->szComment), 0);
    if (record->nError != 0) record->nFlags |= S_AD::kFlagExcluded;
    return;
  }

  if (!display) return;
  *display = OscDisplay{};
  if (!trace.empty()) {
    const auto [rawMin, rawMax] = std::minmax_element(trace.begin(), trace.end());
    display->nRawMin = *rawMin;
    display->nRawMax = *rawMax;
    const std::size_t n = std::min(trace.size(), buffers.filtered.size());
    const auto [fMin, fMax] = std::minmax_element(buffers.filtered.begin(), buffers.filtered.begin() + n);
    display->nFilteredMin = *fMin;
    display->nFilteredMax = *fMax;
  }
  // The trace is in 1/8 mmHg, so 80 mmHg is compared as 640.
  const int diaLevel = ctx.Dia() * 8, sysLevel = ctx.Sys() * 8;
  bool diaFound = false, sysFound = false;
  for (std::size_t i = 0; i < trace.size() && !(diaFound && sysFound); ++i) {
    if (!diaFound && trace[i] > diaLevel) {
      display->nFirstAboveDia = int(i);
      diaFound = true;
    }
    if (!sysFound && trace[i] > sysLevel) {
      display->nFirstAboveSys = int(i);
      sysFound = true;
    }
  }
}
