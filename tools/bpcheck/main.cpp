// bpcheck: measures synthetic cuff-pressure traces of known systolic and
// diastolic pressure and prints the measurement error.
//
//   bpcheck [--traces N] [--seed S] [--verbose]
//
// Output (one line): "SBP mean=M sd=S DBP mean=M sd=S", the mean and the
// standard deviation of measured minus true pressure in mmHg over the traces
// that gave a result. Traces the measurement rejected are counted on stderr.
// The accepted validation bound for ambulatory monitors is a mean error
// within 5 mmHg with a standard deviation within 8 mmHg.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "tools/cuffsynth/cuff_trace.h"
#include "workstation/bp/measure_oscillogram.h"

namespace {

struct Stats {
  double sum = 0, sum2 = 0;
  int n = 0;
  void Add(double v) { sum += v; sum2 += v * v; ++n; }
  double Mean() const { return n ? sum / n : 0.0; }
  double Sd() const { return n > 1 ? std::sqrt(std::max(0.0, (sum2 - sum * sum / n) / (n - 1))) : 0.0; }
};

}  // namespace

int main(int argc, char** argv) {
  int traces = 200;
  unsigned seed = 1;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--traces") && i + 1 < argc) traces = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
    else if (!std::strcmp(argv[i], "--verbose")) verbose = true;
    else {
      std::fprintf(stderr, "usage: bpcheck [--traces N] [--seed S] [--verbose]\n");
      return 2;
    }
  }
  if (traces < 1) traces = 1;

  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> sysDist(100, 180), gapDist(30, 80), rateDist(50, 110),
      ampDist(1.5, 4.0);
  OscContext ctx;
  OscTraceBuffers buffers;
  Stats sysErr, diaErr;
  int failed = 0;
  for (int i = 0; i < traces; ++i) {
    cuffsynth::CuffTraceSpec spec;
    spec.sys = sysDist(rng);
    // The deflation ends at 40 mmHg: keep the diastolic pressure above it.
    spec.dia = std::max(spec.sys - gapDist(rng), 50.0);
    spec.pulseRate = rateDist(rng);
    spec.peakAmplitude = ampDist(rng);
    spec.startPressure = std::max(200.0, spec.sys + 30.0);
    spec.noise = 0.15;
    spec.intervalJitter = 0.04;
    spec.amplitudeJitter = 0.04;
    spec.seed = seed * 7919u + unsigned(i);
    const auto trace = cuffsynth::GenerateCuffTrace(spec);
    S_AD record;
    MeasureOscillogram(ctx, trace, &record, buffers);
    if (verbose)
      std::fprintf(stderr, "%4d true %6.1f/%5.1f rate %5.1f -> %3d/%3d rate %3d err %d\n", i, spec.sys,
                   spec.dia, spec.pulseRate, record.nSys, record.nDia, record.nPulse, record.nError);
    if (record.nError != 0) {
      ++failed;
      continue;
    }
    sysErr.Add(record.nSys - spec.sys);
    diaErr.Add(record.nDia - spec.dia);
  }
  std::printf("SBP mean=%.2f sd=%.2f DBP mean=%.2f sd=%.2f\n", sysErr.Mean(), sysErr.Sd(), diaErr.Mean(),
              diaErr.Sd());
  std::fprintf(stderr, "%d of %d traces measured, %d rejected\n", sysErr.n, traces, failed);
  return 0;
}
