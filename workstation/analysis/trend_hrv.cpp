/*
 * Accumulates trends from a stream of beats: R-R variability in 5-minute segments, ectopic beats
 * per bin, and R-R and S-T levels per time step. Reset() derives the settings in use and clears
 * everything, AddBeat() takes the beats in order of position, and Finish() stores the steps still
 * open. Segments advance by summed R-R time, whereas bins and steps follow the beat's position, so
 * the two can drift apart in a damaged record. Segments and steps without a result hold kNone.
 */
#include "workstation/analysis/trend_hrv.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/profile.h"

namespace {

constexpr std::string_view kOptions = "Options";
constexpr std::string_view kPropKeys[3] = {"TrendRR_Prop", "TrendST_Prop", "TrendEX_Prop"};
constexpr std::int32_t kNone = platform::kNotComputed;
constexpr int kRingSize = 128;
// S-T levels are in ADC units of 5 microvolts (200 a millivolt).
constexpr std::int64_t kMicrovoltsPerUnit = 5;
// Longest R-R taken as it is (10 minutes); damaged or hand-edited records
// may hold anything, and the sums must not overflow.
constexpr std::int32_t kMaxRR = 600000;

// Rounds down: 99 gives 9, and zero or a negative value gives 0. The floating-point root may be
// off by one for large values, so the two loops correct it in exact integers.
std::int32_t IntSqrt(std::int64_t v) {
  if (v <= 0) return 0;
  auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(v)));
  while (r * r > v) --r;
  while ((r + 1) * (r + 1) <= v) ++r;
  return static_cast<std::int32_t>(std::min<std::int64_t>(r, INT_MAX - 1));
}

// The lower limits keep later divisions and modulo operations from a zero divisor; the upper limit
// on nCycles keeps ring indexes inside the rings. For example, 0 minutes and 500 cycles become 1
// and 128.
TrendProps Sanitised(TrendProps p) {
  p.bNoArtefacts = p.bNoArtefacts != 0 ? 1 : 0;
  p.nMinutes = std::clamp<std::int32_t>(p.nMinutes, 1, 600);
  p.nCycles = std::clamp<std::int32_t>(p.nCycles, 1, kRingSize);
  return p;
}

bool IsArtefactClass(std::int32_t c) { return c == BeatClass::Artefact || c == BeatClass::ArtefactUnconfirmed; }

// Counts full bins only: 3600 s in 5-minute bins give 12, but 3599 s are 59 whole minutes and give
// 11.
std::int32_t BinCount(std::int64_t recordSeconds, std::int32_t minutes) {
  if (recordSeconds <= 0) return 0;
  return static_cast<std::int32_t>(std::min<std::int64_t>(recordSeconds / 60 / minutes, CTrendHRV::kTrendBins));
}

}  // namespace

CTrendHRV::CTrendHRV(platform::Profile* profile) : m_profile(profile) {
  // Loading comes first because Reset() copies m_props into the values in use.
  if (profile) LoadProps(*profile);
  Reset(0);
}

CTrendHRV::~CTrendHRV() = default;

// The new properties take effect at the next Reset(); until then AddBeat() goes on with the old
// ones. Without a profile nothing is written and the result is true.
bool CTrendHRV::SetProps(const TrendProps& rr, const TrendProps& st, const TrendProps& ex) {
  m_props = {rr, st, ex};
  return !m_profile.p || SaveProps(*m_profile.p);
}

void CTrendHRV::LoadProps(const platform::Profile& profile) {
  for (int k = 0; k < 3; ++k) {
    std::uint8_t raw[12];
    // A missing entry or one of another size leaves the current properties of that trend in place.
    if (!profile.GetBinaryExact(kOptions, kPropKeys[k], raw, sizeof raw)) continue;
    std::int32_t v[3];
    // Three 32-bit values, lowest byte first, whatever the machine's byte order: bytes 20, 0, 0, 0
    // give 20. SaveProps() writes the same layout.
    for (int i = 0; i < 3; ++i)
      v[i] = static_cast<std::int32_t>(std::uint32_t(raw[i * 4]) | std::uint32_t(raw[i * 4 + 1]) << 8 |
                                       std::uint32_t(raw[i * 4 + 2]) << 16 | std::uint32_t(raw[i * 4 + 3]) << 24);
    m_props[static_cast<std::size_t>(k)] = TrendProps{v[0], v[1], v[2]};
  }
}

bool CTrendHRV::SaveProps(platform::Profile& profile) const {
  bool ok = true;
  for (int k = 0; k < 3; ++k) {
    const TrendProps& p = m_props[static_cast<std::size_t>(k)];
    const std::int32_t v[3] = {p.bNoArtefacts, p.nMinutes, p.nCycles};
    std::uint8_t raw[12];
    for (int i = 0; i < 3; ++i)
      for (int b = 0; b < 4; ++b) raw[i * 4 + b] = static_cast<std::uint8_t>(std::uint32_t(v[i]) >> (8 * b));
    // The write stands before `&& ok`, so one failed key does not keep the others from being
    // written.
    ok = profile.WriteBinary(kOptions, kPropKeys[k], raw, sizeof raw) && ok;
  }
  return ok;
}

void CTrendHRV::Reset(std::int64_t recordSeconds) {
  // The stored properties go back to the profile unchanged; the values
  // used are limited to sane ranges.
  m_use = {Sanitised(m_props[0]), Sanitised(m_props[1]), Sanitised(m_props[2])};

  m_nSD.fill(kNone);
  m_nRMSSD.fill(kNone);
  m_nSegments = 0;
  // Minima start at kNone, which has to be larger than real results so that the first one replaces
  // it.
  m_nMaxSD = 0, m_nMaxSDSeg = 0, m_nMinSD = kNone, m_nMinSDSeg = 0;
  m_nMaxRMSSD = 0, m_nMaxRMSSDSeg = 0, m_nMinRMSSD = kNone, m_nMinRMSSDSeg = 0;
  m_nSumSD = 0, m_nCountSD = 0, m_nDiffs = 0, m_nDiffs50 = 0;

  m_nEXBins = BinCount(recordSeconds, m_use[2].nMinutes);
  m_nSupra.fill(0), m_nVentr.fill(0), m_nEctopic.fill(0);
  m_nMaxSupra = 0, m_nMaxSupraBin = 0, m_nMaxVentr = 0, m_nMaxVentrBin = 0;
  m_nMaxEctopic = 0, m_nMaxEctopicBin = 0;

  m_nRRSteps = BinCount(recordSeconds, m_use[0].nMinutes);
  m_nRRMin.fill(kNone), m_nRRMean.fill(kNone), m_nRRMax.fill(kNone);

  m_nSTSteps = BinCount(recordSeconds, m_use[1].nMinutes);
  for (auto& lead : m_nST) lead.fill(kNone);
  m_nSTMax.fill(0), m_nSTMaxBin.fill(0), m_nSTMin.fill(0), m_nSTMinBin.fill(0);
  // S-T levels may be negative, so a starting 0 cannot mark an empty extreme; this flag does it
  // instead.
  m_bSTFound.fill(false);

  m_nSegTime = 0, m_nSegBeats = 0, m_nSegSum = 0, m_nSegSumSq = 0, m_nSegSumDiff2 = 0;
  m_nLastRR = 1000;

  // -1 means that no step is open yet, and closing it stores nothing.
  m_nRRStep = -1;
  m_rrMean = {};
  m_nRRStepMin = kNone, m_nRRStepMax = 0;
  m_rrRing.fill(0);
  m_nRRRingSum = 0, m_nRRRingN = 0, m_nRRRingIdx = 0;

  m_nSTStep = -1;
  m_stMean = {};
  for (auto& ring : m_stRing) ring.fill(0);
  m_nSTRingSum.fill(0);
  m_nSTRingN.fill(0), m_nSTRingIdx.fill(0);
}

void CTrendHRV::CloseSegment() {
  if (m_nSegments < kTrendBins) {
    const int s = m_nSegments;
    if (m_nSegBeats > 5) {
      // Exact 64-bit sums: var = (n sum(RR^2) - (sum RR)^2) / (n (n - 1)).
      const std::int64_t n = m_nSegBeats;
      // Six beats alternating 800 and 1000 ms have sum 5400 and square sum 4920000: (29520000 -
      // 29160000) / 30 = 12000, so SD is 109. With six differences of 200 ms, RMSSD is 200.
      const std::int64_t var = (n * m_nSegSumSq - m_nSegSum * m_nSegSum) / (n * (n - 1));
      const std::int32_t sd = IntSqrt(var);
      const std::int32_t rmssd = IntSqrt(m_nSegSumDiff2 / n);
      m_nSD[s] = sd;
      m_nRMSSD[s] = rmssd;
      if (sd > m_nMaxSD) m_nMaxSD = sd, m_nMaxSDSeg = s;
      if (sd < m_nMinSD) m_nMinSD = sd, m_nMinSDSeg = s;
      if (rmssd > m_nMaxRMSSD) m_nMaxRMSSD = rmssd, m_nMaxRMSSDSeg = s;
      if (rmssd < m_nMinRMSSD) m_nMinRMSSD = rmssd, m_nMinRMSSDSeg = s;
      m_nSumSD += sd;
      ++m_nCountSD;
    } else {
      // Too few usable beats (none, or 1 to 5): no result.
      m_nSD[s] = kNone;
      m_nRMSSD[s] = kNone;
    }
    // A segment without a result still takes its slot, so later segments keep their place in time.
    ++m_nSegments;
  }
  m_nSegBeats = 0;
  m_nSegSum = m_nSegSumSq = m_nSegSumDiff2 = 0;
}

void CTrendHRV::CloseRRStep() {
  // A step past the last slot is dropped here, as is one that received no beats.
  if (m_nRRStep < 0 || m_nRRStep >= kTrendBins || m_rrMean.n == 0) return;
  const auto s = static_cast<std::size_t>(m_nRRStep);
  m_nRRMean[s] = static_cast<std::int32_t>(m_rrMean.sum / m_rrMean.n);
  m_nRRMin[s] = m_nRRStepMin;
  m_nRRMax[s] = m_nRRStepMax;
}

// Reopening an earlier step would overwrite its stored values with those of the later beats alone,
// so positions must not run backwards across steps.
void CTrendHRV::EnterRRStep(std::int64_t step) {
  if (step == m_nRRStep) return;
  CloseRRStep();
  m_nRRStep = step;
  m_rrMean = {};
  m_nRRStepMin = kNone, m_nRRStepMax = 0;
}

void CTrendHRV::CloseSTStep() {
  if (m_nSTStep < 0 || m_nSTStep >= kTrendBins) return;
  const int s = static_cast<int>(m_nSTStep);
  for (int l = 0; l < kLeads; ++l) {
    const StepAccum& a = m_stMean[static_cast<std::size_t>(l)];
    if (a.n == 0) continue;
    const auto v = static_cast<std::int32_t>(a.sum / a.n);
    m_nST[static_cast<std::size_t>(l)][static_cast<std::size_t>(s)] = v;
    const auto L = static_cast<std::size_t>(l);
    // The first value of a lead sets both extremes: -50 becomes maximum and minimum although both
    // fields start at 0. The flag may therefore be set only after both tests.
    if (!m_bSTFound[L] || v > m_nSTMax[L]) m_nSTMax[L] = v, m_nSTMaxBin[L] = s;
    if (!m_bSTFound[L] || v < m_nSTMin[L]) m_nSTMin[L] = v, m_nSTMinBin[L] = s;
    m_bSTFound[L] = true;
  }
}

void CTrendHRV::EnterSTStep(std::int64_t step) {
  if (step == m_nSTStep) return;
  CloseSTStep();
  m_nSTStep = step;
  m_stMean = {};
}

void CTrendHRV::AddBeat(const QrsBeatRecord& beat) {
  const bool usable = beat.Usable();
  // A negative R-R (damaged or hand-edited record) adds no time.
  const std::int32_t rr = std::clamp<std::int32_t>(beat.nRR, 0, kMaxRR);

  // 1. Sums of the current 5-minute segment.
  if (usable) {
    m_nLastRR = rr;
    ++m_nSegBeats;
    m_nSegSum += rr;
    // Widened before multiplying, since the square of 600000 does not fit in 32 bits.
    m_nSegSumSq += std::int64_t(rr) * rr;
    // Without a following R-R there is no difference to add, but the beat still counts in the
    // segment. A difference of exactly 50 ms is not counted in m_nDiffs50.
    if (beat.nRRNext > 0) {
      const std::int64_t d = std::int64_t(std::min(beat.nRRNext, kMaxRR)) - rr;
      ++m_nDiffs;
      if (std::llabs(d) > 50) ++m_nDiffs50;
      m_nSegSumDiff2 += d * d;
    }
  }

  // 2. Segment time; the excess over 300000 ms starts the next segment.
  m_nSegTime += rr;
  // Unusable beats add time too. With 299600 ms gathered, a beat of 800 ms gives 300400: the
  // segment closes, that beat included if usable, and 400 ms carry over.
  if (m_nSegTime > kSegmentMs) {
    m_nSegTime -= kSegmentMs;
    CloseSegment();
  }

  // The segment sums need no position and are already updated; everything below indexes by
  // position and cannot take a negative one.
  if (!usable || beat.nPos < 0) return;

  // 3. Ectopy counts per bin.
  const std::int64_t exBin = (std::int64_t(beat.nPos) / kFramesPerMinute) / m_use[2].nMinutes;
  if (exBin < kTrendBins) {
    const auto b = static_cast<std::size_t>(exBin);
    const int c = beat.nClass;
    const bool supra = c == BeatClass::Supraventricular || c == BeatClass::SupraventricularUnconfirmed;
    const bool ventr = c == BeatClass::Ventricular || c == BeatClass::VentricularUnconfirmed;
    // The count rises only for a matching class, and the strict comparison keeps the earliest bin
    // when several share the maximum.
    if (supra && ++m_nSupra[b] > m_nMaxSupra) m_nMaxSupra = m_nSupra[b], m_nMaxSupraBin = int(b);
    if (ventr && ++m_nVentr[b] > m_nMaxVentr) m_nMaxVentr = m_nVentr[b], m_nMaxVentrBin = int(b);
    if ((supra || ventr) && ++m_nEctopic[b] > m_nMaxEctopic) m_nMaxEctopic = m_nEctopic[b], m_nMaxEctopicBin = int(b);
  }

  // 4. R-R trend: the step's mean R-R, and the extremes of the moving
  // average over the last `cycles` R-R values.
  const bool artefact = IsArtefactClass(beat.nClass);
  if (!(artefact && m_use[0].bNoArtefacts)) {
    EnterRRStep(std::int64_t(beat.nPos) / RRBinFrames());
    const int cycles = m_use[0].nCycles;
    // A full ring gives up its oldest value before that slot is overwritten. With 3 cycles, 800,
    // 900 and 1000 sum to 2700; a following 1100 makes it 3000, average 1000. Until the ring is
    // full, the average covers the values so far.
    if (m_nRRRingN == cycles) m_nRRRingSum -= m_rrRing[static_cast<std::size_t>(m_nRRRingIdx)];
    else ++m_nRRRingN;
    m_rrRing[static_cast<std::size_t>(m_nRRRingIdx)] = rr;
    m_nRRRingSum += rr;
    m_nRRRingIdx = (m_nRRRingIdx + 1) % cycles;
    const auto avg = static_cast<std::int32_t>(m_nRRRingSum / m_nRRRingN);
    m_rrMean.sum += rr;
    ++m_rrMean.n;
    // The ring runs on across steps, so these averages can include beats of the step before. The
    // step's mean uses its own beats only and may lie outside the two extremes.
    m_nRRStepMin = std::min(m_nRRStepMin, avg);
    m_nRRStepMax = std::max(m_nRRStepMax, avg);
  }

  // S-T trend: late S-T minus isoline per lead, averaged over the last
  // `cycles` beats; ventricular complexes have no S-T segment to measure.
  const bool ventricular = beat.nClass == BeatClass::Ventricular || beat.nClass == BeatClass::VentricularUnconfirmed;
  if (!(artefact && m_use[1].bNoArtefacts) && !ventricular) {
    EnterSTStep(std::int64_t(beat.nPos) / STBinFrames());
    const int cycles = m_use[1].nCycles;
    for (int l = 0; l < kLeads; ++l) {
      if (beat.nFlags & (1 << l)) continue;  // lead noisy at this beat
      const auto L = static_cast<std::size_t>(l);
      const auto level = static_cast<std::int32_t>(
          std::clamp<std::int64_t>((std::int64_t(beat.nST[l]) - beat.nIso[l]) * kMicrovoltsPerUnit, -1000000, 1000000));
      const auto idx = static_cast<std::size_t>(m_nSTRingIdx[L]);
      if (m_nSTRingN[L] == cycles) m_nSTRingSum[L] -= m_stRing[L][idx];
      else ++m_nSTRingN[L];
      m_stRing[L][idx] = level;
      m_nSTRingSum[L] += level;
      m_nSTRingIdx[L] = (m_nSTRingIdx[L] + 1) % cycles;
      // Unlike the R-R mean, this adds moving averages, not single levels: with 2 cycles, levels
      // 100 and 200 add 100 and 150, and the step's value is 125.
      m_stMean[L].sum += m_nSTRingSum[L] / m_nSTRingN[L];
      ++m_stMean[L].n;
    }
  }
}

// Without this call the last R-R and S-T steps would stay kNone. The 5-minute segment still open
// is left without a value.
void CTrendHRV::Finish() {
  CloseRRStep();
  CloseSTStep();
}
