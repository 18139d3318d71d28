#pragma once
// The lists `kx7-analyze` writes and what the check tools need to compare
// them with a truth file: the stretches that are scored and the matching of
// detected beats to truth beats.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "tools/truthfile/truth_file.h"

namespace truthfile {

// The generator's wave lines of a truth file, "wave POSITION P-ON P-OFF
// QRS-ON QRS-OFF T-END": the boundaries of a beat's waves in absolute
// frames, "-" (kNoWave) for a wave the beat lacks.
struct Wave {
  static constexpr std::int64_t kNoWave = -1;
  std::int64_t pos = 0;
  std::int64_t pOn = kNoWave, pOff = kNoWave, qrsOn = kNoWave, qrsOff = kNoWave, tEnd = kNoWave;
};
// The wave lines of a (plain) truth file; nothing when it cannot be read or
// a wave line is malformed.
std::optional<std::vector<Wave>> ReadWaves(const std::filesystem::path& path);

// A `kx7-analyze --beats` line: "frame class slot flags", with
// `--intervals` followed by "P PQ QRS QT" (frames, 0 = not measured).
struct DetectedBeat {
  std::int64_t pos = 0;
  int cls = 0;
  bool hasIntervals = false;
  int p = 0, pq = 0, qrs = 0, qt = 0;
};
std::optional<std::vector<DetectedBeat>> ReadBeats(const std::filesystem::path& path);  // in position order

// A `kx7-analyze --marks` line: "type start duration beats".
struct Mark {
  int type = 0;
  std::int64_t start = 0, dur = 0, beats = 0;
};
std::optional<std::vector<Mark>> ReadMarks(const std::filesystem::path& path);

// The stretches a detector cannot be scored on, left out on both sides:
// the first 10 s (the detector learns the leads), the last 3 s (detection
// runs about 2 s behind and the last beat is never stored) and each
// artefact burst (episode NOISE) with the 5 s after it, while the noise
// holds of the leads run out.
class ScoredStretch {
 public:
  explicit ScoredStretch(const Truth& truth);
  bool Scored(std::int64_t pos) const;

 private:
  std::int64_t m_end = 0;
  std::vector<std::pair<std::int64_t, std::int64_t>> m_excluded;
};

// For each truth beat (in position order) the index of the detected beat
// matched to it within 60 frames (150 ms), nearest first, each detected
// beat used once; -1 for a missed beat.
std::vector<long> MatchBeats(const std::vector<Beat>& truth, const std::vector<DetectedBeat>& detected);

// For each truth beat the wave line at its position, or nullptr.
std::vector<const Wave*> WavesOfBeats(const Truth& truth, const std::vector<Wave>& waves);

}  // namespace truthfile
