/*
 * Appends a batch of finished beats and marks to the document under the results lock, feeds the
 * trend and the mark-type counters, and empties the source lists. Beats go in first, so the
 * statistics of a mark can draw on beats of the same batch.
 */
#include "workstation/analysis/calc_merge.h"

#include "workstation/analysis/rematch_supra.h"
#include "workstation/analysis/thread_raschet.h"
#include "workstation/analysis/trend_hrv.h"
#include "workstation/core/mark_types.h"
#include "workstation/core/quorvel_doc.h"

MergeResult MergeRaschetResults(CThreadRaschet& thread, CQuorvelDoc& doc) {
  // MergeCalculatedRecords takes the same lock again on this thread, so the lock has to be
  // re-entrant.
  platform::CriticalSectionLock lock(doc.Locks().g_csResults);
  return MergeCalculatedRecords(thread.m_listQRS, thread.m_listMarks, doc);
}

MergeResult MergeCalculatedRecords(std::vector<QrsBeatRecord>& beats, std::vector<MarkRecord>& marks,
                                   CQuorvelDoc& doc) {
  MergeResult r;
  platform::CriticalSectionLock lock(doc.Locks().g_csResults);
  if (!beats.empty()) {
    r.firstPos = doc.m_listQRS.empty() ? 0 : doc.m_listQRS.back().nPos;
    doc.m_listQRS.insert(doc.m_listQRS.end(), beats.begin(), beats.end());
    if (CTrendHRV* trend = doc.m_trendHRV.get()) {
      for (const QrsBeatRecord& b : beats) trend->AddBeat(b);
      trend->Finish();
    }
    r.lastPos = doc.m_listQRS.back().nPos;
    r.beats = beats.size();
    beats.clear();
    doc.InvalidatePositionIndex();
  }
  for (MarkRecord mark : marks) {
    const int t = mark.nType;
    if (t == MarkType::Tachycardia || t == MarkType::Bradycardia || t == MarkType::StLead1 ||
        t == MarkType::StLead2 || t == MarkType::StLead3)
      doc.MarkRangeStats(mark);
    {
      // Views and the background refresh walk the mark list under its lock.
      platform::CriticalSectionLock markLock(doc.Locks().g_csMarkList);
      // The range statistics come before the mark is visible in the list, and the list lock is
      // free again before the rematch.
      doc.m_listMarks.push_back(mark);
    }
    if (t == MarkType::Arrhythmia) RematchSupraventricular(doc, mark);
    // A mark of another type stays in the list but enters no counter.
    if (!IsValidMarkType(t)) continue;
    const auto count = [&](int type) {
      CMarkType& e = doc.m_markTypes[static_cast<std::size_t>(type)];
      ++e.nMarks;
      e.nTotalDur += mark.nDur;
      e.nTotalBeats += mark.nBeats;
    };
    count(t);
    const int parent = doc.m_markTypes[static_cast<std::size_t>(t)].nParent;
    // Only the direct parent is counted: a mark of 3 beats adds 1 mark and 3 beats to its own type
    // and the same to the parent.
    if (parent != 0 && IsValidMarkType(parent)) count(parent);
  }
  r.marks = marks.size();
  marks.clear();
  return r;
}
