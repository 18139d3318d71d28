// The mark list: inserting a mark among those of its type, the statistics
// of the beats a mark covers, the patient events of the header, and the
// reset of the analysis results.

#include <algorithm>

#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"

// Fills the mark's rate figures from the beats after its start up to and including its end, and
// also stamps those beats with the mark's rhythm bit or ectopy code. Returns the position of the
// slowest beat, or 0 if none is covered.
std::int32_t CQuorvelDoc::MarkRangeStats(MarkRecord& mark) {
  const SampleIndex b = mark.nStart;
  const SampleIndex e = mark.End();
  mark.nHRSum = 0;
  std::int32_t minHR = 268435455, maxHR = 0, minPos = 0, maxPos = 0, n = 0;
  // The walk starts at the first beat after b; i stays the index in the
  // whole list, which the bigeminy and trigeminy rules count by.
  std::size_t i = static_cast<std::size_t>(
      std::upper_bound(m_listQRS.begin(), m_listQRS.end(), b,
                       [](SampleIndex pos, const QrsBeatRecord& q) { return pos < q.nPos; }) -
      m_listQRS.begin());
  std::int32_t lastRR = 0;
  if (i > 0) lastRR = m_listQRS[i - 1].nRR;
  for (; i < m_listQRS.size(); ++i) {
    QrsBeatRecord& q = m_listQRS[i];
    // Read before the end test, so nState gets the R-R of the first beat beyond the mark, or of
    // the last beat in the list when none follows.
    lastRR = q.nRR;
    if (q.nPos > e) break;
    if (n == 0) mark.nExtra = static_cast<std::int16_t>(q.nRR);
    switch (mark.nType) {
      case MarkType::Tachycardia: q.nRhythm |= 0x02; break;
      case MarkType::Bradycardia: q.nRhythm |= 0x04; break;
      case MarkType::Arrhythmia: q.nRhythm |= 0x08; break;
      case MarkType::Rigid: q.nRhythm |= 0x10; break;
      case MarkType::SvSingle: case MarkType::SvCouplet: case MarkType::SvTriplet:
      case MarkType::SvRun: case MarkType::SvROnT:
        q.nEctopy = 1;
        break;
      case MarkType::VSingle: case MarkType::VCouplet: case MarkType::VTriplet:
      case MarkType::VRun: case MarkType::VROnT:
        q.nEctopy = 33;
        break;
      // Over beats 5 to 10, bigeminy stamps 5, 7 and 9, and trigeminy stamps 6 and 9.
      case MarkType::SvBigeminy: if (i % 2 == 1) q.nEctopy = 1; break;
      case MarkType::VBigeminy: if (i % 2 == 1) q.nEctopy = 33; break;
      case MarkType::SvTrigeminy: if (i % 3 == 0) q.nEctopy = 1; break;
      case MarkType::VTrigeminy: if (i % 3 == 0) q.nEctopy = 33; break;
      default: break;
    }
    mark.nHRSum += q.nHR;
    ++n;
    // Strict comparisons keep the earliest of several beats with equal rates.
    if (q.nHR < minHR) { minHR = q.nHR; minPos = q.nPos; }
    if (q.nHR > maxHR) { maxHR = q.nHR; maxPos = q.nPos; }
  }
  mark.nState = static_cast<std::int16_t>(m_listQRS.empty() ? 0 : lastRR);
  // A mark that covers no beat still counts as 1; its nMaxHR is then 0 and its nMinHR keeps the
  // large starting value.
  mark.nBeats = std::max(n, 1);
  mark.nMaxPos = maxPos;
  mark.nMaxHR = maxHR;
  mark.nMinPos = minPos;
  mark.nMinHR = minHR;
  return minPos;
}

// Inserts a mark, merging it with marks of its own type that it overlaps or touches, and returns
// its index. `m` is a copy that grows with each merge; `place` computes the statistics last, once
// the bounds are final.
std::size_t CQuorvelDoc::AddMark(MarkRecord m) {
  platform::CriticalSectionLock lock(m_services.locks->g_csMarkList);
  auto place = [&](std::size_t at, bool replace) {
    MarkRangeStats(m);
    if (replace)
      m_listMarks[at] = m;
    else
      m_listMarks.insert(m_listMarks.begin() + static_cast<std::ptrdiff_t>(at), m);
    return at;
  };
  for (;;) {
    if (m_listMarks.empty()) return place(0, false);
    std::optional<std::size_t> lastEarlier;
    bool restart = false;
    for (std::size_t i = 0; i < m_listMarks.size(); ++i) {
      const MarkRecord& c = m_listMarks[i];
      if (c.nType != m.nType) continue;
      const SampleIndex b = m.nStart, end = m.End(), d = c.nStart, e = c.End();
      if (b < d) {
        if (end < d) return place(i, false);
        // M overlaps the front of C and takes over its place: M 100 to 300 with C 200 to 500 gives
        // 100 to 500.
        if (end < e) {
          m.nDur = static_cast<std::int32_t>(e - b);
          return place(i, true);
        }
        // M reaches at least to the end of C, so C is dropped. The erase shifts the indexes, so
        // the scan starts over.
        m_listMarks.erase(m_listMarks.begin() + static_cast<std::ptrdiff_t>(i));
        restart = true;
        break;
      }
      if (b < e) {
        // M starts inside C: the union of both, so C's tail is not lost.
        m.nStart = c.nStart;
        // M 300 to 400 inside C 200 to 500 becomes start 200, length 300. The widened mark may now
        // meet others, hence the restart.
        m.nDur = static_cast<std::int32_t>(std::max(end, e) - d);
        m_listMarks.erase(m_listMarks.begin() + static_cast<std::ptrdiff_t>(i));
        restart = true;
        break;
      }
      lastEarlier = i;
    }
    if (restart) continue;
    // Touching marks become one: 200 to 300 followed by 300 to 400 gives 200 to 400.
    if (lastEarlier && m_listMarks[*lastEarlier].End() == m.nStart) {
      const std::int32_t start = m_listMarks[*lastEarlier].nStart;
      // The length is set before the start moves, because End() depends on the start.
      m.nDur = static_cast<std::int32_t>(m.End() - start);
      m.nStart = start;
      return place(*lastEarlier, true);
    }
    return place(m_listMarks.size(), false);
  }
}

// Appends the header's events directly, so unlike AddMark it neither merges them nor computes
// their beat statistics.
void CQuorvelDoc::AddHeaderMarks() {
  if (!HasRecord()) return;
  std::vector<MarkRecord> marks =
      HeaderEventMarks(std::span<const std::uint8_t>(m_pHeader, kRecordHeaderSize), m_nSamples);
  platform::CriticalSectionLock lock(m_services.locks->g_csMarkList);
  m_listMarks.insert(m_listMarks.end(), marks.begin(), marks.end());
}

// Returns the document to its state before analysis. The views are notified last, when the beats,
// marks and results are already cleared.
void CQuorvelDoc::ResetAnalysis() {
  for (ShabTemplate& t : m_shab) t = ShabTemplate{};
  m_nShabShown = 0;
  m_nShabSel = 0;
  // Back to the identity order, in which each slot is shown at its own number.
  for (int i = 0; i < kShabSlots; ++i) m_nShabOrder[i] = i;
  m_markStat = {};
  m_rateExtremes = {};
  m_rateSummary = RateSummary{};
  for (auto& row : m_hourTable) row.fill(0);
  m_nHourRows = 0;
  m_adStat.reset();
  m_tsResult = {};
  m_nTsResultKind = 0;
  // Only the totals are zeroed; the other settings of a mark type stay.
  for (CMarkType& t : m_markTypes) {
    t.nMarks = 0;
    t.nTotalDur = 0;
    t.nTotalBeats = 0;
  }
  {
    platform::CriticalSectionLock lock(m_services.locks->g_csMarkList);
    // Bookmarks are the one mark type that survives; any others have to be added again.
    std::erase_if(m_listMarks, [](const MarkRecord& m) { return m.nType != MarkType::Bookmark; });
  }
  m_listQRS.clear();
  m_listQRS.shrink_to_fit();
  m_posIndex.Clear();
  m_nNavMarkType = MarkType::Patient;
  if (m_services.analysis) m_services.analysis->ResetResults(*this);
  SendToViews(UWM_POSITION, m_nCurPos, m_nWindow);
  SendToViews(UWM_BEATS_ADDED, 0, kBeatsEmptied);
}
