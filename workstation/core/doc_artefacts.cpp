// Artefact ranges, deletion of beats, and the artefact marks that follow
// the beats flagged by the user.

#include <algorithm>

#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"

namespace {

// The delays after each kind of edit (ms) before a strip wakes the
// background refresh.
constexpr int kRangeRefreshMs = 8000;
constexpr int kListRefreshMs = 8;
constexpr int kDeleteRefreshMs = 3000;
// Artefact marks reach 32 frames before the first flagged beat and end 64
// frames before the next clean beat.
constexpr SampleIndex kArtefactLead = 32;
constexpr SampleIndex kArtefactTrail = 64;

// True for a supraventricular or ventricular beat, confirmed or not, that carries the premature
// bit. The edits below use it to find a following beat whose prematurity no longer holds once the
// beat before it is deleted or marked as an artefact.
bool IsPrematureEctopic(const QrsBeatRecord& q) {
  switch (q.nClass) {
    case BeatClass::Supraventricular: case BeatClass::Ventricular:
    case BeatClass::VentricularUnconfirmed: case BeatClass::SupraventricularUnconfirmed:
      return (q.nRhythm & QrsBeatRecord::kRhythmPremature) != 0;
    default:
      return false;
  }
}

// Makes a caller's selection fit for a single forward walk. Indexes outside the list are dropped,
// and sorting comes before unique because unique only removes neighbouring duplicates: {5, 2, 5,
// 90} for a list of 10 becomes {2, 5}.
std::vector<std::size_t> SortedUnique(std::vector<std::size_t> beats, std::size_t size) {
  std::erase_if(beats, [size](std::size_t i) { return i >= size; });
  std::sort(beats.begin(), beats.end());
  beats.erase(std::unique(beats.begin(), beats.end()), beats.end());
  return beats;
}

}  // namespace

// Without an analysis service there are no template averages to keep in step, so only the beat's
// slot number changes.
void CQuorvelDoc::MoveToTemplate(QrsBeatRecord& beat, std::int32_t slot) {
  if (m_services.analysis)
    m_services.analysis->MoveToTemplate(*this, beat, slot);
  else
    beat.nShab = slot;
}

// Flags the beats of a range, then rebuilds the marks from those flags. The results lock is
// released before RebuildArtefactMarks takes the mark list lock.
void CQuorvelDoc::MarkRangeArtefact(SampleIndex start, SampleIndex length) {
  {
    platform::CriticalSectionLock lock(m_services.locks->g_csResults);
    // The binary search relies on m_listQRS being sorted by nPos. Both ends are exclusive: start
    // 1000 with length 400 takes beats at 1001 to 1399.
    auto it = std::upper_bound(m_listQRS.begin(), m_listQRS.end(), start,
                               [](SampleIndex pos, const QrsBeatRecord& q) { return pos < q.nPos; });
    const SampleIndex end = start + length;
    for (; it != m_listQRS.end() && it->nPos < end; ++it) {
      QrsBeatRecord& q = *it;
      q.nFlags |= QrsBeatRecord::kFlagUserArtefact;
      q.nClass = BeatClass::Artefact;
      // A beat already in the artefact slot is not moved again, so it is not counted into that
      // template twice.
      if (q.nShab != kShabSlotArtefact) {
        MoveToTemplate(q, kShabSlotArtefact);
      }
    }
    if (m_services.analysis) m_services.analysis->SortTemplates(*this);
  }
  RebuildArtefactMarks();
  SetModifiedFlag();
  SendToViews(UWM_BEATS_EDITED, kRangeRefreshMs, 0);
}

// Takes beats back out of the artefact class and gives each a provisional unconfirmed class from
// its rhythm bits, which the strict classification may then refine.
void CQuorvelDoc::UnmarkRangeArtefact(SampleIndex start, SampleIndex length) {
  platform::CriticalSectionLock lock(m_services.locks->g_csResults);
  if (m_services.analysis) m_services.analysis->ResetClassifier(*this);
  auto it = std::upper_bound(m_listQRS.begin(), m_listQRS.end(), start,
                             [](SampleIndex pos, const QrsBeatRecord& q) { return pos < q.nPos; });
  const SampleIndex end = start + length;
  for (; it != m_listQRS.end() && it->nPos < end; ++it) {
    QrsBeatRecord& q = *it;
    // Only artefact beats are in the artefact template; taking any other
    // beat out of it would corrupt that template's population.
    const bool artefact = (q.nFlags & QrsBeatRecord::kFlagUserArtefact) || q.nShab == kShabSlotArtefact;
    if (!artefact) continue;
    q.nFlags &= ~QrsBeatRecord::kFlagUserArtefact;
    std::int32_t slot = kShabSlotNormalUnconfirmed;
    q.nClass = BeatClass::NormalUnconfirmed;
    // The masked bits must match exactly: premature and wide suggests a ventricular beat,
    // premature alone a supraventricular one, and anything else stays normal.
    switch (q.nRhythm & QrsBeatRecord::kRhythmShapeMask) {
      case QrsBeatRecord::kRhythmPrematureWide:
        q.nClass = BeatClass::VentricularUnconfirmed;
        slot = kShabSlotVentricularUnconfirmed;
        break;
      case QrsBeatRecord::kRhythmPremature:
        q.nClass = BeatClass::SupraventricularUnconfirmed;
        slot = kShabSlotSupraventricularUnconfirmed;
        break;
      default:
        break;
    }
    if (m_services.analysis) {
      // Out of the artefact slot; the strict classification folds the beat
      // into the slot it picks.
      m_services.analysis->MoveToTemplate(*this, q, QrsBeatRecord::kShabNone);
      q.nShab = slot;
      m_services.analysis->ClassifyStrict(*this, q);
    } else {
      q.nShab = slot;
    }
  }
}

// Derives the artefact marks afresh from the beat flags, so it has to run after the flags or the
// beat list have changed. Marks of the four types erased below do not survive it, while the other
// types keep their place in the list.
void CQuorvelDoc::RebuildArtefactMarks() {
  WaitCursor wait(m_services.prompt);
  if (m_services.analysis) m_services.analysis->InvalidatePassResults(*this);
  platform::CriticalSectionLock lock(m_services.locks->g_csMarkList);
  std::erase_if(m_listMarks, [](const MarkRecord& m) {
    return m.nType == MarkType::Artefact || m.nType == MarkType::Aberrant || m.nType == MarkType::Fusion ||
           m.nType == MarkType::Induced;
  });
  auto append = [&](SampleIndex from, SampleIndex to) {
    // The end is clipped only when the record length is known; with m_nSamples at 0 the clip would
    // flatten every mark.
    if (m_nSamples > 0) to = std::min(to, m_nSamples);
    MarkRecord m;
    m.nType = MarkType::Artefact;
    m.nStart = static_cast<std::int32_t>(from);
    // A clean beat close behind the run can put the end before the start, so the length stops at
    // 0. A flagged beat at 1000 gives start 968; a clean one at 1400 ends the mark at 1336, length
    // 368, but one at 1020 would end it at 956 and gives length 0.
    m.nDur = static_cast<std::int32_t>(std::max<SampleIndex>(to - from, 0));
    m.nBeats = 1;
    m_listMarks.push_back(m);
  };
  bool open = false;
  SampleIndex runStart = 0;
  for (const QrsBeatRecord& q : m_listQRS) {
    const bool flagged = (q.nFlags & QrsBeatRecord::kFlagUserArtefact) != 0;
    if (flagged && !open) {
      open = true;
      runStart = std::max<SampleIndex>(0, q.nPos - kArtefactLead);
    } else if (!flagged && open) {
      append(runStart, q.nPos - kArtefactTrail);
      open = false;
    }
  }
  // A run to the end of the list covers its last beat.
  if (open) append(runStart, m_listQRS.back().nPos + kArtefactLead);
}

// Removes the listed beats while keeping the R-R links, the templates and the following beats'
// classes consistent. The loop only records what goes; the list itself shrinks afterwards in one
// step, so the indexes in `beats` stay valid throughout.
void CQuorvelDoc::DeleteQrsList(std::vector<std::size_t> beats) {
  bool emptied = false;
  {
    platform::CriticalSectionLock lock(m_services.locks->g_csResults);
    beats = SortedUnique(std::move(beats), m_listQRS.size());
    if (beats.empty()) return;
    // Deleting in ascending order, the beat after B in the current list is
    // always B + 1 and the beat before it the last kept one below B.
    std::vector<bool> gone(m_listQRS.size(), false);
    std::vector<std::int32_t> emptiedSlots;  // slots the deleted beats leave
    const std::size_t last = m_listQRS.size() - 1;
    std::size_t next = 0;  // index into beats
    std::optional<std::size_t> prevKept;
    for (std::size_t i = 0; i < m_listQRS.size() && next < beats.size(); ++i) {
      if (beats[next] != i) {
        prevKept = i;
        continue;
      }
      ++next;
      if (i == last) {
        prevKept = i;
        continue;  // the last beat is never deleted
      }
      QrsBeatRecord& n = m_listQRS[i + 1];
      // Joins the neighbours across the gap. In a run each step overwrites the one before:
      // deleting 1 and 2 of beats 0 to 3 first links 0 with 2, then 0 with 3, and the last link
      // stands. With no kept beat in front, n keeps its R-R.
      if (prevKept) {
        QrsBeatRecord& p = m_listQRS[*prevKept];
        const std::int32_t rr = static_cast<std::int32_t>(FramesToMs(SampleIndex(n.nPos) - p.nPos));
        n.nRR = rr;
        p.nRRNext = rr;
      }
      QrsBeatRecord& b = m_listQRS[i];
      // The slot is noted before the move, which can replace nShab, because the averaging after
      // the loop needs the slot the beat came from.
      emptiedSlots.push_back(b.nShab);
      MoveToTemplate(b, QrsBeatRecord::kShabNone);
      gone[i] = true;
      // The beat that made n premature is going, so n returns to unconfirmed normal. If n is
      // listed too, its own turn comes next and finds it in the normal slot.
      if (IsPrematureEctopic(n)) {
        n.nRhythm &= ~QrsBeatRecord::kRhythmPremature;
        n.nClass = BeatClass::NormalUnconfirmed;
        MoveToTemplate(n, kShabSlotNormalUnconfirmed);
      }
    }
    std::size_t k = 0;
    std::erase_if(m_listQRS, [&](const QrsBeatRecord&) { return gone[k++]; });
    if (m_listQRS.empty()) {
      m_listQRS.shrink_to_fit();
      emptied = true;
    } else if (m_services.analysis) {
      // Once per slot, from the members that are left.
      std::sort(emptiedSlots.begin(), emptiedSlots.end());
      emptiedSlots.erase(std::unique(emptiedSlots.begin(), emptiedSlots.end()), emptiedSlots.end());
      for (std::int32_t slot : emptiedSlots) m_services.analysis->ReaverageTemplate(*this, slot);
    }
  }
  // Beats behind a deleted one now have lower indexes, so positions looked up earlier no longer
  // hold.
  m_posIndex.Clear();
  if (emptied) return;
  if (m_services.analysis) m_services.analysis->SortTemplates(*this);
  RebuildArtefactMarks();
  // The views are told only after the templates are sorted and the marks rebuilt, so a redraw
  // finds the finished state.
  SendToViews(UWM_TEMPLATES_EDITED, m_nShabSel, 0);
  SendToViews(UWM_BEATS_EDITED, kDeleteRefreshMs, kBeatsRemoved);
  SetModifiedFlag();
}

// Marks single beats rather than a range. Unlike DeleteQrsList it keeps the beats in the list, so
// the R-R values stay as they are and the last beat can be marked as well.
void CQuorvelDoc::MarkQrsListArtefact(std::vector<std::size_t> beats) {
  {
    platform::CriticalSectionLock lock(m_services.locks->g_csResults);
    beats = SortedUnique(std::move(beats), m_listQRS.size());
    for (std::size_t k = 0; k < beats.size(); ++k) {
      const std::size_t i = beats[k];
      QrsBeatRecord& q = m_listQRS[i];
      q.nFlags |= QrsBeatRecord::kFlagUserArtefact;
      q.nClass = BeatClass::Artefact;
      MoveToTemplate(q, kShabSlotArtefact);
      // A following beat that is listed itself becomes an artefact in the next step and must not
      // be reset to normal first. For {4, 5}, beat 5 is skipped here and beat 6 is looked at after
      // 5. This needs the sorted order from SortedUnique.
      const bool nextListed = k + 1 < beats.size() && beats[k + 1] == i + 1;
      if (i + 1 < m_listQRS.size() && !nextListed && IsPrematureEctopic(m_listQRS[i + 1])) {
        QrsBeatRecord& n = m_listQRS[i + 1];
        n.nRhythm &= ~QrsBeatRecord::kRhythmPremature;
        n.nClass = BeatClass::NormalUnconfirmed;
        MoveToTemplate(n, kShabSlotNormalUnconfirmed);
      }
    }
    if (m_services.analysis) m_services.analysis->SortTemplates(*this);
  }
  RebuildArtefactMarks();
  SetModifiedFlag();
  SendToViews(UWM_BEATS_EDITED, kListRefreshMs, 0);
}
