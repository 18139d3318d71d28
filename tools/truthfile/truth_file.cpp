#include "tools/truthfile/truth_file.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace truthfile {

namespace {

constexpr long kTolerance = 60;  // 150 ms
constexpr long kLeadIn = 4000;   // 10 s
constexpr long kTail = 1200;     // 3 s
constexpr long kNoiseBefore = 400;
constexpr long kNoiseAfter = 2000;

bool IsNumber(const std::string& s) {
  return !s.empty() && s.find_first_not_of("-0123456789") == std::string::npos;
}

// A frame or "-" (none).
bool ReadFrame(std::istringstream& s, long& out) {
  std::string word;
  if (!(s >> word)) return false;
  if (word == "-") {
    out = kNone;
    return true;
  }
  if (!IsNumber(word)) return false;
  out = std::strtol(word.c_str(), nullptr, 10);
  return true;
}

}  // namespace

std::optional<Truth> ReadTruth(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  Truth t;
  struct Wave {
    long pos, pOn, pOff, qrsOn, qrsOff, tEnd;
  };
  std::vector<Wave> waves;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string first;
    if (!(s >> first)) continue;
    if (first == "episode") {
      Episode e;
      if (!(s >> e.kind >> e.start >> e.length)) return std::nullopt;
      t.episodes.push_back(e);
    } else if (first == "wave") {
      Wave w{};
      if (!ReadFrame(s, w.pos) || !ReadFrame(s, w.pOn) || !ReadFrame(s, w.pOff) || !ReadFrame(s, w.qrsOn) ||
          !ReadFrame(s, w.qrsOff) || !ReadFrame(s, w.tEnd))
        return std::nullopt;
      waves.push_back(w);
    } else if (IsNumber(first)) {
      TruthBeat b;
      b.pos = std::strtol(first.c_str(), nullptr, 10);
      if (!(s >> b.cls)) return std::nullopt;
      t.beats.push_back(b);
    }
  }
  const auto byPos = [](const auto& a, const auto& b) { return a.pos < b.pos; };
  std::stable_sort(t.beats.begin(), t.beats.end(), byPos);
  std::stable_sort(waves.begin(), waves.end(), byPos);
  std::size_t w = 0;
  for (TruthBeat& b : t.beats) {
    while (w < waves.size() && waves[w].pos < b.pos) ++w;
    if (w < waves.size() && waves[w].pos == b.pos) {
      b.pOn = waves[w].pOn;
      b.pOff = waves[w].pOff;
      b.qrsOn = waves[w].qrsOn;
      b.qrsOff = waves[w].qrsOff;
      b.tEnd = waves[w].tEnd;
    }
  }
  return t;
}

std::optional<std::vector<DetectedBeat>> ReadBeats(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::vector<DetectedBeat> beats;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    DetectedBeat b;
    if (!(s >> b.pos)) continue;
    if (!(s >> b.cls)) return std::nullopt;
    long slot = 0, flags = 0;
    if (s >> slot >> flags >> b.p >> b.pq >> b.qrs >> b.qt) b.hasIntervals = true;
    beats.push_back(b);
  }
  std::stable_sort(beats.begin(), beats.end(), [](const auto& a, const auto& b) { return a.pos < b.pos; });
  return beats;
}

std::optional<std::vector<Mark>> ReadMarks(const std::string& path) {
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
  m_end = truth.beats.empty() ? 0 : truth.beats.back().pos - kTail;
  for (const Episode& e : truth.episodes)
    if (e.kind == "NOISE") m_excluded.emplace_back(e.start - kNoiseBefore, e.start + e.length + kNoiseAfter);
}

bool ScoredStretch::Scored(long pos) const {
  if (pos < kLeadIn || pos > m_end) return false;
  for (const auto& [begin, end] : m_excluded)
    if (pos >= begin && pos < end) return false;
  return true;
}

std::vector<long> MatchBeats(const std::vector<TruthBeat>& truth, const std::vector<DetectedBeat>& detected) {
  std::vector<char> used(detected.size(), 0);
  std::vector<long> match(truth.size(), -1);
  std::size_t lo = 0;
  for (std::size_t i = 0; i < truth.size(); ++i) {
    const long pos = truth[i].pos;
    while (lo < detected.size() && detected[lo].pos < pos - kTolerance) ++lo;
    long best = -1;
    for (std::size_t k = lo; k < detected.size() && detected[k].pos <= pos + kTolerance; ++k)
      if (!used[k] && (best < 0 || std::labs(detected[k].pos - pos) <
                                       std::labs(detected[static_cast<std::size_t>(best)].pos - pos)))
        best = static_cast<long>(k);
    if (best >= 0) used[static_cast<std::size_t>(best)] = 1;
    match[i] = best;
  }
  return match;
}

}  // namespace truthfile
