/*
 * Turns a list of classified beats into heart-rate-variability indices, once for the whole record
 * and again for the period on display. The whole-record pass cuts the list into segments, feeds
 * usable beats to AddBeat, and at each cut StoreSegment writes the indices and spectrum of the
 * finished segment into HrvResults. SetPeriod then either reloads one segment or accumulates a
 * period's beats and averages the stored spectra. Both paths use the same accumulators, m_tach and
 * m_nSegment, so each overwrites what the other left. The order is fixed: reset, AddBeat per beat,
 * CalcTimeIndices once; ResampleSegment must come before CalcSpectrum.
 */
#include "workstation/analysis/hrv_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/arith.h"
#include "workstation/core/quorvel_doc.h"

namespace {

constexpr std::int32_t kNotComputed = platform::kNotComputed;

// The R-R before a beat as a duration; a damaged or sentinel value (not
// positive, INT_MAX) counts as no time at all.
std::int64_t Rr(const QrsBeatRecord& b) { return (b.nRR > 0 && b.nRR != INT_MAX) ? b.nRR : 0; }

// Unconfirmed classes count as ectopic too, so a doubtful beat stays out of the NN sums and the
// resampled series.
bool EctopicClass(std::int32_t c) {
  return c == BeatClass::Supraventricular || c == BeatClass::Ventricular ||
         c == BeatClass::VentricularUnconfirmed || c == BeatClass::SupraventricularUnconfirmed;
}

// The double root can be off by one for large v, so the two loops correct it to the exact floor;
// 128-bit products keep (r + 1)^2 from overflowing.
std::int64_t ISqrt(std::int64_t v) {
  if (v <= 0) return 0;
  auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(v)));
  while (__int128(r) * r > v) --r;
  while (__int128(r + 1) * (r + 1) <= v) ++r;
  return r;
}

// A power or band sum as a stored value: INT_MAX is reserved for "not
// computable", so larger values stop just below it.
std::int32_t Clip(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX - 1)); }

// Stored form of an index: negative values and those counted over too few
// intervals are "not computable".
std::int32_t Stored(std::int32_t v, bool enough) { return (enough && v >= 0) ? v : kNotComputed; }

// The sleep times are in seconds on the clock of m_timeStart; the window is in samples from the
// start of the record. Without a positive sleep length the window stays not valid, which SetPeriod
// turns into an empty range.
NightWindow DocNight(const CQuorvelDoc& doc) {
  NightWindow w;
  const std::int64_t s = doc.m_patient.nSleepStart, e = doc.m_patient.nSleepEnd;
  if (e > s) {
    w.valid = true;
    w.begin = (s - doc.m_timeStart) * kSampleRate;
    w.end = w.begin + (e - s) * kSampleRate;
  }
  return w;
}

}  // namespace

CHrvEngine::CHrvEngine() { SetProps(HRVProp{}); }

// An existing positive bin width is kept, because it belongs to the period shown; SetPeriod and
// the pass set it themselves.
void CHrvEngine::SetProps(const HRVProp& props) {
  // The profile is outside input: a zero bin width would divide by zero,
  // a trim of half the beats or more would cross the range bounds.
  m_props = props;
  m_props.nHistStep5Min = std::clamp(props.nHistStep5Min, 1, 1000);
  m_props.nHistStepLong = std::clamp(props.nHistStepLong, 1, 1000);
  m_props.nHistMinRR = std::max(props.nHistMinRR, 0);
  m_props.nRangePercent = std::clamp(props.nRangePercent, 0, 49);
  if (m_nBinWidth < 1) m_nBinWidth = m_props.nHistStep5Min;
}

// Ectopic and premature beats are usable: they count in the histograms and the scatterogram, while
// AddBeat keeps them out of the NN sums.
bool CHrvEngine::IsUsable(const QrsBeatRecord& b) {
  return b.nClass != BeatClass::Artefact && (b.nFlags & QrsBeatRecord::kFlagsUnusable) == 0 && Rr(b) > 0;
}

bool CHrvEngine::IsNormal(const QrsBeatRecord& b) {
  return IsUsable(b) && (b.nRhythm & QrsBeatRecord::kRhythmPremature) == 0 && !EctopicClass(b.nClass);
}

// Looser than IsNormal: the premature rhythm bit is not tested, so such a beat still shapes the
// resampled series if its class is not ectopic.
bool CHrvEngine::IsGood(const QrsBeatRecord& b) {
  return (b.nFlags & QrsBeatRecord::kFlagsUnusable) == 0 && b.nClass != BeatClass::Artefact &&
         !EctopicClass(b.nClass) && Rr(b) > 0;
}

void CHrvEngine::AddBeat(const QrsBeatRecord& b) {
  const std::int32_t rr = static_cast<std::int32_t>(Rr(b));
  ++m_nBeats;
  // Intervals beyond the last bin collect in it. With a width of 25, 810 ms falls into bin 32.
  const int bin = std::clamp(rr / std::max(m_nBinWidth, 1), 0, 1023);
  if (++m_hist[bin] > m_nModeCount) {
    m_nModeCount = m_hist[bin];
    m_nModeBin = bin;
  }
  // Bins of 2.5 ms, one sample period, which is why CalcTimeIndices can pass a bin difference to
  // FramesToMs. 800 ms falls into bin 320, and 1278 ms or more into the last bin, 511.
  ++m_fineHist[std::clamp(static_cast<int>(std::int64_t(2) * rr / 5), 0, 511)];
  const bool normal = (b.nRhythm & QrsBeatRecord::kRhythmPremature) == 0 && !EctopicClass(b.nClass);
  // An interval is NN only when the beat before it was normal too, and a difference needs three
  // normal beats in a row. For normal beats of 800, 810 and 870 ms the first only sets m_nPrevNN,
  // the second adds one NN interval, and the third adds another plus the difference 60, which also
  // counts in m_nNN50.
  if (normal && m_nPrevNN != 0) {
    ++m_nNN;
    m_nSumNN += rr;
    m_nSumNN2 += std::int64_t(rr) * rr;
    if (m_nPrevNN2 != 0) {
      const std::int64_t d = std::int64_t(rr) - m_nPrevNN;
      if (d > 50 || d < -50) ++m_nNN50;
      m_nSumSD2 += d * d;
      ++m_nSD;
    }
  }
  m_nPrevNN2 = m_nPrevNN;
  // Zero marks "no normal predecessor", so an ectopic beat breaks the chain for the interval after
  // it and for the next two differences.
  m_nPrevNN = normal ? rr : 0;
}

int CHrvEngine::CalcTimeIndices() {
  // Number of beats trimmed from each end of the fine histogram. With 400 beats and 5 percent t is
  // 20, so lo is the bin holding the 21st shortest interval and hi the one holding the 21st
  // longest.
  const std::int64_t t = std::int64_t(m_props.nRangePercent) * m_nBeats / 100;
  int lo = 0, hi = 511;
  std::int64_t run = 0;
  for (int b = 0; b < 512; ++b)
    if ((run += m_fineHist[b]) > t) {
      lo = b;
      break;
    }
  run = 0;
  for (int b = 511; b >= 0; --b)
    if ((run += m_fineHist[b]) > t) {
      hi = b;
      break;
    }
  m_nRange = FramesToMs(hi - lo);
  m_nModeBinOut = m_nModeBin;
  m_nModeCountOut = m_nModeCount;

  // -1 means "too few intervals" here; Stored later turns it into kNotComputed.
  m_nSDNN = m_nRMSSD = m_nPNN50 = -1;
  if (m_nNN > 1) {
    // Sample standard deviation from the exact sums: (n.sum(x^2) -
    // sum(x)^2) / (n(n-1)). Truncated means would add up to (mean
    // fraction) x 2 x mean of spurious variance (28 ms for 800/801 ms).
    const __int128 n = m_nNN;
    const __int128 num = n * m_nSumNN2 - __int128(m_nSumNN) * m_nSumNN;
    const __int128 var = num > 0 ? num / (n * (n - 1)) : 0;
    m_nSDNN = Clip(ISqrt(static_cast<std::int64_t>(std::min<__int128>(var, INT64_MAX))));
    m_nSumNN /= m_nNN;
    m_nSumNN2 /= m_nNN;
  }
  if (m_nSD != 0) {
    // First the mean square, then its root, both in the same field, so a second call would work on
    // a value already reduced.
    m_nSumSD2 = ISqrt(m_nSumSD2 / m_nSD);
    m_nRMSSD = Clip(m_nSumSD2);
  }
  m_nPNN50 = m_nNN != 0 ? platform::MulDiv(m_nNN50, 100, m_nNN) : 0;
  return m_nRange;
}

// Does not touch m_scatter, m_tach or the spectrum; LoadSegment and AccumulatePeriod clear the
// scatterogram themselves.
void CHrvEngine::ResetAccumulators() {
  std::memset(m_hist, 0, sizeof m_hist);
  std::memset(m_fineHist, 0, sizeof m_fineHist);
  m_nBeats = 0;
  m_nModeBinOut = m_nModeCountOut = 0;
  m_nRange = 0;
  m_nModeBin = m_nModeCount = 0;
  m_nNN = 0;
  m_nSumNN = m_nSumNN2 = m_nSumSD2 = 0;
  m_nSD = m_nNN50 = 0;
  m_nPrevNN = m_nPrevNN2 = 0;
  m_nSDNN = m_nRMSSD = m_nPNN50 = 0;
}

// Walks the beats from the segment's start and samples their R-R series every 293 ms,
// interpolating linearly between good intervals; 1024 samples span 300032 ms, just over a segment.
// T is the time consumed so far, p the sample's offset inside the current span, left and right the
// R-R values at its ends.
std::int32_t CHrvEngine::ResampleSegment(const Beats& beats, const HrvResults& results) {
  std::memset(m_tach, 0, sizeof m_tach);
  if (m_nSegment < 0 || m_nSegment >= kHrvMaxSegments) return 0;
  const std::int32_t first = results.segFirst[m_nSegment];
  if (first < 0 || static_cast<std::size_t>(first) >= beats.size()) return 0;
  const std::int32_t firstPos = beats[static_cast<std::size_t>(first)].nPos;

  std::size_t next = static_cast<std::size_t>(first);
  std::int64_t T = 0;
  bool prevGood = false;  // the first beat counts as having a bad predecessor
  bool runOpen = false;
  std::int64_t runStart = 0, runLen = 0, longStart = 0, longLen = 0, badTotal = 0;
  std::int64_t lastRR = 0;
  // Consumes one beat; true when its interval is good.
  const auto consume = [&]() {
    const QrsBeatRecord& b = beats[next++];
    lastRR = Rr(b);
    T += lastRR;
    const bool good = IsGood(b);
    // An interval lies between two beats, so it needs both to be good: one ectopic beat spoils its
    // own interval and the next.
    const bool intervalGood = good && prevGood;
    prevGood = good;
    if (intervalGood) {
      runOpen = false;
      return true;
    }
    badTotal += lastRR;
    if (!runOpen) {
      runOpen = true;
      // T already includes this interval, so its start lies lastRR earlier.
      runStart = T - lastRR;
      runLen = 0;
    }
    runLen += lastRR;
    if (runLen > longLen) {
      longLen = runLen;
      longStart = runStart;
    }
    return false;
  };

  // Skips to the first good interval. Its end gives the index of the first real sample; the
  // samples before it are filled in after the loop.
  while (next < beats.size() && T <= kHrvSegmentMs)
    if (consume()) break;

  const std::int64_t i0 = T / kHrvTachStepMs;
  int i = static_cast<int>(std::min<std::int64_t>(i0, kHrvTachSamples));
  std::int64_t left = lastRR, right = lastRR, span = right, p = 0;
  if (T < kHrvSegmentMs) {
    while (next < beats.size() && T <= kHrvSegmentMs && i < kHrvTachSamples) {
      m_tach[i] = static_cast<std::int32_t>(span > 0 ? left + (right - left) * p / span : right);
      if (++i >= kHrvTachSamples) break;
      p += kHrvTachStepMs;
      // The sample has passed the end of the span. With intervals of 800 and 1000 ms, p runs 0,
      // 293, 586, 879; 879 exceeds 800, so p becomes 79 in the next span and the sample is 800 +
      // 200 * 79 / 1000 = 815.
      if (p > span) {
        p -= span;
        left = right;
        span = 0;
        // Bad intervals are bridged: a bad run is consumed whole, with the
        // good interval that ends it.
        while (next < beats.size() && T <= kHrvSegmentMs) {
          const bool good = consume();
          span += lastRR;
          if (good && p <= span) break;
        }
        right = lastRR;
      }
    }
  }
  // Fills the samples before the first good interval with the first computed value and those after
  // the last with the last one, so the ends add no step to the spectrum.
  const int head = static_cast<int>(std::clamp<std::int64_t>(i0, 0, kHrvTachSamples - 1));
  for (int j = 0; j < head; ++j) m_tach[j] = m_tach[head];
  if (i > 0)
    for (int j = i; j < kHrvTachSamples; ++j) m_tach[j] = m_tach[i - 1];

  // Too much bridged time makes the spectrum meaningless: one bad run over 15 s, or shorter runs
  // when the bad total is large. The run is blanked, and -1 in the first sample tells CalcSpectrum
  // to give up; real samples are never negative. The mark goes in last because the blanked stretch
  // may start at sample 0.
  if (longLen > 15000 || (badTotal > 20000 && longLen > 10000) || (badTotal > 80000 && longLen > 5000)) {
    const std::int64_t a = std::clamp<std::int64_t>(longStart / kHrvTachStepMs - 1, 0, kHrvTachSamples - 1);
    const std::int64_t b =
        std::clamp<std::int64_t>(a + longLen / kHrvTachStepMs + 2, 0, kHrvTachSamples - 1);
    for (std::int64_t j = a; j < b; ++j) m_tach[j] = 0;
    m_tach[0] = -1;
  }
  return firstPos;
}

// Reads m_tach as ResampleSegment left it. Bins are 0.00333 Hz apart, so the band limits 12, 45
// and 120 lie at 0.04, 0.15 and 0.4 Hz; bins above 120 count only in the total.
void CHrvEngine::CalcSpectrum() {
  if (m_tach[0] == -1) {
    std::memset(m_spectrum, 0, sizeof m_spectrum);
    std::memset(m_spectrumSeg, 0, sizeof m_spectrumSeg);
    m_nTP = m_nVLF = m_nLF = m_nHF = m_nLFHF = kNotComputed;
    return;
  }
  std::array<double, 152> power;
  HrvPowerSpectrum(m_tach, m_props.nSpectrumWindow, power);
  m_spectrum[0] = m_spectrumSeg[0] = 0;
  m_nPeakBin = 0;
  m_nPeakPower = 0;
  std::int64_t tp = 0, vlf = 0, lf = 0, hf = 0;
  for (int k = 1; k < kHrvSpectrumBins; ++k) {
    // The power is capped while still a double, since converting an out-of-range double to an
    // integer is undefined.
    const std::int32_t P = Clip(static_cast<std::int64_t>(std::min(power[k], 2.0e9)));
    m_spectrum[k] = m_spectrumSeg[k] = P;
    if (k == 1 || P > m_nPeakPower) {
      m_nPeakPower = P;
      m_nPeakBin = k;
    }
    tp += P;
    if (k <= 12)
      vlf += P;
    else if (k <= 45)
      lf += P;
    else if (k <= 120)
      hf += P;
  }
  m_nTP = Clip(tp), m_nVLF = Clip(vlf), m_nLF = Clip(lf), m_nHF = Clip(hf);
  // LF/HF is stored in percent: LF 500 and HF 250 give 200.
  m_nLFHF = m_nHF != 0 ? Clip(std::int64_t(m_nLF) * 100 / m_nHF) : 0;
}

// Cells are 5 ms wide, row for the current interval and column for the previous one: 800 ms after
// 850 ms goes to [160][170]. Cell 0 means "no predecessor", so the first beat, or one after a beat
// without a valid R-R, is not plotted. Counts stop at 65535 instead of wrapping.
void CHrvEngine::AddScatter(const QrsBeatRecord& b, bool usable, int& prevCell) {
  const int cell = static_cast<int>(std::clamp<std::int64_t>(Rr(b) / 5, 0, 399));
  if (usable && prevCell != 0 && m_scatter[cell][prevCell] != UINT16_MAX) ++m_scatter[cell][prevCell];
  prevCell = cell;
}

// Rebuilds the histograms and the scatterogram from the beats, with a fresh 300000 ms sum from the
// segment's first beat. SDNN, RMSSD and pNN50 are then taken from the stored results, which hold
// kNotComputed where the segment had too few intervals.
std::int32_t CHrvEngine::LoadSegment(const Beats& beats, const HrvResults& results) {
  if (beats.empty()) return 0;
  ResetAccumulators();
  std::memset(m_scatter, 0, sizeof m_scatter);
  if (m_nSegment < 0 || m_nSegment >= kHrvMaxSegments) return 0;
  const std::int32_t first = results.segFirst[m_nSegment];
  if (first < 0 || static_cast<std::size_t>(first) >= beats.size()) return 0;
  std::int64_t sum = 0;
  int prevCell = 0;
  for (std::size_t j = static_cast<std::size_t>(first); j + 1 < beats.size(); ++j) {
    const QrsBeatRecord& b = beats[j];
    sum += Rr(b);
    if (sum > kHrvSegmentMs) break;
    const bool usable = IsUsable(b);
    if (usable) AddBeat(b);
    AddScatter(b, usable, prevCell);
  }
  CalcTimeIndices();
  const int s = m_nSegment;
  m_nSDNN = results.series[HrvSeriesId::SDNN].values[s];
  m_nRMSSD = results.series[HrvSeriesId::RMSSD].values[s];
  m_nPNN50 = results.series[HrvSeriesId::PNN50].values[s];
  std::memcpy(m_spectrum, results.spectrum[s], sizeof m_spectrum);
  m_nTP = results.series[HrvSeriesId::TP].values[s];
  m_nVLF = results.series[HrvSeriesId::VLF].values[s];
  m_nLF = results.series[HrvSeriesId::LF].values[s];
  m_nHF = results.series[HrvSeriesId::HF].values[s];
  m_nLFHF = results.series[HrvSeriesId::LFHF].values[s];
  const std::int32_t firstPos = ResampleSegment(beats, results);
  CalcSpectrum();
  return firstPos;
}

// An empty range skips nothing, which is how the whole record is expressed. Day is the complement
// of the sleep window; beats exactly on a bound belong to both day and night.
bool CHrvEngine::PeriodSkips(std::int64_t pos) const {
  if (!(m_nPeriodBeg < m_nPeriodEnd)) return false;
  if (m_nPeriod == HrvPeriod::Day) return m_nPeriodBeg < pos && pos < m_nPeriodEnd;
  return pos < m_nPeriodBeg || pos > m_nPeriodEnd;
}

void CHrvEngine::AccumulatePeriod(const Beats& beats, const HrvResults& results) {
  if (beats.empty()) return;
  ResetAccumulators();
  std::memset(m_scatter, 0, sizeof m_scatter);
  const std::int32_t first = results.segFirst[0];
  if (first < 0 || static_cast<std::size_t>(first) >= beats.size()) return;
  int prevCell = 0;
  for (std::size_t j = static_cast<std::size_t>(first); j + 1 < beats.size(); ++j) {
    const QrsBeatRecord& b = beats[j];
    if (PeriodSkips(b.nPos)) continue;
    const bool usable = IsUsable(b);
    if (usable) AddBeat(b);
    AddScatter(b, usable, prevCell);
  }

  std::memset(m_spectrum, 0, sizeof m_spectrum);
  m_nTP = m_nVLF = m_nLF = m_nHF = m_nLFHF = 0;
  std::int64_t spec[kHrvSpectrumBins] = {};
  std::int64_t tp = 0, vlf = 0, lf = 0, hf = 0, n = 0;
  const int segments = std::clamp(results.nSegments, 0, kHrvMaxSegments);
  for (int k = 0; k < segments; ++k) {
    // A segment is placed by its nominal start, k times 120000 samples, not by the position of its
    // first beat.
    if (PeriodSkips(std::int64_t(k) * kHrvSegmentFrames)) continue;
    // Segments without a spectrum must stay out of the mean, or their INT_MAX would swamp the
    // sums.
    if (results.series[HrvSeriesId::TP].values[k] == kNotComputed) continue;
    for (int i = 0; i < kHrvSpectrumBins; ++i) spec[i] += results.spectrum[k][i];
    tp += results.series[HrvSeriesId::TP].values[k];
    vlf += results.series[HrvSeriesId::VLF].values[k];
    lf += results.series[HrvSeriesId::LF].values[k];
    hf += results.series[HrvSeriesId::HF].values[k];
    ++n;
  }
  if (n > 0) {
    for (int i = 0; i < kHrvSpectrumBins; ++i) m_spectrum[i] = Clip(spec[i] / n);
    m_nTP = Clip(tp / n), m_nVLF = Clip(vlf / n), m_nLF = Clip(lf / n), m_nHF = Clip(hf / n);
    // Ratio of the averaged bands, not the average of the segments' ratios.
    m_nLFHF = m_nHF != 0 ? Clip(std::int64_t(m_nLF) * 100 / m_nHF) : 0;
  } else {
    m_nTP = -1;
  }
  CalcTimeIndices();
}

// Returns before changing the period fields when the request cannot be met, so the view keeps its
// previous period; only the profile has been reloaded by then.
HrvPeriodResult CHrvEngine::SetPeriod(const CQuorvelDoc& doc, const HrvResults& results, int period,
                                      const std::function<bool()>& ask) {
  if (period < HrvPeriod::Record || period >= HrvPeriod::None) return HrvPeriodResult::Ignored;
  SetProps(doc.theHRVProp);
  const NightWindow night = DocNight(doc);
  std::int64_t beg = night.valid ? night.begin : 0, end = night.valid ? night.end : 0;
  if ((period == HrvPeriod::Day || period == HrvPeriod::Night) && !(beg < end))
    return HrvPeriodResult::NoSleepInterval;
  if (period == HrvPeriod::Interval) {
    if (ask && !ask()) return HrvPeriodResult::Ignored;
    // The bounds are read after the dialog has returned, and the selection is clamped to the three
    // stored intervals.
    const std::size_t sel = static_cast<std::size_t>(std::clamp(doc.m_nIntervalSel, 0, 2));
    beg = (doc.m_timeIntervalBeg[sel] - doc.m_timeStart) * kSampleRate;
    end = beg + (doc.m_timeIntervalEnd[sel] - doc.m_timeIntervalBeg[sel]) * kSampleRate;
  }
  if (period == HrvPeriod::Record) {
    beg = 0;
    end = doc.m_nSamples;
  }
  m_nPeriod = period;
  m_nPeriodBeg = beg;
  m_nPeriodEnd = end;
  // 1440000 samples are twelve nominal segments, one hour; longer periods use the long-record bin
  // width.
  m_nBinWidth = (end - beg <= 1440000) ? m_props.nHistStep5Min : m_props.nHistStepLong;
  if (period == HrvPeriod::Segment) {
    m_nBinWidth = m_props.nHistStep5Min;
    m_nSegment = static_cast<int>(std::clamp<SampleIndex>(doc.m_nCurPos / kHrvSegmentFrames, 0, kHrvMaxSegments - 1));
    LoadSegment(doc.m_listQRS, results);
  } else {
    // The real length was needed only to choose the bin width; 0 and 0 make PeriodSkips accept
    // every beat.
    if (period == HrvPeriod::Record) m_nPeriodBeg = m_nPeriodEnd = 0;
    AccumulatePeriod(doc.m_listQRS, results);
  }
  return HrvPeriodResult::Done;
}

// The pass leaves the working block and m_nSegment at its last segment, so the period must be
// computed again afterwards.
void CHrvEngine::Recalc(const CQuorvelDoc& doc, HrvResults& results) {
  RaschetHRV5Min(doc, results);
  SetPeriod(doc, results, m_nPeriod);
}

void CHrvEngine::RaschetHRV5Min(const CQuorvelDoc& doc, HrvResults& results) {
  if (!doc.HasRecord() || doc.m_listQRS.empty() || results.bComputed == 1) return;
  SetProps(doc.theHRVProp);
  RaschetHRV5Min(doc.m_listQRS, results, DocNight(doc));
}

// Expects segFirst[s] to be set and the accumulators to hold exactly this segment's beats.
void CHrvEngine::StoreSegment(const Beats& beats, HrvResults& results, int s) {
  m_nSegment = s;
  ResampleSegment(beats, results);
  CalcSpectrum();
  std::memcpy(results.spectrum[s], m_spectrum, sizeof m_spectrum);
  const int range = CalcTimeIndices();
  const bool enoughNN = m_nNN >= m_props.nHistMinRR;
  const bool enoughBeats = m_nBeats >= m_props.nHistMinRR;
  HrvSeries* v = results.series;
  v[HrvSeriesId::SDNN].values[s] = Stored(m_nSDNN, enoughNN);
  v[HrvSeriesId::RMSSD].values[s] = Stored(m_nRMSSD, enoughNN);
  v[HrvSeriesId::PNN50].values[s] = Stored(m_nPNN50, enoughNN);
  v[HrvSeriesId::TP].values[s] = m_nTP;
  v[HrvSeriesId::VLF].values[s] = m_nVLF;
  v[HrvSeriesId::LF].values[s] = m_nLF;
  v[HrvSeriesId::HF].values[s] = m_nHF;
  v[HrvSeriesId::LFHF].values[s] = m_nLFHF;
  v[HrvSeriesId::Beats].values[s] = Stored(m_nBeats, enoughBeats);
  // The mode is stored as the lower edge of its bin: bin 32 at width 25 gives 800 ms.
  v[HrvSeriesId::Mode].values[s] = Stored(m_nModeBin * m_nBinWidth, enoughBeats);
  v[HrvSeriesId::ModeCount].values[s] = Stored(m_nModeCount, enoughBeats);
  v[HrvSeriesId::Range].values[s] = Stored(range, enoughBeats);
}

void CHrvEngine::RaschetHRV5Min(const Beats& beats, HrvResults& results, const NightWindow& night) {
  const std::int32_t savedWidth = m_nBinWidth;
  results.Clear();
  // Set before the length test, so a list too short to analyse is not tried again.
  results.bComputed = 1;
  if (beats.size() < 3) return;
  // Starting at a full segment makes the first beat open segment 0 with t at 0.
  std::int64_t t = kHrvSegmentMs;
  int s = -1;
  for (std::size_t j = 2; j < beats.size(); ++j) {
    const QrsBeatRecord& b = beats[j];
    const std::int64_t rr = Rr(b);
    // The beat that reaches the limit starts the next segment, and the overshoot is carried over:
    // with t at 299600 and an R-R of 900, t becomes -400 and then 500, so the boundaries do not
    // drift.
    if (t + rr >= kHrvSegmentMs) {
      if (s >= 0) StoreSegment(beats, results, s);
      ResetAccumulators();
      t -= kHrvSegmentMs;
      ++s;
      m_nBinWidth = m_props.nHistStep5Min;
      if (s >= kHrvMaxSegments) break;  // at most 2048 segments; later beats are not analysed
      results.segFirst[s] = static_cast<std::int32_t>(j);
    }
    if (IsUsable(b)) AddBeat(b);
    t += rr;
  }
  // The last, incomplete segment has a start index but no stored values; s equals the number of
  // complete ones.
  results.nSegments = std::clamp(s, 0, kHrvMaxSegments);
  for (int i = 0; i < 12; ++i) {
    results.series[i].nCount = results.nSegments;
    results.series[i].nStep = kHrvSegmentFrames;
    CalcSeriesStatistics(results.series[i], night);
  }
  // The pass used its own bin width; the view's is put back.
  m_nBinWidth = savedWidth;
}
