#include "workstation/analysis/detect_qrs.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "workstation/analysis/tests/synth_fixture.h"
#include "workstation/core/mark_types.h"

namespace {

struct Detection {
  std::vector<std::int64_t> at;         // sample index at which Step returned
  std::vector<std::int64_t> fiducials;  // position - 256
  std::vector<QrsBeatRecord> beats;
  std::vector<MarkRecord> marks;
};

// Feeds every frame; `finish` calls Finish() at the end.
Detection Detect(const std::vector<std::int16_t>& frames, bool finish = true,
           std::array<std::int32_t, 3> blocked = {0, 0, 0}) {
  auto d = std::make_unique<CDetectQRS>();
  d->SetBlockedLeads(blocked.data());
  Detection r;
  for (std::size_t n = 0; n < frames.size() / 3; ++n) {
    const int p = d->Step(&frames[n * 3]);
    if (p != 0) {
      QrsBeatRecord b;
      d->GetBeat(b);
      EXPECT_EQ(b.nPos, p - 12);  // the record carries the onset
      r.at.push_back(static_cast<std::int64_t>(n));
      r.fiducials.push_back(p - CDetectQRS::kFiducialDelay);
      r.beats.push_back(b);
    }
  }
  if (finish) d->Finish();
  d->TakeMarks(r.marks);
  return r;
}

}  // namespace

TEST(DetectQrs, FindsEveryBeatOfAGeneratedRecord) {
  const SynthSignal s = MakeSignal(6.0, 11);
  const Detection r = Detect(s.frames);
  ASSERT_FALSE(r.beats.empty());
  // The first complex carries the start-up "all noisy" flag.
  EXPECT_NE(r.beats.front().nFlags & QrsBeatRecord::kFlagAllNoisy, 0);
  // Every beat from 10 s to 3 s before the end, nothing extra.
  const MatchCount c = MatchBeats(s.schedule.beats, r.fiducials, 4000, s.FrameCount() - 1200);
  EXPECT_EQ(c.missed, 0);
  EXPECT_EQ(c.extra, 0);
  EXPECT_GT(c.matched, 300);
  // Narrow complexes are mostly narrow, ventricular ones wide (above 47).
  int narrow = 0, narrowOk = 0, wide = 0, wideOk = 0;
  for (std::size_t k = 0, j = 0; k < s.schedule.beats.size(); ++k) {
    const auto& t = s.schedule.beats[k];
    while (j < r.fiducials.size() && r.fiducials[j] < t.pos - 60) ++j;
    if (j == r.fiducials.size() || r.fiducials[j] > t.pos + 60) continue;
    if (t.cls == ecgsynth::kClassVentricular) {
      ++wide;
      wideOk += r.beats[j].nWidth > 47;
    } else {
      ++narrow;
      narrowOk += r.beats[j].nWidth <= 47;
    }
  }
  EXPECT_GT(wide, 0);
  EXPECT_GE(wideOk * 100, wide * 95);
  EXPECT_GE(narrowOk * 100, narrow * 95);
}

TEST(DetectQrs, FlatLeadsGiveNoBeats) {
  const std::vector<std::int16_t> flat(400 * 60 * 3, 100);
  const Detection r = Detect(flat);
  EXPECT_TRUE(r.beats.empty());
  // The jump from the cleared ring to 100 keeps the leads clean for 16
  // blocks; then each goes noisy for good, and Finish reports all three.
  ASSERT_EQ(r.marks.size(), 3u);
  for (int l = 0; l < 3; ++l) {
    EXPECT_EQ(r.marks[l].nType, MarkType::NoiseLead1 + l);
    EXPECT_EQ(r.marks[l].nStart + r.marks[l].nDur, 400 * 60);
  }
}

TEST(DetectQrs, OneSidedStepHoldsTheLeadAndIsReportedWhenItEnds) {
  SynthSignal s = MakeSignal(1.0, 3, false);
  for (std::int64_t n = 4000; n < s.FrameCount(); ++n) s.frames[n * 3] += 3000;
  const Detection r = Detect(s.frames, false);
  ASSERT_EQ(r.marks.size(), 1u);
  // The step is seen at 4048, the lead goes noisy at the next block (4064)
  // and the mark starts 512 frames before that.
  EXPECT_EQ(r.marks[0].nType, MarkType::NoiseLead1);
  EXPECT_EQ(r.marks[0].nStart, 3552);
  EXPECT_EQ(r.marks[0].nBeats, 2);
  EXPECT_EQ(r.marks[0].nDur, 4064 + 50 * 32 - 4064 - 400);
  // Beats during the 50-block hold carry lead 1's noise bit, later ones not.
  bool flagged = false, clean = false;
  for (const QrsBeatRecord& b : r.beats) {
    const int at = b.nPos + 12;
    if (at > 4064 + 300 && at < 4064 + 1300) flagged |= (b.nFlags & 1) != 0;
    if (at > 7000) clean |= b.nFlags == 0;
  }
  EXPECT_TRUE(flagged);
  EXPECT_TRUE(clean);
}

TEST(DetectQrs, FinishReportsAnOpenNoiseEpisodeWithItsTrueStart) {
  SynthSignal s = MakeSignal(1.0, 4, false);
  for (std::int64_t n = 12000; n < s.FrameCount(); ++n) s.frames[n * 3 + 2] = 50;  // lead 3 goes flat
  const Detection r = Detect(s.frames);
  ASSERT_EQ(r.marks.size(), 1u);
  const MarkRecord& m = r.marks[0];
  EXPECT_EQ(m.nType, MarkType::NoiseLead3);
  EXPECT_EQ(m.nStart % 32, 0);  // a block boundary, no 512-frame shift
  EXPECT_GT(m.nStart, 12000);
  EXPECT_EQ(m.nStart + m.nDur, s.FrameCount());
}

TEST(DetectQrs, BlockedLeadIsFedAsZero) {
  SynthSignal s = MakeSignal(2.0, 5, false);
  // Lead 2 carries wild noise; blocked, it neither hides beats nor adds any.
  for (std::int64_t n = 0; n < s.FrameCount(); ++n) s.frames[n * 3 + 1] = static_cast<std::int16_t>((n * 7919) % 4001 - 2000);
  const Detection r = Detect(s.frames, true, {0, 1, 0});
  const MatchCount c = MatchBeats(s.schedule.beats, r.fiducials, 4000, s.FrameCount() - 1200);
  EXPECT_EQ(c.missed, 0);
  EXPECT_EQ(c.extra, 0);
  for (const QrsBeatRecord& b : r.beats) EXPECT_EQ(b.nIso[1], 0);
}

// At full gain a saturating artefact forms products beyond 32 bits; they
// must clamp, not wrap (the sanitizer build checks there is no overflow).
TEST(DetectQrs, SaturatingArtefactAtFullGainStaysDefined) {
  std::vector<std::int16_t> frames;
  for (int n = 0; n < 400 * 40; ++n) {
    std::int16_t v = static_cast<std::int16_t>((n * 37) % 5 - 2);  // tiny signal: gain climbs to 10000
    if (n > 400 * 30) {
      const int phase = n % 160;  // ramps of 199 per frame (under the step test), up and down
      v = static_cast<std::int16_t>(phase < 80 ? -8000 + phase * 199 : 8000 - (phase - 80) * 199);
    }
    frames.insert(frames.end(), {v, v, v});
  }
  auto d = std::make_unique<CDetectQRS>();
  for (std::size_t n = 0; n < frames.size() / 3; ++n) {
    d->Step(&frames[n * 3]);
    if (n == 400 * 30) {
      EXPECT_EQ(d->Gain(0), 10000);
    }
  }
  EXPECT_GT(d->Gain(0), 0);
}
