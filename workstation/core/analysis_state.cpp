/*
 * Reads and writes the beat and mark lists in one fixed order, and checks loaded lists against the
 * record's length. Parsing only reports damage; the separate checks drop or repair single records
 * and count what they changed.
 */
#include "workstation/core/analysis_state.h"

#include <algorithm>

#include "platform/archive.h"
#include "workstation/core/mark_types.h"
#include "workstation/core/record_lists.h"

AnalysisStateLoad ParseAnalysisState(std::span<const std::uint8_t> bytes) {
  AnalysisStateLoad result;
  platform::ArchiveReader in(bytes);
  try {
    RecordListLoad beats = LoadRecordList(in, result.state.beats);
    if (beats.truncated) {
      result.damaged = true;
      // The marks follow the beats directly, so after a cut beat list there is no place to read
      // them from.
      return result;
    }
    RecordListLoad marks = LoadRecordList(in, result.state.marks);
    result.damaged = marks.truncated || !in.AtEnd();
  } catch (const platform::ArchiveError&) {
    // Whatever was put into the state before the error is still returned.
    result.damaged = true;
  }
  return result;
}

std::vector<std::uint8_t> SerializeAnalysisState(const std::vector<QrsBeatRecord>& beats,
                                                 const std::vector<MarkRecord>& marks) {
  platform::ArchiveWriter out;
  StoreRecordList(out, beats);
  StoreRecordList(out, marks);
  return out.Take();
}

RecordRepairs CheckBeats(std::vector<QrsBeatRecord>& beats, SampleIndex frames) {
  RecordRepairs r;
  const auto before = beats.size();
  // A beat exactly at the end of the record is kept.
  std::erase_if(beats, [&](const QrsBeatRecord& b) { return b.nPos < 0 || b.nPos > frames; });
  r.dropped = before - beats.size();
  for (QrsBeatRecord& b : beats) {
    if (b.nShab != QrsBeatRecord::kShabNone && (b.nShab < 0 || b.nShab >= kShabSlots)) {
      b.nShab = QrsBeatRecord::kShabNone;
      ++r.repaired;
    }
  }
  auto byPos = [](const QrsBeatRecord& a, const QrsBeatRecord& b) { return a.nPos < b.nPos; };
  if (!std::is_sorted(beats.begin(), beats.end(), byPos)) {
    // Beats at equal positions keep their stored order; the whole sort counts as one repair.
    std::stable_sort(beats.begin(), beats.end(), byPos);
    ++r.repaired;
  }
  return r;
}

RecordRepairs CheckMarks(std::vector<MarkRecord>& marks, SampleIndex frames) {
  RecordRepairs r;
  const auto before = marks.size();
  std::erase_if(marks, [&](const MarkRecord& m) {
    return !IsValidMarkType(m.nType) || m.nDur < 0 || m.nStart < 0 || m.nStart > frames;
  });
  r.dropped = before - marks.size();
  for (MarkRecord& m : marks) {
    if (m.End() > frames) {
      // With 1000 frames, a mark from 990 lasting 50 is cut to 10. Starts past the end are already
      // gone, so the length cannot become negative.
      m.nDur = static_cast<std::int32_t>(frames - m.nStart);
      ++r.repaired;
    }
  }
  return r;
}
