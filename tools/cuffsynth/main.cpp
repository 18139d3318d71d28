// cuffsynth: writes a synthetic blood-pressure memory image (".adf") for
// demonstrations and manual checks.
//
//   cuffsynth OUT.adf [--count N] [--interval-min M] [--seed S] [--daily SPAN-MIN]
//
// Each measurement gets a random systolic and diastolic pressure and pulse
// rate; the values are printed, one line per measurement. `--daily` spreads
// the measurements evenly over SPAN-MIN minutes from the first minute of the
// record instead, the pressures following a daily rhythm (lower at night), as
// beside a 24-hour demonstration record.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "platform/fileio.h"
#include "tools/cuffsynth/adf_builder.h"
#include "tools/cuffsynth/cuff_trace.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: cuffsynth OUT.adf [--count N] [--interval-min M] [--seed S] [--daily SPAN-MIN]\n");
    return 2;
  }
  std::string out = argv[1];
  int count = 24;
  int intervalMin = 30;
  unsigned seed = 1;
  int dailyMin = 0;
  for (int i = 2; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--count")) count = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--interval-min")) intervalMin = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--seed")) seed = unsigned(std::strtoul(argv[i + 1], nullptr, 10));
    else if (!std::strcmp(argv[i], "--daily")) dailyMin = std::atoi(argv[i + 1]);
    else {
      std::fprintf(stderr, "cuffsynth: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (count < 1 || count > 256 || intervalMin < 1 || dailyMin < 0 || dailyMin > 7 * 24 * 60) {
    std::fprintf(stderr, "cuffsynth: count must be 1..256, the interval positive and the span at most a week\n");
    return 2;
  }
  if (dailyMin > 0) {
    const auto bytes = cuffsynth::BuildAdfImage(
        cuffsynth::MakeDailyBpSeries(count, 60, std::uint32_t(dailyMin) * 60, seed));
    if (!platform::WriteFileAtomic(out, bytes)) {
      std::fprintf(stderr, "cuffsynth: cannot write %s\n", out.c_str());
      return 1;
    }
    std::printf("%d measurements over %d minutes\n", count, dailyMin);
    return 0;
  }
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> sys(105, 170), gap(30, 70), rate(55, 95);
  cuffsynth::AdfImageSpec spec;
  for (int i = 0; i < count; ++i) {
    cuffsynth::CuffTraceSpec t;
    t.sys = sys(rng);
    t.dia = t.sys - gap(rng);
    t.pulseRate = rate(rng);
    t.seed = seed * 1000u + unsigned(i);
    cuffsynth::AdfMeasurement m;
    m.startSeconds = std::uint32_t(60 + i * intervalMin * 60);
    m.samples = cuffsynth::GenerateCuffTrace(t);
    spec.measurements.push_back(std::move(m));
    std::printf("%3d  t=%6us  SBP %5.1f  DBP %5.1f  pulse %4.1f\n", i, spec.measurements.back().startSeconds,
                t.sys, t.dia, t.pulseRate);
  }
  const auto bytes = cuffsynth::BuildAdfImage(spec);
  if (!platform::WriteFileAtomic(out, bytes)) {
    std::fprintf(stderr, "cuffsynth: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
