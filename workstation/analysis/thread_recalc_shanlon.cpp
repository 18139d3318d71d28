#include "workstation/analysis/thread_recalc_shanlon.h"

#include <algorithm>

#include "workstation/analysis/calc_messages.h"
#include "workstation/analysis/document_templates.h"
#include "workstation/analysis/rematch_supra.h"
#include "workstation/analysis/shab_matcher.h"
#include "workstation/core/quorvel_doc.h"

namespace {
// Records classified per hold of the results lock.
constexpr std::size_t kBlock = 256;
}  // namespace

CThread_RecalcShanlon::CThread_RecalcShanlon(CQuorvelDoc* doc, platform::MessageSink* frame,
                                             std::uint64_t generation)
    : m_pDoc(doc), m_pFrame(frame), m_nGeneration(generation) {
  SetPriority(Priority::BelowNormal);
}

CThread_RecalcShanlon::~CThread_RecalcShanlon() {
  RequestStop();
  Join();
}

void CThread_RecalcShanlon::Notify(std::int64_t code, std::int64_t lParam) {
  if (!m_pFrame) return;
  platform::WindowMessage m;
  m.code = UWM_FRAME_NOTIFY;
  m.wParam = code;
  m.lParam = lParam;
  m.generation = m_nGeneration;
  m_pFrame->Post(std::move(m));
}

void CThread_RecalcShanlon::Run() {
  CQuorvelDoc& doc = *m_pDoc;
  platform::CriticalSection& results = doc.Locks().g_csResults;
  CShabMatcher* matcher = nullptr;
  {
    platform::CriticalSectionLock lock(results);
    for (ShabTemplate& t : doc.m_shab) t = ShabTemplate{};  // population 0, sums stale
    doc.m_nShabShown = 0;
    matcher = &DocumentMatcher(doc);
    matcher->SetSettings(doc.theShabOpt);
    matcher->Reset();
  }
  Notify(kNotifyRecalcShabStart);
  // Blocked leads as in the calculation: their similarity threshold is 0 and
  // their noise bit sends no beat to a fixed slot (the stored bit stays).
  std::int32_t blockedBits = 0;
  {
    platform::CriticalSectionLock lock(results);
    for (int l = 0; l < 3; ++l)
      if (doc.m_nOtvBlock[static_cast<std::size_t>(l)] != 0) {
        blockedBits |= 1 << l;
        matcher->SetThreshold(l, 0);
      }
    for (int i = 0; i < kShabSlots; ++i) doc.m_nShabOrder[i] = i;
    matcher->BindSlots(doc.m_shab.data());
    matcher->SetSamples(doc.m_pSamples, doc.m_pSamples ? doc.m_nSamples : 0);
    matcher->SetBeatCount(0);
    CQrsList& list = doc.m_listQRS;
    const std::size_t n = list.size();
    for (std::size_t i = 0; i + 2 < n; ++i) list[i].nShab = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(2, n); ++i) list[i].nShab = QrsBeatRecord::kShabNone;
  }

  // From the third record to the last: the last stored record was analysed
  // by the calculation (the detector's last beat is never stored), so it is
  // classified too rather than left with a slot of the old templates.
  bool stopped = false;
  std::size_t i = 2;
  for (;;) {
    platform::CriticalSectionLock lock(results);
    CQrsList& list = doc.m_listQRS;
    if (i >= list.size()) break;
    const std::size_t end = std::min(list.size(), i + kBlock);
    for (; i < end; ++i) {
      if (StopRequested()) {
        stopped = true;
        break;
      }
      QrsBeatRecord& beat = list[i];
      beat.nShab = QrsBeatRecord::kShabNone;
      const std::int32_t flags = beat.nFlags;
      beat.nFlags &= ~blockedBits;
      matcher->Classify(beat);
      beat.nFlags = flags;
      if (i % 4096 == 0) Notify(kNotifyRecalcShabProgress, static_cast<std::int64_t>(i));
    }
    if (stopped) break;
  }

  if (stopped) {
    m_nExitCode.store(kRecalcShabStoppedExitCode, std::memory_order_release);
    Notify(kNotifyThreadExit);
    return;
  }
  // The fresh classes undo the atrial-fibrillation follow-up of the merge:
  // it runs again for every type-12 mark.
  RematchSupraventricularAll(doc);
  {
    platform::CriticalSectionLock lock(results);
    SortTemplates(doc);
    doc.m_shab[0].bSelected = 1;
  }
  m_nExitCode.store(kRecalcShabDoneExitCode, std::memory_order_release);
  Notify(kNotifyTemplatesRebuilt);
}
