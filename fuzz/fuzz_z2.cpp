// The analysis state side file "z2" as the document loads it: parse, then
// the checks against the record length. A file that reads whole must come
// back byte for byte when stored again, so a load and save loses nothing.

#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "workstation/core/analysis_state.h"
#include "workstation/core/mark_types.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputSplitter in(data, size);
  const SampleIndex frames = SampleIndex(in.U32() & 0x7FFFFFFF);
  const std::span<const std::uint8_t> file = in.Rest();

  AnalysisStateLoad load = ParseAnalysisState(file);
  if (!load.damaged) {
    // Stored again, the file reads the same records; only a count stored
    // in a long form (4 or 12 bytes more each) may shrink.
    const std::vector<std::uint8_t> again = SerializeAnalysisState(load.state.beats, load.state.marks);
    FUZZ_CHECK(file.size() >= again.size() && file.size() - again.size() <= 24 &&
               (file.size() - again.size()) % 4 == 0);
    const AnalysisStateLoad reload = ParseAnalysisState(again);
    FUZZ_CHECK(!reload.damaged);
    FUZZ_CHECK(SerializeAnalysisState(reload.state.beats, reload.state.marks) == again);
    const std::size_t marks = load.state.marks.size() * sizeof(MarkRecord);
    FUZZ_CHECK(std::equal(again.end() - std::ptrdiff_t(marks), again.end(), file.end() - std::ptrdiff_t(marks)));
  }

  CheckBeats(load.state.beats, frames);
  FUZZ_CHECK(std::is_sorted(load.state.beats.begin(), load.state.beats.end(),
                            [](const QrsBeatRecord& a, const QrsBeatRecord& b) { return a.nPos < b.nPos; }));
  for (const QrsBeatRecord& b : load.state.beats) {
    FUZZ_CHECK(b.nPos >= 0 && SampleIndex(b.nPos) <= frames);
    FUZZ_CHECK(b.nShab == QrsBeatRecord::kShabNone || (b.nShab >= 0 && b.nShab < kShabSlots));
  }
  CheckMarks(load.state.marks, frames);
  for (const MarkRecord& m : load.state.marks) {
    FUZZ_CHECK(m.nType >= 0 && m.nType < kMarkTypeCount);
    FUZZ_CHECK(m.nStart >= 0 && m.nDur >= 0 && m.End() <= frames);
  }
  return 0;
}
