// deps: workstation_views analysed_record
// Redrawing the graph and table views of a generated, calculated 24-hour
// record at 1920 x 1080 (the HRV graphs of the whole record and of a
// segment, the S-T trends, the hourly table, the R-R intervalogram, the
// interval strip, the P-Q and Q-T graphs and zebras), and the .xlsx export
// of its hourly table. Targets: each redraw under 10 ms, the export under
// 200 ms.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/bench_day_record.h"
#include "workstation/analysis/document_hrv.h"
#include "workstation/analysis/pq_qt_analysis.h"
#include "workstation/views/hourly_workbook.h"
#include "workstation/views/view_graph_hrv.h"
#include "workstation/views/view_graph_pq.h"
#include "workstation/views/view_graph_st.h"
#include "workstation/views/view_pq_base.h"
#include "workstation/views/view_rr_i.h"
#include "workstation/views/view_table.h"
#include "workstation/views/view_zebra_pq.h"

namespace {

// The application object is made on the first call and is never deleted, so it outlives the views
// of the benchmarks. QApplication keeps references to argc and argv for its whole life, which is
// why they are static too.
QApplication& App() {
  static QApplication* app = [] {
    // Set before the constructor, which reads the variable to choose its platform plugin. The 0
    // leaves a value already in the environment in place.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_graphs";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

// Prepares the shared record once, on first use: the HRV, P-Q, Q-T, rate and hourly results are
// calculated here, and later calls only return the same document. Each benchmark reaches this
// before its timed loop, so the calculation is not part of a redraw time. A change one benchmark
// makes to the document is seen by those that run after it.
CQuorvelDoc& Doc() {
  static CQuorvelDoc* doc = [] {
    App();
    CQuorvelDoc& d = BenchDayRecord().Doc();
    EnsureHrv5Min(d);
    RaschetPQ(d);
    RaschetQT(d);
    d.CalcRateSummary();
    d.CalcHourlyEvents();
    // The middle of the record: 34,560,000 frames give position 17,280,000, twelve hours in at 400
    // frames a second.
    d.m_nCurPos = d.m_nSamples / 2;
    return &d;
  }();
  return *doc;
}

// Makes a view on the shared document and takes it by hand through the start a window would give
// it. The view is not shown here, so OnInitialUpdate and OnSize are called directly, after resize
// has given the widget its size.
template <typename View>
std::unique_ptr<View> Make(int w = 1920, int h = 1080) {
  auto v = std::make_unique<View>(&Doc());
  v->resize(w, h);
  v->OnInitialUpdate();
  v->OnSize(w, h);
  return v;
}

// Times RenderClient alone, along with the release of its image. Whatever a caller sets up on the
// view beforehand stays outside the measurement.
template <typename View>
void Redraw(benchmark::State& state, View& view) {
  for (auto _ : state) {
    QImage image = view.RenderClient();
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_HrvGraphsRecord(benchmark::State& state) {
  auto v = Make<CViewGraphH>();
  // Chosen before the loop, so the switch of period is not timed. The segment benchmark differs
  // only in passing 4 here.
  v->SetPeriod(1, false);
  Redraw(state, *v);
}
void BM_HrvGraphsSegment(benchmark::State& state) {
  auto v = Make<CViewGraphH>();
  v->SetPeriod(4, false);
  Redraw(state, *v);
}
void BM_StTrends(benchmark::State& state) {
  auto v = Make<CViewGraph2>();
  Redraw(state, *v);
}
// The table drawn anew (a scroll, a new table) and repainted after a
// position change (the cursor over the kept table).
void BM_HourlyTable(benchmark::State& state) {
  auto v = Make<CViewTable>();
  for (auto _ : state) {
    // Repeated in each pass, because after a single call before the loop only the first pass would
    // draw the table anew.
    v->InvalidateTable();
    QImage image = v->RenderClient();
    benchmark::DoNotOptimize(image.constBits());
  }
}
void BM_HourlyTableCursorMove(benchmark::State& state) {
  auto v = Make<CViewTable>();
  Redraw(state, *v);
}
void BM_RrIntervalogram(benchmark::State& state) {
  auto v = Make<CViewRR_i>(1920, 80);
  // The segment is loaded once, so the loop measures drawing without loading.
  v->LoadSegment();
  Redraw(state, *v);
}
void BM_IntervalStrip(benchmark::State& state) {
  auto v = Make<CViewPQ_Base>(1920, 120);
  Redraw(state, *v);
}
void BM_PqGraphs(benchmark::State& state) {
  auto v = Make<CViewGraphPQ>();
  Redraw(state, *v);
}
void BM_QtGraphs(benchmark::State& state) {
  auto v = Make<CViewGraphQT>();
  Redraw(state, *v);
}
void BM_PqZebra(benchmark::State& state) {
  auto v = Make<CViewZebraPQ>(1920, 185);
  Redraw(state, *v);
}
void BM_QtZebraRebuildAndRedraw(benchmark::State& state) {
  auto v = Make<CViewZebraQT>(1920, 185);
  for (auto _ : state) {
    // Inside the loop on purpose: the time covers building the curves and drawing them, while
    // BM_PqZebra times the drawing alone.
    v->BuildCurves();
    QImage image = v->RenderClient();
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_HourlyWorkbookExport(benchmark::State& state) {
  CQuorvelDoc& d = Doc();
  // The process id in the name keeps runs that overlap out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("bench_graphs_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto titles = HourColumnTitles(d.thePauseOpt.nPause1, d.thePauseOpt.nPause2);
  for (auto _ : state) {
    // The sheet is built again in each pass, so the result is the cost of a whole export, building
    // and writing, over the same file name.
    const HourSheet sheet = BuildHourSheet(d.m_hourTable, d.m_nHourRows, titles, d.m_timeStart);
    if (WriteHourWorkbook(sheet, dir / "table.xlsx") != 0) state.SkipWithError("export failed");
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_HrvGraphsRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HrvGraphsSegment)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StTrends)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HourlyTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HourlyTableCursorMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RrIntervalogram)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntervalStrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PqGraphs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtGraphs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PqZebra)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtZebraRebuildAndRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HourlyWorkbookExport)->Unit(benchmark::kMillisecond);
