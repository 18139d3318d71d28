/*
 * Produces generated ECG signals, puts them on disk as record files and scores detected beats
 * against the generator's truth. The schedule is made first and the samples are rendered from it,
 * so the truth beats and the frames of one SynthSignal belong together.
 */
#include "workstation/analysis/tests/synth_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "workstation/core/record_writer.h"

SynthSignal MakeSignal(double minutes, std::uint32_t seed, bool events) {
  SynthSignal s;
  s.options.minutes = minutes;
  s.options.seed = seed;
  s.options.events = events;
  s.schedule = ecgsynth::MakeSchedule(s.options);
  s.frames = ecgsynth::RenderAll(s.schedule, s.options);
  return s;
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "analysis-test-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, hence the writable buffer.
  char* made = mkdtemp(tmpl.data());
  if (!made) throw std::runtime_error("mkdtemp failed");
  m_path = made;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

void WriteRecord(const std::filesystem::path& path, const std::vector<std::int16_t>& frames) {
  RecordFileSpec spec;
  spec.startTime = 1710226800;  // 2024-03-12
  std::error_code ec;
  ASSERT_TRUE(WriteRecordFile(path, spec, frames, &ec)) << ec.message();
}

MatchCount MatchBeats(const std::vector<ecgsynth::TruthBeat>& truth, const std::vector<std::int64_t>& detected,
                      std::int64_t from, std::int64_t to) {
  // Both lists must ascend, since lo only moves forward. A detection serves one truth beat: with
  // truth at 1000 and 1100 and a single detection at 1050, the first takes it and the second is
  // missed.
  MatchCount c;
  std::vector<char> used(detected.size(), 0);
  std::size_t lo = 0;
  for (const ecgsynth::TruthBeat& t : truth) {
    while (lo < detected.size() && detected[lo] < t.pos - 60) ++lo;
    bool hit = false;
    for (std::size_t k = lo; k < detected.size() && detected[k] <= t.pos + 60; ++k) {
      if (!used[k]) {
        used[k] = 1;
        hit = true;
        break;
      }
    }
    // Checked only after the search, so a truth beat just outside the range still claims its
    // detection, which would otherwise count as extra.
    if (t.pos < from || t.pos > to) continue;
    if (hit)
      ++c.matched;
    else
      ++c.missed;
  }
  for (std::size_t k = 0; k < detected.size(); ++k)
    if (!used[k] && detected[k] >= from && detected[k] <= to) ++c.extra;
  return c;
}
