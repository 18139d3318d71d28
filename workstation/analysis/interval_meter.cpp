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
constexpr int kPMaxStretch = 160;
constexpr int kPMinStretch = 48;
constexpr int kPThreshold = 4000;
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
    const int d = std::abs(int(m_pSamples[n * 3 + l]) - int(m_pSamples[(n - 16) * 3 + l]));
    e += m_squares[std::min(d, 255)] >> shift;
  }
  return e;
}

void CIntervalMeter::Measure(QrsBeatRecord& r) {
  r.nPQ = 0;
  r.nQT = 0;
  r.nP = 0;
  const std::int32_t rrBefore = std::max(r.nRR, 0), rrAfter = std::max(r.nRRNext, 0);
  const int expectedMs = static_cast<int>(std::sqrt((double(rrBefore) + rrAfter) * 0.0005) * 430);
  const int E = MsToFrames(expectedMs);
  const std::int32_t rrAfterFrames = static_cast<std::int32_t>(MsToFrames(std::int64_t(rrAfter)));
  int leadMask = 0;
  for (int l = 0; l < 3; ++l)
    if (!(r.nFlags & (1 << l))) leadMask |= 1 << l;

  const SampleIndex fiducial = SampleIndex(r.nPos) - kFiducialOffset;
  std::int32_t tDistance = 0;
  if (m_pSamples && leadMask != 0 && fiducial >= 16) {
    // T search from the QRS end, within 512 frames and before the next QRS.
    const SampleIndex start = fiducial + std::max(r.nWidth, 0);
    int length = std::min<std::int64_t>(kTMaxSearch, std::int64_t(rrAfterFrames) - std::max(r.nWidth, 0));
    length = static_cast<int>(std::min<SampleIndex>(length, m_nFrames - start));
    int ring[64] = {};
    int sum = 0, peak = 0, countdown = 0;
    struct Candidate {
      int distance, peak;
    } cand[4];
    int nCand = 0;
    for (int k = 0; k < length; ++k) {
      const SampleIndex n = start + k;
      const int e = Energy(n, leadMask, 4);
      sum += e - ring[k & 63];
      ring[k & 63] = e;
      if (k < 64) continue;
      if (sum > peak) {
        peak = sum;
        countdown = 24;
      } else if (countdown > 0) {
        --countdown;
      }
      const int distance = static_cast<int>(n - fiducial);
      if (peak > kTPeakMin && sum < peak / 3 && countdown == 0) {
        // The 64-frame energy window ends here; the wave ended about half a
        // window earlier.
        cand[nCand++] = {distance - 32, peak};
        peak = 0;
        if (nCand == 4) break;
      }
      if (distance - 32 >= kTStopDistance) break;
    }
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
      if (tDistance > kTMaxDistance || tDistance < 0) tDistance = 0;
    }
    r.nQT = tDistance;
    SearchP(r, fiducial, leadMask);
  }
  m_nLastT = tDistance != 0 ? tDistance : std::min(E, rrAfterFrames - 5);
}

void CIntervalMeter::SearchP(QrsBeatRecord& r, SampleIndex fiducial, int leadMask) {
  const std::int32_t rrFrames = static_cast<std::int32_t>(MsToFrames(std::int64_t(std::max(r.nRR, 0))));
  const int length = std::min(rrFrames - m_nLastT + 8, kPMaxStretch);
  if (length < kPMinStretch) return;
  // The stretch ends 8 frames before the QRS onset; the energy is summed
  // over 16 frames of 8-frame changes (scaled as the T energy, without
  // the shift: a P wave is a tenth of the QRS).
  const SampleIndex begin = fiducial - length;
  const SampleIndex end = fiducial - 8;
  if (begin < 32) return;
  int ring[16] = {};
  int sum = 0;
  SampleIndex regionStart = -1, regionEnd = -1, lastStart = -1, lastEnd = -1;
  for (SampleIndex n = begin - 16, k = 0; n < end; ++n, ++k) {
    int e = 0;
    for (int l = 0; l < 3; ++l) {
      if (!(leadMask & (1 << l))) continue;
      const int d = std::abs(int(m_pSamples[n * 3 + l]) - int(m_pSamples[(n - 8) * 3 + l]));
      e += m_squares[std::min(d, 255)];
    }
    sum += e - ring[k & 15];
    ring[k & 15] = e;
    if (n < begin) continue;
    if (sum > kPThreshold) {
      if (regionStart < 0) regionStart = n;
      regionEnd = n;
    } else if (regionStart >= 0) {
      lastStart = regionStart, lastEnd = regionEnd;
      regionStart = -1;
    }
  }
  if (regionStart >= 0) lastStart = regionStart, lastEnd = regionEnd;
  if (lastStart < 0) return;
  // The summed energy rises about 16 frames after the wave begins and
  // falls 8 frames after its end.
  const SampleIndex onset = std::max(begin, lastStart - 16);
  const SampleIndex width = std::max<SampleIndex>(lastEnd - 8 - onset, 1);
  r.nPQ = static_cast<std::int32_t>(fiducial - onset);
  r.nP = static_cast<std::int32_t>(std::min<SampleIndex>(width, 127));
}
