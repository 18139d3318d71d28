/*
 * Splits one template in two by similarity to a chosen seed beat. Split moves the seed and the
 * beats that match it from the source slot to the target slot and rebuilds the source from the
 * rest. The split's own thresholds then stay in the document's shared matcher until Accept or
 * Cancel puts the document's settings back. Accept gives the moved beats their final class, while
 * Cancel first returns them through Undo. The text methods report the counts.
 */
#include "workstation/views/template_split.h"

#include <algorithm>
#include <cstdio>

#include "workstation/analysis/document_templates.h"
#include "workstation/analysis/shab_matcher.h"
#include "workstation/core/quorvel_doc.h"

namespace {

// The class and letter arrays run in parallel: choice 2 is Ventricular here and "V" below, so both
// must change together.
constexpr std::array<std::int32_t, 6> kChoiceClass = {BeatClass::Normal,  BeatClass::Supraventricular,
                                                      BeatClass::Ventricular, BeatClass::Blocked,
                                                      BeatClass::Fusion,  BeatClass::Paced};
constexpr std::array<const char*, 6> kChoiceLetter = {"N", "S", "V", "B", "F", "P"};

bool ValidSlot(int slot) { return slot >= 0 && slot < kShabSlots; }

// An empty slot (zero sums, stale caches) that keeps `cls`.
void ClearSlot(ShabTemplate& slot, std::int32_t cls) {
  slot = ShabTemplate{};
  slot.nClass = cls;
}

}  // namespace

std::int32_t CTemplateSplit::ClassOfChoice(int choice) {
  return choice >= 0 && choice < 6 ? kChoiceClass[static_cast<std::size_t>(choice)] : BeatClass::None;
}

const char* CTemplateSplit::LetterOfChoice(int choice) {
  return choice >= 0 && choice < 6 ? kChoiceLetter[static_cast<std::size_t>(choice)] : "?";
}

// Returns -1 when every learned slot is in use; Split and Undo do nothing with such a target.
int FreeLearnedSlot(const CQuorvelDoc& doc) {
  for (int s = 0; s < kShabLearnedSlots; ++s)
    if (doc.m_shab[static_cast<std::size_t>(s)].nCount == 0) return s;
  return -1;
}

// The similarity options are copied, so changing them for this split leaves the document's options
// alone.
CTemplateSplit::CTemplateSplit(CQuorvelDoc& doc, int source, int target, int seed)
    : m_nSource(source), m_nTarget(target), m_nSeed(seed), m_bSameForAll(doc.theShabOpt.bSameForAll != 0),
      m_nIdentity{doc.theShabOpt.nSimilarity[0], doc.theShabOpt.nSimilarity[1], doc.theShabOpt.nSimilarity[2]},
      m_doc(doc) {}

int CTemplateSplit::TargetPopulation() const {
  return ValidSlot(m_nTarget) ? m_doc.m_shab[static_cast<std::size_t>(m_nTarget)].nCount : 0;
}

void CTemplateSplit::Split() {
  if (!ValidSlot(m_nSource) || !ValidSlot(m_nTarget) || m_nSource == m_nTarget) return;
  platform::CriticalSectionLock lock(m_doc.Locks().g_csResults);
  CShabMatcher& matcher = DocumentMatcher(m_doc);
  matcher.SetSamples(m_doc.m_pSamples, m_doc.m_pSamples ? m_doc.m_nSamples : 0);
  ShabOpt opt = m_doc.theShabOpt;
  opt.bSameForAll = m_bSameForAll ? 1 : 0;
  for (int l = 0; l < 3; ++l) opt.nSimilarity[l] = std::clamp(m_nIdentity[static_cast<std::size_t>(l)], 0, 100);
  matcher.SetSettings(opt);

  ShabTemplate& target = m_doc.m_shab[static_cast<std::size_t>(m_nTarget)];
  ShabTemplate& source = m_doc.m_shab[static_cast<std::size_t>(m_nSource)];
  // Clears the sums but not the beats that already point to this slot, so a repeated Split needs
  // an Undo before it.
  ClearSlot(target, BeatClass::Blocked);
  // Kept for SourceText, because the source count shrinks below.
  m_nSourceBefore = source.nCount;

  CQrsList& list = m_doc.m_listQRS;
  ShabTemplate work;
  // Expects work to hold the window of this same beat, so BuildBeatWindow has to run before each
  // call.
  auto move = [&](QrsBeatRecord& beat) {
    matcher.AddToTemplate(target, work);
    beat.nClass = BeatClass::Blocked;
    beat.nShab = m_nTarget;
  };
  int member = 0;
  for (QrsBeatRecord& beat : list) {
    if (beat.nShab != m_nSource) continue;
    // The seed counts members of the source, not beats of the list: with members at list indices
    // 3, 8 and 12, seed 1 picks beat 8.
    if (member++ == m_nSeed) {
      matcher.BuildBeatWindow(beat, work);
      move(beat);
      break;
    }
  }

  const int sum = opt.nSimilarity[0] + opt.nSimilarity[1] + opt.nSimilarity[2];
  matcher.Reset();
  const ShabOpt& tested = matcher.Settings();
  // The seed now belongs to the target and is skipped. Each beat that matches is folded into the
  // target at once, so later beats are compared with the grown template and the list order can
  // affect the result.
  for (QrsBeatRecord& beat : list) {
    if (beat.nShab != m_nSource) continue;
    matcher.BuildBeatWindow(beat, work);
    int score = 0;
    for (int l = 0; l < 3; ++l) {
      const int c = matcher.Correlate(target, work, l);
      // One lead below its threshold rejects the beat, however well the others match. With
      // thresholds 90, 85 and 80, correlations 95, 86 and 80 pass, while 99, 99 and 79 fail.
      if (c < tested.nSimilarity[l]) {
        score = 0;
        break;
      }
      score += c;
    }
    if (score >= sum) move(beat);
  }

  const std::int32_t cls = source.nClass;
  // The source sums are built anew from the beats that stayed, with the class of the template
  // unchanged.
  ClearSlot(source, cls);
  for (const QrsBeatRecord& beat : list) {
    if (beat.nShab != m_nSource) continue;
    matcher.BuildBeatWindow(beat, work);
    matcher.AddToTemplate(source, work);
  }
}

void CTemplateSplit::Undo() {
  if (!ValidSlot(m_nSource) || !ValidSlot(m_nTarget) || m_nSource == m_nTarget) return;
  platform::CriticalSectionLock lock(m_doc.Locks().g_csResults);
  CShabMatcher& matcher = DocumentMatcher(m_doc);
  matcher.SetSamples(m_doc.m_pSamples, m_doc.m_pSamples ? m_doc.m_nSamples : 0);
  ShabTemplate& source = m_doc.m_shab[static_cast<std::size_t>(m_nSource)];
  ShabTemplate work;
  for (QrsBeatRecord& beat : m_doc.m_listQRS) {
    if (beat.nShab != m_nTarget) continue;
    beat.nShab = m_nSource;
    // Moved beats were marked Blocked during the split, so they get their class back from the
    // source template.
    beat.nClass = source.nClass;
    matcher.BuildBeatWindow(beat, work);
    matcher.AddToTemplate(source, work);
  }
  // Emptied as a split empties it, sums included: a later beat folded into
  // the slot must not add to the moved complexes' sums.
  ShabTemplate& target = m_doc.m_shab[static_cast<std::size_t>(m_nTarget)];
  ClearSlot(target, target.nClass);
}

// Sets the class on the template and its beats together, under one lock. A choice outside 0 to 5
// gives BeatClass::None.
void CTemplateSplit::Accept(int choice) {
  if (ValidSlot(m_nTarget)) {
    platform::CriticalSectionLock lock(m_doc.Locks().g_csResults);
    const std::int32_t cls = ClassOfChoice(choice);
    m_doc.m_shab[static_cast<std::size_t>(m_nTarget)].nClass = cls;
    for (QrsBeatRecord& beat : m_doc.m_listQRS)
      if (beat.nShab == m_nTarget) beat.nClass = cls;
  }
  CShabMatcher& matcher = DocumentMatcher(m_doc);
  matcher.SetSettings(m_doc.theShabOpt);
  matcher.Reset();
}

void CTemplateSplit::Cancel() {
  // Undo takes and releases the lock itself. Even if it returns early on invalid slots, the
  // matcher settings are still restored below.
  Undo();
  CShabMatcher& matcher = DocumentMatcher(m_doc);
  matcher.SetSettings(m_doc.theShabOpt);
  matcher.Reset();
}

std::string CTemplateSplit::SourceText() const {
  char text[64];
  std::snprintf(text, sizeof text, "В исходном шаблоне %d ?V", m_nSourceBefore);
  return text;
}

// Reads the live count of the target, so the number follows each Split and drops to 0 after Undo.
std::string CTemplateSplit::FoundText() const {
  char text[64];
  std::snprintf(text, sizeof text, "найдено %d V ", TargetPopulation());
  return text;
}

std::string CTemplateSplit::FoundText(int choice) const {
  char text[64];
  std::snprintf(text, sizeof text, "найдено %d %s ", TargetPopulation(), LetterOfChoice(choice));
  return text;
}
