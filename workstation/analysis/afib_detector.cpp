/*
 * Turns a stream of beats into atrial-fibrillation marks. AddBeat slides the R-R window, lets
 * Evaluate judge it, and drives an episode that is closed, open, or open with an end candidate.
 * Report writes the mark and closes the episode. Beats must come in list order, with a Reset
 * before a new record.
 */
#include "workstation/analysis/afib_detector.h"

#include <algorithm>

#include "workstation/core/mark_types.h"

namespace {
constexpr std::int32_t kDropBelow = 6400;    // 16 s: shorter episodes are dropped
constexpr std::int32_t kCloseAfter = 11200;  // 28 s after the end candidate
}  // namespace

CAFibDetector::CAFibDetector() { InitWeights(); }

void CAFibDetector::InitWeights() { m_weights = TrainedAFibWeights(); }

void CAFibDetector::Reset() {
  m_rr.fill(0);
  std::fill(std::begin(m_pos), std::end(m_pos), 0);
  std::fill(std::begin(m_unusable), std::end(m_unusable), 0);
  m_nCollected = 0;
  m_nUnusable = 0;
  m_nBeat = 0;
  m_nDecision = 0;
  m_bPrevUsable = false;
  m_bOpen = m_bEnd = false;
  m_nStart = m_nEnd = 0;
}

int CAFibDetector::Evaluate(const AFibWindowRR& window) const {
  AFibWindowRR rr = window;
  AFibRepairOutlier(rr);
  const AFibFeatureVector f = AFibFeatures(rr);
  if (f[11] >= kAFibRegularDiffs) return 0;
  return AFibNetworkOutput(m_weights, AFibNormalise(f)) >= 0.5 ? 1 : 0;
}

void CAFibDetector::Report(MarkRecord& markOut) {
  // An end candidate is set no earlier than 6400 samples after the start, so the default minimum
  // of 6 s is already met here; only settings of 16 s and up drop more episodes.
  if (m_nEnd - m_nStart > m_nMinEpisodeSec * kSampleRate) {
    markOut.nType = static_cast<std::int16_t>(MarkType::Arrhythmia);
    markOut.nStart = m_nStart;
    markOut.nDur = m_nEnd - m_nStart;
  }
  m_bOpen = m_bEnd = false;
  m_nStart = m_nEnd = 0;
}

void CAFibDetector::AddBeat(const QrsBeatRecord& record, MarkRecord& markOut) {
  markOut = MarkRecord{};
  markOut.nBeats = 1;

  const bool usable = IsUsable(record);
  // Ring of the last 32 beats' usability with a running count over 16.
  const int slot = m_nBeat & 31;
  if (m_nBeat >= 16) m_nUnusable -= m_unusable[(m_nBeat - 16) & 31];
  std::uint8_t flag = 1;
  // An R-R interval spans two beats, so it counts only when both are usable; the first good beat
  // after a bad one is still flagged.
  if (usable && m_bPrevUsable) {
    std::rotate(m_rr.begin(), m_rr.begin() + 1, m_rr.end());
    std::rotate(std::begin(m_pos), std::begin(m_pos) + 1, std::end(m_pos));
    m_rr[kAFibWindow - 1] = record.nRR;
    m_pos[kAFibWindow - 1] = record.nPos;
    // The first evaluation comes once the window is full.
    if (m_nCollected < kAFibWindow - 1) {
      ++m_nCollected;
    } else {
      m_nCollected = kAFibWindow;
      m_nDecision = Evaluate(m_rr);
    }
    flag = 0;
  }
  m_unusable[slot] = flag;
  m_nUnusable += flag;
  ++m_nBeat;
  m_bPrevUsable = usable;
  if (m_nUnusable > 9) m_nDecision = 0;

  const std::int32_t W = m_pos[0];
  if (m_nDecision == 1) {
    if (!m_bOpen) {
      m_bOpen = true;
      m_nStart = W;
    }
    // A positive window takes back the end candidate, so a shorter gap is bridged and the episode
    // runs on.
    m_bEnd = false;
    m_nEnd = 0;
  } else if (m_bOpen) {
    if (W - m_nStart < kDropBelow) {
      m_bOpen = m_bEnd = false;
      m_nStart = m_nEnd = 0;
    } else if (!m_bEnd) {
      m_bEnd = true;
      m_nEnd = W;
    }
  }
  // W moves only with accepted intervals, so a run of unusable beats does not use up the waiting
  // time.
  if (m_bEnd && W - m_nEnd > kCloseAfter) Report(markOut);
}

void CAFibDetector::Finish(MarkRecord& markOut) {
  markOut = MarkRecord{};
  markOut.nBeats = 1;
  if (!m_bOpen) return;
  const std::int32_t W = m_pos[0];
  if (W - m_nStart < kDropBelow) {
    m_bOpen = m_bEnd = false;
    m_nStart = m_nEnd = 0;
    return;
  }
  if (!m_bEnd) {
    m_bEnd = true;
    // Without an earlier candidate the episode ends at the oldest beat of the window, not at the
    // last beat.
    m_nEnd = W;
  }
  Report(markOut);
}
