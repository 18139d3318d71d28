// deps: volalink_core simmonitor_lib
// Reads a monitor's archive (all signal records with the patient data, as
// SaveMonitoringArchiveToFile does) from the simulated monitor over a
// pseudo-terminal paced at 115200 Bd, and compares the time with the wire
// time of every byte carried (ten bit times a byte, both directions).
// Target: at most 5 % over the wire time.
//
// A day of the monitor is 78 measurements with a 6000-byte pressure record
// each (about 42 s of wire time); the benchmark reads the first `records`
// of them (argument) and the wire time scales with the bytes, so the
// figure holds for the whole day. Run with the control's minimum gap of the
// serial transports (20 ms before each request) and without it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "bench/bench_temp_folder.h"
#include "platform/profile.h"
#include "tools/simmonitor/monitor_server.h"
#include "volalink/vola_link.h"

namespace {

constexpr int kBaud = 115200;
constexpr std::size_t kRecordBytes = 6000;

void BM_ReadArchive(benchmark::State& state) {
  static BenchTempFolder folder("bench_volalink");
  const int records = int(state.range(0));
  const int gapMs = int(state.range(1));
  const auto profile = folder.path() / "profile.ini";
  ::setenv("VELMORA_PROFILE", profile.c_str(), 1);
  simmonitor::MonitorModel model;
  model.With([&](simmonitor::MonitorState& s, simmonitor::Faults&) {
    simmonitor::FillDay(s, kRecordBytes);
    s.signalRecords.resize(std::size_t(records));
    s.patientNames = volalink::EncodeText("Иванов И.И.", 100);
    s.patientParameters = volalink::PatientParameters{1, 2, 1, 20000, 46000};
    return 0;
  });
  simmonitor::PtyMonitor monitor(model, kBaud);
  if (!platform::Profile(profile).WriteString("VolaLink", "COM3", monitor.SlavePath())) std::abort();
  volalink::CVolaLink::Options options;
  options.serialSettings = "baud=115200 parity=n data=8 stop=1 to=on xon=off odsr=off octs=off  dtr=off rts=on idsr=off";
  options.serialGapMs = gapMs;
  volalink::CVolaLink vl(nullptr, options);
  if (vl.InitInterface("COM3") != 0) {
    state.SkipWithError("no simulated monitor");
    return;
  }
  const std::string file = (folder.path() / "archive.ini").string();
  double seconds = 0, wire = 0;
  for (auto _ : state) {
    const auto in = monitor.Server().BytesIn(), out = monitor.Server().BytesOut();
    const auto start = std::chrono::steady_clock::now();
    if (vl.SaveMonitoringArchiveToFile(file) != 0) state.SkipWithError("archive not read");
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto bytes = (monitor.Server().BytesIn() - in) + (monitor.Server().BytesOut() - out);
    wire = double(bytes) * 10.0 / kBaud;
    state.SetIterationTime(seconds);
    state.counters["wire_s"] = wire;
    state.counters["bytes"] = double(bytes);
  }
  state.counters["over_wire_pct"] = (seconds / wire - 1.0) * 100.0;
  state.counters["day_s"] = seconds * 78.0 / records;
}

BENCHMARK(BM_ReadArchive)
    ->ArgNames({"records", "gap_ms"})
    ->Args({8, 0})
    ->Args({8, 20})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
