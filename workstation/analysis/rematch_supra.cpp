/*
 * Matches the supraventricular beats inside a mark's span to templates again, then erases the
 * supraventricular marks starting there. Beats and templates change under the results lock, which
 * is released before the mark-list lock is taken.
 */
#include "workstation/analysis/rematch_supra.h"

#include <algorithm>
#include <vector>

#include "workstation/analysis/document_templates.h"
#include "workstation/analysis/shab_matcher.h"
#include "workstation/core/mark_types.h"
#include "workstation/core/quorvel_doc.h"

void RematchSupraventricular(CQuorvelDoc& doc, const MarkRecord& mark) {
  const SampleIndex begin = mark.nStart;
  const SampleIndex end = mark.End();
  {
    platform::CriticalSectionLock lock(doc.Locks().g_csResults);
    CShabMatcher& matcher = DocumentMatcher(doc);
    matcher.SetSettings(doc.theShabOpt);
    matcher.Reset();
    matcher.BindSlots(doc.m_shab.data());
    matcher.SetSamples(doc.m_pSamples, doc.m_pSamples ? doc.m_nSamples : 0);
    // The binary search needs the beat list sorted by position.
    auto it = std::upper_bound(doc.m_listQRS.begin(), doc.m_listQRS.end(), begin,
                               [](SampleIndex p, const QrsBeatRecord& b) { return p < b.nPos; });
    for (; it != doc.m_listQRS.end() && it->nPos < end; ++it) {
      QrsBeatRecord& beat = *it;
      if (beat.nPos <= begin) continue;
      if (beat.nClass != BeatClass::Supraventricular && beat.nClass != BeatClass::SupraventricularUnconfirmed)
        continue;
      // The beat must leave its old template before it is classified again, or it would remain
      // counted there.
      if (beat.nShab >= 0 && beat.nShab < kShabSlots)
        matcher.RemoveFromTemplate(doc.m_shab[static_cast<std::size_t>(beat.nShab)]);
      // ClassifyStrict sees the beat without the premature bit; afterwards the bit is set even on
      // beats that came without it.
      beat.nRhythm &= ~QrsBeatRecord::kRhythmPremature;
      matcher.ClassifyStrict(beat);
      beat.nRhythm |= QrsBeatRecord::kRhythmPremature;
    }
    SortTemplates(doc);
  }
  platform::CriticalSectionLock lock(doc.Locks().g_csMarkList);
  // The type test depends on the enumerators' order. Marks on either boundary go too, while beats
  // must lie strictly inside.
  std::erase_if(doc.m_listMarks, [&](const MarkRecord& m) {
    return m.nType >= MarkType::SvSingle && m.nType <= MarkType::SvROnT && m.nStart >= begin &&
           m.nStart <= end;
  });
}

void RematchSupraventricularAll(CQuorvelDoc& doc) {
  // Marks are copied first because each call below takes the mark-list lock itself and erases from
  // the list.
  std::vector<MarkRecord> af;
  {
    platform::CriticalSectionLock lock(doc.Locks().g_csMarkList);
    for (const MarkRecord& m : doc.m_listMarks)
      if (m.nType == MarkType::Arrhythmia) af.push_back(m);
  }
  for (const MarkRecord& m : af) RematchSupraventricular(doc, m);
}
