#pragma once
// The files the check tools compare: a generator truth file (`ecgsynth`)
// and the beat and mark lists of `kx7-analyze`.
//
// Truth file lines: "frame class" per beat; "wave frame pOn pOff qrsOn
// qrsOff tEnd" per beat (absolute frames, "-" for a missing P wave);
// "episode KIND start length" per episode. Unknown line kinds are skipped,
// so that older and newer files read alike.

#include <optional>
#include <string>
#include <vector>

namespace truthfile {

constexpr long kNone = -1;  // a wave boundary that does not exist

struct TruthBeat {
  long pos = 0;
  int cls = 0;
  // Wave boundaries (kNone when the truth file has no wave line for the
  // beat, or the beat has no such wave).
  long pOn = kNone, pOff = kNone, qrsOn = kNone, qrsOff = kNone, tEnd = kNone;
};

struct Episode {
  std::string kind;
  long start = 0, length = 0;
};

struct Truth {
  std::vector<TruthBeat> beats;  // in position order
  std::vector<Episode> episodes;
};
std::optional<Truth> ReadTruth(const std::string& path);

// A `kx7-analyze --beats` line: "frame class slot flags", with
// `--intervals` followed by "P PQ QRS QT" (frames, 0 = not measured).
struct DetectedBeat {
  long pos = 0;
  int cls = 0;
  bool hasIntervals = false;
  int p = 0, pq = 0, qrs = 0, qt = 0;
};
std::optional<std::vector<DetectedBeat>> ReadBeats(const std::string& path);  // in position order

// A `kx7-analyze --marks` line: "type start duration beats".
struct Mark {
  int type = 0;
  long start = 0, dur = 0, beats = 0;
};
std::optional<std::vector<Mark>> ReadMarks(const std::string& path);

// The stretches a detector cannot be scored on, left out on both sides:
// the first 10 s (the detector learns the leads), the last 3 s (detection
// runs about 2 s behind and the last beat is never stored) and each
// artefact burst (episode NOISE) with the 5 s after it, while the noise
// holds of the leads run out.
class ScoredStretch {
 public:
  explicit ScoredStretch(const Truth& truth);
  bool Scored(long pos) const;

 private:
  long m_end = 0;
  std::vector<std::pair<long, long>> m_excluded;
};

// For each truth beat the index of the detected beat matched to it within
// 60 frames (150 ms), nearest first, each detected beat used once; -1 for
// a missed beat.
std::vector<long> MatchBeats(const std::vector<TruthBeat>& truth, const std::vector<DetectedBeat>& detected);

}  // namespace truthfile
