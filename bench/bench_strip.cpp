// deps: workstation_views analysed_record
// Redrawing the ECG strip of a generated, calculated 24-hour record at
// random positions, as a wheel notch or a click on the time ruler does it:
// the strip's model rebuilds the window (filters, min/max columns, marks,
// beats) and the renderer draws paper, channels, band and labels into a
// QImage of a 1920-pixel-wide strip. Target: under 5 ms per redraw.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <memory>

#include "bench/bench_day_record.h"
#include "workstation/views/strip_renderer.h"
#include "workstation/views/view_base.h"

namespace {

QGuiApplication& App() {
  static QGuiApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_strip";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  return *app;
}

AnalysedRecord& Record24h() { return BenchDayRecord(); }

struct StripBench {
  StripBench() : model(metrics), image(1920, 400, QImage::Format_RGB32) {
    App();
    CQuorvelDoc& doc = Record24h().Doc();
    metrics.m_pDoc = &doc;
    metrics.m_nCellW = 39;
    metrics.m_nCellH = 45;
    metrics.m_nLabelW = 39;
    metrics.m_nLabelH = 15;
    metrics.m_nWidth = 1920;
    metrics.m_nHeight = 400;
    metrics.m_nDrawW = 1920 - 39;
    model.UpdateScrollSizes();
    model.m_nLen = model.CalcWindowSamples();
    model.m_bClassLetters = 1;
    tile = MakeGridTile(39, 45, platform::gui::RGB(250, 255, 250), platform::gui::RGB(182, 243, 255));
    params.gridTile = &tile;
  }
  SampleIndex NextPosition() {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<SampleIndex>((seed >> 17) % static_cast<std::uint64_t>(Record24h().Doc().m_nSamples));
  }
  void Build(SampleIndex pos) {
    Record24h().Doc().m_nCurPos = pos;
    model.m_nStart = pos - model.m_nLen / 2;
    model.BuildStrip();
  }
  void Render() {
    QPainter painter(&image);
    platform::gui::DrawContext dc(painter, ImageMetrics(image));
    DrawStrip(dc, model, params);
  }

  ViewBaseMetrics metrics;
  CStripModel model;
  QImage image;
  QImage tile;
  StripDrawParams params;
  std::uint64_t seed = 12345;
};

void BM_StripRedraw24h(benchmark::State& state) {
  StripBench bench;
  bench.model.m_nSpeed = static_cast<int>(state.range(0));
  bench.model.m_nLen = bench.model.CalcWindowSamples();
  std::size_t beats = 0;
  for (auto _ : state) {
    bench.Build(bench.NextPosition());
    bench.Render();
    beats += bench.model.m_listVisQrs.size();
    benchmark::DoNotOptimize(bench.image.constBits());
  }
  state.counters["beats/redraw"] = static_cast<double>(beats) / static_cast<double>(state.iterations());
  state.counters["record_beats"] = static_cast<double>(Record24h().Doc().m_listQRS.size());
}

void BM_StripBuild24h(benchmark::State& state) {
  StripBench bench;
  for (auto _ : state) bench.Build(bench.NextPosition());
}

void BM_StripRender24h(benchmark::State& state) {
  StripBench bench;
  bench.Build(Record24h().Doc().m_nSamples / 3);
  for (auto _ : state) {
    bench.Render();
    benchmark::DoNotOptimize(bench.image.constBits());
  }
}

}  // namespace

// Speeds 5, 25 and 100 mm/s.
BENCHMARK(BM_StripRedraw24h)->Arg(0)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripBuild24h)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripRender24h)->Unit(benchmark::kMillisecond);
