// Beats inserted and re-classed by hand in the ECG strip.

#include <algorithm>

#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"

namespace {

// The delay (ms) after a hand edit before a strip wakes the background
// refresh.
constexpr int kEditRefreshMs = 3000;

// The flag bits a beat keeps when it is put into a template by hand: bits
// 0x08, 0x40 and 0x80 of the low byte and every upper byte; the lead-noise
// and exclusion bits go.
std::int32_t ManualFlags(std::int32_t flags) {
  // With 0x149 the upper byte stays as 0x100 and the low byte 0x49 is cut to 0x48, giving 0x148.
  return (flags & ~0xFF) | (flags & QrsBeatRecord::kFlagsKeptOnManualTemplate);
}

// A frame lasts 2.5 ms. Multiplying before dividing keeps the half: 333 frames give 1665 / 2 = 832
// ms, the fraction dropped.
std::int32_t RrMs(SampleIndex frames) { return static_cast<std::int32_t>(frames * 5 / 2); }

}  // namespace

std::optional<int> CQuorvelDoc::ManualShabSlot(std::int32_t beatClass) const {
  switch (beatClass) {
    case BeatClass::Normal: return kShabSlotNormalUnconfirmed;
    case BeatClass::Supraventricular: return kShabSlotSupraventricularUnconfirmed;
    case BeatClass::Ventricular: return kShabSlotVentricularUnconfirmed;
    default: break;
  }
  // Any other class shares the learned slots. The scan stops at the first slot that already has
  // the class or is still empty, and finds none once other classes fill them all. Both callers
  // hold g_csResults, so the answer stays valid while they use it.
  for (int s = 0; s < kShabLearnedSlots; ++s) {
    const ShabTemplate& t = m_shab[static_cast<std::size_t>(s)];
    if (t.nClass == beatClass || t.nCount == 0) return s;
  }
  return std::nullopt;
}

bool CQuorvelDoc::InsertQrs(QrsBeatRecord beat) {
  {
    platform::CriticalSectionLock lock(m_services.locks->g_csResults);
    // The search relies on the list being sorted by nPos. It lands behind an equal position, so a
    // duplicate can only be the element just before.
    auto next = std::upper_bound(m_listQRS.begin(), m_listQRS.end(), beat.nPos,
                                 [](std::int32_t pos, const QrsBeatRecord& q) { return pos < q.nPos; });
    if (next != m_listQRS.begin() && std::prev(next)->nPos == beat.nPos) return false;
    // The template room is checked before anything of the list changes.
    const std::optional<int> slot = ManualShabSlot(beat.nClass);
    if (!slot) return false;
    ShabTemplate& target = m_shab[static_cast<std::size_t>(*slot)];
    // An empty learned slot takes on the class of its first beat, which lets later beats of that
    // class find it; the fixed slots are left as they are.
    if (*slot < kShabLearnedSlots && target.nCount == 0) target.nClass = beat.nClass;
    beat.nFlags = ManualFlags(beat.nFlags);
    beat.nShab = QrsBeatRecord::kShabNone;
    MoveToTemplate(beat, *slot);
    // The new beat splits one interval in two: between neighbours at 1000 and 1800, a beat at 1400
    // turns 2000 ms into 1000 and 1000. At either end of the list the missing side keeps the value
    // the caller passed.
    if (next != m_listQRS.end()) {
      beat.nRRNext = RrMs(SampleIndex(next->nPos) - beat.nPos);
      next->nRR = beat.nRRNext;
    }
    if (next != m_listQRS.begin()) {
      QrsBeatRecord& prev = *std::prev(next);
      beat.nRR = RrMs(SampleIndex(beat.nPos) - prev.nPos);
      prev.nRRNext = beat.nRR;
    }
    // Inserted only after both neighbours are relinked, since inserting can invalidate next and
    // prev.
    m_listQRS.insert(next, beat);
    m_posIndex.Clear();
    if (m_services.analysis) m_services.analysis->SortTemplates(*this);
  }
  RebuildArtefactMarks();
  SendToViews(UWM_TEMPLATES_EDITED, m_nShabSel, 0);
  SendToViews(UWM_BEATS_EDITED, kEditRefreshMs, kBeatsRemoved);
  SetModifiedFlag();
  return true;
}

bool CQuorvelDoc::ReclassQrs(std::size_t index, std::int32_t beatClass) {
  {
    platform::CriticalSectionLock lock(m_services.locks->g_csResults);
    if (index >= m_listQRS.size()) return false;
    const std::optional<int> slot = ManualShabSlot(beatClass);
    if (!slot) return false;
    ShabTemplate& target = m_shab[static_cast<std::size_t>(*slot)];
    if (*slot < kShabLearnedSlots && target.nCount == 0) target.nClass = beatClass;
    QrsBeatRecord& beat = m_listQRS[index];
    // Read before MoveToTemplate puts the beat into its new slot; the old template is re-averaged
    // below because it has lost a beat.
    const std::int32_t oldSlot = beat.nShab;
    beat.nClass = beatClass;
    beat.nFlags = ManualFlags(beat.nFlags);
    MoveToTemplate(beat, *slot);
    if (m_services.analysis) {
      if (oldSlot != *slot) m_services.analysis->ReaverageTemplate(*this, oldSlot);
      m_services.analysis->SortTemplates(*this);
    }
  }
  RebuildArtefactMarks();
  SendToViews(UWM_TEMPLATES_EDITED, m_nShabSel, 0);
  SendToViews(UWM_BEATS_EDITED, kEditRefreshMs, 0);
  SetModifiedFlag();
  return true;
}

namespace {

void CountMark(MarkTypeTable& types, const MarkRecord& mark, int sign) {
  if (!IsValidMarkType(mark.nType)) return;
  auto count = [&](int type) {
    CMarkType& t = types[static_cast<std::size_t>(type)];
    // Totals stop at zero when a removal exceeds them: 300 frames less a mark of 400 gives 0.
    t.nMarks = std::max(0, t.nMarks + sign);
    t.nTotalDur = std::max(0, t.nTotalDur + sign * mark.nDur);
    t.nTotalBeats = std::max(0, t.nTotalBeats + sign * mark.nBeats);
  };
  count(mark.nType);
  // The totals also go to the parent type, one level up; a type that is its own parent is counted
  // once.
  const int parent = types[static_cast<std::size_t>(mark.nType)].nParent;
  if (IsValidMarkType(parent) && parent != mark.nType) count(parent);
}

}  // namespace

int CQuorvelDoc::DeleteMarksOfType(int type) {
  // Artefact marks are refused because this path does not unmark their beats, as DeleteMark does.
  if (!IsValidMarkType(type) || type == MarkType::Artefact) return 0;
  int removed = 0;
  {
    platform::CriticalSectionLock lock(m_services.locks->g_csMarkList);
    // The predicate also does the counting, which works because erase_if calls it exactly once for
    // each mark.
    std::erase_if(m_listMarks, [&](const MarkRecord& m) {
      if (m.nType != type) return false;
      CountMark(m_markTypes, m, -1);
      ++removed;
      return true;
    });
  }
  if (removed == 0) return 0;
  SendToViews(UWM_MARKS_CHANGED, 0, 0);
  SetModifiedFlag();
  return removed;
}

void CQuorvelDoc::AddHandMark(const MarkRecord& mark) {
  {
    platform::CriticalSectionLock lock(m_services.locks->g_csMarkList);
    const std::size_t at = AddMark(mark);
    // The stored record is counted, not the argument, so the totals agree with what a later delete
    // subtracts.
    CountMark(m_markTypes, at < m_listMarks.size() ? m_listMarks[at] : mark, +1);
  }
  SendToViews(UWM_MARKS_CHANGED, 0, 0);
  SetModifiedFlag();
}

bool CQuorvelDoc::DeleteMark(const MarkRecord& selection) {
  MarkRecord gone;
  {
    platform::CriticalSectionLock lock(m_services.locks->g_csMarkList);
    auto it = std::find_if(m_listMarks.begin(), m_listMarks.end(), [&](const MarkRecord& m) {
      // The selection is matched by value, so it may be a copy; of several equal marks only the
      // first goes.
      return m.nType == selection.nType && m.nStart == selection.nStart && m.nDur == selection.nDur;
    });
    if (it == m_listMarks.end()) return false;
    gone = *it;
    m_listMarks.erase(it);
    CountMark(m_markTypes, gone, -1);
  }
  // Runs after g_csMarkList is released: the beats come under g_csResults, which holders of both
  // locks take first.
  if (gone.nType == MarkType::Artefact) UnmarkRangeArtefact(gone.nStart, gone.nDur);
  SendToViews(UWM_MARKS_CHANGED, 0, 0);
  SetModifiedFlag();
  return true;
}
