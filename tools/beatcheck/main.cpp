// beatcheck: beat-by-beat comparison of a detector's beats with a truth file.
//
//   beatcheck TRUTH BEATS
//
// TRUTH is an `ecgsynth` truth file ("frame class" per beat, "episode KIND
// start length" per episode); BEATS is `kx7-analyze --beats` output ("frame
// class slot flags"). A beat matches a truth beat within 150 ms. As in the
// usual evaluation, stretches the detector cannot be scored on are left out
// on both sides: the first 10 s (the detector learns the leads), the last
// 3 s (detection runs about 2 s behind and the last beat is never stored)
// and each artefact burst (episode NOISE) with the 5 s after it, while the
// noise holds of the leads run out. Prints "Se=.. +P=.." on the first line,
// then the confusion of classes.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr long kTolerance = 60;  // 150 ms
constexpr long kLeadIn = 4000;   // 10 s
constexpr long kTail = 1200;     // 3 s
constexpr long kNoiseBefore = 400;
constexpr long kNoiseAfter = 2000;

struct Beat {
  long pos = 0;
  int cls = 0;
};
struct Range {
  long begin = 0, end = 0;
};

bool ReadTruth(const char* path, std::vector<Beat>& beats, std::vector<Range>& excluded) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string first;
    if (!(s >> first)) continue;
    if (first == "episode") {
      std::string kind;
      long start = 0, length = 0;
      if (!(s >> kind >> start >> length)) return false;
      if (kind == "NOISE") excluded.push_back({start - kNoiseBefore, start + length + kNoiseAfter});
      continue;
    }
    Beat b;
    b.pos = std::strtol(first.c_str(), nullptr, 10);
    if (!(s >> b.cls)) return false;
    beats.push_back(b);
  }
  return true;
}

bool ReadBeats(const char* path, std::vector<Beat>& beats) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    Beat b;
    if (!(s >> b.pos)) continue;
    if (!(s >> b.cls)) return false;
    beats.push_back(b);
  }
  return true;
}

std::string ClassName(int cls) {
  switch (cls) {
    case 0: return "0";
    case 1: return "N";
    case 2: return "B";
    case 3: return "S";
    case 4: return "V";
    case 5: return "F";
    case 6: return "P";
    case 16: return "A";
    case 17: return "?N";
    case 18: return "?V";
    case 19: return "?S";
    case 20: return "?A";
    default: return std::to_string(cls);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: beatcheck TRUTH BEATS\n");
    return 2;
  }
  std::vector<Beat> truth, test;
  std::vector<Range> excluded;
  if (!ReadTruth(argv[1], truth, excluded)) {
    std::fprintf(stderr, "beatcheck: cannot read the truth file %s\n", argv[1]);
    return 1;
  }
  if (!ReadBeats(argv[2], test)) {
    std::fprintf(stderr, "beatcheck: cannot read the beat file %s\n", argv[2]);
    return 1;
  }
  const auto byPos = [](const Beat& a, const Beat& b) { return a.pos < b.pos; };
  std::sort(truth.begin(), truth.end(), byPos);
  std::sort(test.begin(), test.end(), byPos);
  const long end = truth.empty() ? 0 : truth.back().pos - kTail;
  const auto scored = [&](long pos) {
    if (pos < kLeadIn || pos > end) return false;
    for (const Range& r : excluded)
      if (pos >= r.begin && pos < r.end) return false;
    return true;
  };

  std::vector<char> used(test.size(), 0);
  std::map<int, std::map<std::string, long>> confusion;
  long tp = 0, fn = 0, fp = 0, skippedTruth = 0, skippedTest = 0;
  std::size_t lo = 0;
  for (const Beat& t : truth) {
    while (lo < test.size() && test[lo].pos < t.pos - kTolerance) ++lo;
    long best = -1;
    for (std::size_t k = lo; k < test.size() && test[k].pos <= t.pos + kTolerance; ++k)
      if (!used[k] && (best < 0 || std::labs(test[k].pos - t.pos) < std::labs(test[best].pos - t.pos)))
        best = static_cast<long>(k);
    if (best >= 0) used[static_cast<std::size_t>(best)] = 1;
    if (!scored(t.pos)) {
      ++skippedTruth;
      continue;
    }
    if (best >= 0) {
      ++tp;
      ++confusion[t.cls][ClassName(test[static_cast<std::size_t>(best)].cls)];
    } else {
      ++fn;
      ++confusion[t.cls]["miss"];
    }
  }
  for (std::size_t k = 0; k < test.size(); ++k) {
    if (used[k]) continue;
    if (!scored(test[k].pos)) {
      ++skippedTest;
      continue;
    }
    ++fp;
  }
  const double se = tp + fn ? 100.0 * tp / (tp + fn) : 0.0;
  const double ppv = tp + fp ? 100.0 * tp / (tp + fp) : 0.0;
  std::printf("Se=%.2f +P=%.2f\n", se, ppv);
  std::printf("matched %ld missed %ld extra %ld (left out: %ld truth, %ld detected beats)\n", tp, fn, fp,
              skippedTruth, skippedTest);
  std::printf("truth \\ detected:");
  std::vector<std::string> columns;
  for (const auto& [cls, row] : confusion)
    for (const auto& [name, n] : row)
      if (std::find(columns.begin(), columns.end(), name) == columns.end()) columns.push_back(name);
  std::sort(columns.begin(), columns.end());
  for (const std::string& c : columns) std::printf(" %7s", c.c_str());
  std::printf("\n");
  for (const auto& [cls, row] : confusion) {
    std::printf("%16s:", ClassName(cls).c_str());
    for (const std::string& c : columns) {
      const auto it = row.find(c);
      std::printf(" %7ld", it == row.end() ? 0L : it->second);
    }
    std::printf("\n");
  }
  return 0;
}
