/*
 * Turns the beat list into rate figures and moves the view to trend extremes. The statistics
 * object is reset, given the summary's limits and fed each beat in list order; its window sums
 * then become rates, and its extremes become positions with lengths in frames. The go-to commands
 * read bins found earlier by the trend generator and scale them to sample positions.
 */
#include "workstation/analysis/document_rate_summary.h"

#include <algorithm>
#include <memory>

#include "platform/arith.h"
#include "workstation/analysis/rate_stat.h"
#include "workstation/analysis/trend_hrv.h"
#include "workstation/core/quorvel_doc.h"

namespace {

// Beats a minute of a window of `beats` R-R intervals summing to `sumMs`.
std::int32_t WindowRate(std::int64_t sumMs, int beats) {
  // The upper limit protects the cast to int below. Ten intervals summing to 8000 ms give 60000 *
  // 10 / 8000 = 75.
  if (sumMs <= 0 || sumMs > INT_MAX) return platform::kExtremeNotFound;
  return platform::MulDiv(60000, beats, static_cast<int>(sumMs));
}

RateExtreme ExtremeOf(const CRateStat::Extreme& e, bool found) {
  if (!found) return {};
  return {static_cast<std::int32_t>(e.nPos), static_cast<std::int32_t>(MsToFrames(std::int64_t(e.nValue)))};
}

// MulDiv with 64-bit operands, rounded like MulDiv; 0 when `div` is 0.
SampleIndex ScaleBin(std::int64_t bin, SampleIndex samples, std::int64_t div) {
  if (div <= 0) return 0;
  const std::int64_t p = bin * samples;
  // Adding half the divisor rounds to nearest: bin 2 of 3 over 1000 samples gives 2001 / 3 = 667,
  // not 666.
  return (p + div / 2) / div;
}

}  // namespace

void CalcRateStatistics(CQuorvelDoc& doc) {
  if (!doc.m_rateStat) doc.m_rateStat = std::make_shared<CRateStat>();
  CRateStat& r = *doc.m_rateStat;
  RateSummary& s = doc.m_rateSummary;
  r.Reset();
  // The limits go in after Reset() and before the first beat, which is already judged by them.
  r.m_nNightBeg = s.nNightBeg;
  r.m_nNightEnd = s.nNightEnd;
  r.m_nHourEnd = s.nFirstHourEnd;
  r.m_nWindow = s.nWindowBeats;
  for (const QrsBeatRecord& b : doc.m_listQRS) r.AddBeat(b);
  r.FinishHour();

  // The smallest window sum is the highest rate.
  const CRateStat::WindowExtremes* groups[3] = {&r.m_windows, &r.m_dayWindows, &r.m_nightWindows};
  for (int g = 0; g < 3; ++g) {
    const bool found = groups[g]->Found();
    s.nFastestRate[g] = found ? WindowRate(groups[g]->min.nValue, r.m_nWindow) : platform::kExtremeNotFound;
    s.nSlowestRate[g] = found ? WindowRate(groups[g]->max.nValue, r.m_nWindow) : platform::kExtremeNotFound;
  }

  // The length of nHourRate bounds all three copies, so the minimum and maximum arrays must be at
  // least as long.
  for (std::size_t h = 0; h < static_cast<std::size_t>(CRateStat::kMaxHours) && h < s.nHourRate.size(); ++h) {
    s.nHourRate[h] = r.m_nHourRate[h];
    s.nHourMinRate[h] = r.m_nHourMinRate[h];
    s.nHourMaxRate[h] = r.m_nHourMaxRate[h];
  }

  const bool windows = r.m_windows.Found();
  doc.m_rateExtremes = {
      ExtremeOf(r.m_minNN, r.m_minNN.nValue != INT_MAX),
      ExtremeOf(r.m_maxNN, r.m_maxNN.nValue > 0),
      ExtremeOf(r.m_windows.max, windows),  // lowest rate
      ExtremeOf(r.m_windows.min, windows),  // highest rate
      ExtremeOf(r.m_minRR, r.m_minRR.nValue != INT_MAX),
      ExtremeOf(r.m_maxRR, r.m_maxRR.nValue > 0),
  };
}

void OnGoToStExtreme(CQuorvelDoc& doc, int commandId) {
  const CTrendHRV* trend = doc.m_trendHRV.get();
  if (!trend || !doc.HasRecord() || commandId < ID_ST1_MIN || commandId > ID_SUPRA_MAX) return;
  const std::int64_t minutes = doc.m_nDuration / 60;
  if (commandId <= ID_ST3_MAX) {
    // Commands come in min, max pairs per lead: 33937 has offset 3, so lead index 1 and, being
    // odd, the maximum.
    const int lead = (commandId - ID_ST1_MIN) / 2;
    const bool max = (commandId - ID_ST1_MIN) % 2 == 1;
    const std::int64_t bin = max ? trend->m_nSTMaxBin[lead] : trend->m_nSTMinBin[lead];
    // A record shorter than one bin makes the divisor 0, and the position becomes 0.
    doc.m_nCurPos = ScaleBin(bin, doc.m_nSamples, minutes / std::max(1, trend->STMinutes()));
  } else {
    const std::int64_t bin = commandId == ID_VENTR_MAX ? trend->m_nMaxVentrBin : trend->m_nMaxSupraBin;
    const std::int64_t n = minutes / std::max(1, trend->EXMinutes());
    // Mean of the bin's two edges: bin 1 of 4 over 1000 samples gives (250 + 500) / 2 = 375.
    doc.m_nCurPos = (ScaleBin(bin, doc.m_nSamples, n) + ScaleBin(bin + 1, doc.m_nSamples, n)) / 2;
  }
  doc.SyncViews();
}

bool OnUpdateGoToEctopyMax(const CQuorvelDoc& doc, int commandId) {
  const CTrendHRV* trend = doc.m_trendHRV.get();
  if (!trend) return false;
  return commandId == ID_VENTR_MAX ? trend->m_nMaxVentr > 0 : trend->m_nMaxSupra > 0;
}
