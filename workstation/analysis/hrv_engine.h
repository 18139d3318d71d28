#pragma once
// CHrvEngine: the heart-rate-variability computation of one HRV graph view,
// without the window.
//
// It keeps the view's working block (histograms, scatterogram, NN sums,
// resampled R-R series, spectrum and indices of the period shown) and runs
// the whole-record pass that fills an HrvResults block: the record cut into
// consecutive 5-minute segments of summed R-R, each with its time-domain
// and histogram indices and a 1024-point periodogram of the R-R series
// resampled at 293 ms. The HRV window wraps one engine per view; the
// export and the frame run the whole-record pass through it.
//
// Beats are read from the document's beat list, from the third record on
// (the first is the list's placeholder, the second the first detected
// beat). Sums are 64-bit and every division is guarded, so a whole-record
// period of 10^5 beats and hand-edited or damaged beat records (zero or
// sentinel R-R) give values or "not computable", never a crash.
//
// Interface thread only; the results block must not change during a call.
// The object is about 340 kB: allocate it, do not put it on a stack.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "workstation/analysis/hrv_fft.h"
#include "workstation/analysis/hrv_results.h"
#include "workstation/analysis/series_statistics.h"
#include "workstation/core/doc_settings.h"
#include "workstation/core/records.h"

class CQuorvelDoc;

// Period codes of CHrvEngine::m_nPeriod.
namespace HrvPeriod {
inline constexpr int Record = 1, Day = 2, Night = 3, Segment = 4, Interval = 5, None = 6;
}

enum class HrvPeriodResult {
  Done,
  Ignored,          // period 6, or the interval dialog was cancelled
  NoSleepInterval,  // day or night without a sleep interval: the window says "Не заданы интервалы сна."
};

class CHrvEngine {
 public:
  using Beats = std::vector<QrsBeatRecord>;

  CHrvEngine();

  void SetProps(const HRVProp& props);
  const HRVProp& Props() const { return m_props; }

  // --- Shared steps.
  // Adds one usable beat to the accumulators.
  void AddBeat(const QrsBeatRecord& beat);
  // Range, mode copies, SDNN, RMSSD, pNN50 of what was accumulated; returns
  // the range. Runs once per accumulation (it overwrites the sums).
  int CalcTimeIndices();
  void ResetAccumulators();
  // Fills m_tach from segment m_nSegment of `results`; returns the position
  // of the segment's first beat (0 when it has none).
  std::int32_t ResampleSegment(const Beats& beats, const HrvResults& results);
  void CalcSpectrum();

  // --- Display and periods.
  // One segment (m_nSegment) for display; returns the first beat's
  // position. The resampled series is m_tach afterwards.
  std::int32_t LoadSegment(const Beats& beats, const HrvResults& results);
  // The period between m_nPeriodBeg and m_nPeriodEnd (whole record when
  // both are 0).
  void AccumulatePeriod(const Beats& beats, const HrvResults& results);
  // Selects and computes a period. `ask` (may be empty) runs the analysis-
  // interval dialog for period 5 and returns false on cancel.
  HrvPeriodResult SetPeriod(const CQuorvelDoc& doc, const HrvResults& results, int period,
                            const std::function<bool()>& ask = {});
  // RaschetHRV5Min, then SetPeriod with the current period and no dialog.
  void Recalc(const CQuorvelDoc& doc, HrvResults& results);

  // --- Whole-record pass.
  // Does nothing when no record is open, the list is empty or the results
  // are already computed.
  void RaschetHRV5Min(const CQuorvelDoc& doc, HrvResults& results);
  // The pass itself over a beat list (for the document wrapper and tests).
  void RaschetHRV5Min(const Beats& beats, HrvResults& results, const NightWindow& night);

  // Beat tests.
  static bool IsUsable(const QrsBeatRecord& b);
  static bool IsNormal(const QrsBeatRecord& b);
  static bool IsGood(const QrsBeatRecord& b);

  // ===== Working block =====
  int m_nSegment = -1;
  int m_nPeriod = HrvPeriod::Segment;
  std::int32_t m_hist[1024] = {};
  std::int32_t m_nBeats = 0;
  std::int32_t m_nBinWidth = 25;
  std::int32_t m_nModeBinOut = 0, m_nModeCountOut = 0;
  std::int32_t m_nRange = 0;
  std::int32_t m_nModeBin = 0, m_nModeCount = 0;
  std::int32_t m_nNN = 0;
  std::int64_t m_nSumNN = 0;   // after CalcTimeIndices: the integer mean
  std::int64_t m_nSumNN2 = 0;  // after CalcTimeIndices: the integer mean square
  std::int64_t m_nSumSD2 = 0;  // after CalcTimeIndices: RMSSD
  std::int32_t m_nSD = 0;
  std::int32_t m_nNN50 = 0;
  std::int32_t m_nPrevNN = 0, m_nPrevNN2 = 0;
  std::int32_t m_fineHist[512] = {};
  std::int32_t m_spectrum[kHrvSpectrumBins] = {};
  std::int32_t m_spectrumSeg[kHrvSpectrumBins] = {};
  std::int32_t m_nPeakBin = 0, m_nPeakPower = 0;
  std::int32_t m_nTP = 0, m_nVLF = 0, m_nLF = 0, m_nHF = 0;
  std::int32_t m_nLFHF = 0;
  std::int32_t m_nSDNN = 0, m_nRMSSD = 0, m_nPNN50 = 0;
  std::int32_t m_tach[kHrvTachSamples] = {};
  std::uint16_t m_scatter[400][400] = {};
  std::int64_t m_nPeriodBeg = 0, m_nPeriodEnd = 0;

 private:
  void StoreSegment(const Beats& beats, HrvResults& results, int s);
  void AddScatter(const QrsBeatRecord& b, bool usable, int& prevCell);
  bool PeriodSkips(std::int64_t pos) const;

  HRVProp m_props;
};
