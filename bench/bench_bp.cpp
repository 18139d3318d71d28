// deps: workstation_bp cuffsynth
// Blood-pressure engine: re-measuring a study's cuff-pressure traces (target:
// 100 traces of 40 s at 160 samples a second in under 50 ms) and the
// day/night analysis of a 24-hour measurement list.

#include <benchmark/benchmark.h>

#include <vector>

#include "tools/cuffsynth/cuff_trace.h"
#include "workstation/bp/bp_analysis.h"
#include "workstation/bp/measure_oscillogram.h"

namespace {

std::vector<std::vector<std::int16_t>> Traces(int n) {
  std::vector<std::vector<std::int16_t>> traces;
  for (int i = 0; i < n; ++i) {
    cuffsynth::CuffTraceSpec spec;  // 200 -> 40 mmHg at 4 mmHg/s: 40 s, 6400 samples
    spec.sys = 105 + (i * 7) % 70;
    spec.dia = spec.sys - 35 - (i * 3) % 30;
    spec.pulseRate = 55 + (i * 11) % 50;
    spec.noise = 0.15;
    spec.seed = std::uint32_t(i + 1);
    traces.push_back(cuffsynth::GenerateCuffTrace(spec));
  }
  return traces;
}

void BM_Measure100Traces(benchmark::State& state) {
  const auto traces = Traces(100);
  OscContext ctx;
  OscTraceBuffers buffers;
  for (auto _ : state) {
    for (const auto& trace : traces) {
      S_AD record;
      MeasureOscillogram(ctx, trace, &record, buffers);
      benchmark::DoNotOptimize(record.nSys);
    }
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Measure100Traces)->Unit(benchmark::kMillisecond);

void BM_DayNightAnalysis(benchmark::State& state) {
  // 96 measurements over 24 hours (every 15 minutes), night 23:00 to 07:00.
  std::vector<S_AD> list;
  for (int i = 0; i < 96; ++i) {
    S_AD m;
    m.nTime = i * 900 * 400;
    m.nSys = 110 + (i * 13) % 50;
    m.nDia = 65 + (i * 7) % 30;
    m.nPulse = 70;
    m.nPulsePressure = m.nSys - m.nDia;
    m.nProduct = m.nPulse * m.nSys / 100;
    list.push_back(m);
  }
  const BpNight night = BpNightFromTimes(0, 9 * 3600, 17 * 3600);
  AdNormRow norm;
  norm.nSysDayHigh = 135;
  norm.nDiaDayHigh = 85;
  norm.nSysNightHigh = 120;
  norm.nDiaNightHigh = 75;
  BpAnalysisResult result;
  for (auto _ : state) {
    ComputeBpAnalysis(list, night, norm, 0, result);
    benchmark::DoNotOptimize(result.block.nCosinor[0][0]);
  }
}
BENCHMARK(BM_DayNightAnalysis)->Unit(benchmark::kMillisecond);

}  // namespace
