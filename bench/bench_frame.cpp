// deps: workstation_mainwnd ecgsynth_record
// The workstation's window over a generated 24-hour record (34,560,000
// frames), offscreen: the start of the program until its window shows a
// record whose analysis is saved beside it (target under 1 s), and the
// calculation of the record with the window open, from the open until the
// end is merged (compare with bench_calc: at most 20 % slower).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_temp_folder.h"
#include "tools/ecgsynth/synth_record.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/record_writer.h"
#include "workstation/mainwnd/main_frame.h"
#include "workstation/mainwnd/quorvel_app.h"
#include "workstation/views/view_registry.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
  static const BenchTempFolder folder("bench_frame");
  static const fs::path dir = [] {
    const fs::path d = folder.path();
    fs::create_directories(d / "home");
    setenv("VELMORA_PROFILE", (d / "profile.ini").c_str(), 1);
    setenv("VELMORA_HOME", (d / "home").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return d;
  }();
  return dir;
}

QApplication& App() {
  static int argc = 1;
  static char name[] = "bench_frame";
  static char* argv[] = {name, nullptr};
  Folder();
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The 24-hour record, written once; "calc.kx7" links to it under another
// name, so that its side files ("calc.z2") are its own.
const fs::path& Record24h() {
  static const fs::path path = [] {
    const fs::path file = Folder() / "day.kx7";
    ecgsynth::Options o;
    o.minutes = 24 * 60;
    o.seed = 2024;
    if (!ecgsynth::WriteSynthRecord(file, ecgsynth::MakeSchedule(o), o, 1710226800)) std::abort();
    fs::create_symlink(file, Folder() / "calc.kx7");
    return file;
  }();
  return path;
}

void Pump(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs the program's start on `record` and waits until the calculation (if
// one starts) has been merged; returns the seconds taken.
double OpenAndSettle(const fs::path& record, bool waitForCalc) {
  ViewRegistry registry;
  RegisterAnalysisViews(registry);
  CQuorvelApp::Options o;
  o.slotFolder = Folder() / "slots";
  const auto t0 = std::chrono::steady_clock::now();
  CQuorvelApp app(registry, o);
  if (!app.InitInstance({record.string()})) std::abort();
  CMainFrame& f = *app.MainFrame();
  if (waitForCalc) {
    while (f.CalcGeneration() == 0 || f.CalculationRunning()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  QCoreApplication::processEvents();  // the first paint
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (waitForCalc && !app.Document()->OnSaveDocument(record)) std::abort();
  app.Document()->SetModifiedFlag(false);
  return seconds;
}

void BM_StartWithSavedAnalysis24h(benchmark::State& state) {
  App();
  const fs::path& record = Record24h();
  if (!fs::exists(Folder() / "day.z2")) OpenAndSettle(record, true);
  std::size_t beats = 0;
  for (auto _ : state) {
    const double s = OpenAndSettle(record, false);
    state.SetIterationTime(s);
    Pump(50);
  }
  {
    ViewRegistry registry;
    CQuorvelApp::Options o;
    o.slotFolder = Folder() / "slots";
    o.show = false;
    CQuorvelApp app(registry, o);
    app.InitInstance({record.string()});
    beats = app.Document()->m_listQRS.size();
    app.Document()->SetModifiedFlag(false);
  }
  state.counters["beats"] = static_cast<double>(beats);
}

void BM_CalcInWindow24h(benchmark::State& state) {
  App();
  Record24h();
  const fs::path record = Folder() / "calc.kx7";
  for (auto _ : state) {
    std::error_code ec;
    fs::remove(Folder() / "calc.z2", ec);
    const double s = OpenAndSettle(record, true);
    state.SetIterationTime(s);
  }
  state.counters["frames/s"] = benchmark::Counter(34560000.0, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_StartWithSavedAnalysis24h)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_CalcInWindow24h)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
