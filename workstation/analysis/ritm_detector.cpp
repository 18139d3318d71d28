/*
 * Turns a stream of beats into rhythm marks: R-R intervals, compared with running means, give
 * premature beats, pauses and slow, fast or rigid stretches, and S-T values give episodes per
 * lead. SetOptions comes first, then Reset, then ProcessBeat for the beats in time order, with
 * FlushEpisodes last to write what is still open. ProcessBeat stores the beat in the rings and
 * then runs the rate, S-T, pause and grouping steps, which share those rings, the beat counter and
 * the group state.
 */
#include "workstation/analysis/ritm_detector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "workstation/core/mark_types.h"

namespace {

constexpr int kMinStartFrames = 4000;  // no rate or S-T episodes before 10 s
constexpr std::int32_t kExcluded = QrsBeatRecord::kFlagsUnusable;

std::int16_t ToInt16(std::int64_t v) { return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, INT16_MIN, INT16_MAX)); }
std::int32_t ToInt32(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

MarkRecord MakeMark(std::int32_t start, std::int32_t dur, std::int32_t beats, int type, int extra = 0) {
  MarkRecord m;
  m.nStart = start;
  m.nDur = dur;
  m.nBeats = beats;
  m.nType = static_cast<std::int16_t>(type);
  m.nExtra = static_cast<std::int16_t>(extra);
  return m;
}

}  // namespace

// Only the pointers are kept, so the blocks must outlive their use here. A null is replaced by
// default settings in Reset. Premature percentages and pause limits are read through the pointers
// at each beat, while averaging lengths are copies, so a changed length has no effect before the
// next Reset.
void CRitmDetector::SetOptions(const RhythmLimit* tachy, const RhythmLimit* brady,
                               const RhythmLimit* arrhythmia, const RhythmLimit* rigid,
                               const PauseOpt* pause, const ExOpt* ex, const STOpt* st) {
  m_pTachy = tachy;
  m_pBrady = brady;
  m_pArrhythmia = arrhythmia;
  m_pRigid = rigid;
  m_pPause = pause;
  m_pEx = ex;
  m_pST = st;
}

void CRitmDetector::Reset() {
  static const RROpt kRR;
  static const PauseOpt kPause;
  static const ExOpt kEx;
  static const STOpt kST;
  if (!m_pTachy) m_pTachy = &kRR.tachy;
  if (!m_pBrady) m_pBrady = &kRR.brady;
  if (!m_pArrhythmia) m_pArrhythmia = &kRR.arrhythmia;
  if (!m_pRigid) m_pRigid = &kRR.rigid;
  if (!m_pPause) m_pPause = &kPause;
  if (!m_pEx) m_pEx = &kEx;
  if (!m_pST) m_pST = &kST;

  // Averaging lengths index rings of 32 and 128 and divide: keep them inside.
  m_nAvgBeats = std::clamp(m_pEx->nAvgBeats, 1, 29);
  // With a length of 128, (i - 128) & 127 would be i itself and the running sum would subtract the
  // value just added, so 127 is the longest usable window.
  m_nRateBeats = std::clamp(m_pTachy->nAvgBeats, 1, 127);
  m_nSpreadBeats = std::clamp(m_pArrhythmia->nAvgBeats, 1, 127);
  m_nStBeats = std::clamp(m_pST->nAvgBeats, 1, 127);
  m_nStMinFrames = m_pST->nMinDuration * kSampleRate;
  m_bRateOff = m_bRateSwitch;
  m_bSTOff = m_bSTSwitch;

  m_nRefMean = 700;
  m_nSinceExcluded = 0;
  std::fill(std::begin(m_rr), std::end(m_rr), 0);
  std::fill(std::begin(m_pos), std::end(m_pos), 0);
  std::fill(std::begin(m_letter), std::end(m_letter), 0);
  m_nCount = 0;
  m_nPrevPos = 0;
  m_nLastPos = 0;
  m_nGroupStart = 0;
  m_nSpan = 0;
  m_nPattern = 0;
  m_nMean = 700;
  m_bNoGroup = 1;
  std::fill(std::begin(m_wide), std::end(m_wide), 0);
  m_nWideIndex = 0;
  m_nCoupling = 0;
  m_nSecondRR = 0;
  m_bSecondPending = false;
  m_nBigeminy = m_nTrigeminy = m_nPairRun = 0;

  std::fill(std::begin(m_rateRing), std::end(m_rateRing), 0);
  std::fill(std::begin(m_spreadRing), std::end(m_spreadRing), 0);
  m_nRateIndex = 0;
  m_nRateSum = 0;
  m_nSpreadSum = 0;
  m_nRateMean = 700;
  // Limits are set per minute but compared as R-R in ms, which turns the comparisons round: 100
  // per minute becomes 600 ms, and a mean below 600 is fast. Raising the limit to at least 1
  // avoids a division by zero.
  const auto rrOf = [](std::int32_t bpm) { return 60000 / std::max(bpm, 1); };
  m_tachy = Criterion{};
  m_tachy.onMs = rrOf(m_pTachy->nOn);
  m_tachy.offMs = rrOf(m_pTachy->nOff);
  m_tachy.minFrames = m_pTachy->nMinDuration * kSampleRate;
  m_brady = Criterion{};
  m_brady.onMs = rrOf(m_pBrady->nOn);
  m_brady.offMs = rrOf(m_pBrady->nOff);
  m_brady.minFrames = m_pBrady->nMinDuration * kSampleRate;
  m_rigid = Criterion{};
  m_rigid.minFrames = m_pRigid->nMinDuration * kSampleRate;
  m_nRigidOn = m_pRigid->nOn;
  m_nRigidOff = m_pRigid->nOff;
  m_nArrhythmiaOn = m_pArrhythmia->nOn;

  for (int l = 0; l < 3; ++l) {
    m_st[l] = StLead{};
    // Whole-number scaling: a setting of 100 gives 20. The depression limit is stored negative, to
    // be compared directly with the signed level mean.
    m_st[l].elevation = m_pST->nElevation[l] * 200 / 1000;
    m_st[l].depression = -m_pST->nDepression[l] * 200 / 1000;
  }
  m_pairs.RemoveAll();
}

// Builds the mark from the group state, so it must run before NewGroupAt overwrites the start,
// coupling and second R-R. Callers pass the beats of the whole pattern; bigeminy and trigeminy are
// cut down to the ectopic ones, so S N S N arrives as 4 and is stored as 2.
void CRitmDetector::AddEvent(int type, int duration, int beats) {
  if (type == MarkType::SvBigeminy || type == MarkType::VBigeminy) beats /= 2;
  if (type == MarkType::SvTrigeminy || type == MarkType::VTrigeminy) beats /= 3;
  if (type == MarkType::VSingle && m_nCoupling < 250) type = MarkType::VROnT;
  MarkRecord m = MakeMark(m_nGroupStart, duration, beats, type);
  m.nExtra = ToInt16(m_nCoupling);
  m.nState = ToInt16(m_nSecondRR);
  Append(m);
}

// An off condition only proposes an end. It is accepted once more than minFrames pass without a
// new on condition; an on condition before that joins both parts into one episode. A start or end
// of 0 means none. The caller fills in the type.
bool CRitmDetector::Track(Episode& ep, bool on, bool off, std::int32_t p, std::int32_t minFrames,
                          MarkRecord& out) {
  if (ep.start != 0) {
    ++ep.beats;
    if (ep.end != 0) ++ep.pending;
  }
  if (on) {
    if (ep.start == 0) {
      ep.start = p;
      ep.beats = 1;
    }
    ep.end = 0;
    ep.pending = 0;
  } else if (off && ep.start != 0) {
    // A stretch still shorter than the minimum at an off beat is dropped at once, so it cannot be
    // joined to a later one.
    if (p - ep.start < minFrames)
      ep = Episode{};
    else if (ep.end == 0)
      ep.end = p;
  }
  if (ep.end != 0 && p - ep.end > minFrames) {
    const bool emit = ep.end - ep.start > minFrames;
    // The count includes the beat at the end candidate and those after it: 10 beats with 3 pending
    // give 10 - 3 - 1 = 6, the beats before the end.
    if (emit) out = MakeMark(ep.start, ep.end - ep.start, ep.beats - ep.pending - 1, 0);
    ep = Episode{};
    return emit;
  }
  return false;
}

// Fourier transform of the newest 16 R-R values, of which bins 0 to 6 are used. The result is the
// difference between bins 4-6 and bins 1-3 in thousandths of the total. A constant R-R gives about
// 0, because only bin 0 remains.
int CRitmDetector::SpectralIndex() const {
  // exp(-2 pi i m / 16) for m = 0..15.
  static const auto kTwiddle = [] {
    std::array<std::array<double, 2>, 16> t{};
    for (int m = 0; m < 16; ++m) {
      const double a = 2.0 * std::numbers::pi * m / 16.0;
      t[m] = {std::cos(a), -std::sin(a)};
    }
    return t;
  }();
  double mag[7];
  for (int k = 0; k < 7; ++k) {
    double re = 0.0, im = 0.0;
    for (int j = 0; j < 16; ++j) {
      const double v = m_rr[(m_nCount - 15 + j) & 31];
      // The table repeats after 16 entries, so the product is wrapped: k = 6 and j = 15 give 90,
      // which is entry 10.
      re += v * kTwiddle[(k * j) & 15][0];
      im += v * kTwiddle[(k * j) & 15][1];
    }
    mag[k] = std::sqrt(re * re + im * im);
  }
  double all = 0.0;
  for (double m : mag) all += m;
  return static_cast<int>(std::abs(mag[4] + mag[5] + mag[6] - mag[1] - mag[2] - mag[3]) * 1000.0 / (all + 1.0));
}

// The rings and sums advance even for excluded beats or with the search switched off. Returning
// earlier would break the running sums and leave ProcessBeat with an old m_nRateMean for the heart
// rate.
void CRitmDetector::RateEpisodes(const QrsBeatRecord& r, bool excluded, int& spectral) {
  const std::int32_t rr = m_rr[m_nCount & 31];
  const int i = m_nRateIndex;
  m_rateRing[i] = rr;
  m_spreadRing[i] = rr;
  m_nRateSum += std::int64_t(rr) - m_rateRing[(i - m_nRateBeats) & 127];
  m_nSpreadSum += std::int64_t(rr) - m_spreadRing[(i - m_nSpreadBeats) & 127];
  std::int32_t lo = m_spreadRing[i], hi = lo;
  for (int k = 1; k < m_nSpreadBeats; ++k) {
    const std::int32_t v = m_spreadRing[(i - k) & 127];
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  m_nRateIndex = (i + 1) & 127;

  // Soon after an excluded beat the window still holds intervals next to it, so the reference mean
  // stands in. Both means are at least 200 ms, which keeps the heart rate at 300 or less and its
  // division away from zero.
  const std::int32_t rateMean = m_nSinceExcluded < m_nRateBeats
                                    ? m_nRefMean
                                    : std::max<std::int32_t>(ToInt32(m_nRateSum / m_nRateBeats), 200);
  m_nRateMean = rateMean;
  const std::int64_t spreadMean = m_nSpreadSum / m_nSpreadBeats;
  // The range as a percentage of the mean: R-R values from 700 to 900 around a mean of 800 give
  // 25.
  const std::int32_t spread = spreadMean == 0 ? 5 : ToInt32((std::int64_t(hi) - lo) * 100 / spreadMean);

  if (m_bRateOff || r.nPos < kMinStartFrames || excluded) return;
  const std::int32_t p = r.nPos;
  MarkRecord m;
  if (Track(m_tachy.ep, rateMean < m_tachy.onMs, rateMean > m_tachy.offMs, p, m_tachy.minFrames, m)) {
    m.nType = MarkType::Tachycardia;
    Append(m);
  }
  if (Track(m_brady.ep, rateMean > m_brady.onMs, rateMean < m_brady.offMs, p, m_brady.minFrames, m)) {
    m.nType = MarkType::Bradycardia;
    Append(m);
  }
  if (Track(m_rigid.ep, spread < m_nRigidOn, spread > m_nRigidOff, p, m_rigid.minFrames, m)) {
    m.nType = MarkType::Rigid;
    Append(m);
  }
  // An established bigeminy or trigeminy also spreads the R-R values, so it is kept out of the
  // spectral test. From beat index 32 on, the R-R ring holds no zeros left from Reset.
  if (spread > m_nArrhythmiaOn && m_nBigeminy < 2 && m_nTrigeminy <= 1 && m_nCount >= 32)
    spectral = SpectralIndex();
}

// Works on windowed means of S-T minus iso and S-T minus J for each lead. A lead whose flag bit is
// set feeds zeros, which keeps its ring in step but draws its means toward zero.
void CRitmDetector::StEpisodes(const QrsBeatRecord& r) {
  if (m_bSTOff) return;
  const std::int32_t p = r.nPos;
  for (int l = 0; l < 3; ++l) {
    StLead& st = m_st[l];
    const bool skip = (r.nFlags & (1 << l)) || (r.nFlags & kExcluded);
    const std::int32_t level = skip ? 0 : r.nST[l] - r.nIso[l];
    const std::int32_t slope = skip ? 0 : r.nST[l] - r.nJ[l];
    const int i = st.index;
    st.level[i] = level;
    st.slope[i] = slope;
    st.levelSum += level - st.level[(i - m_nStBeats) & 127];
    st.slopeSum += slope - st.slope[(i - m_nStBeats) & 127];
    st.index = (i + 1) & 127;
    const std::int32_t levelMean = st.levelSum / m_nStBeats;
    const std::int32_t slopeMean = st.slopeSum / m_nStBeats;
    // An early or excluded beat ends the S-T step here: the rings of the
    // following leads do not take it.
    if (p < kMinStartFrames || (r.nFlags & kExcluded)) return;

    const bool depOn = m_pST->bDepression[l] && levelMean < st.depression;
    const bool depOff = m_pST->bDepression[l] && levelMean > st.depression;
    bool elevOn = false, elevOff = false;
    if (m_pST->bElevation[l]) {
      elevOn = levelMean > st.elevation && (!m_pST->bElevationSlope[l] || slopeMean < 5);
      elevOff = !elevOn;
    }
    MarkRecord m;
    if (Track(st.dep, depOn, depOff, p, m_nStMinFrames, m)) {
      m.nType = static_cast<std::int16_t>(MarkType::StLead1 + l);
      // Depression and elevation share the mark type of the lead, so the sign here is what tells
      // them apart.
      m.nExtra = -1;
      Append(m);
    }
    if (Track(st.elev, elevOn, elevOff, p, m_nStMinFrames, m)) {
      m.nType = static_cast<std::int16_t>(MarkType::StLead1 + l);
      m.nExtra = 1;
      Append(m);
    }
    // ProcessBeat flushes at an excluded beat only while m_bNoGroup is 0, so an open S-T episode
    // has to clear it.
    if (st.dep.start != 0 || st.elev.start != 0) m_bNoGroup = 0;
  }
}

// Opens a group at a beat that has already passed, back = 1 being the previous one. The R-R after
// that beat is in the ring by now, so nothing is left pending.
void CRitmDetector::NewGroupAt(int back) {
  m_nGroupStart = m_pos[(m_nCount - back) & 31] - 50;
  m_nSpan = m_pos[m_nCount & 31] - m_pos[(m_nCount - back - 1) & 31];
  m_nCoupling = m_rr[(m_nCount - back) & 31];
  m_nSecondRR = m_rr[(m_nCount - back + 1) & 31];
  m_bSecondPending = false;
  m_bNoGroup = 0;
}

// The register holds one bit for each beat of the open group, the newest in bit 0, with 1 for
// premature. A case either closes the group or counts a repeat and cuts the register back to a
// shorter equal state. Normal beats outside a group leave it at 0.
void CRitmDetector::Pattern(const QrsBeatRecord& r, bool premature) {
  const std::int32_t p = r.nPos;
  const std::int32_t rr = m_rr[m_nCount & 31];
  m_nSpan += p - m_nPrevPos;
  if (m_bSecondPending) {
    m_nSecondRR = rr;
    m_bSecondPending = false;
  }
  if (premature) {
    if (m_nPattern == 0) {
      m_nGroupStart = p - 50;
      m_nSpan = p - m_nPrevPos;
      m_nCoupling = rr;
      m_nSecondRR = 0;
      m_bSecondPending = true;
      m_bNoGroup = 0;
    }
    m_nPattern = (m_nPattern << 1) | 1;
  } else {
    m_nPattern <<= 1;
  }
  // The span runs from the beat before the group to this beat, and the last interval is taken off
  // again. With beats at 1000, S at 1200, then 1600, 1920 and 2240, the span is 1240 and the
  // duration 1920 + 1240 - 2240 = 920.
  const int dur = m_nPrevPos + m_nSpan - p;
  const auto vOr = [](int wide, int v, int sv) { return wide ? v : sv; };
  switch (m_nPattern) {
    case 0b100:  // S then 2 normal
      // Without an open bigeminy the register stays at 100, since the group can still become a
      // trigeminy or, after a third normal beat, a single.
      if (m_nBigeminy > 0) {
        AddEvent(vOr(Wide(2), MarkType::VBigeminy, MarkType::SvBigeminy), dur, m_nBigeminy * 2 + 2);
        m_nBigeminy = 0;
        m_nPattern = 0;
      }
      break;
    case 0b110:  // couplet
      if (m_nPairRun > 0) {
        AddEvent(vOr(Wide(2), MarkType::VRun, MarkType::SvRun), dur, m_nPairRun * 2 + 2);
        m_nPairRun = 0;
      } else {
        const int wide = Wide(1) + Wide(2);
        AddEvent(wide == 2 ? MarkType::VCouplet : wide == 1 ? MarkType::Other : MarkType::SvCouplet, dur, 2);
      }
      m_nPattern = 0;
      break;
    case 0b1000:  // S then 3 normal
      if (m_nTrigeminy > 0) {
        AddEvent(vOr(Wide(3), MarkType::VTrigeminy, MarkType::SvTrigeminy), dur, m_nTrigeminy * 3 + 3);
        m_nTrigeminy = 0;
      } else {
        AddEvent(vOr(Wide(3), MarkType::VSingle, MarkType::SvSingle), dur, 1);
      }
      m_nPattern = 0;
      break;
    case 0b1010:  // bigeminy continues
      ++m_nBigeminy;
      m_nPattern = 0b10;
      break;
    // Two further premature beats count as one pair. Four in a row then end at 110 with 1 * 2 + 2
    // = 4 beats, five at 1110 with 1 * 2 + 3 = 5.
    case 0b1111:  // run continues
      ++m_nPairRun;
      m_nPattern = 0b11;
      break;
    case 0b1011:  // bigeminy ends, new S
      if (m_nBigeminy > 0) {
        AddEvent(vOr(Wide(3), MarkType::VBigeminy, MarkType::SvBigeminy), dur, m_nBigeminy * 2 + 2);
        m_nBigeminy = 0;
      } else {
        AddEvent(vOr(Wide(3), MarkType::VSingle, MarkType::SvSingle), dur, 1);
      }
      NewGroupAt(1);
      m_nPattern = 0b11;
      break;
    case 0b1110:  // triplet
      if (m_nPairRun > 0) {
        AddEvent(vOr(Wide(3), MarkType::VRun, MarkType::SvRun), dur, m_nPairRun * 2 + 3);
        m_nPairRun = 0;
      } else {
        AddEvent(Wide(1) && Wide(2) && Wide(3) ? MarkType::VTriplet : MarkType::SvTriplet, dur, 3);
      }
      m_nPattern = 0;
      break;
    case 0b10011:  // trigeminy ends, new S
      if (m_nTrigeminy > 0) {
        AddEvent(vOr(Wide(4), MarkType::VTrigeminy, MarkType::SvTrigeminy), dur, m_nTrigeminy * 3 + 3);
        m_nTrigeminy = 0;
      } else {
        AddEvent(vOr(Wide(4), MarkType::VSingle, MarkType::SvSingle), dur, 1);
      }
      NewGroupAt(1);
      m_nPattern = 0b11;
      break;
    case 0b100100:  // trigeminy continues
      ++m_nTrigeminy;
      m_nPattern = 0b100;
      break;
    // In S N N S N S the last three beats no longer fit the spacing. They are carried over as 101,
    // which may grow into a bigeminy.
    case 0b100101:  // trigeminy ends, new S two beats back
      if (m_nTrigeminy > 0) {
        AddEvent(vOr(Wide(5), MarkType::VTrigeminy, MarkType::SvTrigeminy), dur, m_nTrigeminy * 3 + 3);
        m_nTrigeminy = 0;
      } else {
        AddEvent(vOr(Wide(5), MarkType::VSingle, MarkType::SvSingle), dur, 1);
      }
      NewGroupAt(2);
      m_nPattern = 0b101;
      break;
    default:
      break;
  }
}

// The rings are written first, while m_nCount and m_nPrevPos advance last: the steps between rely
// on m_nCount being the index of this beat and m_nPrevPos the position of the one before.
int CRitmDetector::ProcessBeat(QrsBeatRecord& r) {
  const std::int32_t p = r.nPos;
  const std::int32_t rr = ToInt32(FramesToMs(std::int64_t(p) - m_nPrevPos));
  const bool excluded = (r.nFlags & kExcluded) != 0;
  if (excluded)
    m_nSinceExcluded = 0;
  else
    ++m_nSinceExcluded;
  const int idx = m_nCount & 31;
  m_pos[idx] = p;
  m_rr[idx] = rr;
  m_nLastPos = p;

  // Mean of the nAvgBeats R-R values ending two beats back.
  std::int64_t sum = 0;
  for (int k = 2; k <= m_nAvgBeats + 1; ++k) sum += m_rr[(m_nCount - k) & 31];
  m_nMean = std::max<std::int32_t>(ToInt32(sum / m_nAvgBeats), 200);
  // Waits until neither an excluded beat nor the interval following it lies in the window. With 8
  // beats averaged the window is 2 to 9 beats back, and at the 11th beat after the exclusion those
  // two are 11 and 10 back.
  if (m_nSinceExcluded > m_nAvgBeats + 2) m_nRefMean = m_nMean;

  const char prevLetter = m_letter[(m_nCount - 1) & 31];
  const std::int32_t prevRR = m_rr[(m_nCount - 1) & 31];
  const bool wideQrs = r.nWidth > QrsBeatRecord::kWideAbove;
  bool premature = false;
  switch (r.nClass) {
    case BeatClass::None: {
      // Both tests must hold after a normal beat. With a setting of 20, a mean of 800 and an R-R
      // of 600, the ratio 75 is below 80; against a previous R-R of 800 the shortening is 25
      // percent, which also passes.
      premature = std::int64_t(rr) * 100 / m_nMean < 100 - m_pEx->nPrematureSv;
      if (premature && prevLetter == 'L' && prevRR != 0) {
        const int percent = wideQrs ? m_pEx->nPrematureV : m_pEx->nPrematureSv;
        premature = (std::int64_t(prevRR) - rr) * 100 / prevRR >= percent;
      }
      if (prevLetter == 'A' || rr >= 751) premature = false;
      r.nRhythm = 0;
      if (premature && !excluded && m_nCount > m_nAvgBeats)
        r.nRhythm = wideQrs ? QrsBeatRecord::kRhythmPrematureWide : QrsBeatRecord::kRhythmPremature;
      break;
    }
    case BeatClass::Supraventricular:
    case BeatClass::Ventricular:
    case BeatClass::VentricularUnconfirmed:
    case BeatClass::SupraventricularUnconfirmed:
      premature = true;
      break;
    case BeatClass::Blocked:
    case BeatClass::Fusion:
    case BeatClass::Paced: {
      const int type = r.nClass == BeatClass::Blocked ? MarkType::Aberrant
                       : r.nClass == BeatClass::Fusion ? MarkType::Fusion
                                                       : MarkType::Induced;
      Append(MakeMark(p - 16, r.nWidth + 32, 1, type));
      break;
    }
    default:
      break;
  }

  char letter;
  if (excluded) {
    letter = 'A';
    if (!m_bNoGroup) FlushEpisodes(0);
  } else if (prevLetter == 'A') {
    // The R-R of this beat starts at an excluded beat and proves nothing, so the beat counts as
    // normal even if its class is ectopic.
    letter = 'L';
    premature = false;
  } else {
    letter = premature ? 'S' : 'L';
  }
  m_letter[idx] = letter;

  int spectral = 0;
  RateEpisodes(r, excluded, spectral);
  r.nHR = 60000 / m_nRateMean;
  StEpisodes(r);

  m_wide[m_nWideIndex] = 0;
  if (!excluded && m_nCount > m_nAvgBeats) {
    const std::int32_t pause1 = m_pPause->nPause1, pause2 = m_pPause->nPause2;
    if (rr > pause1 || std::int64_t(rr) > 2 * std::int64_t(m_nRefMean)) {
      const std::int32_t frames = ToInt32(MsToFrames(std::int64_t(rr)));
      // The relative pause is not sought after a premature beat, which a longer interval commonly
      // follows. With a reference mean and previous R-R of 800 and a first limit of 2000, an R-R
      // of 1700 gives Pause2RR.
      int type = 0;
      if (rr > pause2)
        type = MarkType::Pause2;
      else if (rr > pause1)
        type = MarkType::Pause1;
      else if (prevLetter != 'S' && prevLetter != 'A' && m_nSinceExcluded > m_nAvgBeats + 2 &&
               std::int64_t(rr) >= 2 * std::int64_t(prevRR))
        type = MarkType::Pause2RR;
      if (type != 0) Append(MakeMark(p - frames, std::min(frames, 20000), 1, type));
    }
    // Must be set before Pattern runs, where Wide(1) means the previous beat; the index moves on
    // only afterwards.
    m_wide[m_nWideIndex] =
        (r.nClass == BeatClass::None && wideQrs) || r.nClass == BeatClass::Ventricular ||
        r.nClass == BeatClass::VentricularUnconfirmed;
    Pattern(r, premature);
  }

  m_nWideIndex = (m_nWideIndex + 1) & 7;
  ++m_nCount;
  m_nPrevPos = p;
  return spectral;
}

// Open episodes end at the newest beat and are written only if longer than their minimum. Of an
// open ectopic group only a run gets a mark.
void CRitmDetector::FlushEpisodes(int /*final*/) {
  const std::int32_t end = m_nLastPos;
  const auto close = [&](Episode& ep, std::int32_t minFrames, int type, int extra) {
    if (ep.start != 0 && end - ep.start > minFrames)
      Append(MakeMark(ep.start, end - ep.start, ep.beats, type, extra));
    ep = Episode{};
  };
  close(m_tachy.ep, m_tachy.minFrames, MarkType::Tachycardia, 0);
  close(m_brady.ep, m_brady.minFrames, MarkType::Bradycardia, 0);
  close(m_rigid.ep, m_rigid.minFrames, MarkType::Rigid, 0);
  for (int l = 0; l < 3; ++l) close(m_st[l].dep, m_nStMinFrames, MarkType::StLead1 + l, -1);
  for (int l = 0; l < 3; ++l) close(m_st[l].elev, m_nStMinFrames, MarkType::StLead1 + l, 1);

  if (m_nPattern != 0) {
    int n = 1;
    // The highest set bit gives the number of beats in the register: 101 gives 3.
    for (int b = 5; b >= 1; --b) {
      if (m_nPattern & (1 << b)) {
        n = 1 + b;
        break;
      }
    }
    m_nBigeminy = 0;
    m_nTrigeminy = 0;
    if (m_nPairRun > 0) {
      const std::int32_t dur =
          m_pos[(m_nCount - n + 2) & 31] - m_pos[m_nCount & 31] + m_nSpan;
      AddEvent(Wide(2) ? MarkType::VRun : MarkType::SvRun, std::max(dur, 0), m_nPairRun * 2 + 2);
      m_nPairRun = 0;
    }
    m_nPattern = 0;
  }
  m_bNoGroup = 1;
}
