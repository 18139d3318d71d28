#include "workstation/bp/osc_context.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

std::int16_t Clamp16(std::int64_t v) {
  return std::int16_t(std::clamp<std::int64_t>(v, INT16_MIN, INT16_MAX));
}

// Mean of the middle half of `values[0..k)` after sorting (k > 3).
std::int32_t MiddleHalfMean(std::int32_t* values, int k) {
  std::sort(values, values + k);
  const int q = k / 4;
  std::int64_t sum = 0;
  for (int i = q; i <= k - q - 1; ++i) sum += values[i];
  return std::int32_t(sum / (k - 2 * q));
}

}  // namespace

void OscContext::OscReset() {
  auto filtered = m_filtered;
  auto energy = m_energy;
  *this = OscContext();
  m_filtered = filtered;
  m_energy = energy;
}

void OscContext::ClearEnvelope() {
  m_envelope.fill(0);
  m_nEnvelopeMax = 0;
}

double OscContext::OscPower(double x, int k) {
  double r = 1.0;
  for (int i = 0; i < k; ++i) r *= x;
  return r;
}

void OscContext::OscPulseDetect(std::int16_t x) {
  const int n = m_n;
  if (n >= kMaxSamples) return;

  // 1. Input ring and the 8-sample difference.
  m_input[n & 255] = x;
  const int back8 = m_input[(n - 8) & 255];
  const int d = x - back8;

  // 2. Step detector: a pressure step holds the filter input at the value
  // before the step until the cuff has settled again.
  if (d < -50 || d > 50) {
    if (m_nHold == 0) m_nHeldValue = back8;
    m_nHold = 64;
    if (x < 800) m_nHold = 96;
    if (x < 480) m_nHold += 32;
    if (d < -100 && !m_bDropSeen) {
      m_bDropSeen = true;
      m_nPhase1 = m_nPulses;
      m_nPulses = kPhase2First;
      m_nDrop = n;
    }
  }

  // 3. Value fed to the filter.
  std::int32_t v = x;
  if (m_nHold > 0) {
    --m_nHold;
    if (m_nHold == 0) {
      m_held.fill(x);
      m_nHeldSum = 256 * std::int32_t(x);
      if (m_bDropSeen) ++m_nStepCounter;
    } else {
      v = m_nHeldValue;
    }
  }

  // 4. High-pass (value 128 back minus the 256-sample mean) and two
  // boxcar smoothings.
  m_nHeldSum += v - m_held[n & 255];
  m_held[n & 255] = v;
  const std::int32_t y = m_held[(n - 128) & 255] - (m_nHeldSum >> 8);
  m_nSum16 += y - m_ring16[n & 15];
  m_ring16[n & 15] = y;
  m_nSum8 += m_nSum16 - m_ring8[n & 7];
  m_ring8[n & 7] = m_nSum16;
  const std::int32_t f = m_nSum8 >> 3;

  // 5. Slope energy and beat detection.
  if (n >= 320) {
    const int out = n - kFilterDelay;
    if (std::size_t(out) < m_filtered.size()) m_filtered[out] = Clamp16(f);
    m_f[n & 63] = f;
    const std::int32_t slope = f - m_f[(n - 7) & 63];
    std::int32_t e = 0;
    if (slope >= 17) {
      const std::int32_t s = std::min(slope, 63);
      e = (s * s) >> 3;
    }
    m_e[n & 7] = e;
    const std::int32_t energy = e + m_e[(n - 2) & 7];
    if (std::size_t(out) < m_energy.size()) m_energy[out] = Clamp16(energy);

    if (energy >= m_nPrevE && energy != 0) {
      m_nSinceRise = 0;
      m_nLastRiseE = energy;
    } else if (m_nSinceRise < 32 && m_nLastRiseE > 60) {
      ++m_nSinceRise;
    }
    m_nPrevE = energy;

    bool stored = false;
    if (m_nRefractory == 0) {
      if (m_nSinceRise > 8 && m_e[(n - 7) & 7] > 30) {
        m_nRefractory = 33;
        const int limit = m_bDropSeen ? kPulseEntries : kPhase2First;
        if (n > 512 && x > 264 && m_nPulses < limit) {
          StorePulse();
          stored = true;
        }
      }
    } else {
      --m_nRefractory;
    }
    ++m_nSincePulse;

    // 6. Stop position (shown on the signal page only).
    UpdateStop(x, stored);
  }

  m_n = n + 1;
}

void OscContext::StorePulse() {
  const int n = m_n;
  int kMin = 0, kMax = 0;
  std::int32_t vMin = m_f[n & 63], vMax = vMin;
  for (int k = 1; k < 50; ++k) {
    const std::int32_t v = m_f[(n - k) & 63];
    if (v < vMin) { vMin = v; kMin = k; }
    if (k < 16 && v > vMax) { vMax = v; kMax = k; }
  }
  Pulse& p = m_pulses[m_nPulses];
  p.nPeakPos = Clamp16(n - kMax - kFilterDelay);
  const int trough = n - kMin - kFilterDelay;
  p.nTroughPos = Clamp16(trough);
  p.nAmplitude = Clamp16(std::int64_t(vMax) - vMin);
  p.nState = kValid;
  p.nStep = m_nStepCounter;
  std::int32_t sum = 0;
  for (int t = trough - 3; t <= trough; ++t) sum += m_held[t & 255];
  p.nPressure = Clamp16(sum / 4);
  m_nSincePulse = 0;
  ++m_nPulses;
}

void OscContext::UpdateStop(int x, bool stored) {
  if (x <= 480 || m_nStop != kNoStop) return;
  const int n = m_n;
  if (stored) {
    const std::int32_t amp = m_pulses[m_nPulses - 1].nAmplitude;
    m_nAmpSum += amp - m_amp[m_nAmpIndex];
    m_amp[m_nAmpIndex] = amp;
    m_nAmpIndex = (m_nAmpIndex + 1) & 3;
    if (m_nAmpSum > m_nAmpSumMax) {
      m_nAmpSumMax = m_nAmpSum;
    } else if (x > 1000 && m_nAmpSum < m_nAmpSumMax / 2) {
      m_nStop = n + 320;
    }
  }
  if (m_nSincePulse > 640) {
    if ((x > 1000 && m_nPulses > 10) || (x > 1280 && m_nPulses > 4) || x > 1440) m_nStop = n + 200;
  }
}

void OscContext::OscPulseRate() {
  std::int32_t intervals[64];
  int k = 0;
  const int count = std::min(m_nPulses, kPulseEntries);
  for (int i = 1; i < count && k < 64; ++i) {
    if (m_pulses[i].nState != kValid) continue;
    intervals[k++] = m_pulses[i].nPeakPos - m_pulses[i - 1].nPeakPos;
  }
  if (k > 3) {
    const std::int32_t mean = MiddleHalfMean(intervals, k);
    // A non-positive mean interval (pulse positions out of order) is no rate.
    if (mean > 0) {
      m_nMeanInterval = mean;
      m_nRate = 9600 / mean;
    }
  }
}

void OscContext::OscRejectArtefacts() {
  if (m_nMeanInterval == 0) return;
  const int count = std::min(m_nPulses, kPulseEntries);
  if (count <= 0) return;
  auto ratioOk = [this](int interval) {
    const std::int64_t ratio = std::int64_t(interval) * 100 / m_nMeanInterval;
    return ratio >= 65 && ratio <= 155;
  };

  // 1. Backward walk from the last pulse (its interval is 0: it starts
  // rejected and step 2 may restore it).
  int valid = 0;
  for (int i = count - 1; i >= 0; --i) {
    const int interval = i == count - 1 ? 0 : m_pulses[i + 1].nPeakPos - m_pulses[i].nPeakPos;
    if (valid > 5 && i < count - 1 &&
        (interval > 480 || m_pulses[i].nPressure - m_pulses[i + 1].nPressure > 80)) {
      for (int j = i; j >= 0; --j)
        if (m_pulses[j].nState == kValid) m_pulses[j].nState = kRejected;
      break;
    }
    if (ratioOk(interval)) {
      ++valid;
    } else {
      m_pulses[i].nState = kRejected;
    }
  }

  // 2. The pulse after the last valid one comes back when its interval fits.
  for (int i = count - 1; i >= 1; --i) {
    if (m_pulses[i].nState != kValid) continue;
    if (i + 1 < count && ratioOk(m_pulses[i + 1].nPeakPos - m_pulses[i].nPeakPos))
      m_pulses[i + 1].nState = kValid;
    break;
  }

  // 3. Forward walk: a long gap after enough good pulses ends the run.
  valid = 0;
  for (int i = 0; i < count; ++i) {
    if (i >= 1 && valid > 10 && m_pulses[i].nPeakPos - m_pulses[i - 1].nPeakPos > 480) {
      for (int j = i; j < count; ++j) m_pulses[j].nState = kRejected;
      break;
    }
    if (m_pulses[i].nState == kValid) ++valid;
  }

  // 4. Amplitude outliers against the typical neighbour difference.
  std::int32_t diffs[64];
  int k = 0;
  for (int i = 1; i < count && k < 64; ++i)
    diffs[k++] = std::abs(m_pulses[i].nAmplitude - m_pulses[i - 1].nAmplitude);
  if (k > 3) {
    const std::int32_t meanDiff = MiddleHalfMean(diffs, k);
    if (meanDiff != 0) {
      int prev = 0;
      for (int i = 1; i < count; ++i) {
        if (m_pulses[i].nState != kValid) continue;
        const std::int64_t diff = std::abs(m_pulses[i].nAmplitude - m_pulses[prev].nAmplitude);
        if (diff * 100 / meanDiff > 520) {
          m_pulses[i].nState = kOutlier;
        } else {
          prev = i;
        }
      }
    }
  }
}

void OscContext::OscMergeRuns() {
  const int end = std::min(m_nEnd, kPulseEntries);
  int i = kPhase2First;
  while (i < end) {
    int j = i;
    while (j < end && m_pulses[j].nStep == m_pulses[i].nStep) ++j;
    const int c = j - i;
    int iMax = -1, iMin = -1;
    if (c >= 3) {
      iMax = i;
      iMin = i;
      for (int k = i + 1; k < j; ++k) {
        if (m_pulses[k].nAmplitude > m_pulses[iMax].nAmplitude) iMax = k;
        if (m_pulses[k].nAmplitude < m_pulses[iMin].nAmplitude) iMin = k;
      }
      // All amplitudes equal: leave out two different entries all the same.
      if (iMin == iMax) iMin = iMax + 1;
    }
    std::int64_t sumP = 0, sumA = 0;
    for (int k = i; k < j; ++k) {
      if (k == iMax || k == iMin) continue;
      sumP += m_pulses[k].nPressure;
      sumA += m_pulses[k].nAmplitude;
    }
    const int divisor = c >= 3 ? c - 2 : c;
    m_pulses[i].nPressure = Clamp16(sumP / divisor);
    m_pulses[i].nAmplitude = Clamp16(sumA / divisor);
    for (int k = i + 1; k < j; ++k) m_pulses[k].nState = kRejected;
    i = j;
  }
}

void OscContext::OscEnvelopeFit(int first) {
  m_bFitted = false;
  m_nFitPoints = 0;
  const int end = std::min(PassEnd(first), kPulseEntries);

  // 1. Points (pressure, amplitude) of the valid pulses, sorted by pressure.
  int m = 0;
  for (int i = first; i < end && m < kMaxFitPoints; ++i) {
    if (m_pulses[i].nState != kValid) continue;
    m_fitX[m] = m_pulses[i].nPressure;
    m_fitY[m] = m_pulses[i].nAmplitude;
    ++m;
  }
  {
    std::array<int, kMaxFitPoints> order{};
    for (int i = 0; i < m; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.begin() + m,
                     [this](int a, int b) { return m_fitX[a] < m_fitX[b]; });
    std::array<std::int32_t, kMaxFitPoints> xs{}, ys{};
    for (int i = 0; i < m; ++i) {
      xs[i] = m_fitX[order[i]];
      ys[i] = m_fitY[order[i]];
    }
    m_fitX = xs;
    m_fitY = ys;
  }
  m_nFitPoints = m;
  if (m < 6) return;

  // 2. Normal equations of the degree-5 least-squares polynomial, solved by
  // Gaussian elimination in natural order.
  constexpr int N = 6;
  double a[N][N + 1] = {};
  for (int p = 0; p < m; ++p) {
    const double x = m_fitX[p];
    const double y = m_fitY[p];
    for (int i = 0; i < N; ++i) {
      for (int j = 0; j < N; ++j) a[i][j] += OscPower(x, i + j);
      a[i][N] += y * OscPower(x, i);
    }
  }
  for (int c = 0; c < N; ++c) {
    const double pivot = a[c][c];
    // A vanishing pivot (all pressures nearly equal) gives no envelope.
    if (!std::isfinite(pivot) || std::fabs(pivot) < 1e-300) return;
    for (int r = c + 1; r < N; ++r) {
      const double factor = a[r][c] / pivot;
      for (int j = c; j <= N; ++j) a[r][j] -= factor * a[c][j];
    }
  }
  std::array<double, N> coef{};
  for (int r = N - 1; r >= 0; --r) {
    double s = a[r][N];
    for (int j = r + 1; j < N; ++j) s -= a[r][j] * coef[j];
    coef[r] = s / a[r][r];
    if (!std::isfinite(coef[r])) return;
  }
  m_coef = coef;

  // 3. Envelope by mmHg between the second smallest and the second largest
  // pressure, then extended down and up while it keeps falling. Every index
  // is kept inside the table whatever pressures the trace held.
  Envelope env{};
  bool ok = true;
  auto value = [&](int k, std::int32_t& out) {
    const double v = Polynomial(8.0 * k);
    if (!std::isfinite(v) || v > INT16_MAX || v < INT16_MIN) {
      ok = false;
      return false;
    }
    out = std::int32_t(v);  // truncation toward zero
    return true;
  };
  const int kLow = m_fitX[1] / 8;
  const int kHigh = m_fitX[m - 2] / 8;
  for (int k = std::max(kLow, 0); k < std::min(kHigh, kEnvelopeSize); ++k) {
    std::int32_t v;
    if (!value(k, v)) break;
    env[k] = std::int16_t(v);
  }
  if (ok) {
    const int lo = std::max(m_fitX[0] / 8 - 15, 20);
    for (int k = std::min(kLow - 1, kEnvelopeSize - 2); k >= lo; --k) {
      std::int32_t v;
      if (!value(k, v)) break;
      if (v < 1 || v > env[k + 1]) break;
      env[k] = std::int16_t(v);
    }
  }
  if (ok) {
    const int hi = std::min(m_fitX[m - 1] / 8 + 15, 295);
    for (int k = std::max(kHigh, 1); k <= hi; ++k) {
      std::int32_t v;
      if (!value(k, v)) break;
      if (v < 1 || v > env[k - 1]) break;
      env[k] = std::int16_t(v);
    }
  }
  if (!ok) return;  // a fit that leaves the value range gives no envelope
  m_envelope = env;
  m_bFitted = true;
}

double OscContext::Polynomial(double x) const {
  double s = 0.0;
  for (int i = 0; i < 6; ++i) s += m_coef[i] * OscPower(x, i);
  return s;
}

void OscContext::OscSysDia(int first) {
  int maxValue = 0, km = 0;
  for (int k = 0; k < kEnvelopeSize; ++k) {
    if (m_envelope[k] > maxValue) {
      maxValue = m_envelope[k];
      km = k;
    }
  }
  m_nEnvelopeMax = maxValue;
  int sys = 0, dia = 0;
  if (maxValue > 0) {
    const int sysLevel = maxValue * 590 / 1024;
    const int diaLevel = maxValue * 600 / 1024;
    // Systolic: up from the maximum; an empty index first ends the walk at
    // the last filled one.
    int last = km;
    sys = -1;
    for (int k = km + 1; k < kEnvelopeSize; ++k) {
      if (m_envelope[k] == 0) { sys = last; break; }
      if (m_envelope[k] <= sysLevel) { sys = k; break; }
      last = k;
    }
    if (sys < 0) sys = last;
    // Diastolic: down from the maximum; an empty index first is taken.
    for (int k = km - 1; k >= 0; --k) {
      if (m_envelope[k] == 0 || m_envelope[k] <= diaLevel) { dia = k; break; }
    }
    if (sys != 0 && sys - dia < 21) dia = 0;
  }

  // Fit variance over the pass's points; the smallest of the passes is kept.
  if (m_bFitted && m_nFitPoints > 1) {
    std::int64_t sumR = 0, sumR2 = 0;
    bool ok = true;
    for (int p = 0; p < m_nFitPoints; ++p) {
      const double r = m_fitY[p] - Polynomial(m_fitX[p]);
      if (!std::isfinite(r) || std::fabs(r) > 1e9) { ok = false; break; }
      const std::int64_t ri = std::int64_t(r);
      sumR += ri;
      sumR2 += ri * ri;
    }
    std::int64_t variance = INT32_MAX;
    if (ok) {
      const std::int64_t mean = sumR / m_nFitPoints;
      variance = (sumR2 - mean * mean) / m_nFitPoints;
    }
    const std::int32_t v32 = std::int32_t(std::clamp<std::int64_t>(variance, INT32_MIN, INT32_MAX));
    if (first == 0 || !m_bVarianceSet || v32 < m_nVariance) m_nVariance = v32;
    m_bVarianceSet = true;
  }

  if (first == 0) {
    m_nSys1 = sys;
    m_nDia1 = dia;
  } else {
    m_nSys2 = sys;
    m_nDia2 = dia;
  }
}

void OscContext::OscCombine() {
  const int s1 = m_nSys1, d1 = m_nDia1, s2 = m_nSys2, d2 = m_nDia2;
  int s = 0, d = 0;
  if (s1 && d1) {
    s = s1;
    d = d1;
    if (s2 && std::abs(s1 - s2) <= 16) s = (s1 + s2) / 2;
    if (d2 && std::abs(d1 - d2) <= 12) d = (d1 + d2) / 2;
  } else if (s2 && d2) {
    s = s2;
    d = d2;
    if (s1 && std::abs(s1 - s2) <= 16) s = (s1 + s2) / 2;
    if (d1 && std::abs(d1 - d2) <= 11) d = (d1 + d2) / 2;
  } else {
    if (s1 && d2) { s = s1; d = d2; }
    if (s2 && d1) { s = s2; d = d1; }
    if (s - d < 20) { s = 0; d = 0; }
  }
  m_nSys = s;
  m_nDia = d;
}

void OscContext::OscErrorCode() {
  if (m_nVariance > 1500) m_nError = 33;
  else if (m_nRate == 0) m_nError = 6;
  else if (m_nDia == 0) m_nError = 7;
  else if (m_nSys == 0) m_nError = 8;
  else if (m_nSys <= m_nDia || m_nSys - m_nDia > 105 || m_nSys - m_nDia < 20) m_nError = 9;
  else m_nError = 0;
}

void OscContext::OscSplitPasses() {
  const int end = std::min(m_nPulses, kPulseEntries);
  m_nEnd = end;
  m_nPulses = m_nPhase1;
  if (m_nPhase1 == 0) {
    if (m_bDropSeen) {
      // A fast drop before any phase-1 pulse: the trace holds one phase
      // only, whose pulses sit from entry 64. Move them to the front so
      // that the single pass sees them instead of 64 empty entries.
      const int c = std::max(end - kPhase2First, 0);
      for (int i = 0; i < c; ++i) m_pulses[i] = m_pulses[kPhase2First + i];
      for (int i = c; i < kPulseEntries; ++i) m_pulses[i] = Pulse{};
      m_nEnd = c;
    }
    m_nPhase1 = m_nEnd;
    m_nPulses = m_nEnd;
  }
}
