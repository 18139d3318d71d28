/*
 * Re-runs rhythm detection and the trend over a document's stored beats on a worker thread, one
 * pass per wake-up. Pass() gathers marks and trend in objects of its own and replaces the
 * document's marks only at the end, so a stopped pass leaves them as they were. The trend travels
 * in a message instead, and ApplyFonRefreshResult() copies it into the document on the receiver's
 * side. Two events tie Run() to its callers: one wakes it, the other tells that a pass is over.
 */
#include "workstation/analysis/thread_fon_refresh.h"

#include <algorithm>
#include <vector>

#include "workstation/analysis/calc_messages.h"
#include "workstation/analysis/ritm_detector.h"
#include "workstation/analysis/trend_hrv.h"
#include "workstation/core/mark_types.h"
#include "workstation/core/quorvel_doc.h"

CThread_FonRefresh::CThread_FonRefresh(CQuorvelDoc* doc, platform::MessageSink* frame, std::uint64_t generation)
    : m_pDoc(doc), m_pFrame(frame), m_nGeneration(generation) {
  SetPriority(Priority::BelowNormal);
}

// Joins here because Run() uses members of this class, which are gone by the time the base
// destructor runs.
CThread_FonRefresh::~CThread_FonRefresh() {
  Stop();
  Join();
}

void CThread_FonRefresh::Wake() { m_pDoc->Locks().g_hEvtFonWake.Set(); }

// The flag goes up before the event, so a woken Run() finds it and leaves instead of starting a
// pass.
void CThread_FonRefresh::Stop() {
  RequestStop();
  m_pDoc->Locks().g_hEvtFonWake.Set();
}

bool CThread_FonRefresh::Pass() {
  CQuorvelDoc& doc = *m_pDoc;
  SharedLocks& locks = doc.Locks();
  const bool rhythm = m_bRhythm.load();
  const bool trends = m_bTrends.load();
  const bool keepRate = m_bKeepRate.load();
  const bool keepST = m_bKeepST.load();

  std::vector<MarkRecord> marks;
  auto ritm = std::make_unique<CRitmDetector>();
  auto trend = std::make_shared<CTrendHRV>();
  {
    platform::CriticalSectionLock lock(locks.g_csResults);
    ritm->SetMarkList(&marks);
    ritm->SetOptions(&doc.theRROpt.tachy, &doc.theRROpt.brady, &doc.theRROpt.arrhythmia, &doc.theRROpt.rigid,
                     &doc.thePauseOpt, &doc.theExOpt, &doc.theSTOpt);
    ritm->SetFrameSwitches(keepRate ? 1 : 0, keepST ? 1 : 0);
    // Reset() turns m_props into the values in use, so the properties must be copied first.
    if (doc.m_trendHRV) trend->m_props = doc.m_trendHRV->m_props;
    ritm->Reset();
    trend->Reset(doc.m_nDuration);
    for (QrsBeatRecord& beat : doc.m_listQRS) {
      if (StopRequested()) return false;
      if (trends) trend->AddBeat(beat);
      if (rhythm) ritm->ProcessBeat(beat);
    }
    trend->Finish();
  }
  if (StopRequested()) return false;

  if (rhythm) {
    platform::CriticalSectionLock lock(locks.g_csMarkList);
    const MarkTypeTable& types = doc.m_markTypes;
    std::erase_if(doc.m_listMarks, [&](const MarkRecord& m) {
      const int t = m.nType;
      if (t <= MarkType::NoiseLead3 || t == MarkType::Arrhythmia) return false;
      // The rhythm searches' results are not the rhythm pass's to redo.
      if (m.FromRhythmSearch()) return false;
      // An invalid type must not index the table; it gets parent 0, matches neither keep switch
      // and is removed.
      const int parent = IsValidMarkType(t) ? types[static_cast<std::size_t>(t)].nParent : 0;
      if (parent == MarkType::Rhythm && keepRate) return false;
      if (parent == MarkType::StGroup && keepST) return false;
      return true;
    });
    // The flush can still add marks to the local list, so it has to come before the append.
    ritm->FlushEpisodes(1);
    doc.m_listMarks.insert(doc.m_listMarks.end(), marks.begin(), marks.end());
  }

  const int pass = m_nPasses.fetch_add(1, std::memory_order_acq_rel) + 1;
  if (m_pFrame) {
    platform::WindowMessage m;
    m.code = UWM_FRAME_NOTIFY;
    m.wParam = kNotifyFonRefreshDone;
    m.lParam = pass;
    m.payload = std::shared_ptr<const CTrendHRV>(std::move(trend));
    m.generation = m_nGeneration;
    m_pFrame->Post(std::move(m));
  }
  return true;
}

bool ApplyFonRefreshResult(CQuorvelDoc& doc, const platform::WindowMessage& message, std::uint64_t current) {
  if (message.code != UWM_FRAME_NOTIFY || message.wParam != kNotifyFonRefreshDone || message.generation != current)
    return false;
  // any_cast matches exact types only: the payload must be stored as a shared_ptr to const, as
  // Pass() does, or this yields null.
  const auto* trend = std::any_cast<std::shared_ptr<const CTrendHRV>>(&message.payload);
  if (!trend || !*trend) return false;
  platform::CriticalSectionLock lock(doc.Locks().g_csResults);
  if (doc.m_trendHRV)
    *doc.m_trendHRV = **trend;
  else
    doc.m_trendHRV = std::make_shared<CTrendHRV>(**trend);
  return true;
}

void CThread_FonRefresh::Run() {
  SharedLocks& locks = m_pDoc->Locks();
  while (!StopRequested()) {
    if (!Pass()) break;
    locks.g_hEvtFonDone.Set();
    // A Wake() during a pass leaves the event set, so the wait returns at once; several such calls
    // give a single further pass.
    locks.g_hEvtFonWake.Wait();
    locks.g_hEvtFonWake.Reset();
    locks.g_hEvtFonDone.Reset();
  }
  m_nExitCode.store(kFonRefreshExitCode, std::memory_order_release);
}
