// deps: workstation_views analysed_record
// The full-disclosure sheet and hand edits of the beats on a generated,
// calculated 24-hour record. BM_SheetPage24h lays out and draws one page at
// 2.5 mm/s (speed index 0) into a 1920 x 1080 image at random positions:
// target under 10 ms. BM_EditInsertDelete inserts one beat and deletes it
// again in the record's beat list (about 100,000 beats) with a strip that
// rebuilds its picture on every change, as the views do: target under 5 ms
// per edit (the figure is for the pair).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QElapsedTimer>
#include <QPainter>

#include <cstdlib>

#include "bench/bench_day_record.h"
#include "workstation/core/doc_messages.h"
#include "workstation/views/sheet_renderer.h"
#include "workstation/views/strip_model.h"

namespace {

QGuiApplication& App() {
  static QGuiApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_sheet";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  return *app;
}

AnalysedRecord& Record24h() { return BenchDayRecord(); }

std::uint64_t Next(std::uint64_t& seed) {
  seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
  return seed >> 17;
}

// Arg 1: with the paper; 0: traces and texts only.
void BM_SheetPage24h(benchmark::State& state) {
  App();
  CQuorvelDoc& doc = Record24h().Doc();
  doc.m_nWindow = 3000;
  ViewBaseMetrics metrics{&doc, 1920, 1080, 39, 45, 1920 - 39, 1080, 39, 15, 100};
  CSheetModel model(metrics);
  model.m_nSpeed = 0;
  model.m_bShowChan = {1, 1, 1};
  model.Relayout();
  QImage image(1920, 1080, QImage::Format_RGB32);
  const QImage tile = MakeGridTile(39, 45, platform::gui::RGB(250, 255, 250), platform::gui::RGB(219, 255, 219));
  SheetDrawParams params;
  params.gridTile = state.range(0) ? &tile : nullptr;
  std::uint64_t seed = 777;
  for (auto _ : state) {
    const SampleIndex pos = static_cast<SampleIndex>(Next(seed) % static_cast<std::uint64_t>(doc.m_nSamples));
    model.OnPosition(pos, 0);
    QPainter painter(&image);
    platform::gui::DrawContext dc(painter, ImageMetrics(image));
    DrawSheetView(dc, model, params);
    benchmark::DoNotOptimize(image.constBits());
  }
  // The rows alone (filters, columns, marks), without drawing.
  QElapsedTimer t;
  t.start();
  for (int k = 0; k < 20; ++k) {
    model.m_nRowStart = model.m_nSheetStart;
    for (int r = 0; r < model.m_nRows; ++r) {
      model.BuildRow();
      model.m_nRowStart += model.m_nRowSamples;
    }
  }
  state.counters["build_ms"] = static_cast<double>(t.nsecsElapsed()) / 20e6;
  state.counters["rows"] = model.m_nRows;
  state.counters["frames/row"] = static_cast<double>(model.m_nRowSamples);
}

// A strip that builds its picture again whenever the beat list changes.
class RebuildingStrip : public IDocumentView {
 public:
  explicit RebuildingStrip(ViewBaseMetrics& m) : model(m) {}
  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t, std::int64_t lParam) override {
    if (code == UWM_BEATS_EDITED && lParam == kBeatsRemoved) model.BuildStrip();
    return 0;
  }
  CStripModel model;
};

void BM_EditInsertDelete(benchmark::State& state) {
  App();
  CQuorvelDoc& doc = Record24h().Doc();
  ViewBaseMetrics metrics{&doc, 1920, 400, 39, 45, 1920 - 39, 400, 39, 15, 100};
  RebuildingStrip strip(metrics);
  strip.model.m_nSpeed = 3;
  strip.model.UpdateScrollSizes();
  strip.model.m_nLen = strip.model.CalcWindowSamples();
  doc.AddView(&strip);
  std::uint64_t seed = 99;
  for (auto _ : state) {
    // Between two beats far enough apart, in the middle of the list.
    const std::size_t i = 1000 + Next(seed) % (doc.m_listQRS.size() - 2000);
    const QrsBeatRecord& a = doc.m_listQRS[i];
    const QrsBeatRecord& b = doc.m_listQRS[i + 1];
    if (b.nPos - a.nPos < 200) continue;
    const SampleIndex p = (SampleIndex(a.nPos) + b.nPos) / 2;
    strip.model.m_nStart = p - strip.model.m_nLen / 2;
    QrsBeatRecord beat = strip.model.NewBeatAt(p, BeatClass::Ventricular);
    doc.InsertQrs(beat);
    doc.DeleteQrsList({i + 1});
  }
  doc.RemoveView(&strip);
  state.counters["beats"] = static_cast<double>(doc.m_listQRS.size());
}

}  // namespace

BENCHMARK(BM_SheetPage24h)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditInsertDelete)->Unit(benchmark::kMillisecond);
