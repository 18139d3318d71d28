/*
 * Turns truth beats into beat records, runs the detector over them in a temporary document and
 * compares the resulting marks with the AF episodes as half-open frame intervals. TruthBeats feeds
 * MarkAFib, whose marks go to Score together with the same truth. A Tally holds raw sums, and
 * percentages are worked out on request, so adding tallies weights a combined figure by duration
 * and count instead of averaging records.
 */
#include "tools/afib-eval/afib_eval.h"

#include <algorithm>
#include <cstdio>

#include "workstation/analysis/analysers_factory.h"
#include "workstation/analysis/calc_merge.h"
#include "workstation/core/mark_types.h"
#include "workstation/core/quorvel_doc.h"

namespace afibeval {

namespace {

struct Span {
  std::int64_t begin, end;
};

// Spans clipped to [from, to), sorted, overlapping ones joined.
std::vector<Span> Normalise(std::vector<Span> spans, std::int64_t from, std::int64_t to) {
  for (Span& s : spans) {
    s.begin = std::max(s.begin, from);
    s.end = std::min(s.end, to);
  }
  // A span wholly outside the range leaves the clipping with its end at or before its begin;
  // dropping it keeps negative lengths out of the sums.
  std::erase_if(spans, [](const Span& s) { return s.end <= s.begin; });
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
  std::vector<Span> out;
  // Spans that merely touch are joined too: [0, 10) and [10, 20) count as one episode.
  for (const Span& s : spans) {
    if (!out.empty() && s.begin <= out.back().end)
      out.back().end = std::max(out.back().end, s.end);
    else
      out.push_back(s);
  }
  return out;
}

std::int64_t Length(const std::vector<Span>& spans) {
  std::int64_t n = 0;
  for (const Span& s : spans) n += s.end - s.begin;
  return n;
}

// Both lists must come from Normalise. j never moves back, since a span of b that ends before s
// also ends before later spans of a; k scans ahead separately because one span of b can reach into
// several of a.
std::int64_t Overlap(const std::vector<Span>& a, const std::vector<Span>& b) {
  std::int64_t n = 0;
  std::size_t j = 0;
  for (const Span& s : a) {
    while (j < b.size() && b[j].end <= s.begin) ++j;
    for (std::size_t k = j; k < b.size() && b[k].begin < s.end; ++k)
      n += std::min(s.end, b[k].end) - std::max(s.begin, b[k].begin);
  }
  return n;
}

// How many spans of `a` overlap at least one span of `b` (both sorted and
// joined).
int Touching(const std::vector<Span>& a, const std::vector<Span>& b) {
  int n = 0;
  std::size_t j = 0;
  for (const Span& s : a) {
    while (j < b.size() && b[j].end <= s.begin) ++j;
    if (j < b.size() && b[j].begin < s.end) ++n;
  }
  return n;
}

double Percent(std::int64_t num, std::int64_t den) { return den > 0 ? 100.0 * double(num) / double(den) : -1.0; }

}  // namespace

std::vector<QrsBeatRecord> TruthBeats(const truthfile::Truth& truth) {
  std::vector<truthfile::Beat> sorted = truth.beats;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const truthfile::Beat& a, const truthfile::Beat& b) { return a.pos < b.pos; });
  std::vector<QrsBeatRecord> beats;
  beats.reserve(sorted.size());
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    const std::int64_t d = sorted[i].pos - sorted[i - 1].pos;
    // Drops a repeated position: 400, 720, 720, 1120 gives beats at 720 and 1120 with R-R 800 and
    // 1000 ms.
    if (d <= 0) continue;
    QrsBeatRecord b;
    b.nPos = static_cast<std::int32_t>(sorted[i].pos);
    // The cap keeps a huge gap from changing value in the narrowing to 32 bits.
    b.nRR = static_cast<std::int32_t>(std::min<std::int64_t>(FramesToMs(d), 1 << 30));
    b.nClass = BeatClass::Normal;
    b.nShab = QrsBeatRecord::kShabNone;
    if (!beats.empty()) beats.back().nRRNext = b.nRR;
    beats.push_back(b);
  }
  // The last beat has no successor, so its own R-R stands in for the next one.
  if (!beats.empty()) beats.back().nRRNext = beats.back().nRR;
  return beats;
}

std::vector<MarkRecord> MarkAFib(const std::vector<QrsBeatRecord>& beats, const AFibWeights& weights) {
  // Declaration order matters: each object here is built on the one before, and destruction in
  // reverse removes the dependents first.
  SharedLocks locks;
  DocumentServices services;
  services.locks = &locks;
  CQuorvelDoc doc(services);
  const std::unique_ptr<IBeatAnalysers> analysers = MakeBeatAnalysersFactory(weights)(doc);
  std::vector<MarkRecord> marks;
  for (const QrsBeatRecord& b : beats) {
    const MarkRecord m = analysers->AddBeat(b);
    if (m.nType != 0) marks.push_back(m);
  }
  // A mark can still come out after the last beat, so it is collected before the merge.
  const MarkRecord last = analysers->Finish();
  if (last.nType != 0) marks.push_back(last);
  std::vector<QrsBeatRecord> list = beats;
  MergeCalculatedRecords(list, marks, doc);
  // Read back from the document, not from `marks`, so that the merge's follow-up counts in the
  // score.
  std::vector<MarkRecord> af;
  for (const MarkRecord& m : doc.m_listMarks)
    if (m.nType == MarkType::Arrhythmia) af.push_back(m);
  return af;
}

double Tally::DurationSe() const { return Percent(hit, af); }
double Tally::DurationPP() const { return Percent(hit, marked); }
// marked - hit is the time marked wrongly: with 18 minutes not AF, 6 marked and 4 hit, this is 16
// / 18, or 88.9%.
double Tally::DurationSp() const { return Percent(other - (marked - hit), other); }
double Tally::EpisodeSe() const { return Percent(episodesFound, episodes); }
double Tally::EpisodePP() const { return Percent(marksTrue, marks); }

Tally& Tally::operator+=(const Tally& o) {
  af += o.af;
  other += o.other;
  marked += o.marked;
  hit += o.hit;
  episodes += o.episodes;
  episodesFound += o.episodesFound;
  marks += o.marks;
  marksTrue += o.marksTrue;
  return *this;
}

Tally Score(const truthfile::Truth& truth, const std::vector<MarkRecord>& marks) {
  // Scored up to the last beat: an episode that runs on past it (to the
  // signal's end, or cut off by the end of a generated record) has no beats
  // there for the detector to see.
  std::int64_t end = 0;
  for (const truthfile::Beat& b : truth.beats) end = std::max(end, b.pos);
  std::vector<Span> af, marked;
  for (const truthfile::Episode& e : truth.episodes)
    if (e.kind == "AF") af.push_back({e.start, e.End()});
  for (const MarkRecord& m : marks) marked.push_back({m.nStart, std::int64_t(m.nStart) + m.nDur});
  // Clipping comes before counting, so AF from 2 to 8 minutes enters as an episode of 5 to 8.
  af = Normalise(std::move(af), kLeadIn, end);
  marked = Normalise(std::move(marked), kLeadIn, end);

  Tally t;
  t.af = Length(af);
  // A record that ends within the lead-in has no scored time, and the max keeps this at 0.
  t.other = std::max<std::int64_t>(0, end - kLeadIn) - t.af;
  t.marked = Length(marked);
  t.hit = Overlap(af, marked);
  t.episodes = static_cast<int>(af.size());
  // Counted from both sides, as the numbers can differ: one mark across two episodes finds both
  // but is a single true mark.
  t.episodesFound = Touching(af, marked);
  t.marks = static_cast<int>(marked.size());
  t.marksTrue = Touching(marked, af);
  return t;
}

std::string FormatLine(std::string_view name, const Tally& t, int digits) {
  std::string line(name);
  const auto add = [&](const char* label, double v) {
    char buf[48];
    if (v < 0)
      std::snprintf(buf, sizeof buf, " %s=-", label);
    else
      std::snprintf(buf, sizeof buf, " %s=%.*f", label, digits, v);
    line += buf;
  };
  add("dSe", t.DurationSe());
  add("dPP", t.DurationPP());
  add("dSp", t.DurationSp());
  add("eSe", t.EpisodeSe());
  add("ePP", t.EpisodePP());
  return line;
}

}  // namespace afibeval
