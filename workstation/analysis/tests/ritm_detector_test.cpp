#include "workstation/analysis/ritm_detector.h"

#include <gtest/gtest.h>

#include <array>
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
  // `st` and `slope` per lead: the S-T level against the isoline and the
  // S-T level against the J point, ADC units (200 per mV).
  QrsBeatRecord Beat(int rrFrames, int width = 36, int flags = 0, std::array<int, 3> st = {},
                     std::array<int, 3> slope = {}) {
    m_pos += rrFrames;
    QrsBeatRecord r;
    r.nPos = m_pos;
    r.nWidth = width;
    r.nFlags = flags;
    for (int l = 0; l < 3; ++l) {
      r.nIso[l] = 100;
      r.nST[l] = 100 + st[static_cast<std::size_t>(l)];
      r.nJ[l] = r.nST[l] - slope[static_cast<std::size_t>(l)];
    }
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

TEST(RitmDetector, BradycardiaEpisode) {
  Rhythm r;
  for (int i = 0; i < 40; ++i) r.Beat(i % 2 ? 310 : 330);
  const std::size_t first = r.beats.size();
  for (int i = 0; i < 30; ++i) r.Beat(i % 2 ? 550 : 570);  // 1400 ms: 43 a minute for 42 s
  for (int i = 0; i < 60; ++i) r.Beat(i % 2 ? 310 : 330);
  const auto m = r.Of(MarkType::Bradycardia);
  ASSERT_EQ(m.size(), 1u);
  // The rate mean over 12 beats passes 1200 ms at the 9th slow beat.
  EXPECT_EQ(m[0].nStart, r.beats[first + 8].nPos);  // 9 of 12 at 1400 ms: mean 1250
  EXPECT_GT(m[0].nDur, 15 * 400);
  EXPECT_TRUE(r.Of(MarkType::Tachycardia).empty());
}

// Rigid rhythm: R-R spread over 12 beats below 1 % for more than 60 s.
TEST(RitmDetector, RigidRhythmOnlyWhereTheRRStaysFixed) {
  Rhythm r;
  const auto varied = [&](int n) {
    for (int i = 0; i < n; ++i) r.Beat(320 + (i % 4 - 1) * 12);  // spread about 11 %
  };
  varied(100);
  const std::size_t first = r.beats.size();
  r.Normal(120);  // 96 s at exactly 800 ms
  const std::size_t last = r.beats.size() - 1;
  varied(120);
  const auto m = r.Of(MarkType::Rigid);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_GE(m[0].nStart, r.beats[first].nPos);
  EXPECT_LE(m[0].nStart, r.beats[first + 12].nPos);
  EXPECT_LE(m[0].nStart + m[0].nDur, r.beats[last].nPos + 320 * 12);
  EXPECT_GT(m[0].nDur, 60 * 400);
}

TEST(RitmDetector, VentricularTrigeminy) {
  Rhythm r;
  r.Normal(20);
  const std::size_t first = r.beats.size();
  for (int i = 0; i < 4; ++i) {
    r.Beat(192, 60);  // premature and wide
    r.Beat(448);
    r.Beat(320);
  }
  r.Normal(3);
  const auto m = r.Of(MarkType::VTrigeminy);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].nBeats, 4);
  EXPECT_EQ(m[0].nStart, r.beats[first].nPos - 50);
  EXPECT_TRUE(r.Of(MarkType::VSingle).empty());
}

// S-T episodes per lead: a depression below -100 uV, a horizontal elevation
// above 200 uV; an upsloping elevation (slope mean 5 or more) is none.
TEST(RitmDetector, StEpisodesPerLead) {
  struct Case {
    std::array<int, 3> st, slope;
    int type;      // the lead's mark type, 0 for none
    int extra;     // -1 depression, 1 elevation
  };
  for (const Case k : {Case{{-30, 0, 0}, {0, 0, 0}, MarkType::StLead1, -1},
                       Case{{0, 50, 0}, {0, 2, 0}, MarkType::StLead2, 1},
                       Case{{0, 0, 50}, {0, 0, 8}, 0, 0},
                       Case{{0, 0, -15}, {0, 0, 0}, 0, 0}}) {
    Rhythm r;
    for (int i = 0; i < 40; ++i) r.Beat(i % 2 ? 310 : 330);
    const std::size_t first = r.beats.size();
    for (int i = 0; i < 60; ++i) r.Beat(i % 2 ? 310 : 330, 36, 0, k.st, k.slope);  // 48 s
    for (int i = 0; i < 80; ++i) r.Beat(i % 2 ? 310 : 330);
    std::vector<MarkRecord> st;
    for (int t : {MarkType::StLead1, MarkType::StLead2, MarkType::StLead3})
      for (const MarkRecord& m : r.Of(t)) st.push_back(m);
    if (k.type == 0) {
      EXPECT_TRUE(st.empty()) << k.st[2];
      continue;
    }
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(st[0].nType, k.type);
    EXPECT_EQ(st[0].nExtra, k.extra);
    EXPECT_GE(st[0].nStart, r.beats[first].nPos);
    EXPECT_LE(st[0].nStart, r.beats[first + 12].nPos);
    EXPECT_GT(st[0].nDur, 20 * 400);
  }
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
  // The averages, over lengths kept inside their rings, read the steady
  // 800 ms; the zero tachycardia threshold (1 a minute) makes the whole run
  // one tachycardia episode, and the steady run a rigid rhythm.
  EXPECT_EQ(d.ReferenceMean(), 800);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].nType, MarkType::Tachycardia);
  EXPECT_EQ(marks[0].nStart, 4000 + 320);
  EXPECT_EQ(marks[0].End(), 4000 + 299 * 320);
  EXPECT_EQ(marks[0].nBeats, 299);
  EXPECT_EQ(marks[1].nType, MarkType::Rigid);
  EXPECT_EQ(marks[1].End(), marks[0].End());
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
