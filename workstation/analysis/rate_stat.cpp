#include "workstation/analysis/rate_stat.h"

#include <algorithm>

namespace {

// 60000 x count / sum ms as a rate per minute; 0 when it cannot be computed.
std::int32_t RatePerMinute(std::int64_t count, std::int64_t sumMs) {
  if (sumMs <= 0 || count <= 0) return 0;
  return static_cast<std::int32_t>(std::min<std::int64_t>(60000 * count / sumMs, INT_MAX));
}

}  // namespace

void CRateStat::Reset() {
  *this = CRateStat();
}

void CRateStat::FinishHour() {
  if (m_nHour < 0 || m_nHour >= kMaxHours) return;
  const auto h = static_cast<std::size_t>(m_nHour);
  m_nHourRate[h] = RatePerMinute(m_nHourBeats[h], m_nHourSumRR[h]);
  const WindowExtremes& w = m_hourWindows[h];
  if (w.Found()) {
    m_nHourMaxRate[h] = RatePerMinute(m_nWindow, w.min.nValue);
    m_nHourMinRate[h] = RatePerMinute(m_nWindow, w.max.nValue);
  }
}

void CRateStat::AddBeat(const QrsBeatRecord& beat) {
  const SampleIndex pos = beat.nPos;
  // R-R limited to 0..10 minutes: a damaged record may hold anything.
  const std::int32_t rr = std::clamp<std::int32_t>(beat.nRR, 0, 600000);
  const bool usable = beat.Usable();
  const int window = std::clamp(m_nWindow, 2, kRing);
  const double prevRatio = m_fRatio;
  // 1. This beat's ratio, for the steadiness test of the next beat.
  m_fRatio = beat.nRRNext > 0 ? static_cast<double>(beat.nRR) / beat.nRRNext : 0.0;

  // 2. Hours, record, day and night sums, from the second beat on.
  if (m_nSeen > 0) {
    while (pos > m_nHourEnd && m_nHour < kMaxHours) {
      FinishHour();
      ++m_nHour;
      m_nHourEnd += kHourFrames;
    }
    if (m_nHour < kMaxHours) {
      const auto h = static_cast<std::size_t>(m_nHour);
      ++m_nHourBeats[h];
      m_nHourSumRR[h] += rr;
    }
    ++m_nBeats;
    m_nSumRR += rr;
    if (AtNight(pos)) {
      ++m_nNightBeats;
      m_nNightSumRR += rr;
    } else {
      ++m_nDayBeats;
      m_nDaySumRR += rr;
    }
  }
  ++m_nSeen;

  if (!usable) {
    m_nRun = 0;  // an excluded beat ends the run
    m_nWindowSum = 0;
    return;
  }
  ++m_nRun;

  // 3. Extremes of N-N (after a steady beat) and of every usable R-R, and
  // the instantaneous rate.
  if (m_nRun > 2) {
    if (prevRatio > 0.9 && prevRatio < 1.1) {
      if (rr < m_minNN.nValue) m_minNN = {rr, pos};
      if (rr > m_maxNN.nValue) m_maxNN = {rr, pos};
    }
    if (rr < m_minRR.nValue) m_minRR = {rr, pos};
    if (rr > m_maxRR.nValue) m_maxRR = {rr, pos};
    if (rr > 0) {
      const double rate = 60000.0 / rr;
      ++m_nRateCount;
      m_fRateSum += rate;
      m_fRateSumSq += rate * rate;
    }
  }

  // 4. Rings and the sliding window of the last `window` R-R values.
  const int idx = m_nRingIdx;
  m_ringRR[static_cast<std::size_t>(idx)] = rr;
  m_ringPos[static_cast<std::size_t>(idx)] = beat.nPos;
  m_nWindowSum += rr;
  if (m_nRun > window) {
    m_nWindowSum -= m_ringRR[static_cast<std::size_t>((idx - window + kRing) % kRing)];
    const SampleIndex middle = m_ringPos[static_cast<std::size_t>((idx - window / 2 + kRing) % kRing)];
    m_windows.Add(m_nWindowSum, middle);
    if (m_nHour < kMaxHours) m_hourWindows[static_cast<std::size_t>(m_nHour)].Add(m_nWindowSum, middle);
    (AtNight(middle) ? m_nightWindows : m_dayWindows).Add(m_nWindowSum, middle);
  }
  m_nRingIdx = (idx + 1) % kRing;
}
