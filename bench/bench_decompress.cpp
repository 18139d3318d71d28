// deps: workstation_recorder simrecorder workstation_core platform
// Decompressing 24 hours of recorder memory (the image the simulated
// recorder's encoder makes of a 24-hour three-channel signal) into a record
// file, as the decompressor thread does at the end of a read: the whole
// image is in "RegZip.tmp" and the end flag is set. The second benchmark
// decodes the same image in memory, without the record file.

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>

#include "bench/bench_temp_folder.h"
#include "tools/simrecorder/sim_memory.h"
#include "workstation/recorder/ecg_stream.h"
#include "workstation/recorder/thread_uncompres.h"

namespace {

const BenchTempFolder& Folder() {
  static const BenchTempFolder folder("bench_decompress");
  return folder;
}

const std::vector<std::uint8_t>& Image24h() {
  static const std::vector<std::uint8_t> image = [] {
    simrecorder::EcgMemorySpec spec;
    const std::int64_t instants = 400LL * 3600 * 24;
    spec.samples.resize(static_cast<std::size_t>(instants) * 3);
    std::uint32_t noise = 1;
    for (std::int64_t i = 0; i < instants; ++i) {
      const double t = static_cast<double>(i) / 400.0;
      const double phase = std::fmod(t, 0.85) - 0.3;
      const double beat = 600.0 * std::exp(-phase * phase / 0.0003) +
                          120.0 * std::exp(-(phase - 0.25) * (phase - 0.25) / 0.003);
      for (int c = 0; c < 3; ++c) {
        noise = noise * 1664525u + 1013904223u;
        spec.samples[static_cast<std::size_t>(i * 3 + c)] =
            static_cast<std::int16_t>(beat * (1.0 - 0.3 * c) + 50.0 * std::sin(t * 0.9) + static_cast<int>(noise >> 29) - 4);
      }
    }
    std::vector<std::uint8_t> img = simrecorder::BuildEcgMemory(spec).image;
    std::ofstream(Folder().path() / "RegZip.tmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(img.data()), static_cast<std::streamsize>(img.size()));
    return img;
  }();
  return image;
}

void BM_DecompressToRecord(benchmark::State& state) {
  const auto& image = Image24h();
  platform::CriticalSection lock;
  platform::ManualResetEvent event;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const auto record = Folder().path() / "day.kx7";
    std::filesystem::remove(record);
    CTreadUnCompres thread(Folder().path() / "RegZip.tmp", record, true, lock, event);
    thread.SetEnd();
    thread.Resume();
    thread.Join();
    if (!thread.GetResult().ok) state.SkipWithError(thread.GetResult().error.c_str());
    frames = thread.GetResult().frames;
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["blocks"] = static_cast<double>(image.size() / 512);
}
BENCHMARK(BM_DecompressToRecord)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DecodeImage(benchmark::State& state) {
  const auto& image = Image24h();
  for (auto _ : state) {
    DecodedImage d = DecodeEcgImage(image, true);
    benchmark::DoNotOptimize(d.samples.data());
  }
}
BENCHMARK(BM_DecodeImage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
