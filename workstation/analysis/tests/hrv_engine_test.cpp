#include "workstation/analysis/hrv_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>

#include "platform/arith.h"
#include "workstation/analysis/tests/beat_series.h"
#include "workstation/core/quorvel_doc.h"

namespace {

using beatseries::Beat;
using beatseries::Build;
using beatseries::FromRR;
constexpr std::int32_t kNC = platform::kNotComputed;

struct Fixture {
  std::unique_ptr<CHrvEngine> engine = std::make_unique<CHrvEngine>();
  std::unique_ptr<HrvResults> results = std::make_unique<HrvResults>();
  Fixture() { results->Clear(); }
  void Accumulate(const std::vector<QrsBeatRecord>& list) {
    engine->ResetAccumulators();
    for (std::size_t i = 2; i < list.size(); ++i)
      if (CHrvEngine::IsUsable(list[i])) engine->AddBeat(list[i]);
  }
  void Pass(const std::vector<QrsBeatRecord>& list) {
    engine->RaschetHRV5Min(list, *results, NightWindow{});
  }
};

// R-R series of `seconds` with R-R modulated as 1000 + a1 sin(2 pi f1 t)
// + a2 sin(2 pi f2 t).
std::vector<std::int32_t> Modulated(double seconds, double f1, double a1, double f2 = 0.3, double a2 = 0) {
  std::vector<std::int32_t> rrs;
  double t = 0;
  while (t < seconds * 1000) {
    const double s = t / 1000;
    const int rr = static_cast<int>(std::lround(1000 + a1 * std::sin(2 * std::numbers::pi * f1 * s) +
                                                a2 * std::sin(2 * std::numbers::pi * f2 * s)));
    rrs.push_back(rr);
    t += rr;
  }
  return rrs;
}

TEST(HrvTimeIndices, KnownSeriesGivesHandComputedValues) {
  Fixture f;
  // NN: 820 790 810 870 830; differences -30 20 60 -40.
  f.Accumulate(FromRR({800, 820, 790, 810, 870, 830}));
  f.engine->CalcTimeIndices();
  EXPECT_EQ(f.engine->m_nNN, 5);
  EXPECT_EQ(f.engine->m_nSD, 4);
  EXPECT_EQ(f.engine->m_nSDNN, 29);   // sqrt(3520 / 4) = 29.66
  EXPECT_EQ(f.engine->m_nRMSSD, 40);  // sqrt(6500 / 4) = 40.3
  EXPECT_EQ(f.engine->m_nPNN50, 20);  // 1 of 5 NN intervals
  EXPECT_EQ(f.engine->m_nSumNN, 824);  // the mean is kept for display
}

TEST(HrvTimeIndices, SdnnFromExactSumsNotTruncatedMeans) {
  Fixture f;
  std::vector<std::int32_t> alternating;
  for (int i = 0; i < 400; ++i) alternating.push_back(i % 2 ? 801 : 800);
  f.Accumulate(FromRR(alternating));
  f.engine->CalcTimeIndices();
  EXPECT_EQ(f.engine->m_nSDNN, 0);  // the truncated-mean form gives 28

  // A whole record's worth of intervals stays exact.
  std::vector<std::int32_t> wide;
  for (int i = 0; i < 100000; ++i) wide.push_back(i % 2 ? 1400 : 600);
  f.Accumulate(FromRR(wide));
  f.engine->CalcTimeIndices();
  EXPECT_EQ(f.engine->m_nSDNN, 400);
  EXPECT_EQ(f.engine->m_nRMSSD, 800);
}

TEST(HrvTimeIndices, ChainSkipsUnusableBeatsAndBreaksAtEctopy) {
  struct Case {
    const char* name;
    std::vector<QrsBeatRecord> beats;
    int nn, sd;
  };
  const Case cases[] = {
      {"two normals", {Beat(800), Beat(800)}, 1, 0},
      {"three normals", {Beat(800), Beat(800), Beat(800)}, 2, 1},
      {"artefact between",
       {Beat(800), Beat(400, BeatClass::Artefact), Beat(800), Beat(800)}, 2, 1},
      {"flagged between",
       {Beat(800), Beat(400, BeatClass::Normal, QrsBeatRecord::kFlagUserArtefact), Beat(800), Beat(800)}, 2, 1},
      {"ventricular between", {Beat(800), Beat(500, BeatClass::Ventricular), Beat(800), Beat(800)}, 1, 0},
      {"premature bit", {Beat(800), Beat(500, BeatClass::Normal, 0, 1), Beat(800), Beat(800)}, 1, 0},
      {"sentinel R-R is not a number", {Beat(800), Beat(INT_MAX), Beat(-5), Beat(800)}, 1, 0},
  };
  for (const Case& c : cases) {
    Fixture f;
    // The first analysed record (index 2) starts a fresh chain.
    f.Accumulate(Build(c.beats));
    EXPECT_EQ(f.engine->m_nNN, c.nn) << c.name;
    EXPECT_EQ(f.engine->m_nSD, c.sd) << c.name;
  }
}

TEST(HrvTimeIndices, NoDifferencesLeavesRmssdNotComputable) {
  Fixture f;
  f.Accumulate(FromRR({800, 800}));
  f.engine->CalcTimeIndices();
  EXPECT_EQ(f.engine->m_nSDNN, -1);
  EXPECT_EQ(f.engine->m_nRMSSD, -1);
}

TEST(HrvTimeIndices, ModeTieKeepsFirstBinAndRangeTrims) {
  Fixture f;
  f.engine->m_nBinWidth = 25;
  f.Accumulate(FromRR({900, 800, 900, 800}));
  EXPECT_EQ(f.engine->m_nModeBin, 36);  // 900 / 25 reached 2 first
  EXPECT_EQ(f.engine->m_nModeCount, 2);

  // 100 beats at 800 ms, 6 at 400 ms, 5 above 1277.5 ms (top fine bin):
  // t = 5 trims the five long ones but not the six short ones.
  std::vector<std::int32_t> rrs(100, 800);
  for (int i = 0; i < 6; ++i) rrs.push_back(400);
  for (int i = 0; i < 5; ++i) rrs.push_back(1500 + i * 100);
  f.Accumulate(FromRR(rrs));
  EXPECT_EQ(f.engine->m_fineHist[511], 5);
  EXPECT_EQ(f.engine->CalcTimeIndices(), 400);  // (320 - 160) x 5 / 2
}

TEST(HrvSpectrum, SinusoidPowerPerWindow) {
  struct Case {
    int window;
    int p74, p75, p76;
    int hf;
  };
  const Case cases[] = {{0, 0, 400, 0, 400}, {3, 72, 400, 72, 544}, {2, 100, 400, 100, 600}, {1, 142, 400, 142, 690}};
  for (const Case& c : cases) {
    Fixture f;
    HRVProp props;
    props.nSpectrumWindow = c.window;
    f.engine->SetProps(props);
    for (int n = 0; n < 1024; ++n)
      f.engine->m_tach[n] = static_cast<std::int32_t>(std::lround(800 + 20 * std::cos(2 * std::numbers::pi * 75 * n / 1024)));
    f.engine->CalcSpectrum();
    EXPECT_EQ(f.engine->m_spectrum[74], c.p74) << c.window;
    EXPECT_EQ(f.engine->m_spectrum[75], c.p75) << c.window;
    EXPECT_EQ(f.engine->m_spectrum[76], c.p76) << c.window;
    EXPECT_EQ(f.engine->m_nHF, c.hf) << c.window;
    EXPECT_EQ(f.engine->m_nTP, c.hf) << c.window;
    EXPECT_EQ(f.engine->m_nPeakBin, 75);
    EXPECT_EQ(f.engine->m_nLF, 0);
  }
}

TEST(HrvSpectrum, MatchesNaiveDft) {
  std::int32_t tach[1024];
  for (int n = 0; n < 1024; ++n) tach[n] = 700 + (n * 37 % 101) + ((n / 50) % 3) * 11;
  for (int window = 0; window <= 3; ++window) {
    std::array<double, 152> power;
    HrvPowerSpectrum(tach, window, power);
    double mean = 0;
    for (int v : tach) mean += v;
    mean /= 1024;
    double w[1024], wsum = 0;
    for (int n = 0; n < 1024; ++n) {
      const double a = window == 3 ? 0.00614192112138767 : 0.006141921121212121;
      w[n] = window == 0   ? 1.0
             : window == 1 ? 0.42 - 0.5 * std::cos(a * n) + 0.08 * std::cos(2 * a * n)
             : window == 2 ? 0.5 * (1 - std::cos(a * n))
                           : 0.54 - 0.46 * std::cos(a * n);
      wsum += w[n];
    }
    const double W = wsum / 1024;
    for (int k = 1; k < 152; k += 7) {
      std::complex<double> X = 0;
      for (int n = 0; n < 1024; ++n)
        X += (tach[n] - mean) * w[n] * std::polar(1.0, -2 * std::numbers::pi * k * n / 1024);
      const double ref = std::norm(X) / (W * W * 262144.0);
      EXPECT_NEAR(power[k], ref, 1e-9 * std::max(1.0, ref)) << window << " " << k;
    }
  }
}

TEST(HrvRecordPass, SinusoidalModulationLandsInItsBand) {
  struct Case {
    double hz;
    bool lfDominant;
  };
  // 40 ms at the test frequency, 10 ms at the other band's (0.25 or 0.1 Hz):
  // LF/HF about 16 one way and 1/16 the other.
  for (const Case c : {Case{0.1, true}, Case{0.25, false}}) {
    Fixture f;
    f.Pass(FromRR(Modulated(620, c.hz, 40, c.lfDominant ? 0.25 : 0.1, 10)));
    ASSERT_EQ(f.results->nSegments, 2);
    const std::int32_t lfhf = f.results->series[HrvSeriesId::LFHF].values[0];
    if (c.lfDominant) {
      EXPECT_GT(lfhf, 1000) << c.hz;
      EXPECT_LT(lfhf, 2500) << c.hz;
    } else {
      EXPECT_GT(lfhf, 3) << c.hz;
      EXPECT_LT(lfhf, 10) << c.hz;
    }
    // Amplitude 40 ms gives about 40^2 in its band, times the window's gain.
    const std::int32_t band = f.results->series[c.lfDominant ? HrvSeriesId::LF : HrvSeriesId::HF].values[0];
    EXPECT_GT(band, 1200);
    EXPECT_LT(band, 2400);
    // Time domain: sines of amplitude 40 and 10 -> SD about 29 ms.
    EXPECT_NEAR(f.results->series[HrvSeriesId::SDNN].values[0], 29, 2);
  }
}

TEST(HrvRecordPass, SegmentsCountsAndMinimumBeats) {
  Fixture f;
  // 310 s at 1000 ms: one complete segment and a partial second one.
  f.Pass(FromRR(std::vector<std::int32_t>(310, 1000)));
  EXPECT_EQ(f.results->bComputed, 1);
  EXPECT_EQ(f.results->nSegments, 1);
  EXPECT_EQ(f.results->segFirst[0], 2);
  EXPECT_GT(f.results->segFirst[1], 2);
  EXPECT_EQ(f.results->series[HrvSeriesId::SDNN].values[0], 0);
  // The beat that brings the sum to 300000 ms opens the next segment.
  EXPECT_EQ(f.results->series[HrvSeriesId::Beats].values[0], 299);
  EXPECT_EQ(f.results->series[HrvSeriesId::Mode].values[0], 1000);
  EXPECT_EQ(f.results->series[HrvSeriesId::SDNN].values[1], 0);  // partial: nothing stored
  EXPECT_EQ(f.results->series[0].nCount, 1);
  EXPECT_EQ(f.results->series[0].nStep, 120000);

  // 40 consecutive normal beats among premature ones: 39 NN intervals.
  std::vector<QrsBeatRecord> beats;
  for (int i = 0; i < 310; ++i) beats.push_back(Beat(1000, BeatClass::Normal, 0, i >= 100 && i < 140 ? 0 : 1));
  Fixture g;
  g.Pass(Build(beats));
  EXPECT_EQ(g.results->series[HrvSeriesId::SDNN].values[0], kNC);
  EXPECT_EQ(g.results->series[HrvSeriesId::PNN50].values[0], kNC);
  EXPECT_NE(g.results->series[HrvSeriesId::TP].values[0], kNC);
  EXPECT_EQ(g.results->series[HrvSeriesId::Beats].values[0], 299);
}

TEST(HrvRecordPass, LongGapOpensOneSegmentPerBeat) {
  Fixture f;
  std::vector<std::int32_t> rrs(301, 1000);
  rrs.push_back(1000000);  // 1000 s without beats
  for (int i = 0; i < 310; ++i) rrs.push_back(1000);
  f.Pass(FromRR(rrs));
  // The gap beat opens segment 2; the sum stays at 300000 ms or more for
  // the next three beats, each opening a segment of its own.
  EXPECT_EQ(f.results->nSegments, 5);
  EXPECT_EQ(f.results->segFirst[3], f.results->segFirst[2] + 1);
  EXPECT_EQ(f.results->segFirst[4], f.results->segFirst[2] + 2);
  EXPECT_GT(f.results->segFirst[5], f.results->segFirst[4] + 1);
  EXPECT_EQ(f.results->series[HrvSeriesId::SDNN].values[3], kNC);
}

TEST(HrvRecordPass, StopsAtSegmentCapAndStillSummarises) {
  Fixture f;
  // 2050 segments of two beats each (150 s R-R).
  f.Pass(FromRR(std::vector<std::int32_t>(4102, 150000)));
  EXPECT_EQ(f.results->nSegments, kHrvMaxSegments);
  EXPECT_EQ(f.results->series[HrvSeriesId::TP].nCount, kHrvMaxSegments);
}

TEST(HrvRecordPass, EmptyOrShortListsStoreNothing) {
  Fixture f;
  f.Pass(FromRR({}));
  EXPECT_EQ(f.results->bComputed, 1);
  EXPECT_EQ(f.results->nSegments, 0);
  EXPECT_EQ(f.results->segFirst[0], -1);
}

// A segment of 1000 ms beats with bad runs made of flagged beats: `runs`
// gives the number of flagged beats of each run and their R-R; the beat
// after them has the same R-R, so a run is (k + 1) x R-R long.
bool SegmentUsable(std::vector<std::pair<int, int>> runs) {
  std::vector<QrsBeatRecord> beats;
  for (auto [k, rr] : runs) {
    for (int i = 0; i < 20; ++i) beats.push_back(Beat(1000));
    for (int i = 0; i < k; ++i) beats.push_back(Beat(rr, BeatClass::Normal, QrsBeatRecord::kFlagAllNoisy));
    beats.push_back(Beat(rr));
  }
  while (beats.size() < 400) beats.push_back(Beat(1000));
  Fixture f;
  f.Pass(Build(beats));
  return f.results->series[HrvSeriesId::TP].values[0] != kNC;
}

TEST(HrvResampling, BadRunLimits) {
  // The first interval of a segment is bad too (1000 ms, apart from runs).
  EXPECT_TRUE(SegmentUsable({{14, 1000}}));         // 15000 ms run
  EXPECT_FALSE(SegmentUsable({{15, 1000}}));        // 16000 ms
  EXPECT_FALSE(SegmentUsable({{20, 500}, {19, 500}}));  // total 21500, longest 10500
  EXPECT_TRUE(SegmentUsable({{19, 500}, {19, 500}}));   // total 21000, longest 10000
}

TEST(HrvResampling, InterpolatesAtFixedStep) {
  Fixture f;
  std::vector<std::int32_t> rrs(400, 800);
  for (std::size_t i = 100; i < rrs.size(); ++i) rrs[i] = 1000;
  const auto list = FromRR(rrs);
  f.Pass(list);
  f.engine->m_nSegment = 0;
  const std::int32_t first = f.engine->ResampleSegment(list, *f.results);
  EXPECT_EQ(first, list[2].nPos);
  EXPECT_EQ(f.engine->m_tach[0], 800);
  EXPECT_EQ(f.engine->m_tach[200], 800);
  EXPECT_EQ(f.engine->m_tach[1023], 1000);
  for (int i = 1; i < 1024; ++i) EXPECT_GE(f.engine->m_tach[i], f.engine->m_tach[i - 1]);
}

class HrvPeriods : public ::testing::Test {
 protected:
  SharedLocks locks;
  std::unique_ptr<CQuorvelDoc> doc;
  Fixture f;
  void SetUp() override {
    DocumentServices s;
    s.locks = &locks;
    doc = std::make_unique<CQuorvelDoc>(s);
    doc->m_hRecordMap = 1;
    doc->m_listQRS = FromRR(Modulated(1820, 0.1, 30));
    doc->m_nSamples = doc->m_listQRS.back().nPos + 400;
    doc->m_timeStart = 1000000;
  }
};

TEST_F(HrvPeriods, BinWidthFollowsPeriodLength) {
  f.engine->Recalc(*doc, *f.results);
  ASSERT_EQ(f.results->nSegments, 6);
  doc->m_nSamples = 1440000;
  f.engine->SetPeriod(*doc, *f.results, HrvPeriod::Record);
  EXPECT_EQ(f.engine->m_nBinWidth, 25);
  doc->m_nSamples = 1440001;
  f.engine->SetPeriod(*doc, *f.results, HrvPeriod::Record);
  EXPECT_EQ(f.engine->m_nBinWidth, 5);
  // The record's spectrum is the mean of the segments'.
  std::int64_t lf = 0;
  for (int k = 0; k < 6; ++k) lf += f.results->series[HrvSeriesId::LF].values[k];
  EXPECT_EQ(f.engine->m_nLF, lf / 6);
  EXPECT_GT(f.engine->m_nNN, 1700);
}

TEST_F(HrvPeriods, DayAndNightNeedSleepAndSplitTheBeats) {
  f.engine->RaschetHRV5Min(*doc, *f.results);
  EXPECT_EQ(f.engine->SetPeriod(*doc, *f.results, HrvPeriod::Night), HrvPeriodResult::NoSleepInterval);
  EXPECT_EQ(f.engine->SetPeriod(*doc, *f.results, HrvPeriod::None), HrvPeriodResult::Ignored);
  // Night: the 2nd and 3rd segment (300 s .. 900 s of the record).
  doc->m_patient.nSleepStart = static_cast<std::int32_t>(doc->m_timeStart + 300);
  doc->m_patient.nSleepEnd = static_cast<std::int32_t>(doc->m_timeStart + 900);
  ASSERT_EQ(f.engine->SetPeriod(*doc, *f.results, HrvPeriod::Night), HrvPeriodResult::Done);
  const int nightBeats = f.engine->m_nBeats;
  EXPECT_NEAR(nightBeats, 600, 3);
  ASSERT_EQ(f.engine->SetPeriod(*doc, *f.results, HrvPeriod::Day), HrvPeriodResult::Done);
  EXPECT_NEAR(f.engine->m_nBeats + nightBeats, static_cast<int>(doc->m_listQRS.size()) - 3, 1);

  // No segment inside an interval: no spectrum.
  doc->m_timeIntervalBeg[0] = doc->m_timeStart + 10;
  doc->m_timeIntervalEnd[0] = doc->m_timeStart + 20;
  bool asked = false;
  EXPECT_EQ(f.engine->SetPeriod(*doc, *f.results, HrvPeriod::Interval, [&] { return asked = true, false; }),
            HrvPeriodResult::Ignored);
  EXPECT_TRUE(asked);
  ASSERT_EQ(f.engine->SetPeriod(*doc, *f.results, HrvPeriod::Interval), HrvPeriodResult::Done);
  EXPECT_EQ(f.engine->m_nTP, -1);
}

TEST_F(HrvPeriods, SegmentViewRecomputesTheStoredValues) {
  f.engine->RaschetHRV5Min(*doc, *f.results);
  doc->m_nCurPos = 2 * 120000 + 5;
  ASSERT_EQ(f.engine->SetPeriod(*doc, *f.results, HrvPeriod::Segment), HrvPeriodResult::Done);
  EXPECT_EQ(f.engine->m_nSegment, 2);
  EXPECT_EQ(f.engine->m_nLF, f.results->series[HrvSeriesId::LF].values[2]);
  for (int k = 1; k < 152; ++k) EXPECT_EQ(f.engine->m_spectrumSeg[k], f.results->spectrum[2][k]);
  // A position far beyond the segments is bounded.
  doc->m_nCurPos = SampleIndex(1) << 40;
  EXPECT_EQ(f.engine->SetPeriod(*doc, *f.results, HrvPeriod::Segment), HrvPeriodResult::Done);
  EXPECT_EQ(f.engine->m_nSegment, kHrvMaxSegments - 1);
  EXPECT_EQ(f.engine->m_nBeats, 0);
}

TEST_F(HrvPeriods, CorruptSettingsAreBounded) {
  doc->theHRVProp.nHistStep5Min = 0;
  doc->theHRVProp.nRangePercent = 400;
  f.engine->Recalc(*doc, *f.results);
  EXPECT_EQ(f.results->nSegments, 6);
  EXPECT_GE(f.engine->m_nRange, 0);
}

}  // namespace
