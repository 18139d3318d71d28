// deps: monprog_patients platform
// Looks up the last patient of a patient list with 50,000 sections, as
// the converter does for every converted monitor file.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "monprog/patients/our_fio.h"
#include "platform/fileio.h"

namespace {

namespace fs = std::filesystem;

void BM_FindLastOf50000(benchmark::State& state) {
  const fs::path file = fs::temp_directory_path() / ("bench_patients_" + std::to_string(::getpid()) + ".ini");
  constexpr unsigned kCount = 50000;
  std::string text = "[PARAMETERS]\r\nPatientCount=" + std::to_string(kCount) + "\r\n";
  for (unsigned n = 1; n <= kCount; ++n)
    text += "[" + std::to_string(n) + "]\r\nPatientName=Patient " + std::to_string(n) +
            "\r\nPatientHeight=170\r\nPatientWeight=70\r\nPatientSex=1\r\n";
  if (!platform::WriteFileAtomic(file, text)) std::abort();
  OurFIO found;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindPatientInIni(file, "Patient 50000", 0.0, &found));
  }
  fs::remove(file);
}
BENCHMARK(BM_FindLastOf50000)->Unit(benchmark::kMillisecond);

}  // namespace
