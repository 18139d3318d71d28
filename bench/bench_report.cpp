// deps: workstation_report_ui analysed_record
// The report of a generated, calculated 24-hour record with every section
// on: building it in the report view (title page filled from the analysis,
// the section texts and pictures with their PNG for the file), saving it as the RTF of the "rep" file
// and reopening it, and printing it to PDF. Targets: build under 500 ms,
// save and reopen under 200 ms, print under 2 s.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdlib>

#include "bench/bench_day_record.h"
#include "workstation/report/ui/view_report.h"

namespace {

QApplication& App() {
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_report";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

// Every section on, the short title page.
AnalysedRecord& Record24h() {
  static AnalysedRecord& record = [] () -> AnalysedRecord& {
    AnalysedRecord& r = BenchDayRecord();
    r.Doc().m_nReportCheck.fill(1);
    r.Doc().m_nReportCheck[27] = 0;
    return r;
  }();
  return record;
}

int Pictures(const QTextDocument& doc) {
  return static_cast<int>(doc.toPlainText().count(QChar::ObjectReplacementCharacter));
}

void BM_BuildReport(benchmark::State& state) {
  App();
  CQuorvelView view(Record24h().Doc());
  for (auto _ : state) {
    view.OnBuildReport(false);
    benchmark::DoNotOptimize(view.document()->characterCount());
  }
  state.counters["pictures"] = Pictures(*view.document());
}
BENCHMARK(BM_BuildReport)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveAndReopenReport(benchmark::State& state) {
  App();
  CQuorvelView view(Record24h().Doc());
  view.OnBuildReport(false);
  CQuorvelView reopened(Record24h().Doc());
  std::size_t bytes = 0;
  for (auto _ : state) {
    // A fresh build each time (it makes the pictures' PNG, see BM_BuildReport).
    state.PauseTiming();
    view.OnBuildReport(false);
    state.ResumeTiming();
    QElapsedTimer t;
    t.start();
    const auto rep = view.StoreReport();
    const double store = t.nsecsElapsed() / 1e6;
    bytes = rep->size();
    reopened.LoadReport(*rep);
    state.counters["store_ms"] = store;
    state.counters["load_ms"] = t.nsecsElapsed() / 1e6 - store;
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["pictures"] = Pictures(*reopened.document());
}
BENCHMARK(BM_SaveAndReopenReport)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PrintReportToPdf(benchmark::State& state) {
  App();
  CQuorvelView view(Record24h().Doc());
  view.OnBuildReport(false);
  QTemporaryDir dir;
  int pages = 0;
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("report.pdf"));
    CQuorvelView::SetupPrinter(printer);
    pages = view.PrintTo(printer);
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_PrintReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
