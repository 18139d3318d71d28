#pragma once
// The recorder's compressed ECG memory and its decoder.
//
// Memory image: 512-byte blocks in memory order.
//   block 0        at once the group validity map (bit b of byte B stands
//                  for blocks 256 B + 32 b .. +31; a clear bit drops the
//                  group) and the first block of the record header
//   blocks 0..30   the record header (15872 bytes), copied verbatim; its
//                  event table (0x400: AA 00, then 5-byte entries AA kind
//                  u24) names in kind-1 entries a block from which the
//                  rest of its 32-block group is dropped too; the table
//                  length is the u16 at 0x3C04 (above 16000: none)
//   from block 31  the compressed stream, continuing across the blocks
//                  that are kept
//
// Stream: little-endian 16-bit words read from bit 0 upward (the same as
// reading the bytes in order, each from bit 0); an n-bit value is taken
// least significant bit first. A frame holds 28 samples of each channel:
// for channel 1, 2, 3 a 12-bit two's-complement DC value, then 19
// coefficient codes. A code is k one-bits and a zero (no zero when k = 8),
// then k magnitude bits v: the value is +v when bit k-1 of v is set, else
// v - (2^k - 1); k = 0 is the value 0.
//
// Decoding: X[0] = DC (x 8 for firmware after 2008-04-10), X[1..19] = the
// codes x 8, X[20..31] = 0; y[k] = (sum T[k][n] X[n]) >> 16 with
// T[k][n] = trunc(16384 c(n) cos((2k+1) n pi / 64)), c(0) = 1/sqrt 2,
// else 1. The first 4 samples are averaged with the last 4 of the previous
// frame's block (truncating), and y[0..27] are the frame's samples.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr std::size_t kMemBlock = 512;
inline constexpr std::size_t kHeaderBlocks = 31;
inline constexpr int kFrameSamples = 28;
inline constexpr int kBlockLen = 32;
inline constexpr int kCodedCoefficients = 19;
inline constexpr int kOverlap = 4;
// Frames are written only while no more than this many blocks were read.
inline constexpr std::int64_t kWriteLimitBlocks = 131008;
// The longest frame: 3 x (12 + 19 x 16) bits.
inline constexpr std::size_t kMaxFrameBits = 3 * (12 + kCodedCoefficients * 16);
// Event table bounds (offsets from 0x400): entries end within the table
// region 0x400..0x3BFF.
inline constexpr std::size_t kEventTableBase = 0x400;
inline constexpr std::size_t kEventTableRegion = 0x3800;

// The inverse-transform basis, T[k][n].
const std::array<std::array<std::int32_t, kBlockLen>, kBlockLen>& EcgBasis();

// true for firmware later than 2008-04-10 00:00 local time (the DC value is
// scaled like the coefficients).
bool NewStreamVariant(std::int64_t firmwareTime);

// Decodes frames of a contiguous stream of bytes.
class EcgFrameDecoder {
 public:
  explicit EcgFrameDecoder(bool newVariant) : m_dcScale(newVariant ? 8 : 1) {}
  // Decodes one frame starting at bit `bitPos` of `bytes`, whose first
  // `availBits` bits are data; `bytes` must stay readable for 16 bytes
  // beyond availBits + kMaxFrameBits. Writes 28 x 3 interleaved samples and returns the new bit
  // position, or -1 (nothing changed) when the frame runs past availBits.
  std::int64_t Decode(const std::uint8_t* bytes, std::int64_t bitPos, std::int64_t availBits, std::int16_t* out);

 private:
  int m_dcScale;
  std::array<std::array<std::int32_t, kOverlap>, 3> m_prev{};
};

// The image decoder: fed the image block by block, keeps the header,
// applies the validity map and the kind-1 events, and decodes the frames
// of the blocks kept.
class EcgImageDecoder {
 public:
  explicit EcgImageDecoder(bool newVariant);

  // The next block of the image (512 bytes).
  void PushBlock(std::span<const std::uint8_t> block);
  bool HeaderDone() const { return m_blocksRead >= static_cast<std::int64_t>(kHeaderBlocks); }
  // The 15872-byte header once HeaderDone() (blocks the map dropped before
  // the header was complete leave 0xFF bytes at its end).
  const std::vector<std::uint8_t>& Header() const { return m_header; }
  std::int64_t BlocksRead() const { return m_blocksRead; }

  // Decodes the frames whose bits have all arrived and appends their
  // samples (interleaved) to `out`; `final` also decodes up to the very
  // end of the data (a partial last frame is dropped). Frames past the
  // write limit are decoded but not appended. Returns the frames appended.
  std::size_t Decode(bool final, std::vector<std::int16_t>& out);

 private:
  bool BlockValid(std::int64_t n);
  void ReadEventTable();
  void NextKind1();

  EcgFrameDecoder m_frames;
  std::vector<std::uint8_t> m_header;
  std::array<std::uint8_t, kMemBlock> m_map;
  std::int64_t m_blocksRead = 0;
  std::size_t m_eventPos = 2, m_eventLen = 0;
  std::uint32_t m_nextKind1 = 0;
  // Stream bytes not yet decoded (plus zero padding), the bit
  // position in them, and per kept block of them the image blocks read
  // when it came in.
  std::vector<std::uint8_t> m_stream;
  std::int64_t m_bit = 0;
  std::vector<std::int64_t> m_streamBlockCount;
  std::size_t m_firstStreamBlock = 0;
};

// A whole image at once (tests, fuzzing, the benchmark): the header and the
// samples. An image of fewer than 31 blocks gives no header (empty).
struct DecodedImage {
  std::vector<std::uint8_t> header;
  std::vector<std::int16_t> samples;  // interleaved
};
DecodedImage DecodeEcgImage(std::span<const std::uint8_t> image, bool newVariant);
