#include "workstation/analysis/afib_detector.h"

#include <gtest/gtest.h>

#include <vector>

#include "workstation/core/mark_types.h"

namespace {

// Weights that make every evaluated window positive (logistic(5) > 0.5)
// unless the rhythm is regular by the small-difference rule.
AFibWeights AlwaysPositive() {
  AFibWeights w{};
  w.outBias = 5;
  return w;
}

struct Stream {
  CAFibDetector det;
  std::int32_t pos = 4000;
  std::uint32_t lcg = 12345;
  std::vector<MarkRecord> marks;

  explicit Stream(const AFibWeights* w = nullptr) {
    if (w) det.InitWeights(*w);
    det.Reset();
    det.SetWindow(16);
    det.SetMinEpisodeSeconds(6);
  }
  std::int32_t Irregular() {
    lcg = lcg * 1103515245u + 12345u;
    return 450 + static_cast<std::int32_t>((lcg >> 8) % 650);
  }
  void Beat(std::int32_t rr, std::int32_t cls = BeatClass::Normal) {
    QrsBeatRecord r;
    r.nRR = rr;
    r.nClass = cls;
    pos += MsToFrames(rr);
    r.nPos = pos;
    MarkRecord m;
    det.AddBeat(r, m);
    EXPECT_EQ(m.nBeats, 1);
    if (m.nType != 0) marks.push_back(m);
  }
  // `seconds` of irregular or regular (800 ms) rhythm.
  void Run(double seconds, bool irregular, std::int32_t cls = BeatClass::Normal) {
    const std::int32_t end = pos + static_cast<std::int32_t>(seconds * 400);
    while (pos < end) Beat(irregular ? Irregular() : 800, cls);
  }
  void Finish() {
    MarkRecord m;
    det.Finish(m);
    if (m.nType != 0) marks.push_back(m);
  }
};

TEST(AFibDetector, IrregularRunBecomesOneTypeTwelveMark) {
  const AFibWeights w = AlwaysPositive();
  Stream s(&w);
  s.Run(30, false);
  const std::int32_t afStart = s.pos;
  s.Run(60, true);
  const std::int32_t afEnd = s.pos;
  s.Run(60, false);
  ASSERT_EQ(s.marks.size(), 1u);
  const MarkRecord& m = s.marks[0];
  EXPECT_EQ(m.nType, MarkType::Arrhythmia);
  // The episode runs from the oldest beat of the first positive window
  // (which already holds about 8 irregular intervals) to the oldest beat of
  // the first negative one.
  EXPECT_LE(m.nStart, afStart);
  EXPECT_GT(m.nStart, afStart - 16 * 320);
  EXPECT_NEAR(m.nStart + m.nDur, afEnd, 10 * 400);
  EXPECT_GT(m.nDur, 40 * 400);
}

TEST(AFibDetector, ShortEpisodesAndInterruptedWindowsGiveNothing) {
  const AFibWeights w = AlwaysPositive();
  {
    Stream s(&w);  // 12 s of irregular rhythm: shorter than 16 s at its end
    s.Run(30, false);
    s.Run(12, true);
    s.Run(60, false);
    s.Finish();
    EXPECT_TRUE(s.marks.empty());
  }
  {
    Stream s(&w);  // 15 usable beats: the window never fills
    for (int i = 0; i < 15; ++i) s.Beat(s.Irregular());
    for (int i = 0; i < 60; ++i) s.Beat(s.Irregular(), BeatClass::Ventricular);
    s.Finish();
    EXPECT_TRUE(s.marks.empty());
    EXPECT_EQ(s.det.Decision(), 0);
  }
  {
    // The intervals of other classes, and those that follow them, stay out
    // of the window: regular beats around wild ectopic intervals are a
    // regular rhythm.
    Stream s(&w);
    for (int i = 0; i < 300; ++i) {
      if (i % 4 == 3) {
        s.Beat(s.Irregular() / 2, BeatClass::Supraventricular);
        s.Beat(s.Irregular() + 400);
      } else {
        s.Beat(800);
      }
    }
    s.Finish();
    EXPECT_TRUE(s.marks.empty());
  }
}

TEST(AFibDetector, MostlyUnusableBeatsForceNegative) {
  const AFibWeights w = AlwaysPositive();
  Stream s(&w);
  s.Run(20, true);
  EXPECT_EQ(s.det.Decision(), 1);
  for (int i = 0; i < 9; ++i) s.Beat(700, BeatClass::Supraventricular);
  EXPECT_EQ(s.det.Decision(), 1);  // 9 of the last 16
  s.Beat(700, BeatClass::Supraventricular);
  EXPECT_EQ(s.det.Decision(), 0);  // 10 of the last 16
}

TEST(AFibDetector, FinishClosesAnOpenEpisode) {
  const AFibWeights w = AlwaysPositive();
  Stream s(&w);
  s.Run(10, false);
  s.Run(40, true, BeatClass::NormalUnconfirmed);
  EXPECT_TRUE(s.marks.empty());
  s.Finish();
  ASSERT_EQ(s.marks.size(), 1u);
  EXPECT_GT(s.marks[0].nDur, 30 * 400);
}

TEST(AFibDetector, TrainedWeightsSeparateFibrillationFromSinus) {
  CAFibDetector det;
  AFibWindowRR af = {612, 948, 503, 780, 1021, 655, 540, 890, 720, 1105, 588, 830, 676, 960, 515, 742};
  AFibWindowRR sinus = {820, 835, 850, 842, 826, 810, 801, 812, 829, 846, 853, 840, 822, 808, 800, 815};
  // Bigeminy: regular alternation, decided by the network, not the rule.
  AFibWindowRR bigeminy = {520, 1120, 515, 1130, 525, 1115, 518, 1125, 522, 1118, 517, 1128, 521, 1122, 519, 1119};
  EXPECT_EQ(det.Evaluate(af), 1);
  EXPECT_EQ(det.Evaluate(sinus), 0);
  EXPECT_EQ(det.Evaluate(bigeminy), 0);
}

TEST(AFibFeatures, OutlierRepairAndFeatureArithmetic) {
  AFibWindowRR rr;
  rr.fill(800);
  rr[5] = 1600;  // one missed beat
  AFibRepairOutlier(rr);
  EXPECT_EQ(rr[5], 800);
  AFibWindowRR last;
  last.fill(800);
  last[15] = 900;  // compared with its predecessor
  AFibRepairOutlier(last);
  EXPECT_EQ(last[15], 800);

  AFibWindowRR alt;
  for (int i = 0; i < 16; ++i) alt[i] = i % 2 ? 900 : 700;
  const AFibFeatureVector f = AFibFeatures(alt);
  EXPECT_EQ(f[0], 800);   // DC / 16 = mean
  EXPECT_EQ(f[1], 0);
  EXPECT_EQ(f[8], 103);   // sqrt(10000 x 16 / 15)
  EXPECT_EQ(f[9], 200);
  EXPECT_EQ(f[10], 15);
  EXPECT_EQ(f[11], 0);
}

}  // namespace
