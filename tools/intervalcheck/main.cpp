// intervalcheck: errors of the measured P width, P-Q, QRS width and Q-T
// against the wave boundaries of a generator truth file.
//
//   intervalcheck TRUTH BEATS
//
// TRUTH is an `ecgsynth` truth file with wave lines; BEATS is the output of
// `kx7-analyze --beats FILE --intervals`. Beats are matched as `beatcheck`
// matches them and scored outside the same left-out stretches; the
// intervals are scored on the normal beats (class 1 in the truth), as an
// electrocardiograph measures them on the dominant beat. The true
// intervals: P = P end - P onset, PQ = QRS onset - P onset, QRS = QRS end -
// QRS onset, QT = T end - QRS onset. A wave that a neighbour overlaps is
// not scored, as nobody can measure it: a P wave that begins before the
// previous T wave ends, a T wave that ends after the next beat begins.
// Prints one line per measure and band
// of the truth R-R before the beat:
//
//   QT 600-800 mean=-3.1 sd=8.2 n=1234 found=99.1%
//
// mean and sd of measured - true (ms) over the beats where the interval was
// measured (n); found = n / the scored beats that have the wave.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tools/truthfile/analysis_lists.h"

namespace {

constexpr double kMsPerFrame = 2.5;
constexpr int kNormal = 1;

struct Band {
  const char* name;
  double from, to;  // R-R before, ms
};
constexpr Band kBands[] = {{"all", 0, 1e9},       {"400-600", 400, 600},   {"600-800", 600, 800},
                           {"800-1000", 800, 1000}, {"1000-1400", 1000, 1400}};
constexpr int kBandCount = sizeof kBands / sizeof kBands[0];

struct Tally {
  long expected = 0, n = 0;
  double sum = 0, sumSq = 0;
  void Add(double error) {
    ++n;
    sum += error;
    sumSq += error * error;
  }
};

enum Measure { kP, kPQ, kQRS, kQT, kMeasures };
constexpr const char* kNames[kMeasures] = {"P", "PQ", "QRS", "QT"};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: intervalcheck TRUTH BEATS\n");
    return 2;
  }
  std::optional<truthfile::Truth> truth = truthfile::ReadTruth(argv[1]);
  if (!truth) {
    std::fprintf(stderr, "intervalcheck: cannot read the truth file %s\n", argv[1]);
    return 1;
  }
  const std::optional<std::vector<truthfile::DetectedBeat>> beats = truthfile::ReadBeats(argv[2]);
  if (!beats) {
    std::fprintf(stderr, "intervalcheck: cannot read the beat file %s\n", argv[2]);
    return 1;
  }
  std::stable_sort(truth->beats.begin(), truth->beats.end(), [](const auto& a, const auto& b) { return a.pos < b.pos; });
  const std::vector<long> match = truthfile::MatchBeats(truth->beats, *beats);
  const std::optional<std::vector<truthfile::Wave>> waveLines = truthfile::ReadWaves(argv[1]);
  if (!waveLines) {
    std::fprintf(stderr, "intervalcheck: cannot read the wave lines of %s\n", argv[1]);
    return 1;
  }
  const std::vector<const truthfile::Wave*> waves = truthfile::WavesOfBeats(*truth, *waveLines);
  const truthfile::ScoredStretch stretch(*truth);
  Tally tally[kMeasures][kBandCount];
  bool anyWaves = false, anyIntervals = false;
  constexpr std::int64_t kNoWave = truthfile::Wave::kNoWave;
  for (std::size_t i = 1; i < truth->beats.size(); ++i) {
    if (!waves[i] || !waves[i - 1]) continue;
    const truthfile::Wave& t = *waves[i];
    anyWaves = true;
    if (truth->beats[i].cls != kNormal || match[i] < 0 || !stretch.Scored(t.pos)) continue;
    const truthfile::DetectedBeat& d = (*beats)[static_cast<std::size_t>(match[i])];
    anyIntervals |= d.hasIntervals;
    const double rr = static_cast<double>(t.pos - truth->beats[i - 1].pos) * kMsPerFrame;
    const bool hasP = t.pOn != kNoWave && t.pOn > waves[i - 1]->tEnd;
    bool tClear = true;
    if (i + 1 < truth->beats.size() && waves[i + 1]) {
      const truthfile::Wave& next = *waves[i + 1];
      tClear = t.tEnd < (next.pOn != kNoWave ? next.pOn : next.qrsOn);
    }
    const struct {
      bool exists;
      std::int64_t truthFrames;
      int measured;
    } m[kMeasures] = {{hasP, t.pOff - t.pOn, d.p},
                      {hasP, t.qrsOn - t.pOn, d.pq},
                      {true, t.qrsOff - t.qrsOn, d.qrs},
                      {tClear, t.tEnd - t.qrsOn, d.qt}};
    for (int b = 0; b < kBandCount; ++b) {
      if (rr < kBands[b].from || rr >= kBands[b].to) continue;
      for (int k = 0; k < kMeasures; ++k) {
        if (!m[k].exists) continue;
        ++tally[k][b].expected;
        if (m[k].measured > 0) tally[k][b].Add(static_cast<double>(m[k].measured - m[k].truthFrames) * kMsPerFrame);
      }
    }
  }
  if (!anyWaves) {
    std::fprintf(stderr, "intervalcheck: %s has no wave lines\n", argv[1]);
    return 1;
  }
  if (!anyIntervals) {
    std::fprintf(stderr, "intervalcheck: %s has no intervals (kx7-analyze --intervals)\n", argv[2]);
    return 1;
  }
  for (int k = 0; k < kMeasures; ++k)
    for (int b = 0; b < kBandCount; ++b) {
      const Tally& t = tally[k][b];
      const double mean = t.n ? t.sum / t.n : 0.0;
      const double sd = t.n > 1 ? std::sqrt(std::max(0.0, (t.sumSq - t.sum * mean) / (t.n - 1))) : 0.0;
      const double found = t.expected ? 100.0 * t.n / t.expected : 0.0;
      std::printf("%s %s mean=%.1f sd=%.1f n=%ld found=%.1f%%\n", kNames[k], kBands[b].name, mean, sd, t.n, found);
    }
  return 0;
}
