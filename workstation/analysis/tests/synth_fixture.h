#pragma once
// Generated ECG fixtures for the analysis tests.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/ecgsynth/synth_model.h"

struct SynthSignal {
  ecgsynth::Options options;
  ecgsynth::Schedule schedule;
  std::vector<std::int16_t> frames;  // interleaved, 3 per frame
  std::int64_t FrameCount() const { return static_cast<std::int64_t>(frames.size() / 3); }
};

SynthSignal MakeSignal(double minutes, std::uint32_t seed, bool events = true);

// A temporary folder removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// Writes `frames` as a record file (layout P) at `path`.
void WriteRecord(const std::filesystem::path& path, const std::vector<std::int16_t>& frames);

// Detected positions (fiducial frames) against truth beats: how many truth
// beats between `from` and `to` found a detection within 60 frames, how
// many were missed, and how many detections in that stretch matched none.
struct MatchCount {
  int matched = 0, missed = 0, extra = 0;
};
MatchCount MatchBeats(const std::vector<ecgsynth::TruthBeat>& truth, const std::vector<std::int64_t>& detected,
                      std::int64_t from, std::int64_t to);
