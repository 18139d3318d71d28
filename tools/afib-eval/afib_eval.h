#pragma once
// Measures the atrial-fibrillation detector on a truth file's beat series:
// the beats go through the calculation's own per-beat analysers and the
// merge into a document (which runs the follow-up of every type-12 mark),
// and the document's type-12 marks are scored against the truth's AF
// episodes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/truthfile/truth_file.h"
#include "workstation/core/units.h"
#include "workstation/analysis/afib_features.h"
#include "workstation/core/records.h"

namespace afibeval {

// The first five minutes of a record are not scored.
inline constexpr std::int64_t kLeadIn = 5 * 60 * kSampleRate;

// The beat records the calculation would hand to the per-beat analysers
// for the truth's beats: usable beats of class normal at the truth's
// positions, R-R (ms) from the positions. The first beat, which has no
// R-R, is left out, as are beats at the position of the one before.
std::vector<QrsBeatRecord> TruthBeats(const truthfile::Truth& truth);

// The type-12 marks of a document that calculated `beats` with `weights`.
std::vector<MarkRecord> MarkAFib(const std::vector<QrsBeatRecord>& beats, const AFibWeights& weights);

// Durations in frames over the scored part of a record, and episode counts.
struct Tally {
  std::int64_t af = 0;      // truth AF
  std::int64_t other = 0;   // truth not AF
  std::int64_t marked = 0;  // marked AF
  std::int64_t hit = 0;     // marked and truth AF
  int episodes = 0;         // truth AF episodes
  int episodesFound = 0;    // ... overlapped by a mark
  int marks = 0;            // marks
  int marksTrue = 0;        // ... overlapping a truth AF episode

  // Percentages; negative where the denominator is 0.
  double DurationSe() const;
  double DurationPP() const;
  double DurationSp() const;
  double EpisodeSe() const;
  double EpisodePP() const;
  Tally& operator+=(const Tally& o);
};

// Scores `marks` against the AF episodes (kind "AF") of `truth`, from
// kLeadIn to the truth's last beat.
Tally Score(const truthfile::Truth& truth, const std::vector<MarkRecord>& marks);

// "NAME dSe=97.1 dPP=95.0 dSp=99.2 eSe=100.0 ePP=85.7" ("-" for a figure
// without a denominator), with `digits` decimals.
std::string FormatLine(std::string_view name, const Tally& t, int digits = 1);

}  // namespace afibeval
