// A recorder memory image: the validity map, the event table and the
// compressed stream, decoded as a whole and block by block as it grows.

#include "fuzz/fuzz_support.h"
#include "workstation/recorder/ecg_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputSplitter in(data, size);
  const std::uint8_t flags = in.U8();
  const std::span<const std::uint8_t> image = in.Rest();
  const DecodedImage whole = DecodeEcgImage(image, flags & 1);
  const std::size_t blocks = image.size() / kMemBlock;
  FUZZ_CHECK(whole.header.empty() == (blocks < kHeaderBlocks));
  FUZZ_CHECK(whole.header.empty() || whole.header.size() == 15872);
  FUZZ_CHECK(whole.samples.size() % (kFrameSamples * 3) == 0);
  // At most one frame per 93 bits of stream.
  const std::size_t streamBits = blocks > kHeaderBlocks ? (blocks - kHeaderBlocks) * kMemBlock * 8 : 0;
  FUZZ_CHECK(whole.samples.size() / (kFrameSamples * 3) <= streamBits / 93);
  // Fed as it grows, with decoding between the blocks, the image decodes the
  // same.
  EcgImageDecoder d(flags & 1);
  std::vector<std::int16_t> grown;
  for (std::size_t b = 0; b < blocks; ++b) {
    d.PushBlock(image.subspan(b * kMemBlock, kMemBlock));
    if (d.HeaderDone() && (flags & 2)) d.Decode(false, grown);
  }
  if (d.HeaderDone()) d.Decode(true, grown);
  FUZZ_CHECK(grown == whole.samples);
  return 0;
}
