// deps: recconv_lib ecgfile
// Converts a generated 24-hour monitor file (400 Hz, three channels, 16-bit
// blocks, events and BP results) into a record file with its side files.
// Target: under 2 s, and memory (peak RSS) under 64 MB besides the output.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

#include "recconv/recconv_run.h"
#include "tools/ecgfile/ecg_file_writer.h"

namespace {

namespace fs = std::filesystem;

class QuietConsole : public Console {
 public:
  void Write(std::string_view) override {}
  int ReadKey() override { return -1; }
};

fs::path MakeFolder() {
  fs::path d = fs::temp_directory_path() / ("bench_recconv_" + std::to_string(::getpid()));
  fs::create_directories(d);
  return d;
}

// Destroyed in reverse order: the folder is removed before its path goes.
const fs::path g_folder = MakeFolder();
struct Cleanup {
  ~Cleanup() {
    std::error_code ec;
    fs::remove_all(g_folder, ec);
  }
} g_cleanup;

const fs::path& Folder() { return g_folder; }

const fs::path& MonitorFile() {
  static const fs::path path = [] {
    const fs::path p = Folder() / "day.ecg";
    constexpr std::uint64_t kFrames = 400ull * 86400;
    PatientCard card = ecgfile::DefaultCard();
    card.bytes[PatientCard::kOffBpOn] = 1;
    ecgfile::EcgFileOptions opt;
    for (std::uint32_t m = 0; m < 96; ++m)  // every 15 minutes
      opt.bp.push_back({400u * 900u * (m + 1), 70, std::uint16_t(120 + m % 20), 80, 0, 1});
    for (std::uint64_t e = 1; e < 24; ++e) opt.eventFrames.push_back(e * 400 * 3600);
    auto source = [](std::uint64_t first, std::span<std::int16_t> out) {
      for (std::size_t i = 0; i < out.size() / 3; ++i) {
        const std::uint64_t t = first + i;
        const double s = std::sin(double(t % 400) * 0.0157);
        out[3 * i] = std::int16_t((t % 320) < 10 ? 16000 : 800 * s);
        out[3 * i + 1] = std::int16_t((t % 320) < 10 ? 9000 : -500 * s);
        out[3 * i + 2] = std::int16_t(300 * s);
      }
    };
    if (!ecgfile::WriteEcgFile(p, kFrames, source, {2024, 1, 10, 9, 0, 0}, card, opt)) std::abort();
    return p;
  }();
  return path;
}

void BM_Recconv24Hours(benchmark::State& state) {
  const fs::path in = MonitorFile();
  const fs::path out = Folder() / "day.kx7";
  RecconvEnvironment env;
  env.patientList = Folder() / "Patients.ini";
  for (auto _ : state) {
    QuietConsole console;
    const int code = RunRecconv({in.string(), out.string()}, console, env);
    if (code != 0) state.SkipWithError("conversion failed");
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
  state.counters["input_MB"] = double(fs::file_size(in)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_Recconv24Hours)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
