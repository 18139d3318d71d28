/*
 * Runs the two background threads, the template recalculation and the periodic refresh, against a
 * real document and checks the beats, marks and messages they leave. Frame plays the part of the
 * application window: the threads post to its sink, and nothing reaches the message list until a
 * test calls DispatchPosted. Each thread is made with a generation number that comes back in its
 * messages, which is how a result from a stopped thread is told from a current one. Tests join a
 * thread before reading the document, or take the mark list lock while it is still alive.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "workstation/analysis/calc_merge.h"
#include "workstation/analysis/calc_messages.h"
#include "workstation/analysis/document_analysis.h"
#include "workstation/analysis/tests/beat_series.h"
#include "workstation/analysis/tests/synth_fixture.h"
#include "workstation/analysis/thread_fon_refresh.h"
#include "workstation/analysis/thread_raschet.h"
#include "workstation/analysis/thread_recalc_shanlon.h"
#include "workstation/analysis/trend_hrv.h"
#include "workstation/core/mark_types.h"
#include "workstation/core/quorvel_doc.h"

namespace {

using namespace std::chrono_literals;

// A document (with or without a record) and a frame sink that keeps what
// it is sent.
struct Frame {
  // The document keeps pointers to the locks, the prompt and the analysis, so these are declared
  // before it and destroyed after it.
  SharedLocks locks;
  SilentUserPrompt prompt;
  CDocumentAnalysis analysis;
  platform::QueuedMessageSink sink;
  std::vector<platform::WindowMessage> messages;
  std::unique_ptr<CQuorvelDoc> doc;
  TempDir dir;

  Frame() {
    DocumentServices services;
    services.locks = &locks;
    services.prompt = &prompt;
    services.analysis = &analysis;
    doc = std::make_unique<CQuorvelDoc>(services);
    // The handler captures this, so a Frame must stay where it was constructed.
    sink.SetHandler([this](const platform::WindowMessage& m) -> std::int64_t {
      messages.push_back(m);
      return 0;
    });
  }
  // Opens a generated record and calculates it as the frame does.
  void Calculate(double minutes, std::uint32_t seed, bool deadLead3 = false) {
    Calculate(MakeSignal(minutes, seed, false), deadLead3);
  }
  // Takes the signal by value because the dead lead is written into it. From frame 12000 on, lead
  // 3 is zero and the document has that lead blocked before the thread is created.
  void Calculate(SynthSignal s, bool deadLead3 = false) {
    if (deadLead3)
      for (std::int64_t n = 12000; n < s.FrameCount(); ++n) s.frames[n * 3 + 2] = 0;
    WriteRecord(dir.path() / "rec.kx7", s.frames);
    ASSERT_TRUE(doc->OnOpenDocument(dir.path() / "rec.kx7"));
    doc->ResetAnalysis();
    if (deadLead3) doc->m_nOtvBlock = {0, 0, 1};
    // No sink is passed, so the calculation leaves no messages among those a test later counts.
    CThreadRaschet t(doc.get(), nullptr, 1);
    t.Resume();
    t.Join();
    // One merge is enough here because the thread has been joined and can add nothing more.
    MergeRaschetResults(t, *doc);
  }
  std::vector<std::int64_t> Codes() const {
    std::vector<std::int64_t> codes;
    for (const auto& m : messages) codes.push_back(m.wParam);
    return codes;
  }
};

MarkRecord Mark(int type, std::int32_t start) {
  MarkRecord m;
  m.nType = static_cast<std::int16_t>(type);
  m.nStart = start;
  m.nDur = 400;
  m.nBeats = 1;
  return m;
}

TEST(RecalcShanlon, ReclassifiesEveryStoredBeatIntoNewTemplates) {
  Frame f;
  f.Calculate(2.0, 31);
  CQuorvelDoc& doc = *f.doc;
  ASSERT_GT(doc.m_listQRS.size(), 50u);
  // The normal calculation path measured the beats and fed the trend.
  int measured = 0;
  for (const QrsBeatRecord& b : doc.m_listQRS) measured += b.nQT > 0;
  EXPECT_GT(measured, static_cast<int>(doc.m_listQRS.size()) / 2);
  ASSERT_TRUE(doc.m_trendHRV);
  EXPECT_NE(doc.m_trendHRV->m_nRRMean[0], platform::kNotComputed);
  doc.m_listQRS.back().nShab = 5;  // a stale slot of the old templates
  // Impossible populations: a template that is not cleared before the rebuild would spoil the sum
  // checked below.
  for (ShabTemplate& t : doc.m_shab) t.nCount = 1000;

  CThread_RecalcShanlon t(&doc, &f.sink, 4);
  t.Resume();
  t.Join();
  f.sink.DispatchPosted();
  EXPECT_EQ(t.ExitCode(), kRecalcShabDoneExitCode);
  // The order matters as well: the start notice comes first and the rebuilt notice ends a full
  // run.
  EXPECT_EQ(f.Codes(), (std::vector<std::int64_t>{kNotifyRecalcShabStart, kNotifyTemplatesRebuilt}));
  for (const auto& m : f.messages) EXPECT_EQ(m.generation, 4u);

  int populated = 0;
  for (const ShabTemplate& s : doc.m_shab) populated += s.nCount;
  // The first two records are never classified, so the populations must add up to the list size
  // less two. A beat counted twice or left in its stale slot would break the sum.
  EXPECT_EQ(populated, static_cast<int>(doc.m_listQRS.size()) - 2);  // the last record too
  EXPECT_EQ(doc.m_listQRS[0].nShab, QrsBeatRecord::kShabNone);
  EXPECT_EQ(doc.m_listQRS[1].nShab, QrsBeatRecord::kShabNone);
  for (std::size_t i = 2; i < doc.m_listQRS.size(); ++i) EXPECT_LT(doc.m_listQRS[i].nShab, kShabSlots);
  EXPECT_EQ(doc.m_shab[0].bSelected, 1);
}

// Supraventricular beats and marks inside the atrial-fibrillation marks of
// the document.
struct InsideAF {
  int beats = 0, marks = 0;
};
// Beats are tested with open bounds and marks with closed ones: a beat exactly at the start of a
// fibrillation mark is not counted, but a mark starting there is. The function takes no lock, so
// no other thread may be changing the marks meanwhile.
InsideAF SupraventricularInsideAF(CQuorvelDoc& doc) {
  InsideAF n;
  for (const MarkRecord& af : doc.m_listMarks) {
    if (af.nType != MarkType::Arrhythmia) continue;
    for (const QrsBeatRecord& b : doc.m_listQRS)
      n.beats += b.nPos > af.nStart && b.nPos < af.End() &&
                 (b.nClass == BeatClass::Supraventricular || b.nClass == BeatClass::SupraventricularUnconfirmed);
    for (const MarkRecord& m : doc.m_listMarks)
      n.marks += m.nType >= MarkType::SvSingle && m.nType <= MarkType::SvROnT && m.nStart >= af.nStart &&
                 m.nStart <= af.End();
  }
  return n;
}

TEST(RecalcShanlon, AtrialFibrillationFollowUpHoldsAfterTheRecalculation) {
  // A generated record with fibrillation stretches among premature beats:
  // in the irregular rhythm the calculation finds many beats premature.
  SynthSignal s;
  s.options.minutes = 30;
  s.options.seed = 11;
  s.options.eventsPerMinute = 1.5;
  s.options.noiseBurstsPerHour = 0;
  s.schedule = ecgsynth::MakeSchedule(s.options);
  s.frames = ecgsynth::RenderAll(s.schedule, s.options);
  Frame f;
  f.Calculate(std::move(s));
  CQuorvelDoc& doc = *f.doc;
  int afMarks = 0;
  for (const MarkRecord& m : doc.m_listMarks) afMarks += m.nType == MarkType::Arrhythmia;
  // Without at least one fibrillation mark every zero expected below would hold trivially.
  ASSERT_GE(afMarks, 1);
  const InsideAF merged = SupraventricularInsideAF(doc);
  EXPECT_EQ(merged.beats, 0);
  EXPECT_EQ(merged.marks, 0);

  CThread_RecalcShanlon t(&doc, &f.sink, 2);
  t.Resume();
  t.Join();
  ASSERT_EQ(t.ExitCode(), kRecalcShabDoneExitCode);
  // Only beats are checked at this point; the marks are checked after the refresh pass.
  EXPECT_EQ(SupraventricularInsideAF(doc).beats, 0);
  int supraventricular = 0, populated = 0;
  for (std::size_t i = 2; i < doc.m_listQRS.size(); ++i)
    supraventricular += doc.m_listQRS[i].nClass == BeatClass::Supraventricular;
  for (const ShabTemplate& slot : doc.m_shab) populated += slot.nCount;
  // Guards against a recalculation that reaches zero inside the marks by finding no
  // supraventricular beats anywhere.
  EXPECT_GT(supraventricular, 5);  // outside the marks the premature beats keep their class
  // Taking the supraventricular class from a beat may change its template, but the beat has to
  // leave the old one as it enters the new, so the total stays the same.
  EXPECT_EQ(populated, static_cast<int>(doc.m_listQRS.size()) - 2);  // each beat in one template

  // The background pass that follows finds no supraventricular ectopy there.
  CThread_FonRefresh refresh(&doc, &f.sink, 3);
  refresh.Resume();
  // The event is signalled by a finished pass; stopping before it could end the thread with no
  // pass made.
  ASSERT_TRUE(f.locks.g_hEvtFonDone.WaitFor(10s));
  refresh.Stop();
  refresh.Join();
  platform::CriticalSectionLock lock(f.locks.g_csMarkList);
  EXPECT_EQ(SupraventricularInsideAF(doc).marks, 0);
}

TEST(RecalcShanlon, BlockedLeadSendsNoBeatToAFixedSlot) {
  Frame f;
  f.Calculate(2.0, 22, true);
  CThread_RecalcShanlon t(f.doc.get(), &f.sink, 1);
  t.Resume();
  t.Join();
  int checked = 0;
  for (std::size_t k = 2; k < f.doc->m_listQRS.size(); ++k) {
    const QrsBeatRecord& b = f.doc->m_listQRS[k];
    // Lead 3 dies at frame 12000, and the beats up to 20000 are skipped to leave the noise
    // detection time to settle. Only beats with bit 4 alone count, because noise on an unblocked
    // lead may rightly send a beat to a fixed slot.
    if (b.nPos < 20000 || b.nFlags != 4) continue;
    ++checked;
    EXPECT_LT(b.nShab, kShabLearnedSlots) << b.nPos;
  }
  // Shows that the loop really examined beats; with none the test would pass without checking
  // anything.
  EXPECT_GT(checked, 50);
}

TEST(RecalcShanlon, ShortListAndStopBeforeTheStart) {
  {
    Frame f;
    // Two records are exactly the ones that are never classified, so the run has no work, yet it
    // must report start and completion like any other.
    f.doc->m_listQRS = {QrsBeatRecord{}, QrsBeatRecord{}};
    CThread_RecalcShanlon t(f.doc.get(), &f.sink, 1);
    t.Resume();
    t.Join();
    f.sink.DispatchPosted();
    EXPECT_EQ(f.Codes(), (std::vector<std::int64_t>{kNotifyRecalcShabStart, kNotifyTemplatesRebuilt}));
    EXPECT_EQ(f.doc->m_listQRS[0].nShab, QrsBeatRecord::kShabNone);
    int populated = 0;
    for (const ShabTemplate& s : f.doc->m_shab) populated += s.nCount;
    EXPECT_EQ(populated, 0);
  }
  {
    Frame f;
    f.doc->m_listQRS = beatseries::FromRR(std::vector<std::int32_t>(100, 800));
    CThread_RecalcShanlon t(f.doc.get(), &f.sink, 2);
    // Requested before Resume, so the outcome does not depend on timing. The thread still
    // announces its start, then reports its exit in place of rebuilt templates.
    t.RequestStop();
    t.Resume();
    t.Join();
    f.sink.DispatchPosted();
    EXPECT_EQ(t.ExitCode(), kRecalcShabStoppedExitCode);
    EXPECT_EQ(f.Codes(), (std::vector<std::int64_t>{kNotifyRecalcShabStart, kNotifyThreadExit}));
    EXPECT_EQ(f.doc->m_shab[0].bSelected, 0);  // not sorted
  }
}

TEST(FonRefresh, PassRebuildsTrendAndReplacesComputedMarks) {
  Frame f;
  CQuorvelDoc& doc = *f.doc;
  doc.m_nDuration = 3600;
  std::vector<std::int32_t> rrs(1200, 800);
  doc.m_listQRS = beatseries::FromRR(rrs);
  // Of these ten marks the pass drops 10, 20 and 39 and keeps the other seven. Starts of 4000 +
  // type keep the list in ascending order.
  for (int type : {0, 2, 3, 5, 8, 10, 12, 20, 36, 39}) doc.m_listMarks.push_back(Mark(type, 4000 + type));
  // A rhythm search's result (type 39 too) is kept; the plain type 39 is not.
  MarkRecord found = Mark(MarkType::Other, 4100);
  found.nReserved42[0] = MarkRecord::kOriginRhythmSearch;
  doc.m_listMarks.push_back(found);

  CThread_FonRefresh t(&doc, &f.sink, 3);
  t.SetKeepSwitches(false, true);  // S-T episodes are kept, rate episodes not
  t.Resume();
  ASSERT_TRUE(f.locks.g_hEvtFonDone.WaitFor(10s));
  f.sink.DispatchPosted();
  ASSERT_EQ(f.messages.size(), 1u);
  const platform::WindowMessage& m = f.messages[0];
  EXPECT_EQ(m.code, UWM_FRAME_NOTIFY);
  EXPECT_EQ(m.wParam, kNotifyFonRefreshDone);
  EXPECT_EQ(m.lParam, 1);
  EXPECT_EQ(m.generation, 3u);
  // any_cast needs the exact stored type, const included, and throws on any other.
  const auto trend = std::any_cast<std::shared_ptr<const CTrendHRV>>(m.payload);
  ASSERT_TRUE(trend);
  EXPECT_EQ(trend->m_nSegments, 3);  // 962 s of beats
  EXPECT_EQ(trend->m_nRRMean[1], 800);

  {
    // The thread is only asleep between passes here, so the list is read under its lock.
    platform::CriticalSectionLock lock(f.locks.g_csMarkList);
    // The kept marks in their order, then the pass's own (the steady
    // rhythm is found rigid).
    std::vector<int> types;
    for (const MarkRecord& mk : doc.m_listMarks) types.push_back(mk.nType);
    ASSERT_GE(types.size(), 8u);
    EXPECT_EQ(std::vector<int>(types.begin(), types.begin() + 8), (std::vector<int>{0, 2, 3, 5, 8, 12, 36, 39}));
    for (std::size_t i = 8; i < types.size(); ++i) EXPECT_EQ(types[i], MarkType::Rigid);
  }
  // An interval of 800 ms gives 60000 / 800 = 75 beats a minute.
  EXPECT_GT(doc.m_listQRS[100].nHR, 70);  // the rhythm detector ran over the beats

  // A wake runs one more pass; a stop ends the sleeping thread at once.
  t.SetSwitches(false, true);
  f.locks.g_hEvtFonDone.Reset();
  t.Wake();
  // Polls up to a deadline, so a lost wake shows as a failed expectation and not as a hang.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (t.Passes() < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(t.Passes(), 2);
  t.Stop();
  // The timed wait comes before Join, which would block for good if the stop did not end the
  // sleep.
  EXPECT_TRUE(t.WaitFor(3000ms));
  t.Join();
  EXPECT_EQ(t.ExitCode(), kFonRefreshExitCode);
  // Dispatched after the join, when the thread can post nothing more and the second pass's message
  // is in the queue.
  f.sink.DispatchPosted();
  ASSERT_EQ(f.messages.size(), 2u);
  EXPECT_EQ(f.messages[1].lParam, 2);
}

TEST(FonRefresh, StoppedThreadsLateResultIsOwnedAndRecognisedByGeneration) {
  Frame f;
  f.doc->m_listQRS = beatseries::FromRR(std::vector<std::int32_t>(500, 900));
  std::uint64_t current = 1;
  int applied = 0;
  f.sink.SetHandler([&](const platform::WindowMessage& m) -> std::int64_t {
    // current is captured by reference and read at dispatch time, so raising it to 2 makes a
    // message already queued with generation 1 stale.
    applied += ApplyFonRefreshResult(*f.doc, m, current);  // drops a stopped thread's message
    return 0;
  });
  {
    auto old = std::make_unique<CThread_FonRefresh>(f.doc.get(), &f.sink, 1);
    old->Resume();
    ASSERT_TRUE(f.locks.g_hEvtFonDone.WaitFor(10s));
    old.reset();  // stopped and joined; its posted result is still queued
  }
  current = 2;
  // Both events are shared through the document's locks. A done signal left by the old thread
  // could satisfy the wait below before the new thread has made its pass.
  f.locks.g_hEvtFonDone.Reset();
  f.locks.g_hEvtFonWake.Reset();
  CThread_FonRefresh fresh(f.doc.get(), &f.sink, 2);
  fresh.Resume();
  ASSERT_TRUE(f.locks.g_hEvtFonDone.WaitFor(10s));
  f.sink.DispatchPosted();  // the late message of generation 1 is dropped
  // Two results were queued and one was applied, the 900 ms trend of generation 2.
  EXPECT_EQ(applied, 1);
  ASSERT_TRUE(f.doc->m_trendHRV);
  EXPECT_EQ(f.doc->m_trendHRV->m_nRRMean[1], 900);
  fresh.Stop();
  fresh.Join();
}

TEST(FonRefresh, StoppedBeforeItsFirstPassPostsNothing) {
  Frame f;
  f.doc->m_listQRS = beatseries::FromRR(std::vector<std::int32_t>(200, 800));
  CThread_FonRefresh t(f.doc.get(), &f.sink, 1);
  // Unlike the recalculation, which posts a start and an exit notice even when stopped early, this
  // thread stays silent; its exit code is the same as after a normal stop.
  t.Stop();
  t.Resume();
  t.Join();
  f.sink.DispatchPosted();
  EXPECT_TRUE(f.messages.empty());
  EXPECT_EQ(t.ExitCode(), kFonRefreshExitCode);
}

}  // namespace
