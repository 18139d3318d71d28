/*
 * Rebuilds the header and three-channel samples from a recorder's memory image. PushBlock takes
 * the image blocks in order: the first 31 feed the header and the map, later ones that BlockValid
 * keeps join one contiguous stream. Decode walks that stream by bit position through
 * EcgFrameDecoder. Both stages carry state from one step to the next, so blocks and frames must be
 * neither skipped nor repeated.
 */
#include "workstation/recorder/ecg_stream.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/archive.h"
#include "platform/oletime.h"
#include "workstation/core/record_header.h"

namespace {

std::array<std::array<std::int32_t, kBlockLen>, kBlockLen> MakeBasis() {
  std::array<std::array<std::int32_t, kBlockLen>, kBlockLen> t{};
  const double pi = std::acos(-1.0);
  for (int k = 0; k < kBlockLen; ++k)
    for (int n = 0; n < kBlockLen; ++n) {
      const double c = n == 0 ? 1.0 / std::sqrt(2.0) : 1.0;
      // The cast truncates toward zero instead of rounding: for n = 0 the entries are 16384 x
      // 0.7071 = 11585.2, stored as 11585.
      t[k][n] = static_cast<std::int32_t>(16384.0 * c * std::cos((2 * k + 1) * n * pi / 64.0));
    }
  return t;
}

// The basis by coefficient: column n of T as a row, for the sparse sum.
std::array<std::array<std::int32_t, kBlockLen>, kCodedCoefficients + 1> MakeColumns() {
  std::array<std::array<std::int32_t, kBlockLen>, kCodedCoefficients + 1> c{};
  const auto& t = EcgBasis();
  for (int n = 0; n <= kCodedCoefficients; ++n)
    for (int k = 0; k < kBlockLen; ++k) c[n][k] = t[k][n];
  return c;
}

// Zero bytes kept after the stream data, so that a frame running past the
// end reads padding, never beyond the buffer.
constexpr std::size_t kPad = kMaxFrameBits / 8 + 16;

inline std::uint64_t Peek64(const std::uint8_t* bytes, std::int64_t bit) {
  // Bit 13 loads bytes 1..8 and shifts by 5; at least 57 bits remain valid. Eight bytes are read
  // even near the end of the data, hence the padding.
  std::uint64_t v;
  std::memcpy(&v, bytes + (bit >> 3), 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v >> (bit & 7);
}

}  // namespace

const std::array<std::array<std::int32_t, kBlockLen>, kBlockLen>& EcgBasis() {
  static const auto basis = MakeBasis();
  return basis;
}

bool NewStreamVariant(std::int64_t firmwareTime) {
  platform::DateTime dt;
  dt.year = 2008;
  dt.month = 4;
  dt.day = 10;
  const auto limit = platform::MakeLocalTime(dt);
  return limit && firmwareTime > *limit;
}

std::int64_t EcgFrameDecoder::Decode(const std::uint8_t* bytes, std::int64_t bit, std::int64_t availBits,
                                     std::int16_t* out) {
  static const auto columns = MakeColumns();
  std::array<std::array<std::int32_t, kBlockLen>, 3> y;
  for (int c = 0; c < 3; ++c) {
    // 12 + 19 x 16 bits at most per channel: peek in 56-bit windows.
    std::uint64_t w = Peek64(bytes, bit);
    std::int32_t dc = static_cast<std::int32_t>(w & 0xFFF);
    if (dc & 0x800) dc -= 0x1000;
    bit += 12;
    std::array<std::int32_t, kBlockLen> acc{};
    const std::int32_t x0 = dc * m_dcScale;
    if (x0 != 0)
      for (int k = 0; k < kBlockLen; ++k) acc[k] = columns[0][k] * x0;
    for (int i = 1; i <= kCodedCoefficients; ++i) {
      w = Peek64(bytes, bit);
      const int ones = std::countr_one(static_cast<std::uint32_t>(w & 0xFF) | 0x100u) ;
      const int k = std::min(ones, 8);
      const int prefix = k == 8 ? 8 : k + 1;
      if (k == 0) {
        bit += 1;
        continue;
      }
      const std::int32_t v = static_cast<std::int32_t>((w >> prefix) & ((1u << k) - 1));
      bit += prefix + k;
      // Example for k = 2: v = 0, 1, 2, 3 give -3, -2, 2, 3; smaller magnitudes have shorter
      // codes.
      const std::int32_t coef = ((v >> (k - 1)) & 1) ? v : v - ((1 << k) - 1);
      const std::int32_t x = coef * 8;
      for (int j = 0; j < kBlockLen; ++j) acc[j] += columns[i][j] * x;
    }
    // The sum cannot overflow: at most 2048 x 8 x 11585 for the DC plus 19 x 255 x 8 x 16384,
    // about 825 million, is below 2^31 and fits 16 bits after the shift.
    for (int k = 0; k < kBlockLen; ++k) y[c][k] = static_cast<std::int16_t>(acc[k] >> 16);
  }
  // The frame's length is known only after reading it, so the end is tested here, before m_prev
  // changes.
  if (bit > availBits) return -1;
  for (int c = 0; c < 3; ++c) {
    for (int j = 0; j < kOverlap; ++j) {
      const std::int32_t tail = y[c][kFrameSamples + j];
      // m_prev starts at zero, so the first frame's four opening samples come out halved: 100
      // becomes (100 + 0) / 2 = 50.
      y[c][j] = (y[c][j] + m_prev[c][j]) / 2;
      m_prev[c][j] = tail;
    }
    for (int s = 0; s < kFrameSamples; ++s) out[s * 3 + c] = static_cast<std::int16_t>(y[c][s]);
  }
  return bit;
}

EcgImageDecoder::EcgImageDecoder(bool newVariant) : m_frames(newVariant) {
  // All bits set lets block 0 through BlockValid; its own bytes then replace this map.
  m_map.fill(0xFF);
  m_header.reserve(kRecordHeaderSize);
  m_stream.assign(kPad, 0);
}

// Block 300 is looked up at byte 1, bit 1 (blocks 288..319). A match with the pending kind-1 event
// clears that bit, so the rest of the group fails too, and fetches the next event. It must
// therefore be called once per block, in ascending order.
bool EcgImageDecoder::BlockValid(std::int64_t n) {
  const std::size_t byte = static_cast<std::size_t>(n / 256);
  // Blocks beyond the 4096 groups the map can name carry no data.
  if (byte >= m_map.size()) return false;
  const unsigned bit = static_cast<unsigned>((n / 32) % 8);
  bool valid = (m_map[byte] >> bit) & 1;
  if (m_nextKind1 != 0 && static_cast<std::int64_t>(m_nextKind1) == n) {
    m_map[byte] = static_cast<std::uint8_t>(m_map[byte] & ~(1u << bit));
    valid = false;
    NextKind1();
  }
  return valid;
}

void EcgImageDecoder::NextKind1() {
  m_nextKind1 = 0;
  const std::uint8_t* table = m_header.data() + kEventTableBase;
  // Every scan stays inside the table region of the header.
  while (m_eventPos < m_eventLen && m_eventPos + kEventEntrySize <= kEventTableRegion) {
    const std::uint8_t* e = table + m_eventPos;
    m_eventPos += kEventEntrySize;
    if (e[0] == kEntryMark && e[1] == 1) {
      m_nextKind1 = platform::LoadU24(e + 2);
      return;
    }
  }
}

void EcgImageDecoder::ReadEventTable() {
  // Blocks 1..30 share group 0, so a clear first map bit drops them all; the length then reads as
  // 0xFFFF from the padding, exceeds the limit and turns the events off.
  m_header.resize(kRecordHeaderSize, 0xFF);
  const std::uint16_t len = platform::LoadU16(m_header.data() + HeaderOffset::Events5Length);
  m_eventLen = len > kMaxHeaderCount ? 0 : len;
  m_eventPos = 2;
  NextKind1();
}

void EcgImageDecoder::PushBlock(std::span<const std::uint8_t> block) {
  if (block.size() < kMemBlock) return;
  const std::int64_t n = m_blocksRead++;
  if (!BlockValid(n)) {
    if (n + 1 == static_cast<std::int64_t>(kHeaderBlocks)) ReadEventTable();
    return;
  }
  if (n < static_cast<std::int64_t>(kHeaderBlocks)) {
    m_header.insert(m_header.end(), block.begin(), block.begin() + kMemBlock);
    if (n == 0) std::copy_n(block.begin(), kMemBlock, m_map.begin());
    if (n + 1 == static_cast<std::int64_t>(kHeaderBlocks)) ReadEventTable();
    return;
  }
  m_stream.insert(m_stream.end() - static_cast<std::ptrdiff_t>(kPad), block.begin(), block.begin() + kMemBlock);
  m_streamBlockCount.push_back(m_blocksRead);
}

std::size_t EcgImageDecoder::Decode(bool final, std::vector<std::int16_t>& out) {
  const std::int64_t avail = static_cast<std::int64_t>(m_stream.size() - kPad) * 8;
  std::size_t frames = 0;
  std::array<std::int16_t, kFrameSamples * 3> buf;
  while (final ? m_bit < avail : avail - m_bit >= static_cast<std::int64_t>(kMaxFrameBits)) {
    const std::int64_t next = m_frames.Decode(m_stream.data(), m_bit, avail, buf.data());
    if (next < 0) {
      // A partial last frame: nothing more will come for it.
      m_bit = avail;
      break;
    }
    // The block holding the frame's last bit decides: next = 8192 ends in byte 1023, block 1,
    // while 8193 reaches block 2.
    const std::size_t lastByte = static_cast<std::size_t>((next - 1) / 8);
    const std::size_t block = m_firstStreamBlock + lastByte / kMemBlock;
    m_bit = next;
    // Skipped only after decoding, so m_bit and the overlap still advance.
    if (block < m_streamBlockCount.size() && m_streamBlockCount[block] > kWriteLimitBlocks) continue;
    out.insert(out.end(), buf.begin(), buf.end());
    ++frames;
  }
  // Drop the decoded blocks once they add up.
  const std::size_t whole = static_cast<std::size_t>(m_bit / 8) / kMemBlock;
  if (whole >= 2048) {
    m_stream.erase(m_stream.begin(), m_stream.begin() + static_cast<std::ptrdiff_t>(whole * kMemBlock));
    // The bit position moves with the erased bytes, and m_firstStreamBlock keeps the indexes into
    // m_streamBlockCount right, since that vector is not trimmed.
    m_bit -= static_cast<std::int64_t>(whole * kMemBlock * 8);
    m_firstStreamBlock += whole;
  }
  return frames;
}

DecodedImage DecodeEcgImage(std::span<const std::uint8_t> image, bool newVariant) {
  EcgImageDecoder d(newVariant);
  DecodedImage out;
  for (std::size_t at = 0; at + kMemBlock <= image.size(); at += kMemBlock) {
    d.PushBlock(image.subspan(at, kMemBlock));
    if (d.HeaderDone() && (at / kMemBlock) % 64 == 0) d.Decode(false, out.samples);
  }
  if (!d.HeaderDone()) return {};
  d.Decode(true, out.samples);
  out.header = d.Header();
  return out;
}
