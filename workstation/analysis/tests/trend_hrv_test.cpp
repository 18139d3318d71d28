#include "workstation/analysis/trend_hrv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/arith.h"
#include "platform/profile.h"
#include "workstation/analysis/rate_stat.h"
#include "workstation/analysis/tests/beat_series.h"

namespace {

using beatseries::Beat;
using beatseries::Build;
constexpr std::int32_t kNC = platform::kNotComputed;

// Feeds a list; its two leading 1000 ms records are flagged unusable so
// that only `beats` give the sums (they still add segment time).
std::unique_ptr<CTrendHRV> Fed(std::vector<QrsBeatRecord> list, std::int64_t seconds = 86400) {
  list[0].nFlags = list[1].nFlags = QrsBeatRecord::kFlagAllNoisy;
  auto t = std::make_unique<CTrendHRV>();
  t->Reset(seconds);
  for (const QrsBeatRecord& b : list) t->AddBeat(b);
  t->Finish();
  return t;
}

TEST(TrendHRV, FiveMinuteSegmentsCloseAt300000MsWithExactSd) {
  // 800/1000 ms alternating: every segment has SD exactly 100 (n even) and
  // RMSSD 200.
  std::vector<QrsBeatRecord> beats;
  for (int i = 0; i < 700; ++i) beats.push_back(Beat(i % 2 ? 1000 : 800));
  const auto t = Fed(Build(beats));
  // 2000 + 700 x 900 = 632000 ms: two closed segments, the rest open.
  ASSERT_EQ(t->m_nSegments, 2);
  for (int s = 0; s < 2; ++s) {
    EXPECT_NEAR(t->m_nSD[s], 100, 1) << s;
    EXPECT_EQ(t->m_nRMSSD[s], 200) << s;
  }
  EXPECT_EQ(t->m_nSD[2], kNC);  // not closed: no value
  EXPECT_EQ(t->m_nCountSD, 2);
  EXPECT_EQ(t->m_nMaxRMSSD, 200);
  EXPECT_EQ(t->m_nMinRMSSD, 200);
  EXPECT_GT(t->m_nDiffs50, 600);
}

TEST(TrendHRV, SdUsesExactSumsNotTruncatedMean) {
  // 800/801 alternating: the true SD is 0.5; a truncated mean would give 28.
  std::vector<QrsBeatRecord> beats;
  for (int i = 0; i < 400; ++i) beats.push_back(Beat(800 + i % 2));
  const auto t = Fed(Build(beats));
  ASSERT_GE(t->m_nSegments, 1);
  EXPECT_LE(t->m_nSD[0], 1);
}

TEST(TrendHRV, SegmentWithFewUsableBeatsHasNoValue) {
  // Table: usable beats in the segment -> SD stored?
  for (const int usable : {0, 1, 5, 6}) {
    std::vector<QrsBeatRecord> beats;
    for (int i = 0; i < 320; ++i)
      beats.push_back(Beat(1000, BeatClass::Normal, i < usable ? 0 : QrsBeatRecord::kFlagAllNoisy));
    const auto t = Fed(Build(beats));
    ASSERT_EQ(t->m_nSegments, 1) << usable;
    if (usable > 5) {
      EXPECT_EQ(t->m_nSD[0], 0) << usable;
      EXPECT_EQ(t->m_nMinSD, 0);
    } else {
      EXPECT_EQ(t->m_nSD[0], kNC) << usable;
      EXPECT_EQ(t->m_nRMSSD[0], kNC) << usable;
      EXPECT_EQ(t->m_nMinSD, kNC);  // never a 0 from a segment without a result
    }
  }
}

TEST(TrendHRV, EctopyCountsPerBinAndOutOfRangePositionsDropped) {
  CTrendHRV t;
  t.Reset(3600);
  QrsBeatRecord b = Beat(800, BeatClass::Ventricular);
  b.nPos = 24000 * 12;  // minute 12, 5-minute bins: bin 2
  t.AddBeat(b);
  b.nClass = BeatClass::SupraventricularUnconfirmed;
  t.AddBeat(b);
  b.nClass = BeatClass::VentricularUnconfirmed;
  b.nFlags = QrsBeatRecord::kFlagUserArtefact;  // not usable: not counted
  t.AddBeat(b);
  b.nFlags = 0;
  b.nPos = 24000 * 5 * CTrendHRV::kTrendBins + 10;  // beyond the last bin
  t.AddBeat(b);
  EXPECT_EQ(t.m_nEXBins, 12);
  EXPECT_EQ(t.m_nVentr[2], 1);
  EXPECT_EQ(t.m_nSupra[2], 1);
  EXPECT_EQ(t.m_nEctopic[2], 2);
  EXPECT_EQ(t.m_nMaxEctopic, 2);
  EXPECT_EQ(t.m_nMaxEctopicBin, 2);
  EXPECT_EQ(t.m_nVentr[0], 0);  // never wrapped onto an early bin
}

TEST(TrendHRV, RRAndSTStepsHoldExtremesMeansAndNoValueGaps) {
  CTrendHRV t;
  ASSERT_TRUE(t.SetProps({0, 1, 1}, {0, 1, 1}, kTrendEXDefault));
  t.Reset(600);
  const auto add = [&](std::int32_t pos, std::int32_t rr, std::int32_t st1) {
    QrsBeatRecord b = Beat(rr);
    b.nPos = pos;
    b.nIso[0] = 10;
    b.nST[0] = 10 + st1;
    t.AddBeat(b);
  };
  add(100, 600, 20);    // minute 0
  add(400, 1000, -20);
  add(24000 * 2 + 5, 900, 40);  // minute 2; minute 1 has no beat
  t.Finish();
  EXPECT_EQ(t.m_nRRSteps, 10);
  EXPECT_EQ(t.m_nRRMin[0], 600);
  EXPECT_EQ(t.m_nRRMax[0], 1000);
  EXPECT_EQ(t.m_nRRMean[0], 800);
  EXPECT_EQ(t.m_nRRMean[1], kNC);
  EXPECT_EQ(t.m_nRRMean[2], 900);
  EXPECT_EQ(t.m_nST[0][0], 0);    // (100 - 100) / 2 microvolts
  EXPECT_EQ(t.m_nST[0][1], kNC);
  EXPECT_EQ(t.m_nST[0][2], 200);  // 40 units of 5 microvolts
  EXPECT_EQ(t.m_nSTMax[0], 200);
  EXPECT_EQ(t.m_nSTMaxBin[0], 2);
  EXPECT_EQ(t.m_nSTMin[0], 0);
}

TEST(TrendHRV, PropertiesReadOnlyAtTwelveBytesAndWrittenWhenSet) {
  const auto path = std::filesystem::temp_directory_path() / "trend_hrv_test_profile.ini";
  std::filesystem::remove(path);
  {
    platform::Profile p(path);
    const std::uint8_t rr[12] = {1, 0, 0, 0, 3, 0, 0, 0, 20, 0, 0, 0};
    const std::uint8_t st[8] = {1, 0, 0, 0, 9, 0, 0, 0};  // wrong size: ignored
    ASSERT_TRUE(p.WriteBinary("Options", "TrendRR_Prop", rr, sizeof rr));
    ASSERT_TRUE(p.WriteBinary("Options", "TrendST_Prop", st, sizeof st));
    auto t = std::make_unique<CTrendHRV>(&p);
    EXPECT_EQ(t->m_props[0], (TrendProps{1, 3, 20}));
    EXPECT_EQ(t->m_props[1], kTrendSTDefault);
    TrendProps ex = t->m_props[2];
    ex.nMinutes = 7;
    ASSERT_TRUE(t->SetProps(t->m_props[0], t->m_props[1], ex));
    CTrendHRV copy = *t;  // a copy never writes the profile
    ex.nMinutes = 9;
    ASSERT_TRUE(copy.SetProps(copy.m_props[0], copy.m_props[1], ex));
    t->m_props[2].nMinutes = 11;  // changed without SetProps: not written
    t.reset();
  }
  platform::Profile p(path);
  CTrendHRV reread(&p);
  EXPECT_EQ(reread.m_props[1], kTrendSTDefault);
  EXPECT_EQ(reread.m_props[2].nMinutes, 7);
  std::filesystem::remove(path);
}

TEST(RateStat, HoursDayNightAndSteadyExtremes) {
  CRateStat r;
  r.m_nNightBeg = CRateStat::kHourFrames;  // night: hour 1 .. hour 2
  r.m_nNightEnd = 2 * CRateStat::kHourFrames;
  // 1.5 hours at 1000 ms (60 a minute), one long beat at minute 30.
  std::vector<QrsBeatRecord> beats;
  for (int i = 0; i < 5400; ++i) beats.push_back(Beat(i == 1800 ? 1500 : 1000));
  const auto list = Build(beats);
  for (const QrsBeatRecord& b : list) r.AddBeat(b);
  r.FinishHour();
  EXPECT_EQ(r.m_nHour, 1);
  EXPECT_EQ(r.m_nHourRate[0], 59);  // 3599 beats in 3600.5 s
  EXPECT_EQ(r.m_nHourRate[1], 60);
  EXPECT_GT(r.m_nNightBeats, 1700);
  EXPECT_EQ(r.m_nBeats, r.m_nDayBeats + r.m_nNightBeats);
  EXPECT_EQ(r.m_maxRR.nValue, 1500);
  // Neither the long beat (its predecessor's ratio 1000/1500) nor the one
  // after it (ratio 1500/1000) follows a steady beat: no N-N.
  EXPECT_EQ(r.m_maxNN.nValue, 1000);
  EXPECT_EQ(r.m_minNN.nValue, 1000);
  // Windows of 12: the slowest holds the long beat.
  EXPECT_EQ(r.m_windows.max.nValue, 12500);
  EXPECT_EQ(r.m_windows.min.nValue, 12000);
  EXPECT_EQ(r.m_nHourMinRate[0], 57);  // 720000 / 12500
  EXPECT_EQ(r.m_nHourMaxRate[0], 60);
}

TEST(RateStat, ExcludedBeatEndsTheRunAndEmptyStatisticsStayEmpty) {
  CRateStat r;
  std::vector<QrsBeatRecord> beats;
  for (int i = 0; i < 30; ++i) beats.push_back(Beat(800, BeatClass::Normal, i % 10 == 9 ? 0x20 : 0));
  for (const QrsBeatRecord& b : Build(beats)) r.AddBeat(b);
  // Runs of 9 usable beats never fill a 12-beat window.
  EXPECT_FALSE(r.m_windows.Found());
  EXPECT_EQ(r.m_windows.min.nValue, INT_MAX);

  CRateStat empty;
  empty.FinishHour();
  EXPECT_EQ(empty.m_nHourRate[0], 0);
  EXPECT_EQ(empty.m_minRR.nValue, INT_MAX);
  EXPECT_EQ(empty.m_maxRR.nValue, 0);
}

}  // namespace
