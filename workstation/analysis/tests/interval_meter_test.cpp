#include "workstation/analysis/interval_meter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "workstation/analysis/tests/synth_fixture.h"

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

// Errors of one interval over a record, in frames.
struct ErrorStats {
  int n = 0, expected = 0;
  double sum = 0, sumSq = 0;
  void Add(int measured, int truth) {
    ++expected;
    if (measured == 0) return;
    ++n;
    sum += measured - truth;
    sumSq += double(measured - truth) * (measured - truth);
  }
  double Mean() const { return n ? sum / n : 0; }
  double Sd() const { return n > 1 ? std::sqrt(std::max(0.0, (sumSq - sum * Mean()) / (n - 1))) : 0; }
};

// The meter on a generated sinus record, each beat placed as the detector
// places it (its onset a few frames before the visible one, its width to
// the QRS end), against the generator's wave boundaries.
TEST(IntervalMeter, MeasuresTheWavesOfAGeneratedRecord) {
  const SynthSignal s = MakeSignal(3.0, 31, false);
  CIntervalMeter meter;
  meter.SetSamples(s.frames.data(), s.FrameCount());
  const auto& beats = s.schedule.beats;
  ErrorStats p, pq, qrs, qt;
  for (std::size_t i = 1; i + 1 < beats.size(); ++i) {
    const ecgsynth::WaveBounds w = ecgsynth::BeatWaves(beats, i);
    const SampleIndex qrsOn = beats[i].pos + w.qrsOn;
    const SampleIndex fiducial = qrsOn - 8 + SampleIndex(i % 5);
    QrsBeatRecord r;
    r.nPos = static_cast<std::int32_t>(fiducial + CIntervalMeter::kFiducialOffset);
    r.nRR = static_cast<std::int32_t>(FramesToMs(beats[i].pos - beats[i - 1].pos));
    r.nRRNext = static_cast<std::int32_t>(FramesToMs(beats[i + 1].pos - beats[i].pos));
    r.nWidth = static_cast<std::int32_t>(beats[i].pos + w.qrsOff - fiducial + 1);
    meter.Measure(r);
    if (i < 4) continue;  // the meter learns the T distance of the beat before
    p.Add(r.nP, w.pOff - w.pOn);
    pq.Add(r.nPQ, w.qrsOn - w.pOn);
    qrs.Add(r.nQRS, w.qrsOff - w.qrsOn);
    qt.Add(r.nQT, w.tEnd - w.qrsOn);
  }
  // The tolerances for measured intervals of diagnostic electrocardiographs,
  // in frames: P-Q and QRS mean within 10 ms and SD at most 10 ms, Q-T mean
  // within 25 ms and SD at most 30 ms; the P width, for which no tolerance
  // is set, within 20 ms.
  for (const auto& [name, e, meanLimit, sdLimit] :
       {std::tuple{"P", p, 8.0, 8.0}, std::tuple{"PQ", pq, 4.0, 4.0}, std::tuple{"QRS", qrs, 4.0, 4.0},
        std::tuple{"QT", qt, 10.0, 12.0}}) {
    EXPECT_GE(e.n, e.expected * 95 / 100) << name;
    EXPECT_LE(std::abs(e.Mean()), meanLimit) << name;
    EXPECT_LE(e.Sd(), sdLimit) << name;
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
