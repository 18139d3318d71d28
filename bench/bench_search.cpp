// deps: workstation_mainwnd
// The record search of the patient tab over a folder tree of 10,000 files
// of which 500 are records (headers only, as the search reads them), with
// a name criterion that matches a tenth of them.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/bench_temp_folder.h"
#include "workstation/core/record_writer.h"
#include "workstation/mainwnd/record_search.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Tree() {
  static BenchTempFolder folder("bench_search");
  static const bool built = [] {
    for (int i = 0; i < 10000; ++i) {
      const fs::path dir = folder.path() / ("d" + std::to_string(i % 100)) / ("s" + std::to_string(i % 7));
      fs::create_directories(dir);
      if (i % 20 == 0) {
        RecordFileSpec spec;
        spec.patient.SetName(i % 200 == 0 ? "Иванов Иван" : "Петров Петр");
        const std::vector<std::uint8_t> header = BuildRecordHeader(spec);
        std::ofstream(dir / ("r" + std::to_string(i) + ".kx7"), std::ios::binary)
            .write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
      } else {
        std::ofstream(dir / ("f" + std::to_string(i) + (i % 3 ? ".z2" : ".txt"))) << i;
      }
    }
    return true;
  }();
  (void)built;
  return folder.path();
}

void BM_SearchTree(benchmark::State& state) {
  SearchCriteria c;
  c.pathList = Tree().string();
  c.name = "иванов";
  int matches = 0;
  for (auto _ : state) {
    SearchCallbacks cb;
    cb.result = [&](const StudyListEntry&) { ++matches; };
    const SearchCounts counts = SearchRecords(c, {}, cb);
    benchmark::DoNotOptimize(counts);
    state.counters["records"] = counts.filesOpened;
    state.counters["matches"] = counts.matches;
  }
}
BENCHMARK(BM_SearchTree)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
