/*
 * Sorts beats by shape: a window around each beat is correlated on three leads with averaged
 * templates, and the beat joins the best one, a new one or a fixed slot. Reset must run before
 * classifying, as it sets the compared range. Both classify methods build the window in the shared
 * m_work, take the kind from the rhythm bits, divert flagged beats, score the rest and finish in
 * Assign, which folds m_work into the chosen slot. Range sums are cached per lead, so code that
 * changes a template's samples must mark them stale.
 */
#include "workstation/analysis/shab_matcher.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kLeads = ShabTemplate::kLeads;
constexpr int kUsed = ShabTemplate::kSamplesUsed;

// Folds a beat's window into a slot: plain sums up to 16 beats, then an
// exponential average with weight 15/16 for the slot.
void FoldInto(ShabTemplate& slot, const ShabTemplate& work) {
  for (int l = 0; l < kLeads; ++l) {
    slot.nCachedSum[l] = ShabTemplate::kStale;
    std::int32_t* v = slot.nAccum[l];
    const std::int32_t* w = work.nAccum[l];
    if (slot.nCount < 16) {
      for (int j = 0; j < kUsed; ++j) v[j] += w[j];
    } else {
      // Keeps the slot at the scale of 16 beats: a sum of 160 and a new value of 10 give 10 + 150
      // = 160.
      for (int j = 0; j < kUsed; ++j) v[j] = w[j] + ((v[j] * 15) >> 4);
    }
  }
  ++slot.nCount;
}
}  // namespace

void CShabMatcher::Reset() {
  m_nBeats = 0;
  if (m_opt.bSameForAll) m_opt.nSimilarity[1] = m_opt.nSimilarity[2] = m_opt.nSimilarity[0];
  // The compared range must stay inside the 264-entry window around the
  // fiducial entry 96, whatever the stored settings say.
  m_nLeadIn = std::clamp(MsToFrames(m_opt.nBeforeQ), 0, kFiducial);
  // The range starts at entry 96 - m_nLeadIn, so a lead-in of 40 starts at 56 and leaves at most
  // 264 - 56 = 208 entries. The minimum of 2 also keeps the means from dividing by zero.
  m_nCompare = std::clamp(MsToFrames(m_opt.nBeforeQ + m_opt.nAfterQ), 2, kUsed - (kFiducial - m_nLeadIn));
}

std::int16_t CShabMatcher::Sample(SampleIndex frame, int lead) const {
  if (frame < 0 || frame >= m_nFrames) frame = 0;
  return m_pSamples[frame * 3 + lead];
}

// The first sample of each lead is subtracted as its base. Frames outside the record are read as
// frame 0, so they become 0 in the window.
void CShabMatcher::BuildBeatWindow(const QrsBeatRecord& record, ShabTemplate& work) const {
  const SampleIndex first = SampleIndex(record.nPos) - kWindowStart;
  for (int l = 0; l < kLeads; ++l) {
    std::int32_t* out = work.nAccum[l];
    if (!m_pSamples || m_nFrames <= 0) {
      std::fill(out, out + kUsed, 0);
    } else {
      const int base = m_pSamples[l];
      if (first >= 0 && first + kUsed <= m_nFrames) {
        const std::int16_t* s = m_pSamples + first * 3 + l;
        for (int j = 0; j < kUsed; ++j) out[j] = s[j * 3] - base;
      } else {
        for (int j = 0; j < kUsed; ++j) out[j] = Sample(first + j, l) - base;
      }
    }
    work.nCachedSum[l] = ShabTemplate::kStale;
  }
  work.nCount = 0;
}

void CShabMatcher::RangeSums(ShabTemplate& t, int lead, std::int32_t& sum, std::int64_t& sumSq) const {
  const std::int32_t* v = t.nAccum[lead] + (kFiducial - m_nLeadIn);
  if (t.nCachedSum[lead] != ShabTemplate::kStale) {
    sum = t.nCachedSum[lead];
    sumSq = t.nCachedSumSq[lead];
    return;
  }
  std::int64_t s = 0;
  for (int j = 0; j < m_nCompare; ++j) s += v[j];
  sum = static_cast<std::int32_t>(std::clamp<std::int64_t>(s, INT32_MIN, INT32_MAX - 1));
  // Correlate derives its mean by the same truncating division; both must agree, or the squares
  // and the cross sum would have different centres.
  const std::int32_t mean = sum / m_nCompare;
  std::int64_t q = 0;
  for (int j = 0; j < m_nCompare; ++j) {
    const std::int64_t d = std::int64_t(v[j]) - mean;
    q += d * d;
  }
  sumSq = q;
  t.nCachedSum[lead] = sum;
  t.nCachedSumSq[lead] = q;
}

// Returns the correlation in percent, truncated, about -100 to 100. A slot holding the sum of many
// beats needs no scaling against a single beat, because the factor cancels.
int CShabMatcher::Correlate(ShabTemplate& slot, ShabTemplate& work, int lead) const {
  std::int32_t sumT = 0, sumW = 0;
  std::int64_t sqT = 0, sqW = 0;
  RangeSums(slot, lead, sumT, sqT);
  RangeSums(work, lead, sumW, sqW);
  if (sqT == 0 || sqW == 0) return 0;  // a flat shape correlates with nothing
  const std::int32_t mT = sumT / m_nCompare;
  const std::int32_t mW = sumW / m_nCompare;
  const std::int32_t* t = slot.nAccum[lead] + (kFiducial - m_nLeadIn);
  const std::int32_t* w = work.nAccum[lead] + (kFiducial - m_nLeadIn);
  // The cross sum in doubles: every difference is below 2^21 and the sum of
  // at most 264 products below 2^51, so each partial sum is an exact
  // integer and the result equals the 64-bit integer sum; four accumulators
  // let the loop pipeline.
  double c4[4] = {0.0, 0.0, 0.0, 0.0};
  int j = 0;
  for (; j + 4 <= m_nCompare; j += 4)
    for (int u = 0; u < 4; ++u) c4[u] += double(w[j + u] - mW) * double(t[j + u] - mT);
  for (; j < m_nCompare; ++j) c4[0] += double(w[j] - mW) * double(t[j] - mT);
  const double c = (c4[0] + c4[1]) + (c4[2] + c4[3]);
  // The roots are divided out one after the other, since the product of the two 64-bit sums may
  // not fit in 64 bits.
  return static_cast<int>(c / std::sqrt(static_cast<double>(sqT)) / std::sqrt(static_cast<double>(sqW)) * 100.0);
}

// Above the cap the beat is only counted and the shape stays fixed.
void CShabMatcher::AddToTemplate(ShabTemplate& slot, const ShabTemplate& work) const {
  if (slot.nCount > kFoldCap) {
    ++slot.nCount;
    return;
  }
  FoldInto(slot, work);
}

// Overwrites m_work, so it must not be called between building a beat's window and its Assign.
void CShabMatcher::AddSignalToTemplate(ShabTemplate& slot, const QrsBeatRecord& record) {
  if (slot.nCount > kSignalFoldCap) {
    ++slot.nCount;
    return;
  }
  BuildBeatWindow(record, m_work);
  FoldInto(slot, m_work);
}

// The beat's own samples are not subtracted; the sum is scaled to the new count instead, so 40
// from 4 beats becomes 30 for 3. With 16 or more beats left the sum already stands at the 16-beat
// scale and is kept. Removing the last beat zeroes the sums, which a reused slot relies on because
// folding adds to them.
void CShabMatcher::RemoveFromTemplate(ShabTemplate& slot) const {
  if (slot.nCount <= 0) {
    slot.nClass = 0;
    return;
  }
  --slot.nCount;
  const int p = slot.nCount;
  for (int l = 0; l < kLeads; ++l) {
    slot.nCachedSum[l] = ShabTemplate::kStale;
    if (p < 16) {
      std::int32_t* v = slot.nAccum[l];
      for (int j = 0; j < kUsed; ++j) v[j] = static_cast<std::int32_t>(std::int64_t(v[j]) * p / (p + 1));
    }
  }
}

// Reads the bits that CRitmDetector::ProcessBeat wrote, so the rhythm pass has to come first.
int CShabMatcher::KindOf(const QrsBeatRecord& record) {
  switch (record.nRhythm & QrsBeatRecord::kRhythmShapeMask) {
    case QrsBeatRecord::kRhythmPrematureWide: return BeatClass::Ventricular;
    case QrsBeatRecord::kRhythmPremature: return BeatClass::Supraventricular;
    default: return BeatClass::Normal;
  }
}

void CShabMatcher::Assign(QrsBeatRecord& record, int slot, std::int32_t cls) {
  record.nClass = cls;
  AddToTemplate(m_pSlots[slot], m_work);
  record.nShab = slot;
}

// Keeps flagged beats out of the learned templates. An unusable flag overrides the kind and makes
// the beat an artefact.
bool CShabMatcher::ClassifyFlagged(QrsBeatRecord& record, int kind) {
  if (record.nFlags == 0) return false;
  int slot = kShabSlotArtefactUnconfirmed;
  std::int32_t cls = BeatClass::ArtefactUnconfirmed;
  if (kind == BeatClass::Ventricular) {
    slot = kShabSlotVentricularUnconfirmed;
    cls = BeatClass::VentricularUnconfirmed;
  } else if (kind == BeatClass::Supraventricular) {
    slot = kShabSlotSupraventricularUnconfirmed;
    cls = BeatClass::SupraventricularUnconfirmed;
  }
  if (record.nFlags & QrsBeatRecord::kFlagsUnusable) {
    slot = kShabSlotArtefact;
    cls = BeatClass::Artefact;
  }
  Assign(record, slot, cls);
  return true;
}

// One lead below its limit rejects the slot. With limits of 80, scores of 80, 85 and 90 give 255,
// but 0 when strict, since 80 is not above 80.
int CShabMatcher::Score(ShabTemplate& slot, bool strict) {
  int total = 0;
  for (int l = 0; l < kLeads; ++l) {
    const int s = Correlate(slot, m_work, l);
    const int th = m_opt.nSimilarity[l];
    if (strict ? s <= th : s < th) return 0;
    total += s;
  }
  return total;
}

namespace {
void FixedSlotFor(int kind, int& slot, std::int32_t& cls) {
  if (kind == BeatClass::Supraventricular) {
    slot = kShabSlotSupraventricularUnconfirmed;
    cls = BeatClass::SupraventricularUnconfirmed;
  } else if (kind == BeatClass::Ventricular) {
    slot = kShabSlotVentricularUnconfirmed;
    cls = BeatClass::VentricularUnconfirmed;
  } else {
    slot = kShabSlotNormalUnconfirmed;
    cls = BeatClass::NormalUnconfirmed;
  }
}
}  // namespace

void CShabMatcher::Classify(QrsBeatRecord& record) {
  BuildBeatWindow(record, m_work);
  const int kind = KindOf(record);
  if (ClassifyFlagged(record, kind)) return;
  record.nClass = kind;
  int best = 0, bestSlot = -1, scan = 0;
  // Stops at the first empty slot, so templates behind a gap are not compared; ClassifyStrict
  // looks at them all.
  for (; scan < kShabLearnedSlots && m_pSlots[scan].nCount != 0; ++scan) {
    if (m_pSlots[scan].nClass != kind) continue;
    const int score = Score(m_pSlots[scan], false);
    if (score > best) {
      best = score;
      bestSlot = scan;
    }
  }
  int slot = bestSlot;
  std::int32_t cls = kind;
  // A total of 150 is an average of 50 per lead. This also catches the case of no match, where
  // best is 0 and bestSlot still -1.
  if (best <= 150) {
    if (scan < kShabLearnedSlots) {
      slot = scan;
      m_pSlots[slot].nClass = kind;
    } else {
      FixedSlotFor(kind, slot, cls);
    }
  }
  Assign(record, slot, cls);
  ++m_nBeats;
}

void CShabMatcher::ClassifyStrict(QrsBeatRecord& record) {
  BuildBeatWindow(record, m_work);
  const int kind = KindOf(record);
  if (ClassifyFlagged(record, kind)) return;
  record.nClass = kind;
  int best = 0, bestSlot = -1, lastEmpty = -1;
  for (int s = 0; s < kShabLearnedSlots; ++s) {
    if (m_pSlots[s].nCount == 0) {
      // The highest empty slot is the one remembered. Gaps can occur anywhere, as
      // RemoveFromTemplate may empty a slot.
      lastEmpty = s;
      continue;
    }
    if (m_pSlots[s].nClass != kind) continue;
    const int score = Score(m_pSlots[s], true);
    if (score > best) {
      best = score;
      bestSlot = s;
    }
  }
  int slot = bestSlot;
  std::int32_t cls = kind;
  if (best <= 150) {
    if (lastEmpty >= 0) {
      slot = lastEmpty;
      m_pSlots[slot].nClass = kind;
    } else {
      FixedSlotFor(kind, slot, cls);
    }
  }
  Assign(record, slot, cls);
}

// Sorts only the index list; the templates stay in place, so slot numbers stored in beats remain
// valid. Entries of order beyond the returned count have no meaning.
int SortTemplates(ShabTemplate* slots, int order[kShabSlots]) {
  for (int i = 0; i < kShabSlots; ++i) order[i] = i;
  for (int s = kShabLearnedSlots; s < kShabSlots; ++s) slots[s].nClass = FixedShabClass(s);
  // The strict comparison leaves templates with equal counts in slot order.
  for (int pass = 0; pass < kShabLearnedSlots - 1; ++pass)
    for (int i = 0; i + 1 < kShabLearnedSlots - pass; ++i)
      if (slots[order[i + 1]].nCount > slots[order[i]].nCount) std::swap(order[i], order[i + 1]);
  // At least two learned entries are listed, even when empty. With five in use, last is 4 and the
  // fixed slots follow from position 5.
  int last = 1;
  for (int p = kShabLearnedSlots - 1; p >= 2; --p) {
    if (slots[order[p]].nCount != 0) {
      last = p;
      break;
    }
  }
  int shown = last + 1;
  for (int s = kShabSlotVentricularUnconfirmed; s <= kShabSlotArtefactUnconfirmed; ++s)
    if (slots[s].nCount != 0) order[shown++] = s;
  // The artefact slot is listed even when it holds no beats, unlike the unconfirmed ones.
  order[shown++] = kShabSlotArtefact;
  return shown;
}
