/*
 * Runs a whole-record calculation on a worker thread: it prepares the detectors and template
 * slots, steps the QRS detector through the samples, then finishes or abandons the results. Each
 * beat is handled one beat late, since a record is complete only when the next beat gives its
 * following R-R. Finished records gather in two lists that TakeResults() empties from another
 * thread, so their contents are touched only under the results lock. The completion flag and the
 * exit code are stored before the messages that announce them, so a receiver can read them
 * straight away.
 */
#include "workstation/analysis/thread_raschet.h"

#include <memory>

#include "workstation/analysis/analysers_factory.h"
#include "workstation/analysis/calc_messages.h"
#include "workstation/analysis/detect_qrs.h"
#include "workstation/analysis/document_templates.h"
#include "workstation/analysis/shab_matcher.h"
#include "workstation/core/quorvel_doc.h"

CThreadRaschet::CThreadRaschet(CQuorvelDoc* doc, platform::MessageSink* frame, std::uint64_t generation)
    : m_pDoc(doc), m_pFrame(frame), m_nGeneration(generation), m_analysersFactory(MakeBeatAnalysersFactory()) {
  SetPriority(Priority::BelowNormal);
}

// Run() uses members of this class, so the thread must have ended before they are destroyed.
CThreadRaschet::~CThreadRaschet() {
  RequestStop();
  Join();
}

void CThreadRaschet::Notify(std::uint32_t code, std::int64_t wParam) {
  if (!m_pFrame) return;
  platform::WindowMessage m;
  m.code = code;
  m.wParam = wParam;
  m.generation = m_nGeneration;
  m_pFrame->Post(std::move(m));
}

// Copy and clear share one hold of the lock, so a record stored by Run() between two calls is
// neither lost nor handed over twice. clear() keeps the vector object in place, which the rhythm
// detector's pointer to m_listMarks relies on.
void CThreadRaschet::TakeResults(std::vector<QrsBeatRecord>& beats, std::vector<MarkRecord>& marks) {
  platform::CriticalSectionLock lock(m_pDoc->Locks().g_csResults);
  beats.insert(beats.end(), m_listQRS.begin(), m_listQRS.end());
  marks.insert(marks.end(), m_listMarks.begin(), m_listMarks.end());
  m_listQRS.clear();
  m_listMarks.clear();
}

namespace {

// Everything one calculation keeps on the worker's side.
struct Calculation {
  CDetectQRS detector;
  std::unique_ptr<IBeatAnalysers> analysers;
  // The beat before `current`, held back until its nRRNext is known.
  QrsBeatRecord previous;
  QrsBeatRecord current;
  int beats = 0;
};

QrsBeatRecord ZeroRecord() {
  QrsBeatRecord r;
  r.nShab = 0;
  return r;
}

}  // namespace

void CThreadRaschet::Run() {
  CQuorvelDoc& doc = *m_pDoc;
  platform::CriticalSection& results = doc.Locks().g_csResults;
  auto calc = std::make_unique<Calculation>();  // about 80 KB: off the thread's stack
  // An empty factory gives the plain base object, so the calls below need no null test.
  calc->analysers = m_analysersFactory ? m_analysersFactory(doc) : std::make_unique<IBeatAnalysers>();
  m_nPos.store(0, std::memory_order_relaxed);
  {
    platform::CriticalSectionLock lock(results);
    m_listQRS.clear();
    m_listMarks.clear();
  }
  calc->previous = ZeroRecord();
  // This starting record precedes the first detected beat and becomes entry 0 of the list, with an
  // R-R of 1000 ms.
  calc->previous.nRR = 1000;
  calc->current = ZeroRecord();

  m_ritm.SetMarkList(&m_listMarks);
  m_ritm.SetOptions(&doc.theRROpt.tachy, &doc.theRROpt.brady, &doc.theRROpt.arrhythmia,
                    &doc.theRROpt.rigid, &doc.thePauseOpt, &doc.theExOpt, &doc.theSTOpt);
  CDetectQRS& detector = calc->detector;
  detector.Reset();
  const std::array<std::int32_t, 3> blocked = doc.m_nOtvBlock;
  detector.SetBlockedLeads(blocked.data());
  m_ritm.Reset();

  const std::int16_t* samples = doc.m_pSamples;
  // Without samples there are no frames to step through, and the run still ends as completed, with
  // an empty beat list.
  const SampleIndex frames = samples ? doc.m_nSamples : 0;
  CShabMatcher* matcher = nullptr;
  {
    platform::CriticalSectionLock lock(results);
    for (ShabTemplate& t : doc.m_shab) t = ShabTemplate{};  // sums stale, population 0
    doc.m_nShabShown = 0;
    matcher = &DocumentMatcher(doc);
    matcher->SetSettings(doc.theShabOpt);
    matcher->Reset();
    for (int l = 0; l < 3; ++l)
      if (blocked[l] != 0) matcher->SetThreshold(l, 0);
    for (int i = 0; i < kShabSlots; ++i) doc.m_nShabOrder[i] = i;
    matcher->BindSlots(doc.m_shab.data());
    matcher->SetSamples(samples, frames);
    matcher->SetBeatCount(0);
  }
  // Bit l stands for lead l, as in the noise bits of nFlags: leads 0 and 2 blocked give 1 + 4 = 5.
  std::int32_t blockedBits = 0;
  for (int l = 0; l < 3; ++l)
    if (blocked[l] != 0) blockedBits |= 1 << l;

  // Five detected beats store five records: the starting record and beats 1 to 4. Only beats 2 to
  // 4 are analysed, and the fifth is not stored because no later beat gives its nRRNext.
  const auto beatStep = [&](int p) {
    QrsBeatRecord& cur = calc->current;
    QrsBeatRecord& prev = calc->previous;
    // cur still holds the position of the beat before, so the distance is taken before its fields
    // are overwritten.
    const std::int32_t d = p - cur.nPos;
    detector.GetBeat(cur);
    cur.nPos = p;
    cur.nRR = FramesToMs(d);
    prev.nRRNext = cur.nRR;
    platform::CriticalSectionLock lock(results);
    detector.TakeMarks(m_listMarks);
    ++calc->beats;
    prev.nShab = QrsBeatRecord::kShabNone;
    if (calc->beats > 2) {
      m_ritm.ProcessBeat(prev);
      // A blocked lead's noise does not send the beat to a fixed slot, but
      // the stored record keeps its bit.
      const std::int32_t flags = prev.nFlags;
      prev.nFlags &= ~blockedBits;
      matcher->Classify(prev);
      prev.nFlags = flags;
      calc->analysers->Measure(prev);
      const MarkRecord af = calc->analysers->AddBeat(prev);
      if (af.nType != 0) m_listMarks.push_back(af);
    }
    m_listQRS.push_back(prev);
    prev = cur;
  };

  bool stopped = false;
  bool recordChanged = false;
  SampleIndex pos = 0;
  for (; pos < frames; ++pos) {
    // Samples are interleaved, three leads to a frame. A result of 0 means that no beat was found.
    const int p = detector.Step(samples + pos * 3);
    if (p != 0) beatStep(p);
    if ((pos & 4095) == 0) {
      m_nPos.store(pos, std::memory_order_relaxed);
      // A record that lost pages under the mapping reads zeros there.
      if (doc.RecordChangedOnDisk()) {
        stopped = recordChanged = true;
        break;
      }
    }
    if (StopRequested()) {
      stopped = true;
      // This frame is already processed, so pos moves past it to stay the index of the next one.
      ++pos;
      break;
    }
  }
  m_nPos.store(pos, std::memory_order_relaxed);

  if (!stopped) {
    {
      platform::CriticalSectionLock lock(results);
      detector.TakeMarks(m_listMarks);
      // The flush writes into m_listMarks through the pointer set above, hence inside the lock.
      // Finish() may leave further marks in the detector, so they are taken a second time.
      m_ritm.FlushEpisodes(1);
      detector.Finish();
      detector.TakeMarks(m_listMarks);
      const MarkRecord af = calc->analysers->Finish();
      if (af.nType != 0) m_listMarks.push_back(af);
      SortTemplates(doc);
      // Comes after the sort, so the selection falls on the template that ends up first.
      doc.m_shab[0].bSelected = 1;
    }
    m_bCompleted.store(true, std::memory_order_release);
    Notify(UWM_CALC, kCalcDone);
  } else {
    // A stopped run keeps the detector's marks found so far, but flushes no episodes and leaves
    // the templates unsorted.
    platform::CriticalSectionLock lock(results);
    detector.TakeMarks(m_listMarks);
  }
  if (recordChanged) Notify(UWM_CALC, kCalcRecordChanged);
  // The analysers were made from the document, so they are freed before the exit message goes out.
  calc.reset();
  m_nExitCode.store(kCalcExitCode, std::memory_order_release);
  Notify(UWM_FRAME_NOTIFY, kNotifyThreadExit);
}
