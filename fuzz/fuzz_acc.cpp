// The activity side file "acc": the trend the document builds from it.

#include "fuzz/fuzz_support.h"
#include "workstation/core/activity.h"

// Takes a record length of 0 to 2^31 - 1 from the input, builds the trend from the rest and checks
// its bounds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputSplitter in(data, size);
  const SampleIndex frames = SampleIndex(in.U32() & 0x7FFFFFFF);
  const ActivityTrend trend = ComputeActivityTrend(in.Rest(), frames);
  FUZZ_CHECK(trend.trend.size() <= std::size_t(kActivityMaxPoints));
  // The sign is tested first, as a negative count would turn into a huge size_t.
  FUZZ_CHECK(trend.nPoints >= 0 && std::size_t(trend.nPoints) <= trend.trend.size());
  FUZZ_CHECK(trend.nStep >= 1);
  FUZZ_CHECK(trend.nMaxIndex >= 0 && trend.nMaxIndex < kActivityTenMinuteSlots);
  return 0;
}
