/*
 * Runs the full calculation thread over generated records and compares its beats, classes,
 * templates, marks and messages with what the generator put in. Calc writes the signal to a
 * temporary record, opens it in a document and gathers the posted messages. Its Run method merges
 * results into the document while the thread works, as the application does. Tests that stop or
 * destroy the thread bypass Run and create it themselves. A run that reaches the end posts a
 * calculation message and then an exit notice, while one stopped early posts the exit notice
 * alone.
 */
#include "workstation/analysis/thread_raschet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

#include "workstation/analysis/calc_merge.h"
#include "workstation/analysis/calc_messages.h"
#include "workstation/analysis/detect_qrs.h"
#include "workstation/analysis/document_analysis.h"
#include "workstation/analysis/tests/synth_fixture.h"
#include "workstation/core/quorvel_doc.h"

namespace {

// A document over a generated record, and a frame that records the
// calculation's messages.
class Calc {
 public:
  explicit Calc(const std::vector<std::int16_t>& frames) {
    WriteRecord(m_dir.path() / "rec.kx7", frames);
    DocumentServices services;
    services.locks = &m_locks;
    services.prompt = &m_prompt;
    services.analysis = &m_analysis;
    doc = std::make_unique<CQuorvelDoc>(services);
    // EXPECT and not ASSERT, because the fatal form returns a value and cannot be used in a
    // constructor.
    EXPECT_TRUE(doc->OnOpenDocument(m_dir.path() / "rec.kx7"));
    sink.SetHandler([this](const platform::WindowMessage& m) -> std::int64_t {
      messages.push_back(m);
      return 0;
    });
  }
  // Runs a calculation to its end (or until `stopAfter` frames), merging as
  // the frame does.
  void Run(std::uint64_t generation = 7) {
    thread = std::make_unique<CThreadRaschet>(doc.get(), &sink, generation);
    thread->Resume();
    // Merging repeatedly exercises the hand-over between the threads while the calculation is
    // still producing beats.
    while (thread->IsRunning()) {
      MergeRaschetResults(*thread, *doc);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    thread->Join();
    // Picks up whatever the thread produced between the last merge in the loop and its end.
    MergeRaschetResults(*thread, *doc);
    sink.DispatchPosted();
  }

  std::filesystem::path RecordPath() const { return m_dir.path() / "rec.kx7"; }

  std::unique_ptr<CQuorvelDoc> doc;
  std::unique_ptr<CThreadRaschet> thread;
  platform::QueuedMessageSink sink;
  std::vector<platform::WindowMessage> messages;

 private:
  TempDir m_dir;
  SharedLocks m_locks;
  SilentUserPrompt m_prompt;
  CDocumentAnalysis m_analysis;
};

}  // namespace

TEST(ThreadRaschet, CalculatesAGeneratedRecordEndToEnd) {
  SynthSignal s;
  s.options.minutes = 4.0;
  s.options.seed = 21;
  s.options.eventsPerMinute = 4.0;
  s.schedule = ecgsynth::MakeSchedule(s.options);
  s.frames = ecgsynth::RenderAll(s.schedule, s.options);
  Calc c(s.frames);
  c.Run();
  ASSERT_EQ(c.messages.size(), 2u);
  EXPECT_EQ(c.messages[0].code, UWM_CALC);
  EXPECT_EQ(c.messages[0].wParam, kCalcDone);
  EXPECT_EQ(c.messages[1].code, UWM_FRAME_NOTIFY);
  EXPECT_EQ(c.messages[1].wParam, kNotifyThreadExit);
  for (const auto& m : c.messages) EXPECT_EQ(m.generation, 7u);
  EXPECT_EQ(c.thread->ExitCode(), kCalcExitCode);
  EXPECT_TRUE(c.thread->Completed());

  const CQuorvelDoc& doc = *c.doc;
  ASSERT_GT(doc.m_listQRS.size(), 10u);
  // The zero record, then the first beat, neither analysed.
  EXPECT_EQ(doc.m_listQRS[0].nPos, 0);
  EXPECT_EQ(doc.m_listQRS[0].nRR, 1000);
  // The zero record takes part in the interval chain: its next interval is the first beat's own.
  EXPECT_EQ(doc.m_listQRS[0].nRRNext, doc.m_listQRS[1].nRR);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(doc.m_listQRS[k].nClass, 0);
    EXPECT_EQ(doc.m_listQRS[k].nShab, QrsBeatRecord::kShabNone);
  }
  std::vector<std::int64_t> fiducials;
  // Starts at 1 to leave out the zero record, which is no beat. The check for rising positions
  // also secures the ascending order that MatchBeats relies on.
  for (std::size_t k = 1; k < doc.m_listQRS.size(); ++k) {
    const QrsBeatRecord& b = doc.m_listQRS[k];
    fiducials.push_back(b.nPos - CDetectQRS::kFiducialDelay);
    EXPECT_GT(b.nPos, doc.m_listQRS[k - 1].nPos);
    if (k >= 2) {
      EXPECT_NE(b.nClass, 0);
      EXPECT_LT(b.nShab, kShabSlots);
    }
  }
  // At 400 frames a second this leaves out the first 10 seconds and the last 3, where the detector
  // is still settling or lacks the samples that follow a beat.
  const MatchCount m = MatchBeats(s.schedule.beats, fiducials, 4000, s.FrameCount() - 1200);
  EXPECT_EQ(m.missed, 0);
  EXPECT_EQ(m.extra, 0);
  // Every beat sits in a slot whose population counts it.
  int populated = 0;
  for (const ShabTemplate& t : doc.m_shab) populated += t.nCount;
  EXPECT_EQ(populated, static_cast<int>(doc.m_listQRS.size()) - 2);
  EXPECT_EQ(doc.m_shab[0].bSelected, 1);
  EXPECT_GE(doc.m_nShabShown, 3);
  // The generated ventricular beats are found as ventricular, one for one.
  std::vector<std::int64_t> truthV, foundV;
  for (const auto& b : s.schedule.beats)
    if (b.cls == ecgsynth::kClassVentricular && b.pos >= 4000 && b.pos < s.FrameCount() - 1200) truthV.push_back(b.pos);
  for (const QrsBeatRecord& b : doc.m_listQRS)
    if ((b.nClass == BeatClass::Ventricular || b.nClass == BeatClass::VentricularUnconfirmed) && b.nPos >= 4000 &&
        b.nPos - CDetectQRS::kFiducialDelay < s.FrameCount() - 1200)
      foundV.push_back(b.nPos - CDetectQRS::kFiducialDelay);
  // Both loops below would pass on empty lists, so the record must really hold ventricular beats.
  ASSERT_FALSE(truthV.empty());
  const auto near = [](const std::vector<std::int64_t>& in, std::int64_t pos) {
    // 60 frames at 400 a second is 150 ms, the same tolerance as in MatchBeats.
    return std::any_of(in.begin(), in.end(), [pos](std::int64_t p) { return std::abs(p - pos) <= 60; });
  };
  // Checked in both directions: the first loop catches missed ventricular beats, the second
  // catches other beats classed as ventricular.
  for (std::int64_t p : truthV) EXPECT_TRUE(near(foundV, p)) << "ventricular beat at " << p << " missed";
  for (std::int64_t p : foundV) EXPECT_TRUE(near(truthV, p)) << "beat at " << p << " is not ventricular";
  // And their marks are there.
  int ventricularMarks = 0;
  for (const MarkRecord& mk : doc.m_listMarks) ventricularMarks += mk.nType >= 28 && mk.nType <= 34;
  EXPECT_GT(ventricularMarks, 0);
}

TEST(ThreadRaschet, RecordWithoutBeats) {
  // Thirty seconds of three leads at zero. The end-of-record step must cope with an empty list:
  // not even the zero record is stored, but the templates are still sorted and completion is
  // reported.
  std::vector<std::int16_t> flat(400 * 30 * 3, 0);
  Calc c(flat);
  c.Run();
  EXPECT_TRUE(c.doc->m_listQRS.empty());
  EXPECT_EQ(c.doc->m_nShabShown, 3);  // positions 0, 1 and slot 39
  EXPECT_EQ(c.doc->m_shab[0].bSelected, 1);
  ASSERT_EQ(c.messages.size(), 2u);
  EXPECT_EQ(c.messages[0].wParam, kCalcDone);
}

TEST(ThreadRaschet, BlockedLeadKeepsItsNoiseBitButNoFixedSlot) {
  SynthSignal s = MakeSignal(2.0, 22, false);
  // Lead 3 is dead from 30 s on: held noisy for good.
  for (std::int64_t n = 12000; n < s.FrameCount(); ++n) s.frames[n * 3 + 2] = 0;
  Calc c(s.frames);
  // Set before Run, which creates the thread.
  c.doc->m_nOtvBlock = {0, 0, 1};
  c.Run();
  int noisyBit = 0;
  for (std::size_t k = 2; k < c.doc->m_listQRS.size(); ++k) {
    const QrsBeatRecord& b = c.doc->m_listQRS[k];
    // Skips the stretch in which the dead lead may not be recognised yet, and beats with noise on
    // another lead, since those may go to a fixed slot.
    if (b.nPos < 20000 || (b.nFlags & ~4)) continue;
    noisyBit += (b.nFlags & 4) != 0;
    EXPECT_LT(b.nShab, kShabLearnedSlots) << b.nPos;
  }
  // The blocked lead is fed as 0 to the detector, so every beat has its bit.
  EXPECT_GT(noisyBit, 50);
}

TEST(ThreadRaschet, StopWhileSamplingEndsWithoutTheEndOfRecordStep) {
  const SynthSignal s = MakeSignal(3.0, 23);
  Calc c(s.frames);
  c.thread = std::make_unique<CThreadRaschet>(c.doc.get(), &c.sink, 9);
  // The stop precedes Resume, so the thread meets it at its first check whatever the timing, and
  // the position can be 1 at most.
  c.thread->RequestStop();
  c.thread->Resume();
  c.thread->Join();
  c.sink.DispatchPosted();
  EXPECT_EQ(c.thread->ExitCode(), kCalcExitCode);
  EXPECT_FALSE(c.thread->Completed());
  EXPECT_LE(c.thread->Position(), 1);
  ASSERT_EQ(c.messages.size(), 1u);
  EXPECT_EQ(c.messages[0].code, UWM_FRAME_NOTIFY);
  EXPECT_EQ(c.messages[0].wParam, kNotifyThreadExit);
  EXPECT_EQ(c.messages[0].generation, 9u);
  EXPECT_EQ(c.doc->m_shab[0].bSelected, 0);  // templates were not sorted
}

TEST(ThreadRaschet, RecordThatShrinksUnderTheMappingStopsTheCalculation) {
  const SynthSignal s = MakeSignal(3.0, 23);
  Calc c(s.frames);
  // Another program cuts the record to its first 30 seconds while it is open.
  const SampleIndex kept = 400 * 30;
  // A frame is three 16-bit samples, 6 bytes, so the header plus 12000 * 6 = 72000 bytes stay. The
  // document opened the file in the constructor, so its length was taken before the cut.
  ASSERT_EQ(::truncate(c.RecordPath().c_str(), off_t(kRecordHeaderSize + kept * 6)), 0);
  c.Run();
  EXPECT_FALSE(c.thread->Completed());
  EXPECT_TRUE(c.doc->RecordChangedOnDisk());
  ASSERT_EQ(c.messages.size(), 2u);
  EXPECT_EQ(c.messages[0].code, UWM_CALC);
  // This code stands in for kCalcDone, so the frame can tell a cut record from a finished one.
  EXPECT_EQ(c.messages[0].wParam, kCalcRecordChanged);
  EXPECT_EQ(c.messages[1].wParam, kNotifyThreadExit);
  // The beats before the cut are kept; the pages after it read as zeros.
  EXPECT_FALSE(c.doc->m_listQRS.empty());
  // Some overrun past frame 12000 is allowed, because the change is noticed only after samples
  // beyond the cut have been read; 12000 + 8192 is still far below the full 72000 frames.
  EXPECT_LT(c.doc->m_listQRS.back().nPos, kept + 8192);
  // On POSIX systems touching a mapped page beyond the end of the file raises SIGBUS, so this read
  // also shows that the document survives it.
  EXPECT_EQ(c.doc->Samples()[std::size_t(c.doc->m_nSamples - 1) * 3], 0);

  // Corrections can still be saved, the header too (it is still in the file).
  EXPECT_TRUE(c.doc->OnSaveDocument(c.RecordPath()));
  // RecordPath returns a fresh copy, so replace_extension changes only that temporary.
  EXPECT_TRUE(std::filesystem::exists(c.RecordPath().replace_extension(".z2")));
}

TEST(ThreadRaschet, DestroyingARunningThreadStopsAndJoinsIt) {
  // Twenty minutes of signal are meant to keep the thread busy well beyond the short sleep below.
  const SynthSignal s = MakeSignal(20.0, 24, false);
  Calc c(s.frames);
  auto t = std::make_unique<CThreadRaschet>(c.doc.get(), &c.sink, 1);
  t->Resume();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  t.reset();  // must not leave a thread reading the document
  c.sink.DispatchPosted();
  ASSERT_FALSE(c.messages.empty());
  // The exit notice is posted last whether the thread was stopped midway or had already finished,
  // so the check does not depend on timing.
  EXPECT_EQ(c.messages.back().wParam, kNotifyThreadExit);
}
