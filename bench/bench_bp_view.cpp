// deps: workstation_bp_ui analysed_record cuffsynth
// Redrawing each page of the BP view at 1920 x 1080 for a 24-hour record
// with 100 generated measurements (the trends, the pressure load, the
// cosinor, the histograms and the signal of one loaded measurement), the
// whole client as the view paints it. Target: under 10 ms a page.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

#include "platform/fileio.h"
#include "tools/cuffsynth/adf_builder.h"
#include "tools/viewshot/analysed_record.h"
#include "workstation/bp/bp_study.h"
#include "workstation/bp/measurement_comments.h"
#include "workstation/bp/ui/bp_page_painter.h"
#include "workstation/core/quorvel_doc.h"

namespace {

QApplication& App() {
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_bp_view";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

struct Study24h {
  std::unique_ptr<AnalysedRecord> record;
  BpStudy study;
  Study24h() {
    const std::int64_t frames = 400LL * 86400;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * 3, 0);
    record = std::make_unique<AnalysedRecord>(samples, 1710226800);
    CQuorvelDoc& doc = record->Doc();
    const auto image = cuffsynth::BuildAdfImage(cuffsynth::MakeDailyBpSeries(100, 600, 85000, 9));
    if (!platform::WriteFileAtomic(doc.m_strAdfPath, image)) std::abort();
    doc.m_nNightBegPos = 400LL * 3600 * 15;
    doc.m_nNightEndPos = 400LL * 3600 * 23;
    RaschetAD(doc, study, false);
    SelectMeasurementTrace(doc, study, 50);
    doc.m_nCurPos = doc.m_listAD[50].nTime;
  }
};

Study24h& Data() {
  static Study24h* d = new Study24h;
  return *d;
}

void BM_BpPage(benchmark::State& state) {
  App();
  Study24h& d = Data();
  const int page = static_cast<int>(state.range(0));
  BpPageData data;
  data.doc = &d.record->Doc();
  data.study = &d.study;
  data.selected = 50;
  data.traceCursor = static_cast<int>(d.study.trace.size()) / 2;
  data.messages = CatalogueMessages();
  QImage image(1920, 1080, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&image);
    {
      platform::gui::DrawContext dc(painter, ImageMetrics(image));
      DrawGraphAD(dc, data, 1920, 1080, page, 5);
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["measurements"] = static_cast<double>(data.doc->m_listAD.size());
}
BENCHMARK(BM_BpPage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
