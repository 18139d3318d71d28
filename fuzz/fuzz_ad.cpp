// The blood-pressure side file "ad": parse, round trip of a whole file, the
// clamp of the measurement times to the record, and what uses the loaded
// list: the statistics, the pressure load and the cosinor analysis.

#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "workstation/bp/bp_analysis.h"
#include "workstation/bp/calc_bp_statistics.h"
#include "workstation/core/bp_list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputSplitter in(data, size);
  const SampleIndex frames = SampleIndex(in.U32() & 0x7FFFFFFF);
  const std::int64_t recordStart = std::int64_t(in.U32());
  const std::int64_t nightStart = recordStart + std::int64_t(in.U32() % 200000);
  const std::int64_t nightEnd = nightStart + std::int64_t(in.U32() % 100000);
  const std::span<const std::uint8_t> file = in.Rest();

  BPListLoad load = ParseBPList(file);
  if (!load.damaged && load.implausible == 0) {
    // The records come back byte for byte; the count may have been stored
    // in a long form (4 or 12 bytes more).
    const std::vector<std::uint8_t> again = SerializeBPList(load.list);
    const std::size_t extra = file.size() - again.size();
    FUZZ_CHECK(file.size() >= again.size() && (extra == 0 || extra == 4 || extra == 12));
    const std::size_t records = load.list.size() * S_AD::kSize;
    FUZZ_CHECK(std::equal(again.end() - std::ptrdiff_t(records), again.end(), file.end() - std::ptrdiff_t(records)));
  }
  for (const S_AD& m : load.list) FUZZ_CHECK(!m.Valid() || PlausibleMeasurement(m));
  ClampBPTimes(load.list, frames);
  for (const S_AD& m : load.list) FUZZ_CHECK(m.nTime >= 0 && SampleIndex(m.nTime) <= frames);

  const BpNight night = BpNightFromTimes(recordStart, nightStart, nightEnd);
  AdNormRow norm;
  const BpStatistics st = CalcBPStatistics(load.list, night, norm, recordStart);
  for (int k = 0; k < 4; ++k)
    for (int p = 0; p < 3; ++p) FUZZ_CHECK(st.kind[k].nSD[p] >= 0);
  BpAnalysisResult analysis;
  ComputeBpAnalysis(load.list, night, norm, recordStart, analysis);
  return 0;
}
