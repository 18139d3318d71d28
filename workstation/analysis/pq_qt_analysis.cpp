/*
 * Turns per-beat P, P-Q and Q-T lengths into per-bin means in ms, histograms, modes and cumulative
 * percentages. Both passes share one scheme: WalkBins gives beats to a collect callback, which
 * buffers their values and counts them in the distributions, and calls a close callback, which
 * averages the buffer and stores the means through SeriesAccum. Only after the walk do the series
 * statistics, modes and percentages follow. The done flag is set last, once the text callback has
 * returned.
 */
#include "workstation/analysis/pq_qt_analysis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "platform/arith.h"
#include "platform/oletime.h"
#include "workstation/core/age_norms.h"
#include "workstation/core/quorvel_doc.h"

namespace {

// Beats beyond this number in one bin still enter the distributions but not the bin's mean.
constexpr int kCollect = 256;

// Statistics of one series over the closed bins.
struct SeriesAccum {
  PqQtSeries* series;
  std::int64_t sum = 0, sumSq = 0;

  // A 0 is written as an empty bin but never becomes the minimum or enters the sums. Strict
  // comparisons keep the earliest bin when values tie.
  void Store(int bin, std::int32_t v) {
    series->values[bin] = v;
    PqQtStats& s = series->stats;
    if (v > s.nMax) s.nMax = v, s.nMaxBin = bin;
    if (v > 0 && v < s.nMin) s.nMin = v, s.nMinBin = bin;
    if (v > 0) sum += v, sumSq += std::int64_t(v) * v;
  }
  // The caller supplies n, its count of filled bins; in the Q-T pass the bins with a QTc set the
  // divisor for all three series.
  void Finish(std::int64_t n) {
    PqQtStats& s = series->stats;
    if (n > 0) s.nMean = static_cast<std::int32_t>(sum / n);
    // Example: 400, 410 and 420 ms give (3 x 504500 - 1230 x 1230) / 6 = 100, so nSD is 10.
    if (n > 2) {
      // Exact 64-bit sums: var = (n sum(x^2) - (sum x)^2) / (n (n - 1)).
      const std::int64_t var = (n * sumSq - sum * sum) / (n * (n - 1));
      s.nSD = var > 0 ? static_cast<std::int32_t>(std::sqrt(static_cast<double>(var))) : 0;
    }
  }
};

// Beats of the bin being collected: up to three values each.
struct Collection {
  std::array<std::array<std::int32_t, kCollect>, 3> v{};
  int n = 0;
};

// The common bin scheme: walks the list, calls collect(beat, collection)
// for every beat that is not an artefact and close(bin, collection) when a
// beat of another bin arrives.
template <class Collect, class Close>
void WalkBins(const std::vector<QrsBeatRecord>& beats, std::int32_t binLen, Collect collect, Close close) {
  if (binLen <= 0) return;
  Collection c;
  std::int64_t current = 0;
  for (const QrsBeatRecord& b : beats) {
    if (b.nPos < 0) continue;  // damaged record: no bin
    const std::int64_t bin = b.nPos / binLen;
    // Ending the walk here relies on beats sorted by position, since later ones can then only lie
    // further out.
    if (bin >= kPqQtBins) break;
    // If the first beat lies in bin 3, bin 0 is closed with an empty collection and stores 0.
    if (bin != current) {
      close(static_cast<int>(current), c);
      c.n = 0;
      current = bin;
    }
    // Tested after the bin change, so an artefact can still close the bin before it.
    if (b.nClass == BeatClass::Artefact) continue;
    collect(b, c);
  }
}

// Mode (first index of the largest count) and cumulative percentages.
void Mode(const std::int32_t* dist, int size, std::int32_t* mode) {
  mode[0] = 0, mode[1] = 0;
  for (int i = 0; i < size; ++i)
    if (dist[i] > mode[1]) mode[0] = i, mode[1] = dist[i];
}
// Returns the full count, which the callers use as the divisor for ToPercent; the 64-bit run
// saturates instead of wrapping.
std::int32_t Cumulate(const std::int32_t* dist, std::int32_t* cum, int size) {
  std::int64_t run = 0;
  for (int i = 0; i < size; ++i) {
    run += dist[i];
    cum[i] = static_cast<std::int32_t>(std::min<std::int64_t>(run, INT_MAX));
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(run, INT_MAX));
}
void ToPercent(std::int32_t* cum, int size, std::int32_t total) {
  if (total == 0) return;
  for (int i = 0; i < size; ++i) cum[i] = platform::MulDiv(cum[i], 100, total);
}

void ClearPass(PqQtSeries& s) { s = PqQtSeries{}; }

// A bin value in ms from a mean; a damaged record's huge values saturate.
std::int32_t Narrow(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX - 1)); }

}  // namespace

// The table is computed once, on the first call. Entry 320 stands for an R-R of 1.0 s: 1000 x
// log10(10.7) rounds to 1029.
std::int32_t ExpectedQTEntry(int i) {
  static const std::array<std::int32_t, 1024> table = [] {
    std::array<std::int32_t, 1024> t{};
    for (int k = 0; k < 1024; ++k) {
      const double rr = 0.2 + 0.0025 * k;
      t[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(std::lround(1000 * std::log10(10 * (rr + 0.07))));
    }
    return t;
  }();
  return table[static_cast<std::size_t>(std::clamp(i, 0, 1023))];
}

// The factor is in thousandths. Sex matters only from 45 years on; below that the age alone
// decides.
std::int32_t ExpectedQTFactor(int ageYears, int sexCode) {
  if (ageYears < 0) return 385;  // age unknown: the adults' factor, as the age norms take the adults' row
  if (ageYears < 15) return 375;
  if (ageYears < 45) return 385;
  return sexCode == 1 ? 380 : 390;
}

int PatientAgeYears(const CQuorvelDoc& doc) {
  if (doc.m_patient.nBirthStatus != 0) return -1;
  const int age = AgeInYears(doc.m_timeStart, doc.m_patient.dtBirth);
  return age < 0 ? -1 : age;
}

void RaschetPQ(const std::vector<QrsBeatRecord>& beats, PqQtResults& r, const PqQtStatTextFn& writeStatText) {
  if (r.bPQDone) return;
  ClearPass(r.p);
  ClearPass(r.pq);
  // The passes count by incrementing in place, so earlier counts must be zeroed first.
  std::fill(std::begin(r.distP), std::end(r.distP), 0);
  std::fill(std::begin(r.distPQ), std::end(r.distPQ), 0);
  std::fill(std::begin(r.cumP), std::end(r.cumP), 0);
  std::fill(std::begin(r.cumPQ), std::end(r.cumPQ), 0);

  SeriesAccum p{&r.p}, pq{&r.pq};
  std::int64_t n = 0;
  const auto collect = [&](const QrsBeatRecord& b, Collection& c) {
    // Beats without a P wave are buffered too, because close compares their number with the beats
    // that have one.
    if (c.n < kCollect) {
      c.v[0][static_cast<std::size_t>(c.n)] = b.nP;
      c.v[1][static_cast<std::size_t>(c.n)] = b.nPQ;
      ++c.n;
    }
    if (b.nP > 0) {
      ++r.distP[std::min(b.nP, 127)];
      ++r.distPQ[std::clamp(b.nPQ, 0, 127)];
    }
  };
  const auto close = [&](int bin, const Collection& c) {
    std::int64_t k = 0, sumP = 0, sumPQ = 0;
    for (int i = 0; i < c.n; ++i) {
      if (c.v[0][static_cast<std::size_t>(i)] == 0) continue;
      ++k;
      sumP += c.v[0][static_cast<std::size_t>(i)];
      sumPQ += c.v[1][static_cast<std::size_t>(i)];
    }
    std::int64_t meanP = 0, meanPQ = 0;
    // The integer quotient decides: 59 beats with 10 P waves give 5 and pass, 60 give 6 and the
    // bin stores 0.
    if (k > 0 && c.n / k <= 5) meanP = sumP / k, meanPQ = sumPQ / k;
    const std::int32_t vp = Narrow(FramesToMs(meanP)), vpq = Narrow(FramesToMs(meanPQ));
    p.Store(bin, vp);
    pq.Store(bin, vpq);
    if (vp > 0) ++n;
  };
  WalkBins(beats, r.nPQBinLen, collect, close);
  p.Finish(n);
  pq.Finish(n);

  Mode(r.distP, 128, r.modes[PqQtMode::P]);
  Mode(r.distPQ, 128, r.modes[PqQtMode::PQ]);
  r.nPTotal = Cumulate(r.distP, r.cumP, 128);
  Cumulate(r.distPQ, r.cumPQ, 128);
  ToPercent(r.cumP, 128, r.nPTotal);
  // nPTotal fits here as well, because collect adds to distP and distPQ together.
  ToPercent(r.cumPQ, 128, r.nPTotal);
  if (writeStatText) writeStatText(r);
  r.bPQDone = 1;
}

void RaschetQT(const std::vector<QrsBeatRecord>& beats, int ageYears, int sexCode, PqQtResults& r,
               const PqQtStatTextFn& writeStatText) {
  if (r.bQTDone) return;
  const std::int32_t factor = ExpectedQTFactor(ageYears, sexCode);
  ClearPass(r.qtc);
  ClearPass(r.rr);
  ClearPass(r.qt);
  for (std::int32_t* d : {r.distQT, r.distQTc, r.distDev, r.cumQTc, r.cumDev}) std::fill(d, d + 256, 0);

  SeriesAccum qtc{&r.qtc}, rr{&r.rr}, qt{&r.qt};
  std::int64_t n = 0;
  const auto collect = [&](const QrsBeatRecord& b, Collection& c) {
    const std::int64_t rrSum = std::int64_t(b.nRR) + b.nRRNext;
    const std::int64_t m = rrSum / 2;
    // Mean of the R-R before and after the beat, less the 80 frames (200 ms) at which the table
    // starts.
    const auto index = static_cast<int>(std::clamp<std::int64_t>(MsToFrames(m) - 80, 0, 1023));
    // With a mean R-R of 1000 ms: 1029 x 385 / 1000 = 396 ms.
    const std::int32_t expected = ExpectedQTEntry(index) * factor / 1000;  // ms
    // Without a positive R-R sum the QTc cannot be computed: 0 (no value).
    std::int32_t corrected = 0;
    if (rrSum > 0 && b.nQT > 0) {
      // Half the sum, in seconds, is the mean R-R. Example: R-R of 640 and 640 ms give 0.64, root
      // 0.8, so a Q-T of 144 frames becomes 180.
      const double v = b.nQT / std::sqrt(static_cast<double>(rrSum) * 0.0005);
      // The cap keeps the conversion to 32 bits in range when a tiny R-R meets a huge Q-T.
      corrected = static_cast<std::int32_t>(std::min(v, 1e9));
    }
    if (c.n < kCollect) {
      c.v[0][static_cast<std::size_t>(c.n)] = corrected;
      c.v[1][static_cast<std::size_t>(c.n)] = b.nRR;
      c.v[2][static_cast<std::size_t>(c.n)] = b.nQT;
      ++c.n;
    }
    if (b.nQT > 0) {
      // A Q-T without a computable QTc counts at index 0, so the three distributions hold equally
      // many beats and nQTcTotal can also scale cumDev.
      ++r.distQTc[std::clamp(corrected, 0, 255)];
      ++r.distQT[std::min(b.nQT, 255)];
      // Example: Q-T 168 frames against an expected 396 ms (158 frames) lands at 138; index 128
      // means no deviation.
      ++r.distDev[std::clamp<std::int64_t>(std::int64_t(b.nQT) - MsToFrames(expected) + 128, 0, 255)];
    }
  };
  const auto close = [&](int bin, const Collection& c) {
    std::int64_t k = 0, sumC = 0, sumRR = 0, sumQT = 0;
    for (int i = 0; i < c.n; ++i) {
      const auto I = static_cast<std::size_t>(i);
      // R-R and Q-T are averaged over the same beats as the QTc, so the three means of a bin
      // belong together.
      if (c.v[0][I] == 0) continue;
      ++k;
      sumC += c.v[0][I];
      sumRR += c.v[1][I];
      sumQT += c.v[2][I];
    }
    std::int64_t meanC = 0, meanRR = 0, meanQT = 0;
    if (k > 0 && c.n / k <= 5) meanC = sumC / k, meanRR = sumRR / k, meanQT = sumQT / k;
    const std::int32_t vc = Narrow(FramesToMs(meanC));
    qtc.Store(bin, vc);
    // R-R is already in ms, unlike the two frame values beside it.
    rr.Store(bin, Narrow(meanRR));
    qt.Store(bin, Narrow(FramesToMs(meanQT)));
    if (vc > 0) ++n;
  };
  WalkBins(beats, r.nQTBinLen, collect, close);
  qtc.Finish(n);
  rr.Finish(n);
  qt.Finish(n);

  Mode(r.distQT, 256, r.modes[PqQtMode::QT]);
  Mode(r.distQTc, 256, r.modes[PqQtMode::QTc]);
  Mode(r.distDev, 256, r.modes[PqQtMode::Deviation]);
  r.nQTcTotal = Cumulate(r.distQTc, r.cumQTc, 256);
  Cumulate(r.distDev, r.cumDev, 256);
  ToPercent(r.cumQTc, 256, r.nQTcTotal);
  ToPercent(r.cumDev, 256, r.nQTcTotal);
  if (writeStatText) writeStatText(r);
  r.bQTDone = 1;
}

namespace {
// An existing block is reused with its bin lengths and done flags; a new one starts with the
// defaults.
PqQtResults& DocBlock(CQuorvelDoc& doc) {
  if (!doc.m_pqqt) {
    doc.m_pqqt = std::make_shared<PqQtResults>();
  }
  return *doc.m_pqqt;
}
}  // namespace

void RaschetPQ(CQuorvelDoc& doc, const PqQtStatTextFn& writeStatText) {
  RaschetPQ(doc.m_listQRS, DocBlock(doc), writeStatText);
}

void RaschetQT(CQuorvelDoc& doc, const PqQtStatTextFn& writeStatText) {
  RaschetQT(doc.m_listQRS, PatientAgeYears(doc), doc.m_patient.nSex, DocBlock(doc), writeStatText);
}
