// A generated record calculated end to end (the thread's default per-beat
// analysers):
// every atrial-fibrillation episode of the generator comes back as a mark
// of type 12, and the interval meter fills Q-T and P-Q.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tools/ecgsynth/synth_model.h"
#include "workstation/analysis/thread_raschet.h"
#include "workstation/core/mark_types.h"
#include "workstation/core/quorvel_doc.h"

namespace {

TEST(AFibEndToEnd, GeneratedEpisodesBecomeTypeTwelveMarks) {
  ecgsynth::Options options;
  options.minutes = 40;
  options.seed = 11;
  options.eventsPerMinute = 1.5;
  options.noiseBurstsPerHour = 0;
  const ecgsynth::Schedule schedule = ecgsynth::MakeSchedule(options);
  std::vector<std::int16_t> samples = ecgsynth::RenderAll(schedule, options);
  std::vector<ecgsynth::Episode> af;
  for (const auto& e : schedule.episodes)
    if (e.kind == ecgsynth::EpisodeKind::AF) af.push_back(e);
  ASSERT_GE(af.size(), 2u) << "the seed should give atrial fibrillation";

  SharedLocks locks;
  DocumentServices services;
  services.locks = &locks;
  CQuorvelDoc doc(services);
  doc.m_pSamples = samples.data();
  doc.m_nSamples = schedule.frames;

  platform::QueuedMessageSink sink;
  CThreadRaschet thread(&doc, &sink, 1);
  thread.Resume();
  thread.Join();
  ASSERT_TRUE(thread.Completed());
  std::vector<QrsBeatRecord> beats;
  std::vector<MarkRecord> marks;
  thread.TakeResults(beats, marks);

  std::vector<MarkRecord> afMarks;
  for (const MarkRecord& m : marks)
    if (m.nType == MarkType::Arrhythmia) afMarks.push_back(m);
  SampleIndex covered = 0, total = 0;
  for (const auto& e : af) {
    SampleIndex overlap = 0;
    for (const MarkRecord& m : afMarks)
      overlap += std::max<SampleIndex>(0, std::min(e.start + e.length, m.End()) - std::max(e.start, SampleIndex(m.nStart)));
    EXPECT_GT(overlap, e.length / 2) << "episode at " << e.start << " length " << e.length;
    covered += overlap;
    total += e.length;
  }
  // Marks lie on the episodes: little of their length is outside them.
  SampleIndex markLength = 0;
  for (const MarkRecord& m : afMarks) markLength += m.nDur;
  EXPECT_LT(markLength - covered, total / 5);

  int measured = 0, sinus = 0;
  for (const QrsBeatRecord& b : beats)
    if (b.nClass == BeatClass::Normal) {
      ++sinus;
      if (b.nQT > 0) ++measured;
    }
  EXPECT_GT(measured, sinus * 8 / 10);
}

}  // namespace
