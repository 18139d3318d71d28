// deps: workstation_analysis ecgsynth_record
// The whole calculation of a generated 24-hour record (34,560,000 frames),
// from the mapped record file through the document, the calculation thread
// (detector, rhythm detector, classifier, interval meter, atrial-fibrillation
// detector) and the frame's merge (with the trend generator), as the
// workstation runs it. Reports frames a second
// and the peak of the process's anonymous memory (everything besides the
// file-backed mapping of the record) during the calculation. Target on one
// core: under 3 s (over 11.5 million frames a second), under 100 MB.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_temp_folder.h"
#include "tools/ecgsynth/synth_record.h"
#include "workstation/analysis/calc_merge.h"
#include "workstation/analysis/document_analysis.h"
#include "workstation/analysis/thread_raschet.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/record_writer.h"

namespace fs = std::filesystem;

namespace {

// Anonymous resident memory of the process, bytes (/proc/self/status RssAnon).
std::int64_t AnonymousRss() {
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    if (key == "RssAnon:") {
      std::int64_t kb = 0;
      in >> kb;
      return kb * 1024;
    }
    in.ignore(1 << 20, '\n');
  }
  return 0;
}

// The 24-hour record, written once per process into a temporary folder.
const fs::path& Record24h() {
  static const BenchTempFolder folder("bench_calc");
  static const fs::path path = [] {
    const fs::path file = folder.path() / "day.kx7";
    ecgsynth::Options o;
    o.minutes = 24 * 60;
    o.seed = 2024;
    if (!ecgsynth::WriteSynthRecord(file, ecgsynth::MakeSchedule(o), o, 1710226800)) std::abort();
    return file;
  }();
  return path;
}

void BM_Calc24h(benchmark::State& state) {
  const fs::path& file = Record24h();
  SharedLocks locks;
  SilentUserPrompt prompt;
  CDocumentAnalysis analysis;
  DocumentServices services;
  services.locks = &locks;
  services.prompt = &prompt;
  services.analysis = &analysis;
  CQuorvelDoc doc(services);
  if (!doc.OnOpenDocument(file)) {
    state.SkipWithError("the record does not open");
    return;
  }
  std::int64_t peak = 0;
  std::size_t beats = 0;
  for (auto _ : state) {
    doc.ResetAnalysis();
    const std::int64_t base = AnonymousRss();
    platform::QueuedMessageSink frame;
    CThreadRaschet thread(&doc, &frame, 1);
    thread.Resume();
    while (thread.IsRunning()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      MergeRaschetResults(thread, doc);
      peak = std::max(peak, AnonymousRss() - base);
    }
    thread.Join();
    MergeRaschetResults(thread, doc);
    peak = std::max(peak, AnonymousRss() - base);
    beats = doc.m_listQRS.size();
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(doc.m_nSamples), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["beats"] = static_cast<double>(beats);
  state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}

}  // namespace

BENCHMARK(BM_Calc24h)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
