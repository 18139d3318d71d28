// The blood-pressure side file "ad": parse, round trip of a whole file, and
// the clamp of the measurement times to the record.

#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "workstation/core/bp_list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputSplitter in(data, size);
  const SampleIndex frames = SampleIndex(in.U32() & 0x7FFFFFFF);
  const std::span<const std::uint8_t> file = in.Rest();

  BPListLoad load = ParseBPList(file);
  if (!load.damaged) {
    const std::vector<std::uint8_t> again = SerializeBPList(load.list);
    FUZZ_CHECK(std::equal(again.begin(), again.end(), file.begin(), file.end()));
  }
  ClampBPTimes(load.list, frames);
  for (const S_AD& m : load.list) FUZZ_CHECK(m.nTime >= 0 && SampleIndex(m.nTime) <= frames);
  return 0;
}
