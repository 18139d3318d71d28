#include "workstation/analysis/interval_meter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Beats every `rr` frames: P wave, narrow QRS and a T wave ending about
// `qt` frames after the QRS onset, on three leads (1, 0.8, 0.6) with
// +-1 unit of noise.
struct Strip {
  std::vector<std::int16_t> samples;
  std::vector<SampleIndex> onsets;
  Strip(int beats, int rr, int pOnsetBefore, int qt) {
    const SampleIndex frames = SampleIndex(beats + 2) * rr;
    std::vector<double> x(static_cast<std::size_t>(frames), 0.0);
    const auto bump = [&](double centre, double sigma, double amp) {
      for (SampleIndex n = std::max<SampleIndex>(0, SampleIndex(centre - 5 * sigma));
           n < std::min<SampleIndex>(frames, SampleIndex(centre + 5 * sigma)); ++n)
        x[static_cast<std::size_t>(n)] += amp * std::exp(-0.5 * std::pow((n - centre) / sigma, 2));
    };
    for (int b = 1; b <= beats; ++b) {
      const SampleIndex onset = SampleIndex(b) * rr;
      onsets.push_back(onset);
      bump(onset - pOnsetBefore + 16, 7, 30);  // P: onset about 2.3 sigma before its centre
      bump(onset + 8, 3.5, 400);
      bump(onset + 16, 3, -80);
      bump(onset + qt - 55, 22, 90);  // T: ends about 2.5 sigma after its centre
    }
    std::uint32_t lcg = 1;
    for (SampleIndex n = 0; n < frames; ++n)
      for (int l = 0; l < 3; ++l) {
        lcg = lcg * 1103515245u + 12345u;
        const double noise = static_cast<double>((lcg >> 16) % 3) - 1.0;
        samples.push_back(static_cast<std::int16_t>(std::lround(x[static_cast<std::size_t>(n)] * (1.0 - 0.2 * l) + noise)));
      }
  }
  QrsBeatRecord Record(int i, int rrFrames) const {
    QrsBeatRecord r;
    r.nPos = static_cast<std::int32_t>(onsets[static_cast<std::size_t>(i)] + CIntervalMeter::kFiducialOffset);
    r.nRR = r.nRRNext = FramesToMs(rrFrames);
    r.nWidth = 36;
    return r;
  }
};

TEST(IntervalMeter, FindsTEndAndPWaveOfRegularBeats) {
  struct Case {
    int rr, pq, qt;
  };
  for (const Case c : {Case{320, 40, 160}, Case{400, 60, 185}, Case{260, 36, 140}}) {
    const Strip s(8, c.rr, c.pq, c.qt);
    CIntervalMeter meter;
    meter.SetSamples(s.samples.data(), SampleIndex(s.samples.size() / 3));
    for (int i = 1; i < 7; ++i) {
      QrsBeatRecord r = s.Record(i, c.rr);
      meter.Measure(r);
      EXPECT_NEAR(r.nQT, c.qt, 16) << c.rr << " beat " << i;
      EXPECT_NEAR(r.nPQ, c.pq, 12) << c.rr << " beat " << i;
      EXPECT_GT(r.nP, 10) << i;
      EXPECT_LT(r.nP, 50) << i;
    }
  }
}

TEST(IntervalMeter, NoisyLeadsShortIntervalsAndRecordEndsLeaveZero) {
  const Strip s(8, 320, 40, 160);
  CIntervalMeter meter;
  meter.SetSamples(s.samples.data(), SampleIndex(s.samples.size() / 3));
  QrsBeatRecord all = s.Record(3, 320);
  all.nFlags = 0x07;
  all.nQT = all.nPQ = all.nP = 99;
  meter.Measure(all);
  EXPECT_EQ(all.nQT, 0);
  EXPECT_EQ(all.nPQ, 0);
  EXPECT_EQ(all.nP, 0);

  // R-R before of 60 frames: too short a stretch for a P search.
  QrsBeatRecord shortRR = s.Record(3, 320);
  shortRR.nRR = 150;
  meter.Measure(shortRR);
  EXPECT_EQ(shortRR.nPQ, 0);

  // Beats at the very start and past the end of the record read nothing
  // outside it.
  QrsBeatRecord first;
  first.nPos = 260;
  first.nRR = first.nRRNext = 800;
  meter.Measure(first);
  EXPECT_EQ(first.nQT, 0);
  QrsBeatRecord last = s.Record(7, 320);
  last.nPos = static_cast<std::int32_t>(s.samples.size() / 3) + 200;
  meter.Measure(last);
  EXPECT_EQ(last.nQT, 0);
}

}  // namespace
