#pragma once
// Synthetic cuff-pressure traces for the blood-pressure tests, the check
// tool and the benchmark.
//
// A trace is the pressure in the cuff of a deflating oscillometric monitor,
// sampled at 160 samples a second in 1/8 mmHg (the unit of the monitor's
// memory image): a linear deflation from the start to the end pressure,
// with one pulse oscillation per heartbeat riding on it. The oscillation
// amplitude follows a known envelope over cuff pressure, two half-Gaussians
// meeting at the mean arterial pressure, shaped so that it falls to the
// measurement's systolic fraction (590/1024 of its maximum) exactly at the
// systolic pressure and to the diastolic fraction (600/1024) exactly at the
// diastolic pressure. A measurement of the trace should therefore give the
// given systolic and diastolic pressures.
//
// Optional: white noise, beat-to-beat jitter of interval and amplitude,
// motion artefacts (short pressure bumps) and a stepwise second phase after
// a fast pressure drop. The trace starts at the top of the inflation.

#include <cstdint>
#include <vector>

namespace cuffsynth {

constexpr int kSampleRate = 160;
constexpr double kSysFraction = 590.0 / 1024.0;
constexpr double kDiaFraction = 600.0 / 1024.0;

struct CuffTraceSpec {
  double sys = 120.0;               // mmHg
  double dia = 80.0;                // mmHg
  double pulseRate = 72.0;          // beats a minute
  double startPressure = 200.0;     // mmHg at the start of the deflation
  double endPressure = 40.0;        // mmHg where the trace ends
  double deflationRate = 4.0;       // mmHg a second (continuous phase)
  double peakAmplitude = 3.0;       // oscillation, mmHg peak to trough at the envelope maximum
  double noise = 0.0;               // white noise, mmHg RMS
  double intervalJitter = 0.0;      // beat interval jitter, fraction (uniform +-)
  double amplitudeJitter = 0.0;     // beat amplitude jitter, fraction (uniform +-)
  int artefacts = 0;                // motion artefacts (pressure bumps) during the deflation
  double artefactSize = 15.0;       // mmHg
  // Stepwise phase: at `dropPressure` the cuff falls fast by `dropSize`,
  // then steps down by `stepSize` every `stepSeconds` to the end pressure.
  bool stepwise = false;
  double dropPressure = 90.0;
  double dropSize = 16.0;
  double stepSize = 8.0;
  double stepSeconds = 3.5;
  std::uint32_t seed = 1;
};

// Mean arterial pressure the trace is built around (the envelope maximum), mmHg.
double MeanArterialPressure(const CuffTraceSpec& spec);
// Oscillation amplitude (mmHg) the envelope gives at cuff pressure `p`.
double EnvelopeAt(const CuffTraceSpec& spec, double p);

// The trace in 1/8 mmHg, clamped to the int16 range.
std::vector<std::int16_t> GenerateCuffTrace(const CuffTraceSpec& spec);

}  // namespace cuffsynth
