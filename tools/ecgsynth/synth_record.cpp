/*
 * Writes a schedule as a record file: it opens the writer with the start and sleep times, appends
 * the signal piece by piece and commits at the end. A failed step returns false at once, before
 * Commit().
 */
#include "tools/ecgsynth/synth_record.h"

#include <algorithm>
#include <vector>

#include "workstation/core/record_writer.h"

namespace ecgsynth {

bool WriteSynthRecord(const std::filesystem::path& path, const Schedule& schedule, const Options& options,
                      std::int64_t startTime, std::error_code* ec) {
  RecordFileSpec spec;
  spec.startTime = startTime;
  if (schedule.sleepLength > 0) {
    spec.patient.nSleepStart = static_cast<std::int32_t>(startTime + schedule.sleepStart / kSampleRate);
    spec.patient.nSleepEnd = static_cast<std::int32_t>(startTime + (schedule.sleepStart + schedule.sleepLength) / kSampleRate);
  }
  RecordFileWriter writer(path);
  if (!writer.Open(spec, ec)) return false;
  Renderer renderer(schedule, options);
  std::vector<std::int16_t> chunk;
  for (std::int64_t done = 0; done < schedule.frames;) {
    // Piece bounds affect the noise, so the size must stay the shared constant; 360000 frames give
    // pieces of 240000 and 120000.
    const std::int64_t n = std::min<std::int64_t>(kRecordPieceFrames, schedule.frames - done);
    chunk.resize(static_cast<std::size_t>(n) * kLeads);
    renderer.Render(chunk);
    if (!writer.AppendFrames(chunk, ec)) return false;
    done += n;
  }
  return writer.Commit(ec);
}

}  // namespace ecgsynth
