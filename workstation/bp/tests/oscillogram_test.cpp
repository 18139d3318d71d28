#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "tools/cuffsynth/cuff_trace.h"
#include "workstation/bp/measure_oscillogram.h"

namespace {

struct Measured {
  S_AD record;
  OscContext ctx;
};

Measured Measure(const cuffsynth::CuffTraceSpec& spec, S_AD record = {}) {
  Measured m;
  m.record = record;
  OscTraceBuffers buffers;
  const auto trace = cuffsynth::GenerateCuffTrace(spec);
  MeasureOscillogram(m.ctx, trace, &m.record, buffers);
  return m;
}

}  // namespace

TEST(MeasureOscillogram, CleanTracesGiveTheirPressuresAndRate) {
  struct Case { double sys, dia, rate; };
  const Case cases[] = {{120, 80, 72}, {150, 95, 60}, {105, 65, 95}, {175, 110, 55}, {135, 70, 160}};
  for (const Case& c : cases) {
    cuffsynth::CuffTraceSpec spec;
    spec.sys = c.sys;
    spec.dia = c.dia;
    spec.pulseRate = c.rate;
    const Measured m = Measure(spec);
    SCOPED_TRACE(testing::Message() << c.sys << "/" << c.dia << " at " << c.rate);
    EXPECT_EQ(m.record.nError, 0);
    EXPECT_NEAR(m.record.nSys, c.sys, 3);
    EXPECT_NEAR(m.record.nDia, c.dia, 3);
    EXPECT_NEAR(m.record.nPulse, c.rate, 2);
    EXPECT_EQ(m.record.nPulsePressure, m.record.nSys - m.record.nDia);
    EXPECT_EQ(m.record.nProduct, m.record.nPulse * m.record.nSys / 100);
    EXPECT_EQ(m.record.nFlags & S_AD::kFlagExcluded, 0);
    // Continuous deflation: one pass over all pulses.
    EXPECT_EQ(m.ctx.DropIndex(), 0);
    EXPECT_EQ(m.ctx.EndIndex(), m.ctx.Phase1Count());
    EXPECT_EQ(m.ctx.PulseCount(), m.ctx.EndIndex());
    EXPECT_EQ(m.ctx.Sys2(), 0);
  }
}

TEST(MeasureOscillogram, PulsesRespectRefractoryStartAndPressureFloor) {
  cuffsynth::CuffTraceSpec spec;
  spec.pulseRate = 330;  // beats 29 samples apart: faster than the refractory time
  spec.endPressure = 20;  // below the 33 mmHg floor for stored pulses
  const Measured m = Measure(spec);
  const auto& pulses = m.ctx.Pulses();
  ASSERT_GT(m.ctx.EndIndex(), 10);
  for (int i = 0; i < m.ctx.EndIndex(); ++i) {
    // Detection happens at least 34 samples after the previous one, no
    // earlier than sample 513; the peak lies at most 15 samples back.
    EXPECT_GE(pulses[i].nPeakPos, 513 - 15 - OscContext::kFilterDelay);
    if (i > 0) {
      EXPECT_GT(pulses[i].nPeakPos - pulses[i - 1].nPeakPos, 34 - 16);
    }
    EXPECT_GT(pulses[i].nPressure, 240);
  }
}

TEST(MeasureOscillogram, FastDropStartsTheSecondPhaseAtEntry64) {
  cuffsynth::CuffTraceSpec spec;
  spec.stepwise = true;
  spec.dropPressure = 100;
  const Measured m = Measure(spec);
  EXPECT_GT(m.ctx.DropIndex(), 0);
  EXPECT_GT(m.ctx.Phase1Count(), 0);
  EXPECT_GT(m.ctx.EndIndex(), OscContext::kPhase2First);
  // Pulses of the stepwise phase carry the step they were found in.
  const auto& pulses = m.ctx.Pulses();
  EXPECT_GT(pulses[m.ctx.EndIndex() - 1].nStep, pulses[OscContext::kPhase2First].nStep);
}

TEST(MeasureOscillogram, DropBeforeAnyPulseIsEvaluatedAsOnePass) {
  // The drop comes within the first samples, before pulses may be stored,
  // so every pulse belongs to the stepwise phase.
  cuffsynth::CuffTraceSpec spec;
  spec.stepwise = true;
  spec.dropPressure = 199;
  const Measured m = Measure(spec);
  EXPECT_GT(m.ctx.DropIndex(), 0);
  EXPECT_LE(m.ctx.EndIndex(), OscContext::kPhase2First);
  EXPECT_EQ(m.record.nError, 0);
  EXPECT_NEAR(m.record.nSys, 120, 5);
  EXPECT_NEAR(m.record.nDia, 80, 8);
  EXPECT_NEAR(m.record.nPulse, 72, 2);
}

TEST(MeasureOscillogram, DeviceCodeIsKeptAndOwnCodesAreMeasuredAgain) {
  cuffsynth::CuffTraceSpec spec;
  S_AD device;
  device.nError = 3;  // stopped by the button
  device.SetComment("старый");
  Measured m = Measure(spec, device);
  EXPECT_EQ(m.record.nError, 3);
  EXPECT_NE(m.record.nFlags & S_AD::kFlagExcluded, 0);
  EXPECT_EQ(m.record.szComment[0], 0);

  S_AD own;
  own.nError = 7;
  own.nFlags = S_AD::kFlagExcluded;
  m = Measure(spec, own);
  EXPECT_EQ(m.record.nError, 0);
  // The flag is never cleared by a measurement.
  EXPECT_NE(m.record.nFlags & S_AD::kFlagExcluded, 0);
}

TEST(MeasureOscillogram, NoisyTraceIsCode33AndFlatTraceCode6) {
  cuffsynth::CuffTraceSpec noisy;
  noisy.noise = 1.0;
  EXPECT_EQ(Measure(noisy).record.nError, 33);

  OscContext ctx;
  OscTraceBuffers buffers;
  S_AD record;
  const std::vector<std::int16_t> flat(6000, 1200);
  MeasureOscillogram(ctx, flat, &record, buffers);
  EXPECT_EQ(record.nError, 6);
  EXPECT_EQ(record.nSys, 0);
  EXPECT_NE(record.nFlags & S_AD::kFlagExcluded, 0);
}

TEST(MeasureOscillogram, HighAndHostileTracesStayInsideTheTables) {
  // Pressures up to 330 mmHg: envelope indexes above 299 are cut off.
  cuffsynth::CuffTraceSpec high;
  high.sys = 300;
  high.dia = 210;
  high.startPressure = 330;
  high.endPressure = 150;
  const Measured m = Measure(high);
  for (int k = 296; k < OscContext::kEnvelopeSize; ++k) EXPECT_EQ(m.ctx.EnvelopeTable()[k], 0);
  EXPECT_LE(m.record.nSys, 299);

  // Random, saturated and negative samples: whatever comes out is a code,
  // never undefined behaviour (the sanitizer build checks the latter).
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> any(-32768, 32767);
  OscContext ctx;
  OscTraceBuffers buffers;
  for (int round = 0; round < 3; ++round) {
    std::vector<std::int16_t> trace(OscContext::kMaxSamples + 500);
    for (std::size_t i = 0; i < trace.size(); ++i) {
      switch (round) {
        case 0: trace[i] = std::int16_t(any(rng)); break;
        case 1: trace[i] = (i / 40) % 2 ? 32767 : -32768; break;
        default: trace[i] = std::int16_t(2400 + ((i % 50) < 10 ? 300 : 0) - int(i / 8)); break;
      }
    }
    S_AD record;
    MeasureOscillogram(ctx, trace, &record, buffers);
    EXPECT_EQ(ctx.SampleCount(), OscContext::kMaxSamples);
    EXPECT_GE(record.nSys, 0);
    EXPECT_LT(record.nSys, OscContext::kEnvelopeSize);
  }
}

TEST(MeasureOscillogram, DisplayRunKeepsTraceFacts) {
  cuffsynth::CuffTraceSpec spec;
  const auto trace = cuffsynth::GenerateCuffTrace(spec);
  OscContext ctx;
  OscTraceBuffers buffers;
  OscDisplay display;
  MeasureOscillogram(ctx, trace, nullptr, buffers, &display);
  const auto [lo, hi] = std::minmax_element(trace.begin(), trace.end());
  EXPECT_EQ(display.nRawMin, *lo);
  EXPECT_EQ(display.nRawMax, *hi);
  EXPECT_LT(display.nFilteredMin, 0);
  EXPECT_GT(display.nFilteredMax, 0);
  // The trace starts above both pressures.
  EXPECT_EQ(display.nFirstAboveSys, 0);
  EXPECT_EQ(display.nFirstAboveDia, 0);
  EXPECT_EQ(ctx.PulseCount(), ctx.EndIndex());
  EXPECT_NE(ctx.Phase1Envelope()[ctx.Sys()], 0);
}

TEST(OscContext, CombineTable) {
  struct Case { int s1, d1, s2, d2, sys, dia; };
  const Case cases[] = {
      {120, 80, 130, 92, 125, 86},   // both passes close: averaged
      {120, 80, 130, 93, 125, 80},   // DBP 13 apart: pass 1 kept
      {120, 80, 140, 92, 120, 86},   // SBP 20 apart: pass 1 kept
      {0, 0, 130, 92, 130, 92},      // pass 2 only
      {125, 0, 130, 91, 127, 91},    // pass 2 leads, SBP averaged
      {0, 80, 130, 91, 130, 85},     // pass 2 leads, DBP within 11
      {0, 80, 130, 92, 130, 92},     // pass 2 leads, DBP 12 apart
      {120, 0, 0, 101, 0, 0},        // S1 with D2, 19 apart: none
      {120, 0, 0, 100, 120, 100},    // S1 with D2, 20 apart
      {120, 0, 130, 0, 0, 0},        // no diastolic anywhere
  };
  for (const Case& c : cases) {
    OscContext ctx;
    ctx.SetPassResults(c.s1, c.d1, c.s2, c.d2);
    ctx.OscCombine();
    EXPECT_EQ(ctx.Sys(), c.sys) << c.s1 << " " << c.d1 << " " << c.s2 << " " << c.d2;
    EXPECT_EQ(ctx.Dia(), c.dia) << c.s1 << " " << c.d1 << " " << c.s2 << " " << c.d2;
  }
}

TEST(OscContext, ErrorCodeOrder) {
  struct Case { int sys, dia, rate, variance, code; };
  const Case cases[] = {
      {0, 0, 0, 1501, 33},    // a noisy fit wins over everything
      {120, 80, 0, 1500, 6},  // no rate
      {0, 0, 70, 0, 7},       // no diastolic (also no systolic)
      {0, 80, 70, 0, 8},
      {80, 80, 70, 0, 9},
      {190, 80, 70, 0, 9},    // 110 apart
      {99, 80, 70, 0, 9},     // 19 apart
      {185, 80, 70, 0, 0},    // 105 apart
      {100, 80, 70, 0, 0},    // 20 apart
  };
  for (const Case& c : cases) {
    OscContext ctx;
    ctx.SetFinal(c.sys, c.dia, c.rate, c.variance);
    ctx.OscErrorCode();
    EXPECT_EQ(ctx.ErrorCode(), c.code) << c.sys << "/" << c.dia << " rate " << c.rate;
  }
  // Only S1 and D2, 19 apart, with a rate and a quiet fit: code 7.
  OscContext ctx;
  ctx.SetPassResults(120, 0, 0, 101);
  ctx.OscCombine();
  ctx.SetFinal(ctx.Sys(), ctx.Dia(), 70, 0);
  ctx.OscErrorCode();
  EXPECT_EQ(ctx.ErrorCode(), 7);
}

TEST(OscContext, FitNeedsSixPointsAndSaneValues) {
  auto fill = [](OscContext& ctx, int n, auto amplitude) {
    auto& p = ctx.Pulses();
    for (int i = 0; i < n; ++i) {
      p[i] = OscContext::Pulse{};
      p[i].nPeakPos = std::int16_t(600 + 130 * i);
      p[i].nPressure = std::int16_t(1400 - 50 * i);
      p[i].nAmplitude = std::int16_t(amplitude(i));
    }
    ctx.SetPulseCount(n);
    ctx.SetPhase1Count(n);
    ctx.SetEndIndex(n);
  };
  auto hump = [](int i) { return 600 - 5 * (i - 8) * (i - 8); };

  OscContext five;
  fill(five, 5, hump);
  five.OscEnvelopeFit(0);
  five.OscSysDia(0);
  EXPECT_TRUE(std::all_of(five.EnvelopeTable().begin(), five.EnvelopeTable().end(),
                          [](std::int16_t v) { return v == 0; }));
  EXPECT_EQ(five.Sys1(), 0);
  EXPECT_EQ(five.Dia1(), 0);

  OscContext good;
  fill(good, 16, hump);
  good.OscEnvelopeFit(0);
  good.OscSysDia(0);
  // A parabola through the points: maximum at pulse 8 (1000 raw, 125 mmHg).
  EXPECT_NEAR(good.EnvelopeMax(), 600, 2);
  EXPECT_GT(good.Sys1(), 125);
  EXPECT_LT(good.Dia1(), 125);
  EXPECT_LE(good.FitVariance(), 1);

  // Equal pressures make the equations singular: no envelope, no result.
  OscContext same;
  fill(same, 10, hump);
  for (int i = 0; i < 10; ++i) same.Pulses()[i].nPressure = 1000;
  same.OscEnvelopeFit(0);
  same.OscSysDia(0);
  EXPECT_EQ(same.EnvelopeMax(), 0);
  EXPECT_EQ(same.Sys1(), 0);
}

TEST(OscContext, ArtefactRejectionAndMerging) {
  OscContext ctx;
  auto& p = ctx.Pulses();
  const int n = 20;
  for (int i = 0; i < n; ++i) {
    p[i] = OscContext::Pulse{};
    p[i].nPeakPos = std::int16_t(600 + 130 * i);
    p[i].nPressure = std::int16_t(1400 - 25 * i);
    p[i].nAmplitude = std::int16_t(300 + 10 * i);
  }
  p[10].nPeakPos = std::int16_t(p[9].nPeakPos + 40);  // an extra beat: interval far too short
  p[15].nAmplitude = 3000;                          // an amplitude jump
  ctx.SetPulseCount(n);
  ctx.SetPhase1Count(n);
  ctx.SetEndIndex(n);
  ctx.OscPulseRate();
  EXPECT_EQ(ctx.MeanInterval(), 130);
  EXPECT_EQ(ctx.Rate(), 9600 / 130);
  ctx.OscRejectArtefacts();
  EXPECT_EQ(p[10].nState, OscContext::kRejected);
  EXPECT_EQ(p[15].nState, OscContext::kOutlier);
  EXPECT_EQ(p[n - 1].nState, OscContext::kValid);  // the last pulse comes back
  EXPECT_EQ(p[5].nState, OscContext::kValid);

  // Phase 2: groups of one step are merged into their first entry,
  // leaving out the largest and the smallest amplitude.
  OscContext merge;
  auto& q = merge.Pulses();
  const int amps[] = {100, 400, 200, 300, 500, 600};
  for (int i = 0; i < 6; ++i) {
    q[64 + i] = OscContext::Pulse{};
    q[64 + i].nStep = std::uint8_t(i < 4 ? 1 : 2);
    q[64 + i].nAmplitude = std::int16_t(amps[i]);
    q[64 + i].nPressure = std::int16_t(i < 4 ? 800 + i : 700);
  }
  merge.SetEndIndex(70);
  merge.OscMergeRuns();
  EXPECT_EQ(q[64].nAmplitude, 250);   // (200 + 300) / 2
  EXPECT_EQ(q[64].nPressure, 802);    // (802 + 803) / 2
  EXPECT_EQ(q[65].nState, OscContext::kRejected);
  EXPECT_EQ(q[67].nState, OscContext::kRejected);
  EXPECT_EQ(q[68].nAmplitude, 550);   // two entries: plain mean
  EXPECT_EQ(q[68].nState, OscContext::kValid);
  EXPECT_EQ(q[69].nState, OscContext::kRejected);
}

TEST(OscContext, PowerByRepeatedMultiplication) {
  EXPECT_EQ(OscContext::OscPower(7.0, 0), 1.0);
  EXPECT_EQ(OscContext::OscPower(-2.0, 5), -32.0);
  EXPECT_EQ(OscContext::OscPower(1000.0, 3), 1e9);
}
