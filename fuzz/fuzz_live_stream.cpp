// The live ECG stream as the recorder sends it: escapes, frame starts and
// packed samples, taken through the view's ring in pieces and decoded into
// the sweep's columns.

#include "fuzz/fuzz_support.h"
#include "workstation/recorder/live_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputSplitter in(data, size);
  const int width = 1 + in.U8();
  const int period = 1 + in.U8() * 100;
  const int showRaw = in.U8() & 1;
  const std::span<const std::uint8_t> stream = in.Rest();

  // Directly: at most one instant per 4.5 data bytes.
  LiveSweep direct;
  direct.Start({}, 0, width, period, {0, 0, showRaw});
  direct.Feed(stream);
  FUZZ_CHECK(direct.Instants() * 9 <= static_cast<std::int64_t>(stream.size()) * 2);
  FUZZ_CHECK(direct.Current() >= 0 && direct.Current() < width);

  // Through the ring in 128-byte pieces, each worked off in ticks: the
  // same instants.
  LiveSweep ringed;
  ringed.Start({}, 0, width, period, {0, 0, 0});
  std::size_t offset = 0;
  for (std::size_t at = 0; at + 128 <= stream.size(); at += 128) {
    offset = (offset + 128) % LiveSweep::kRing;
    ringed.PutPiece(offset, stream.subspan(at, 128));
    while (ringed.ReadPosition() != offset) ringed.Poll();
  }
  LiveSweep whole;
  whole.Start({}, 0, width, period, {0, 0, 0});
  whole.Feed(stream.first(stream.size() / 128 * 128));
  FUZZ_CHECK(ringed.Instants() == whole.Instants());
  FUZZ_CHECK(ringed.Current() == whole.Current());
  return 0;
}
