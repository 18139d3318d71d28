// deps: workstation_analysis
// Statistics of a 24-hour record: about 100,000 beats and several thousand
// marks of every kind; the per-type table with its rate summary and the
// blood-pressure statistics. Target: under 200 ms. The rhythm searches and
// the artefact-mark rebuild over the same lists are measured beside it.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "workstation/analysis/document_analysis.h"
#include "workstation/core/quorvel_doc.h"

namespace {

// Generates one synthetic day in memory and times three groups of document calls on it. The
// constructor fills the beat, mark and pressure lists directly, and Day() hands the same instance
// to each benchmark. The document is not reset between iterations, so a run starts from whatever
// the former one left in it.
struct DayRecord {
  DayRecord() {
    DocumentServices s;
    s.locks = &locks;
    s.analysis = &analysis;
    doc = std::make_unique<CQuorvelDoc>(s);
    CQuorvelDoc& d = *doc;
    d.m_nSamples = SampleIndex(24) * 3600 * 400;
    d.m_nNightBegPos = SampleIndex(14) * 3600 * 400;
    d.m_nNightEndPos = SampleIndex(22) * 3600 * 400;
    // The fixed seed repeats the same beats on every run with one standard library; the
    // distribution's mapping may differ between libraries.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> jitter(-60, 60);
    SampleIndex pos = 400;
    // An interval is 800 to 920 ms, at most 368 frames at 400 a second, so the last beat, placed
    // after this test, still falls inside the record.
    while (pos < d.m_nSamples - 400) {
      QrsBeatRecord b;
      b.nRR = 860 + jitter(rng);
      pos += MsToFrames(b.nRR);
      b.nPos = static_cast<std::int32_t>(pos);
      b.nHR = 60000 / b.nRR;
      // The list size is the index of the beat being built: beats 0, 61, 122 and so on are
      // ventricular.
      b.nClass = d.m_listQRS.size() % 61 == 0 ? BeatClass::Ventricular : BeatClass::Normal;
      if (d.m_listQRS.size() % 5003 < 3) b.nFlags = QrsBeatRecord::kFlagUserArtefact;
      d.m_listQRS.push_back(b);
    }
    // Marks spread over the day, in start order per type.
    const int types[] = {MarkType::Tachycardia, MarkType::Bradycardia, MarkType::Arrhythmia, MarkType::Rigid,
                         MarkType::Pause1,      MarkType::VSingle,     MarkType::SvSingle,   MarkType::VCouplet,
                         MarkType::StLead1,     MarkType::StLead2,     MarkType::Bookmark,   MarkType::VBigeminy};
    for (int t : types) {
      const int count = t == MarkType::VSingle ? 1500 : 400;
      const SampleIndex step = d.m_nSamples / count;
      for (int i = 0; i < count; ++i) {
        MarkRecord m;
        m.nType = static_cast<std::int16_t>(t);
        // The step is 23040 frames for VSingle and 86400 for the others, longer than the marks, so
        // marks of one type do not overlap. The list as a whole is not in start order.
        m.nStart = static_cast<std::int32_t>(i * step + t * 97);
        m.nDur = (t == MarkType::VSingle || t == MarkType::Pause1) ? 400 : 12000;
        m.nBeats = 1;
        d.m_listMarks.push_back(m);
      }
    }
    for (int i = 0; i < 60; ++i) {
      S_AD a;
      a.nTime = i * 24 * 60 * 400;
      a.nSys = 110 + i % 30;
      a.nDia = 70 + i % 20;
      a.nPulse = 70;
      d.m_listAD.push_back(a);
    }
  }
  // The document is given pointers to both services, so they are declared before it and destroyed
  // after it.
  SharedLocks locks;
  CDocumentAnalysis analysis;
  std::unique_ptr<CQuorvelDoc> doc;
};

// Built on the first call, which each benchmark makes before its timed loop.
DayRecord& Day() {
  static DayRecord day;
  return day;
}

void BM_MarkStatistics(benchmark::State& state) {
  CQuorvelDoc& doc = *Day().doc;
  for (auto _ : state) {
    doc.CalcMarkStatistics();
    benchmark::DoNotOptimize(doc.m_markStat[0][1]);
  }
  state.counters["beats"] = static_cast<double>(doc.m_listQRS.size());
  state.counters["marks"] = static_cast<double>(doc.m_listMarks.size());
}
BENCHMARK(BM_MarkStatistics)->Unit(benchmark::kMillisecond);

void BM_RebuildArtefactMarks(benchmark::State& state) {
  CQuorvelDoc& doc = *Day().doc;
  for (auto _ : state) doc.RebuildArtefactMarks();
}
BENCHMARK(BM_RebuildArtefactMarks)->Unit(benchmark::kMillisecond);

void BM_RhythmSearches(benchmark::State& state) {
  CQuorvelDoc& doc = *Day().doc;
  for (auto _ : state) {
    doc.SearchParasystole();
    doc.SearchRRJumps();
    benchmark::DoNotOptimize(doc.m_tsResult[0]);
  }
}
BENCHMARK(BM_RhythmSearches)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
