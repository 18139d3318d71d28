/*
 * Builds a test cuff trace in layers: a baseline pressure per sample, heartbeats riding on it,
 * motion bumps, then noise and conversion to integer units. Beat heights are read from the
 * envelope at the baseline, so one beat never influences the height of the next. One generator
 * seeded from the spec feeds the layers in that order, so moving or adding a draw changes what
 * follows for the same seed.
 */
#include "tools/cuffsynth/cuff_trace.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace cuffsynth {

namespace {

// Pulse shape over one beat (phase 0..1): a fast rise to 1, then an
// exponential run-off towards 0.
double PulseShape(double phase) {
  constexpr double kRise = 0.12;
  constexpr double kDecay = 0.28;
  // The squared sine reaches 1 at phase 0.12, where the exponential also equals 1, so the two
  // halves join without a step. By phase 1 the run-off is down to about 0.04.
  if (phase < kRise) {
    const double s = std::sin(std::numbers::pi * phase / (2.0 * kRise));
    return s * s;
  }
  return std::exp(-(phase - kRise) / kDecay);
}

}  // namespace

double MeanArterialPressure(const CuffTraceSpec& spec) {
  return spec.dia + (spec.sys - spec.dia) / 3.0;
}

double EnvelopeAt(const CuffTraceSpec& spec, double p) {
  const double map = MeanArterialPressure(spec);
  const double edge = p >= map ? spec.sys : spec.dia;
  const double fraction = p >= map ? kSysFraction : kDiaFraction;
  const double width = std::fabs(edge - map);
  // Equal systolic and diastolic pressures give zero width, which would divide by zero below.
  if (width <= 0.0) return spec.peakAmplitude;
  // exp(-u^2) falls to `fraction` at u = sqrt(-ln fraction).
  const double u = (p - map) / width * std::sqrt(-std::log(fraction));
  // With 120/80 the mean is 93.3 and the upper width 26.7; at p = 120, u * u is -ln(0.576), so a
  // peak of 3 gives 1.73 mmHg.
  return spec.peakAmplitude * std::exp(-u * u);
}

std::vector<std::int16_t> GenerateCuffTrace(const CuffTraceSpec& spec) {
  std::mt19937 rng(spec.seed);
  std::uniform_real_distribution<double> uni(-1.0, 1.0);
  std::normal_distribution<double> gauss(0.0, 1.0);

  // Baseline cuff pressure per sample.
  std::vector<double> base;
  const double perSample = spec.deflationRate / kSampleRate;
  double p = spec.startPressure;
  const double continuousEnd = spec.stepwise ? spec.dropPressure : spec.endPressure;
  // Ends only with a positive rate: 4 mmHg a second takes 0.025 off p per sample.
  while (p > continuousEnd) {
    base.push_back(p);
    p -= perSample;
  }
  if (spec.stepwise) {
    constexpr int kEdge = 6;  // samples a drop or step takes
    auto fall = [&](double size) {
      for (int i = 1; i <= kEdge; ++i) base.push_back(p - size * i / kEdge);
      p -= size;
    };
    fall(spec.dropSize);
    const int plateau = int(spec.stepSeconds * kSampleRate);
    while (true) {
      for (int i = 0; i < plateau; ++i) base.push_back(p);
      // Stops before a step would pass the end pressure: the defaults hold about 74, 66, 58, 50
      // and 42, as 34 is below 40.
      if (p - spec.stepSize < spec.endPressure) break;
      fall(spec.stepSize);
    }
  }

  // Pulses: amplitude taken from the envelope at the beat's onset pressure.
  std::vector<double> pressure(base);
  const double interval = 60.0 * kSampleRate / spec.pulseRate;
  double onset = 0.3 * interval;
  while (onset < double(base.size())) {
    const double thisInterval = interval * (1.0 + spec.intervalJitter * uni(rng));
    const double amplitude =
        EnvelopeAt(spec, base[std::size_t(onset)]) * (1.0 + spec.amplitudeJitter * uni(rng));
    // The onset is fractional; rounding up keeps the phase from going negative.
    const std::size_t from = std::size_t(std::ceil(onset));
    const std::size_t to = std::min(base.size(), std::size_t(onset + thisInterval));
    for (std::size_t i = from; i < to; ++i)
      pressure[i] += amplitude * PulseShape((double(i) - onset) / thisInterval);
    onset += thisInterval;
  }

  // Motion artefacts: bumps of 0.3 s at random places of the deflation.
  std::uniform_int_distribution<std::size_t> where(0,
                                                   base.size() > 1 ? base.size() - 1 : 0);
  for (int a = 0; a < spec.artefacts; ++a) {
    const std::size_t at = where(rng);
    const int len = int(0.3 * kSampleRate);
    for (int i = 0; i < len && at + i < pressure.size(); ++i)
      pressure[at + i] += spec.artefactSize * std::sin(std::numbers::pi * i / len);
  }

  std::vector<std::int16_t> trace(pressure.size());
  for (std::size_t i = 0; i < pressure.size(); ++i) {
    const double v = (pressure[i] + spec.noise * gauss(rng)) * 8.0;
    trace[i] = std::int16_t(std::clamp(std::lround(v), -32768L, 32767L));
  }
  return trace;
}

}  // namespace cuffsynth
