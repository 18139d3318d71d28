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
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/truthfile/analysis_lists.h"

namespace {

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
  std::optional<truthfile::Truth> truthFile = truthfile::ReadTruth(argv[1]);
  if (!truthFile) {
    std::fprintf(stderr, "beatcheck: cannot read the truth file %s\n", argv[1]);
    return 1;
  }
  const std::optional<std::vector<truthfile::DetectedBeat>> testFile = truthfile::ReadBeats(argv[2]);
  if (!testFile) {
    std::fprintf(stderr, "beatcheck: cannot read the beat file %s\n", argv[2]);
    return 1;
  }
  std::vector<truthfile::Beat>& truth = truthFile->beats;
  std::stable_sort(truth.begin(), truth.end(), [](const auto& a, const auto& b) { return a.pos < b.pos; });
  const std::vector<truthfile::DetectedBeat>& test = *testFile;
  const truthfile::ScoredStretch stretch(*truthFile);
  const std::vector<long> match = truthfile::MatchBeats(truth, test);

  std::vector<char> used(test.size(), 0);
  std::map<int, std::map<std::string, long>> confusion;
  long tp = 0, fn = 0, fp = 0, skippedTruth = 0, skippedTest = 0;
  for (std::size_t i = 0; i < truth.size(); ++i) {
    const long best = match[i];
    if (best >= 0) used[static_cast<std::size_t>(best)] = 1;
    if (!stretch.Scored(truth[i].pos)) {
      ++skippedTruth;
      continue;
    }
    if (best >= 0) {
      ++tp;
      ++confusion[truth[i].cls][ClassName(test[static_cast<std::size_t>(best)].cls)];
    } else {
      ++fn;
      ++confusion[truth[i].cls]["miss"];
    }
  }
  for (std::size_t k = 0; k < test.size(); ++k) {
    if (used[k]) continue;
    if (!stretch.Scored(test[k].pos)) {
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
