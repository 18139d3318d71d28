// deps: workstation_views analysed_record
// Rebuilding the 45 rows of the classifier zebra of a generated, calculated
// 24-hour record carrying 5,000 marks over every mark type, at a data area
// of 1920 pixels: the count table, the row pictures, the activity and
// heart-rate rows and the heart-rate curves; and the HRV zebra's bands and
// spectrogram of the same record; and the template list of 40 templates,
// laid out, traced and drawn into a 1920 x 1080 client. Target: under 10 ms
// each.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

#include "tools/viewshot/analysed_record.h"
#include "workstation/analysis/document_hrv.h"
#include "workstation/views/hrv_zebra_model.h"
#include "workstation/views/view_messages.h"
#include "workstation/views/view_shab.h"
#include "workstation/views/zebra_model.h"

namespace {

QApplication& App() {
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_zebra";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

AnalysedRecord& Record24h() {
  static AnalysedRecord* record = [] {
    AnalysedRecordOptions o;
    o.synth.minutes = 24 * 60;
    o.synth.seed = 2024;
    auto* r = new AnalysedRecord(o);
    CQuorvelDoc& doc = r->Doc();
    std::uint64_t seed = 99;
    while (doc.m_listMarks.size() < 5000) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      MarkRecord m;
      m.nType = static_cast<std::int16_t>(2 + (seed >> 40) % 43);
      m.nStart = static_cast<std::int32_t>((seed >> 11) % static_cast<std::uint64_t>(doc.m_nSamples - 20000));
      m.nDur = static_cast<std::int32_t>(400 + (seed >> 50) % 8000);
      m.nBeats = 1 + static_cast<std::int32_t>((seed >> 20) % 12);
      doc.m_listMarks.push_back(m);
    }
    return r;
  }();
  return *record;
}

void BM_ClassifierZebraRebuild24h(benchmark::State& state) {
  App();
  CQuorvelDoc& doc = Record24h().Doc();
  CZebraModel model(&doc);
  const int width = static_cast<int>(state.range(0));
  for (auto _ : state) {
    model.Rebuild(width);
    benchmark::DoNotOptimize(model.Row(MarkType::VGroup).data());
  }
  state.counters["marks"] = static_cast<double>(doc.m_listMarks.size());
}

void BM_HrvZebraRebuild24h(benchmark::State& state) {
  App();
  CQuorvelDoc& doc = Record24h().Doc();
  EnsureHrv5Min(doc);
  CHrvZebraModel model(&doc);
  for (auto _ : state) {
    model.Rebuild(static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(model.Spectrum().data());
  }
  state.counters["segments"] = model.Segments();
}

void BM_TemplateGrid40(benchmark::State& state) {
  App();
  CQuorvelDoc& doc = Record24h().Doc();
  // Every slot holds a template (the learned shapes again where the
  // record left slots empty).
  const auto saved = doc.m_shab;
  const auto order = doc.m_nShabOrder;
  const int shown = doc.m_nShabShown;
  for (int i = 0; i < kShabSlots; ++i) {
    ShabTemplate& t = doc.m_shab[static_cast<std::size_t>(i)];
    if (t.nCount == 0) t = saved[static_cast<std::size_t>(order[static_cast<std::size_t>(i % std::max(1, shown))])];
    t.nCount = std::max(t.nCount, 1);
    doc.m_nShabOrder[static_cast<std::size_t>(i)] = i;
  }
  doc.m_nShabShown = kShabSlots;
  {
    CViewShabList list(&doc);
    list.SetScreenMetrics(1920, 508, 1080, 286);
    list.resize(1920, 1080);
    list.OnInitialUpdate();
    list.OnDocumentMessage(UWM_SHAB_SELECT, 0, 10);
    for (auto _ : state) {
      list.Relayout();
      const QImage image = list.RenderClient();
      benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["cells"] = list.Grid().m_nCells;
  }
  doc.m_shab = saved;
  doc.m_nShabOrder = order;
  doc.m_nShabShown = shown;
}

}  // namespace

BENCHMARK(BM_TemplateGrid40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HrvZebraRebuild24h)->Arg(1920)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassifierZebraRebuild24h)->Arg(1920)->Unit(benchmark::kMillisecond);
