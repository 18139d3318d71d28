// deps: workstation_analysis
// The whole-record HRV pass over 24 hours of beats (288 segments of 5
// minutes, about 10^5 beats). Target: under 100 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "workstation/analysis/hrv_engine.h"

namespace {

// Makes the same beats in each run, as the generator's seed is fixed. Time runs in milliseconds up
// to 86,400,000, which at a mean of 850 ms a beat gives about 101,600 beats.
std::vector<QrsBeatRecord> DayOfBeats() {
  std::mt19937 rng(7);
  std::normal_distribution<double> jitter(0.0, 15.0);
  std::vector<QrsBeatRecord> beats(2);
  beats[0].nRR = 1000;
  std::int64_t pos = 400;
  double t = 0;
  while (t < 24 * 3600 * 1000.0) {
    QrsBeatRecord b;
    // Two slow waves, at 0.1 Hz and 0.25 Hz, move the interval between 790 and 910 ms before the
    // jitter is added.
    const double rr = 850 + 40 * std::sin(2 * std::numbers::pi * 0.1 * t / 1000) +
                      20 * std::sin(2 * std::numbers::pi * 0.25 * t / 1000) + jitter(rng);
    b.nRR = static_cast<std::int32_t>(rr);
    // The size is the index this beat will get, so beats 97, 194 and so on are ventricular.
    b.nClass = (beats.size() % 97 == 0) ? BeatClass::Ventricular : BeatClass::Normal;
    pos += MsToFrames(b.nRR);
    b.nPos = static_cast<std::int32_t>(pos);
    beats.push_back(b);
    // Adds the truncated interval, so the clock agrees with the stored values.
    t += b.nRR;
  }
  return beats;
}

void BM_RaschetHRV5Min_24h(benchmark::State& state) {
  const std::vector<QrsBeatRecord> beats = DayOfBeats();
  auto engine = std::make_unique<CHrvEngine>();
  auto results = std::make_unique<HrvResults>();
  for (auto _ : state) {
    engine->RaschetHRV5Min(beats, *results, NightWindow{});
    benchmark::DoNotOptimize(results->nSegments);
  }
  state.counters["segments"] = results->nSegments;
  state.counters["beats"] = static_cast<double>(beats.size());
}
BENCHMARK(BM_RaschetHRV5Min_24h)->Unit(benchmark::kMillisecond);

}  // namespace
