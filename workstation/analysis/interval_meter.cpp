#include "workstation/analysis/interval_meter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "workstation/core/quorvel_doc.h"

namespace {
constexpr int kTMaxSearch = 512;
constexpr int kTPeakMin = 1200;
constexpr int kTMaxDistance = 240;
constexpr int kTStopDistance = 220;
constexpr int kTLag = 16;       // the change is taken over 16 frames
constexpr int kTEndBehind = 48; // T end before the frame where its energy has died down
constexpr int kTEndBeforeLow = 44;  // T end before the lowest energy after its peak
constexpr int kPMaxStretch = 160;
constexpr int kPMinStretch = 48;
constexpr int kPThreshold = 4000;
constexpr int kPShare = 4;       // the P wave's extent: energy above a quarter of its peak
constexpr int kPOnsetBehind = 8; // the energy crosses that share 8 frames after the onset
constexpr int kPEndBehind = 15;  // and 15 frames after the end
// QRS onset and end: the summed 4-frame slope of the leads crosses the
// larger of this floor and a twelfth of its peak inside the complex.
constexpr int kQrsSlopeFloor = 24;
constexpr int kQrsSlopeShare = 12;
constexpr int kQrsLookBefore = 16;  // how far before the detector's onset the onset may lie
constexpr int kQrsLookAfter = 12;   // how far after the detector's width the end may lie
}  // namespace

CIntervalMeter::CIntervalMeter(const CQuorvelDoc* doc) {
  for (int i = 0; i < 256; ++i) m_squares[i] = i * i;
  if (doc && doc->m_pSamples) SetSamples(doc->m_pSamples, doc->m_nSamples);
}

// Squared 16-sample change of the leads in `leadMask`: the difference
// x[n] - x[n-16] (the change of the 16-sample running sum), clipped at
// 255, squared from the table and shifted right by `shift`. The caller
// keeps n - 16 .. n inside the record.
int CIntervalMeter::Energy(SampleIndex n, int leadMask, int shift) const {
  int e = 0;
  for (int l = 0; l < 3; ++l) {
    if (!(leadMask & (1 << l))) continue;
    const int d = std::abs(int(m_pSamples[n * 3 + l]) - int(m_pSamples[(n - kTLag) * 3 + l]));
    e += m_squares[std::min(d, 255)] >> shift;
  }
  return e;
}

// Summed absolute 4-frame slope of the leads at n (x[n+2] - x[n-2]).
int CIntervalMeter::Slope(SampleIndex n, int leadMask) const {
  int s = 0;
  for (int l = 0; l < 3; ++l)
    if (leadMask & (1 << l)) s += std::abs(int(m_pSamples[(n + 2) * 3 + l]) - int(m_pSamples[(n - 2) * 3 + l]));
  return s;
}

void CIntervalMeter::Measure(QrsBeatRecord& r) {
  r.nPQ = 0;
  r.nQT = 0;
  r.nP = 0;
  r.nQRS = 0;
  const std::int32_t rrBefore = std::max(r.nRR, 0), rrAfter = std::max(r.nRRNext, 0);
  const int expectedMs = static_cast<int>(std::sqrt((double(rrBefore) + rrAfter) * 0.0005) * 430);
  const int E = MsToFrames(expectedMs);
  const std::int32_t rrAfterFrames = static_cast<std::int32_t>(MsToFrames(std::int64_t(rrAfter)));
  const int width = std::clamp(r.nWidth, 0, 255);
  int leadMask = 0;
  for (int l = 0; l < 3; ++l)
    if (!(r.nFlags & (1 << l))) leadMask |= 1 << l;

  const SampleIndex fiducial = SampleIndex(r.nPos) - kFiducialOffset;
  std::int32_t tDistance = 0;
  if (m_pSamples && leadMask != 0 && fiducial >= kPMaxStretch + 32 &&
      fiducial + width + kQrsLookAfter + 4 < m_nFrames) {
    // The complex's own onset and end, where its slope rises out of and
    // falls back to the baseline; the P-Q and Q-T are taken from the onset.
    SampleIndex qrsOn = fiducial, qrsEnd = fiducial + width;
    const SampleIndex from = fiducial - kQrsLookBefore;
    const int span = static_cast<int>(width + kQrsLookBefore + kQrsLookAfter + 1);
    int slope[255 + kQrsLookBefore + kQrsLookAfter + 1];
    int peak = 0;
    for (int k = 0; k < span; ++k) {
      slope[k] = Slope(from + k, leadMask);
      if (k <= width + kQrsLookBefore) peak = std::max(peak, slope[k]);
    }
    const int threshold = std::max(kQrsSlopeFloor, peak / kQrsSlopeShare);
    if (peak > threshold) {
      int on = 0;
      while (slope[on] <= threshold) ++on;  // the peak lies above it
      int end = span - 1;
      while (end > on && slope[end] <= threshold) --end;
      qrsOn = from + on - 2;
      qrsEnd = from + end + 2;
      r.nQRS = static_cast<std::int32_t>(qrsEnd - qrsOn);
    }

    // T search from the QRS end, within 512 frames and before the next QRS.
    const SampleIndex start = fiducial + width;
    int length = static_cast<int>(std::min<std::int64_t>(kTMaxSearch, std::int64_t(rrAfterFrames) - width));
    length = static_cast<int>(std::min<SampleIndex>(length, m_nFrames - start));
    int ring[64] = {};
    int sum = 0, tPeak = 0, countdown = 0;
    // The lowest energy since the last peak, for a T wave whose energy does
    // not die down before the search ends (the next P wave follows closely).
    int lowest = 0, lowestAt = 0;
    struct Candidate {
      int distance, peak;
    } cand[4];
    int nCand = 0;
    for (int k = 0; k < length; ++k) {
      const SampleIndex n = start + k;
      // The change reaches 16 frames back: the first 16 frames after the
      // QRS end would carry the complex's own slope into the T energy.
      const int e = k < kTLag ? 0 : Energy(n, leadMask, 4);
      sum += e - ring[k & 63];
      ring[k & 63] = e;
      if (k < 64) continue;
      if (sum > tPeak) {
        tPeak = sum;
        countdown = 24;
        lowest = sum;
      } else if (countdown > 0) {
        --countdown;
      }
      if (sum < lowest) lowest = sum, lowestAt = static_cast<int>(n - fiducial);
      // The energy window has died down some way after the wave's end.
      const int distance = static_cast<int>(n - fiducial) - kTEndBehind;
      if (tPeak > kTPeakMin && sum < tPeak / 3 && countdown == 0) {
        cand[nCand++] = {distance, tPeak};
        tPeak = 0;
        if (nCand == 4) break;
      }
      if (distance >= kTStopDistance) break;
    }
    // No candidate: the energy fell, but not to a third before the search
    // ended. The T end lies before the lowest point after the peak.
    if (nCand == 0 && tPeak > kTPeakMin && lowest < tPeak * 2 / 3) cand[nCand++] = {lowestAt - kTEndBeforeLow, tPeak};
    if (nCand > 0) {
      int maxPeak = 0;
      for (int i = 0; i < nCand; ++i) maxPeak = std::max(maxPeak, cand[i].peak);
      int best = 0, bestScore = 0;
      for (int i = 0; i < nCand; ++i) {
        const int score = std::abs(cand[i].distance - E) +
                          static_cast<int>(std::int64_t(maxPeak - cand[i].peak) * 16 / std::max(maxPeak, 1));
        if (i == 0 || score < bestScore) best = i, bestScore = score;
      }
      tDistance = cand[best].distance;
      if (tDistance > kTMaxDistance || tDistance <= qrsEnd - fiducial) tDistance = 0;
    }
    if (tDistance != 0) r.nQT = static_cast<std::int32_t>(fiducial + tDistance - qrsOn);
    SearchP(r, fiducial, qrsOn, leadMask);
  }
  m_nLastT = tDistance != 0 ? tDistance : std::min(E, rrAfterFrames - 5);
}

void CIntervalMeter::SearchP(QrsBeatRecord& r, SampleIndex fiducial, SampleIndex qrsOn, int leadMask) {
  const std::int32_t rrFrames = static_cast<std::int32_t>(MsToFrames(std::int64_t(std::max(r.nRR, 0))));
  const int length = std::min(rrFrames - m_nLastT + 8, kPMaxStretch);
  if (length < kPMinStretch) return;
  // The stretch ends 8 frames before the QRS onset. The energy is that of
  // the T search (the 16-frame change) without the shift, summed over 16
  // frames: a P wave is a tenth of the QRS.
  const SampleIndex begin = fiducial - length;
  const SampleIndex end = std::min(fiducial, qrsOn) - 8;
  int ring[16] = {};
  int sum = 0;
  int energy[kPMaxStretch + 16] = {};  // the energy sum per frame of the stretch
  int count = 0;
  for (SampleIndex n = begin - 16, k = 0; n < end; ++n, ++k) {
    const int e = Energy(n, leadMask, 0);
    sum += e - ring[k & 15];
    ring[k & 15] = e;
    if (n >= begin) energy[count++] = sum;
  }
  // The P wave is the last peak above the threshold before the QRS; its
  // extent is where the energy stays above a share of that peak.
  int peakAt = -1;
  for (int i = count - 1; i >= 0; --i) {
    if (energy[i] > kPThreshold && (peakAt < 0 || energy[i] >= energy[peakAt])) peakAt = i;
    else if (peakAt >= 0 && energy[i] < energy[peakAt] / kPShare) break;
  }
  if (peakAt < 0) return;
  // A P wave begins after the T wave before it ends: at fast rates the
  // energy of that T wave's tail runs into the P wave's.
  const SampleIndex previousTEnd = fiducial - rrFrames + m_nLastT;
  const int firstMin = static_cast<int>(std::clamp<SampleIndex>(previousTEnd + kPOnsetBehind - begin, 0, peakAt));
  int first = peakAt, last = peakAt;
  while (first > firstMin && energy[first - 1] >= energy[peakAt] / kPShare) --first;
  while (last + 1 < count && energy[last + 1] >= energy[peakAt] / kPShare) ++last;
  const SampleIndex onset = begin + first - kPOnsetBehind;
  const SampleIndex pEnd = begin + last - kPEndBehind;
  r.nPQ = static_cast<std::int32_t>(qrsOn - onset);
  r.nP = static_cast<std::int32_t>(std::clamp<SampleIndex>(pEnd - onset, 1, 127));
}
