/*
 * Reads truth files into records and cuts each record's beats into examples with fractional
 * targets. LoadRecords stores the truth with the beats derived from it; RecordExamples marks the
 * beats inside AF and then slides a window over the series.
 */
#include "tools/afib-train/real_series.h"

#include <algorithm>

#include "tools/afib-eval/afib_eval.h"

namespace afibtrain {

// Records are appended as they are read, so after a failure `out` still holds those before the bad
// file.
bool LoadRecords(const std::vector<std::filesystem::path>& files, std::vector<SeriesRecord>& out,
                 std::string& error) {
  for (const auto& file : files) {
    SeriesRecord r;
    std::string why;
    auto truth = truthfile::ReadTruth(file, &why);
    if (!truth) {
      error = file.string() + ": " + why;
      return false;
    }
    r.name = truthfile::RecordName(file);
    r.truth = std::move(*truth);
    r.beats = afibeval::TruthBeats(r.truth);
    out.push_back(std::move(r));
  }
  return true;
}

std::vector<Example> RecordExamples(const SeriesRecord& record, int stride) {
  // AF spans in position order.
  std::vector<std::pair<std::int64_t, std::int64_t>> af;
  for (const auto& e : record.truth.episodes)
    if (e.kind == "AF") af.emplace_back(e.start, e.End());
  std::sort(af.begin(), af.end());
  std::vector<std::uint8_t> inAF(record.beats.size(), 0);
  std::size_t k = 0;
  // One forward sweep over both lists, which relies on ascending beat positions; a beat exactly at
  // an episode's end counts as outside.
  for (std::size_t i = 0; i < record.beats.size(); ++i) {
    const std::int64_t p = record.beats[i].nPos;
    while (k < af.size() && af[k].second <= p) ++k;
    inAF[i] = k < af.size() && af[k].first <= p;
  }

  std::vector<Example> out;
  const std::size_t n = record.beats.size();
  // The index of the window's last beat: stride 4 gives 15, 19, 23. The stride must be positive.
  for (std::size_t last = kAFibWindow - 1; last < n; last += static_cast<std::size_t>(stride)) {
    AFibWindowRR rr;
    int afBeats = 0;
    for (int j = 0; j < kAFibWindow; ++j) {
      const std::size_t i = last + 1 - kAFibWindow + static_cast<std::size_t>(j);
      rr[static_cast<std::size_t>(j)] = record.beats[i].nRR;
      afBeats += inAF[i];
    }
    // 8 AF beats of 16 give the target 0.5.
    Example e;
    if (!MakeExample(rr, double(afBeats) / kAFibWindow, e)) continue;
    out.push_back(e);
  }
  return out;
}

}  // namespace afibtrain
