/*
 * Reads wave, beat and mark lists line by line into vectors and relates them to a parsed truth.
 * The readers return nothing both when the file cannot be opened and when a line is malformed, so
 * a caller cannot tell the two apart. MatchBeats sweeps both of its lists once and needs ascending
 * positions; ReadBeats sorts its result for that, while truth beats stay in file order.
 * ScoredStretch is built once from a truth and then answers for single positions.
 */
#include "tools/truthfile/analysis_lists.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace truthfile {

namespace {

constexpr std::int64_t kTolerance = 60;  // 150 ms
constexpr std::int64_t kLeadIn = 4000;   // 10 s
constexpr std::int64_t kTail = 1200;     // 3 s
constexpr std::int64_t kNoiseBefore = 400;
constexpr std::int64_t kNoiseAfter = 2000;

}  // namespace

std::optional<std::vector<Wave>> ReadWaves(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::vector<Wave> waves;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string word;
    if (!(s >> word) || word != "wave") continue;
    Wave w;
    std::int64_t* fields[] = {&w.pos, &w.pOn, &w.pOff, &w.qrsOn, &w.qrsOff, &w.tEnd};
    for (int k = 0; k < 6; ++k) {
      if (!(s >> word)) return std::nullopt;
      // Only the wave boundaries may be "-" and keep their default; in the position field "-"
      // reaches strtoll, converts nothing and refuses the file.
      if (k > 0 && word == "-") continue;
      char* end = nullptr;
      *fields[k] = std::strtoll(word.c_str(), &end, 10);
      // The whole word must be used up, so "12x" is refused rather than read as 12.
      if (end == word.c_str() || *end != '\0') return std::nullopt;
    }
    waves.push_back(w);
  }
  return waves;
}

std::optional<std::vector<DetectedBeat>> ReadBeats(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::vector<DetectedBeat> beats;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    DetectedBeat b;
    // A line that does not start with a number is skipped, but one that does must also have a
    // class or the whole file is refused.
    if (!(s >> b.pos)) continue;
    if (!(s >> b.cls)) return std::nullopt;
    long slot = 0, flags = 0;
    // Slot and flags are read only to step over them. If the chain stops early, some interval
    // fields may already be filled, so they count only when hasIntervals is set.
    if (s >> slot >> flags >> b.p >> b.pq >> b.qrs >> b.qt) b.hasIntervals = true;
    beats.push_back(b);
  }
  std::stable_sort(beats.begin(), beats.end(), [](const auto& a, const auto& b) { return a.pos < b.pos; });
  return beats;
}

std::optional<std::vector<Mark>> ReadMarks(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::vector<Mark> marks;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    Mark m;
    if (!(s >> m.type)) continue;
    if (!(s >> m.start >> m.dur >> m.beats)) return std::nullopt;
    marks.push_back(m);
  }
  return marks;
}

ScoredStretch::ScoredStretch(const Truth& truth) {
  // Without beats the end is 0, which lies before the lead-in, so no position is scored. With the
  // last beat at 10000 the end is 8800, itself still scored.
  m_end = truth.beats.empty() ? 0 : truth.beats.back().pos - kTail;
  // A burst at 5000 lasting 300 frames excludes 4600 up to but not including 7300.
  for (const Episode& e : truth.episodes)
    if (e.kind == "NOISE") m_excluded.emplace_back(e.start - kNoiseBefore, e.End() + kNoiseAfter);
}

bool ScoredStretch::Scored(std::int64_t pos) const {
  if (pos < kLeadIn || pos > m_end) return false;
  for (const auto& [begin, end] : m_excluded)
    if (pos >= begin && pos < end) return false;
  return true;
}

std::vector<long> MatchBeats(const std::vector<Beat>& truth, const std::vector<DetectedBeat>& detected) {
  std::vector<char> used(detected.size(), 0);
  std::vector<long> match(truth.size(), -1);
  std::size_t lo = 0;
  const auto distance = [](std::int64_t a, std::int64_t b) { return a > b ? a - b : b - a; };
  for (std::size_t i = 0; i < truth.size(); ++i) {
    // Truth positions ascend, so a detection too early for this beat is too early for the later
    // ones as well and `lo` never has to move back.
    const std::int64_t pos = truth[i].pos;
    while (lo < detected.size() && detected[lo].pos < pos - kTolerance) ++lo;
    long best = -1;
    // Truth beats choose in order: with truth at 1000 and 1050 and one detection at 1030, the beat
    // at 1000 takes it and 1050 is missed. On equal distance the earlier detection stays.
    for (std::size_t k = lo; k < detected.size() && detected[k].pos <= pos + kTolerance; ++k)
      if (!used[k] && (best < 0 || distance(detected[k].pos, pos) <
                                       distance(detected[static_cast<std::size_t>(best)].pos, pos)))
        best = static_cast<long>(k);
    if (best >= 0) used[static_cast<std::size_t>(best)] = 1;
    match[i] = best;
  }
  return match;
}

std::vector<const Wave*> WavesOfBeats(const Truth& truth, const std::vector<Wave>& waves) {
  std::map<std::int64_t, const Wave*> byPos;
  // The first wave line at a position wins, since emplace ignores later duplicates. The result
  // points into `waves`, which must outlive it unchanged.
  for (const Wave& w : waves) byPos.emplace(w.pos, &w);
  std::vector<const Wave*> out(truth.beats.size(), nullptr);
  for (std::size_t i = 0; i < truth.beats.size(); ++i) {
    const auto it = byPos.find(truth.beats[i].pos);
    if (it != byPos.end()) out[i] = it->second;
  }
  return out;
}

}  // namespace truthfile
