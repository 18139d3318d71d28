// The blood-pressure memory image ".adf": the table and traces, and the
// measurement list the blood-pressure view builds from it (every trace
// re-measured). The first four input bytes give the record length in
// seconds, the rest is the image.

#include <vector>

#include "fuzz/fuzz_support.h"
#include "workstation/bp/bp_list_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputSplitter in(data, size);
  const SampleIndex seconds = SampleIndex(in.U32() % (7 * 86400));
  const auto rest = in.Rest();
  // The image is mapped read/write: the build may fix its format byte.
  std::vector<std::uint8_t> bytes(rest.begin(), rest.end());
  BPMemoryImage image{std::span<std::uint8_t>(bytes)};

  for (std::size_t i = 0; i <= BPMemoryImage::kMaxEntries; ++i) {
    const auto entry = image.TableEntry(i);
    if (!entry) break;
    const BPMemoryImage::Range r = image.TraceRange(i);
    FUZZ_CHECK(r.start <= r.end && r.end <= image.Size());
    FUZZ_CHECK(image.Trace(i).size() <= BPMemoryImage::kMaxTraceSamples);
  }
  (void)image.FindEntryByTime(SampleIndex(seconds) * 400);

  std::vector<S_AD> list;
  OscContext ctx;
  OscTraceBuffers buffers;
  BuildMeasurementList(list, std::nullopt, image, seconds * 400, ctx, buffers);
  FUZZ_CHECK(list.size() <= BPMemoryImage::kMaxEntries);
  for (const S_AD& m : list) FUZZ_CHECK(m.nTime >= 0 && SampleIndex(m.nTime) <= seconds * 400);
  return 0;
}
