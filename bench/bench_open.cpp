// deps: workstation_core
// Opening a record maps it without reading its samples: the time to open
// a record does not grow with its length (1 minute to 24 hours, about
// 207 MB). The records are sparse files, so making them writes only their
// headers.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "workstation/core/quorvel_doc.h"
#include "workstation/core/record_writer.h"

namespace fs = std::filesystem;

namespace {

fs::path SparseRecord(std::int64_t seconds) {
  const fs::path dir = fs::temp_directory_path() / ("velmora_bench_open_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path path = dir / ("rec_" + std::to_string(seconds) + ".kx7");
  RecordFileSpec spec;
  spec.startTime = 1700000000;
  const std::vector<std::uint8_t> header = BuildRecordHeader(spec);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
  }
  fs::resize_file(path, kRecordHeaderSize + std::uint64_t(seconds) * kSampleRate * kFrameBytes);
  return path;
}

void BM_OpenRecord(benchmark::State& state) {
  const fs::path path = SparseRecord(state.range(0));
  SharedLocks locks;
  DocumentServices services;
  services.locks = &locks;
  CQuorvelDoc doc(services);
  for (auto _ : state) {
    if (!doc.OnOpenDocument(path)) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(doc.m_pSamples);
  }
  state.counters["MB"] = double(fs::file_size(path)) / 1e6;
  doc.OnCloseDocument();
  fs::remove_all(path.parent_path());
}

}  // namespace

BENCHMARK(BM_OpenRecord)->Arg(60)->Arg(3600)->Arg(6 * 3600)->Arg(24 * 3600)->Unit(benchmark::kMicrosecond);
