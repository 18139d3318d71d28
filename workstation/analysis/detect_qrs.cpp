/*
 * Finds QRS complexes in three leads, one frame at a time. Step stores the frame in a ring, rates
 * each lead, and builds two detection functions from samples 656 places back: one from squared
 * slopes, one from products of four slopes. A peak of the first starts a countdown, after which
 * Search looks for the onset in the second and fills m_beat. EndOfBlock updates the leads' ratios
 * and noise state. Finish comes after the last Step and closes open noise.
 */
#include "workstation/analysis/detect_qrs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "workstation/core/mark_types.h"

namespace {

constexpr int kMask = CDetectQRS::kRing - 1;

// a * b / c with a 64-bit product, clamped to int.
inline int MulDiv64(std::int64_t a, std::int64_t b, std::int64_t c) {
  const std::int64_t r = a * b / c;
  return static_cast<int>(std::clamp<std::int64_t>(r, INT32_MIN, INT32_MAX));
}

}  // namespace

CDetectQRS::CDetectQRS() { Reset(); }

CDetectQRS::~CDetectQRS() = default;

void CDetectQRS::Reset() {
  std::memset(m_samples, 0, sizeof m_samples);
  for (int& q : m_quality) q = 0;
  m_nDivisor = 0;
  for (Lead& l : m_lead) l = Lead{};
  std::memset(m_history, 0, sizeof m_history);
  // Must hold the same 16 values as the history, here all zero: EndOfBlock looks up the value that
  // leaves the history in this copy.
  std::memset(m_sorted, 0, sizeof m_sorted);
  m_historyIndex = 0;
  m_allNoisy = 1;
  std::memset(m_v, 0, sizeof m_v);
  std::memset(m_s, 0, sizeof m_s);
  m_k = 0;
  std::memset(m_e, 0, sizeof m_e);
  std::memset(m_r1, 0, sizeof m_r1);
  std::memset(m_b, 0, sizeof m_b);
  std::memset(m_r2, 0, sizeof m_r2);
  m_index8 = 0;
  m_sumE = 0;
  m_sumB = 0;
  m_peak = 0;
  m_countdown = 0;
  m_n = 0;
  m_sinceBeat = 0;
  m_lastOnset = 0;
  m_beat = QrsBeatRecord{};
  m_beat.nShab = 0;
  for (int l = 0; l < 3; ++l) {
    m_sum[l].Init(16);
    m_highPass[l].Init(24);
  }
  m_marks.clear();
}

// For 0 <= x < 2^31 and 1 <= d < 2^31: x / d == (x * m) >> k with
// k = 31 + ceil(log2 d) and m = ceil(2^k / d) (the rounding error of m
// times x stays below 2^k).
void CDetectQRS::SetDivisor(int d) {
  int bits = 0;
  while ((1ll << bits) < d) ++bits;
  m_nDivShift = 31 + bits;
  // For d = 3 the shift is 33 and the multiplier 2863311531; 10 times that, shifted, gives 3. The
  // multiplier is at most 2^32, so the product stays below 2^63.
  m_nDivMagic = ((std::uint64_t(1) << m_nDivShift) + std::uint64_t(d) - 1) / std::uint64_t(d);
  m_nDivisor = d;
}

void CDetectQRS::SetBlockedLeads(const std::int32_t blocked[3]) {
  for (int l = 0; l < 3; ++l) m_blocked[l] = blocked[l];
}

void CDetectQRS::AddNoiseMark(int lead, int start, int duration) {
  MarkRecord m;
  m.nStart = start;
  m.nDur = duration;
  m.nBeats = 2;
  m.nType = static_cast<std::int16_t>(MarkType::NoiseLead1 + lead);
  m_marks.push_back(m);
}

void CDetectQRS::EndOfBlock() {
  int held = 0;
  for (int l = 0; l < 3; ++l) {
    Lead& ld = m_lead[l];
    // The history in block order and, beside it, the same 16 values kept
    // sorted: the new sum replaces the oldest one by a shift, which gives the
    // largest and the 8th smallest without sorting every block.
    int* sorted = m_sorted[l];
    const int old = m_history[l][m_historyIndex];
    const int neu = ld.blockSum;
    m_history[l][m_historyIndex] = neu;
    ld.blockSum = 0;
    int at = 0;
    while (sorted[at] != old) ++at;
    if (neu >= old) {
      while (at + 1 < 16 && sorted[at + 1] < neu) {
        sorted[at] = sorted[at + 1];
        ++at;
      }
    } else {
      while (at > 0 && sorted[at - 1] > neu) {
        sorted[at] = sorted[at - 1];
        --at;
      }
    }
    sorted[at] = neu;
    const int med = sorted[7];
    const int max = sorted[15];
    ld.blockMax = max;
    ld.gainSettled = false;
    // Largest block sum in percent of the 8th smallest: 1500 over 300 gives 500. Sharp complexes
    // on a quiet baseline give high values. When the 8th value is zero the last ratio is kept.
    if (med != 0) ld.ratio = MulDiv64(max, 100, med);
    ld.ratio = std::clamp(ld.ratio, 200, 2000);
    const bool noisy = (ld.ratio < 350 && max > 2500) || max < 4;
    if (ld.step) {
      ld.step = 0;
      ld.hold = kHoldBlocks;
    } else if (noisy) {
      ld.hold = kHoldBlocks;
    }
    const int state = ld.hold > 0 ? 1 : 0;
    if (state != ld.noisy) {
      if (state) {
        ld.noiseStart = m_n;
      } else {
        const int start = ld.noiseStart - 512;
        // Noise found from sample 4096 to 8192 gives a mark that starts at 3584 and is 3696 long.
        if (m_n > 2048 && start > 0) AddNoiseMark(l, start, m_n - ld.noiseStart - 400);
        ld.noiseStart = 0;
      }
      ld.noisy = state;
    }
    if (ld.hold > 0) {
      // Counted down after the state was taken, so the lead gets its weight back one block before
      // its noise state ends.
      --ld.hold;
      ++held;
    }
  }
  m_historyIndex = (m_historyIndex + 1) & 15;
  if (held == 3) m_allNoisy = 1;
}

int CDetectQRS::Step(const std::int16_t* frame) {
  const int i = m_n & kMask;
  std::int16_t* now = m_samples[i];
  // A blocked lead is stored as zeros; once its block sums have sunk below 4, EndOfBlock takes
  // away its weight.
  for (int l = 0; l < 3; ++l) now[l] = m_blocked[l] ? std::int16_t(0) : frame[l];
  ++m_sinceBeat;

  // Derivative, step test and the lead's quality at this sample.
  const std::int16_t* back8 = m_samples[(i - 8) & kMask];
  for (int l = 0; l < 3; ++l) {
    Lead& ld = m_lead[l];
    const int d = (int(now[l]) - int(back8[l])) / 2;
    ld.blockSum += std::abs(d);
    if (d < -800) ld.fall = 48;
    if (d > 800) ld.rise = 48;
    // A steep fall and a steep rise within 48 samples cancel each other, as in a complex; a timer
    // that runs out alone means a lasting jump of the level.
    if (ld.fall > 0 && --ld.fall == 0) {
      if (ld.rise > 0)
        ld.rise = 0;
      else
        ld.step = 1;
    }
    if (ld.rise > 0 && --ld.rise == 0) {
      if (ld.fall > 0)
        ld.fall = 0;
      else
        ld.step = 1;
    }
    m_quality[l] = ld.hold > 0 ? 0 : ld.ratio;
  }

  if ((i & (kBlock - 1)) == 0) EndOfBlock();
  UpdateGains();  // inline: see the header

  // Detection functions.
  const int q0 = m_quality[0], q1 = m_quality[1], q2 = m_quality[2];
  const int sumQ = q0 + q1 + q2;
  int a = 0, bsum = 0;
  if (sumQ > 0) {
    if (sumQ != m_nDivisor) SetDivisor(sumQ);
    const int q[3] = {q0, q1, q2};
    const int k = m_k;
    const std::int16_t* x656 = m_samples[(i - 656) & kMask];
    const std::int16_t* x664 = m_samples[(i - 664) & kMask];
    int amp[3];
    for (int l = 0; l < 3; ++l) {
      const int gain = m_lead[l].gain;
      const int y = m_sum[l].Process(x656[l]);
      const int z = m_highPass[l].Process(y);
      const int v = MulDiv64(z, gain, 1024) / 16;
      m_v[k][l] = v;
      const int g = std::min(std::abs((v - m_v[(k - 8) & 15][l]) / 2), 100);
      a += Divide(q[l] * g * g);
      amp[l] = std::abs(v) + 2 * g;
      const int s = (MulDiv64(int(x656[l]) - int(x664[l]), gain, 1024) / 2) / 32;
      m_s[k][l] = s;
      const int s1 = m_s[(k - 1) & 15][l], s2 = m_s[(k - 2) & 15][l], s3 = m_s[(k - 3) & 15][l];
      // Four successive slopes of one sign: their product (64 bits: four
      // slopes of 216 already pass 2^31), at most 300; else 0. Branch-free,
      // as the signs change from sample to sample.
      const bool same = ((s > 0) & (s1 > 0) & (s2 > 0) & (s3 > 0)) | ((s < 0) & (s1 < 0) & (s2 < 0) & (s3 < 0));
      const std::int64_t prod = std::int64_t(s) * s1 * (std::int64_t(s2) * s3);
      const int u = same ? static_cast<int>(std::min<std::int64_t>(prod, 300)) : 0;
      bsum += Divide(q[l] * u);
    }
    if (q0 > 0 && q1 > 0 && q2 > 0) {
      for (int l = 0; l < 3; ++l) {
        const int o1 = (l + 1) % 3, o2 = (l + 2) % 3;
        // One lead far above the other two clears the first function: amplitudes of 900, 100 and
        // 100 give 225 against 200. The second function is left as it is.
        if (amp[l] / 4 > amp[o1] + amp[o2] && sumQ / 4 < q[o1] + q[o2]) a = 0;
      }
    }
  }

  const int e = a / 32;
  const int j = m_index8;
  m_sumE += e - m_e[(j - 32) & 255];
  m_sumB += bsum - m_b[(j - 32) & 255];
  m_e[j] = e;
  m_b[j] = bsum;
  m_r1[j] = m_sumE;
  m_r2[j] = m_sumB;
  m_index8 = (j + 1) & 255;

  int position = 0;
  const int r1 = m_sumE;
  if (r1 > m_peak) {
    m_peak = r1;
    // The count includes this sample, so Search runs 64 samples after the last new peak, if more
    // than 60 samples have passed since the last beat.
    m_countdown = 65;
  }
  if (m_countdown > 0 && --m_countdown == 0 && m_sinceBeat > 60) Search(position);

  if (m_peak > 6000) m_peak = 6000;
  // The peak sinks by 1/64 a sample, and about twice that above 3500, so a later and lower complex
  // can exceed it: 6000 falls to 5907 and then to 5815.
  if (m_peak > 128) m_peak -= m_peak / 64;
  if (m_peak > 3500) m_peak -= m_peak / 64;
  m_k = (m_k + 1) & 15;
  ++m_n;
  return position;
}

void CDetectQRS::Search(int& position) {
  // The R2 entry of sample n - t is at (m_index8 - 1 - t); the window runs
  // from sample n - 143 (offset 0) to n - 24 (offset 119).
  const int newest = m_index8 - 1;
  const int oldest = newest - 143;
  int t = m_r2[oldest & 255];
  int m = 0;
  for (int off = 1; off < 120; ++off) {
    const int v = m_r2[(oldest + off) & 255];
    if (v > t) {
      t = v;
      m = off;
    }
  }
  const int at = oldest + m;  // ring index of the maximum (unwrapped)
  // The threshold starts at a quarter of the maximum. While the width is above 80 it is raised to
  // a third and then to half, and the width at half is taken even if it is still above 80.
  int divisor = 4;
  int p = 0;
  int w = 0;
  for (;;) {
    const int h = t / divisor;
    int left = 0;
    while (left < 80 && m_r2[(at - left) & 255] >= h) ++left;
    int right = 0;
    while (right < 80 && m_r2[(at + right) & 255] >= h) ++right;
    // For m_n = 10000, m = 60 and left = 20 the onset is 9464, and p becomes 9476.
    const int onset = m_n - left + m - 576;
    w = left + right - 4;
    m_beat.nWidth = w;
    // A return from here on leaves the position at 0 but the width already changed, so m_beat
    // describes a new beat only after a Step that returned a position.
    if (t < 2200) return;
    p = (onset - m_lastOnset >= 80) ? onset + 12 : 0;
    if (w < 20) return;
    --divisor;
    if (!(w > 80 && divisor != 1)) break;
  }
  if (p == 0) return;

  const int onset = p - 12;
  m_lastOnset = onset;
  m_beat.nPos = onset;
  m_beat.nRhythm = 0;
  int flags = 0;
  for (int l = 0; l < 3; ++l)
    if (m_quality[l] == 0) flags |= 1 << l;
  if (m_allNoisy || (flags & 7) == 7) {
    flags |= QrsBeatRecord::kFlagAllNoisy;
    m_allNoisy = 0;
  }
  m_beat.nFlags = flags;
  // With p = 9476 and w = 40 these are samples 9218, 9268 and 9292.
  const std::int16_t* iso = m_samples[(p - 258) & kMask];
  const std::int16_t* jpt = m_samples[(p + w - 248) & kMask];
  const std::int16_t* st = m_samples[(p + w - 224) & kMask];
  for (int l = 0; l < 3; ++l) {
    m_beat.nIso[l] = iso[l];
    m_beat.nJ[l] = jpt[l];
    m_beat.nST[l] = st[l];
  }
  m_sinceBeat = 0;
  position = p;
}

void CDetectQRS::Finish() {
  for (int l = 0; l < 3; ++l) {
    Lead& ld = m_lead[l];
    // Here 0 means no open noise. A mark closed at the end runs from the noise start to the last
    // sample, without the shifts that EndOfBlock applies.
    if (ld.noiseStart != 0) {
      AddNoiseMark(l, ld.noiseStart, m_n - ld.noiseStart);
      ld.noiseStart = 0;
    }
  }
}
