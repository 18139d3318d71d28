#include "workstation/analysis/ritm_detector.h"

#include <gtest/gtest.h>

#include <vector>

#include "workstation/analysis/pair_list.h"
#include "workstation/core/mark_types.h"

namespace {

// Feeds beats given by their R-R in frames (320 = 800 ms) to a detector
// with the default settings.
class Rhythm {
 public:
  Rhythm() {
    m_ritm.SetOptions(&m_rr.tachy, &m_rr.brady, &m_rr.arrhythmia, &m_rr.rigid, &m_pause, &m_ex, &m_st);
    m_ritm.SetMarkList(&marks);
    m_ritm.Reset();
  }
  QrsBeatRecord Beat(int rrFrames, int width = 36, int flags = 0) {
    m_pos += rrFrames;
    QrsBeatRecord r;
    r.nPos = m_pos;
    r.nWidth = width;
    r.nFlags = flags;
    m_ritm.ProcessBeat(r);
    beats.push_back(r);
    return r;
  }
  void Normal(int n) {
    for (int i = 0; i < n; ++i) Beat(320);
  }
  std::vector<MarkRecord> Of(int type) const {
    std::vector<MarkRecord> out;
    for (const MarkRecord& m : marks)
      if (m.nType == type) out.push_back(m);
    return out;
  }
  CRitmDetector& ritm() { return m_ritm; }

  std::vector<MarkRecord> marks;
  std::vector<QrsBeatRecord> beats;

 private:
  RROpt m_rr;
  PauseOpt m_pause;
  ExOpt m_ex;
  STOpt m_st;
  CRitmDetector m_ritm;
  int m_pos = 5000;
};

}  // namespace

TEST(RitmDetector, PausesByTheirThresholds) {
  struct Case {
    int rrFrames;
    int type;
  };
  for (const Case k : {Case{1201, MarkType::Pause2}, Case{681, MarkType::Pause1}, Case{680, 0}}) {
    Rhythm r;
    r.Normal(12);
    const QrsBeatRecord b = r.Beat(k.rrFrames);
    const auto pauses = r.Of(k.type);
    if (k.type == 0) {
      EXPECT_TRUE(r.Of(MarkType::Pause1).empty());
      continue;
    }
    ASSERT_EQ(pauses.size(), 1u) << k.rrFrames;
    EXPECT_EQ(pauses[0].nStart, b.nPos - MsToFrames(FramesToMs(k.rrFrames)));
    EXPECT_EQ(pauses[0].nDur, MsToFrames(FramesToMs(k.rrFrames)));
    EXPECT_EQ(pauses[0].nBeats, 1);
  }
}

TEST(RitmDetector, SingleVentricularBeat) {
  Rhythm r;
  r.Normal(20);
  const QrsBeatRecord v = r.Beat(192, 60);  // 480 ms, wide
  r.Beat(448);
  r.Normal(3);
  EXPECT_EQ(v.nRhythm, QrsBeatRecord::kRhythmPrematureWide);
  const auto singles = r.Of(MarkType::VSingle);
  ASSERT_EQ(singles.size(), 1u);
  EXPECT_EQ(singles[0].nStart, v.nPos - 50);
  EXPECT_EQ(singles[0].nBeats, 1);
  EXPECT_EQ(singles[0].nExtra, 480);  // coupling R-R
  EXPECT_EQ(r.marks.size(), 1u);
}

TEST(RitmDetector, EarlyCouplingMakesRonT) {
  Rhythm r;
  r.Normal(20);
  r.Beat(96, 60);  // 240 ms
  r.Beat(544);
  r.Normal(3);
  EXPECT_EQ(r.Of(MarkType::VROnT).size(), 1u);
  EXPECT_TRUE(r.Of(MarkType::VSingle).empty());
}

TEST(RitmDetector, CoupletTripletAndRun) {
  struct Case {
    int premature;  // narrow premature beats in a row
    int type, beats;
  };
  for (const Case k : {Case{2, MarkType::SvCouplet, 2}, Case{3, MarkType::SvTriplet, 3}, Case{4, MarkType::SvRun, 4},
                       Case{5, MarkType::SvRun, 5}}) {
    Rhythm r;
    r.Normal(20);
    for (int i = 0; i < k.premature; ++i) r.Beat(200);  // 500 ms
    r.Normal(4);
    const auto m = r.Of(k.type);
    ASSERT_EQ(m.size(), 1u) << k.premature;
    EXPECT_EQ(m[0].nBeats, k.beats);
    EXPECT_EQ(m[0].nStart, r.beats[20].nPos - 50);
  }
}

TEST(RitmDetector, Bigeminy) {
  Rhythm r;
  r.Normal(20);
  for (int i = 0; i < 3; ++i) {
    r.Beat(192, 60);
    r.Beat(448);
  }
  r.Normal(3);
  const auto m = r.Of(MarkType::VBigeminy);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].nBeats, 3);
  EXPECT_EQ(m[0].nStart, r.beats[20].nPos - 50);
}

TEST(RitmDetector, NoRhythmBitsEarlyOrAfterAnExcludedBeat) {
  Rhythm r;
  r.Normal(4);
  EXPECT_EQ(r.Beat(160).nRhythm, 0);  // before the 8th beat
  r.Normal(20);
  r.Beat(320, 36, QrsBeatRecord::kFlagAllNoisy);
  EXPECT_EQ(r.Beat(160).nRhythm, 0);  // follows an excluded beat
  r.Normal(12);
  EXPECT_EQ(r.Beat(160).nRhythm, QrsBeatRecord::kRhythmPremature);
}

TEST(RitmDetector, HeartRateAndTachycardiaEpisode) {
  Rhythm r;
  r.Normal(30);
  EXPECT_EQ(r.beats.back().nHR, 75);
  for (int i = 0; i < 100; ++i) r.Beat(160);  // 400 ms: 150 a minute for 40 s
  r.Normal(60);                              // 24 s back at 75
  const auto m = r.Of(MarkType::Tachycardia);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_GT(m[0].nDur, 15 * 400);
  EXPECT_GT(m[0].nBeats, 80);
  EXPECT_EQ(r.beats[120].nHR, 150);
}

TEST(RitmDetector, CorruptSettingsAreBounded) {
  RROpt rr;
  rr.tachy.nOn = 0;
  rr.tachy.nAvgBeats = 100000;
  ExOpt ex;
  ex.nAvgBeats = 0;
  STOpt st;
  st.nAvgBeats = -5;
  PauseOpt pause;
  std::vector<MarkRecord> marks;
  CRitmDetector d;
  d.SetOptions(&rr.tachy, &rr.brady, &rr.arrhythmia, &rr.rigid, &pause, &ex, &st);
  d.SetMarkList(&marks);
  d.Reset();
  QrsBeatRecord b;
  for (int i = 1; i < 300; ++i) {
    b.nPos = 4000 + i * 320;
    d.ProcessBeat(b);
  }
  d.FlushEpisodes(1);
  SUCCEED();
}

TEST(PairList, ArchiveRoundTripAndTruncation) {
  CPairList list;
  list.AddTail({1, -2});
  list.AddTail({70000, 3});
  platform::ArchiveWriter w;
  list.Store(w);
  ASSERT_EQ(w.Data().size(), 2u + 16u);
  CPairList back;
  platform::ArchiveReader in(w.Data());
  back.Load(in);
  EXPECT_EQ(back.Items(), list.Items());

  std::vector<std::uint8_t> cut(w.Data().begin(), w.Data().end() - 1);
  platform::ArchiveReader bad(cut);
  CPairList none;
  EXPECT_THROW(none.Load(bad), platform::ArchiveError);
  EXPECT_TRUE(none.IsEmpty());
}
