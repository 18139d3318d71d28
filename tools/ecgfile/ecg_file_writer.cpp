/*
 * Assembles a monitor file from a fixed prefix (device header, patient card, blood-pressure
 * blocks) and a run of equal-sized ECG blocks. The streaming writer and the in-memory builder
 * share BuildPrefix and BlockEncoder, so both give the same bytes for the same input. The encoder
 * pulls frames from a FrameSource and carries the sample counter from block to block, so blocks
 * have to be encoded once each, in ascending order.
 */
#include "tools/ecgfile/ecg_file_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/archive.h"
#include "platform/fileio.h"
#include "platform/text.h"

namespace ecgfile {
namespace {

using platform::StoreI16;
using platform::StoreU16;
using platform::StoreU32;

std::vector<std::uint8_t> BuildPrefix(const platform::DateTime& start, const PatientCard& cardIn,
                                      const EcgFileOptions& o) {
  // The whole prefix starts as 0xFF, which leaves unused blood-pressure space in that state; only
  // the device header is then cleared to zero.
  std::vector<std::uint8_t> out(kEcgOffset, 0xFF);
  std::uint8_t* h = out.data();
  std::fill_n(h, kDeviceHeaderSize, std::uint8_t{0});
  StoreU16(h + 8, o.monitoringId);
  const std::string text = platform::Utf8ToCp1251(o.deviceText);
  std::memcpy(h + 10, text.data(), std::min<std::size_t>(text.size(), 8));
  StoreU32(h + 18, o.deviceNumber);
  h[28] = o.packed12 ? 12 : 16;
  StoreU16(h + 39, o.gain);

  // Works on a copy, so the caller's card keeps its own counter, identifier and date.
  PatientCard card = cardIn;
  card.SetStartCounter(o.startCounter);
  card.SetHasPatient(o.patientPresent);
  card.SetMonitoringId(o.cardMonitoringId.value_or(o.monitoringId));
  card.SetWriteTime(start);
  std::memcpy(out.data() + kCardOffset, card.bytes.data(), PatientCard::kSize);

  // 64 blocks of 31 entries hold 1984 results; further ones are dropped.
  const std::size_t maxEntries = kMaxBpBlocks * kBpEntriesPerBlock;
  const std::size_t count = std::min(o.bp.size(), maxEntries);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t* block = out.data() + kBpOffset + (i / kBpEntriesPerBlock) * kBpBlockSize;
    if (i % kBpEntriesPerBlock == 0) {
      StoreU16(block, o.monitoringId);
      block[2] = 'A';
    }
    // Entry 40 goes to block 1, slot 9, at byte 3 + 144 of that block. The last two bytes of an
    // entry stay 0xFF.
    std::uint8_t* e = block + 3 + (i % kBpEntriesPerBlock) * 16;
    const BpEntry& bp = o.bp[i];
    StoreU32(e, bp.counter);
    StoreU16(e + 4, bp.pulse);
    StoreU16(e + 6, bp.systolic);
    StoreU16(e + 8, bp.diastolic);
    StoreU16(e + 10, bp.error);
    StoreU16(e + 12, bp.status);
  }
  return out;
}

// The product fits an int even for -32768 * 65535. The division rounds towards zero, the shift
// downwards.
int ConvertedSample(int v, std::uint16_t gain) { return (v * int(gain) / 20480) >> 4; }

}  // namespace

std::int16_t MonitorSample(std::int16_t recordSample, std::uint16_t gain) {
  if (gain == 0) return 0;
  // Aim at the middle of the 16 values that shift down to the sample, then
  // step to the nearest value that converts back exactly.
  const int r = recordSample;
  // For r = 100 and gain 10240 this gives 3216, which converts to 1608 and then, shifted, to 100.
  int v = int(std::lround((16.0 * r + 8.0) * 20480.0 / gain));
  v = std::clamp(v, -32768, 32767);
  // Both loops stop at the 16-bit limits, so an unreachable sample saturates: at gain 20480, r =
  // 3000 ends at 32767, which converts back to 2047.
  for (int step = 0; step < 64 && ConvertedSample(v, gain) < r && v < 32767; ++step) ++v;
  for (int step = 0; step < 64 && ConvertedSample(v, gain) > r && v > -32768; ++step) --v;
  return std::int16_t(v);
}

namespace {

// Encodes the ECG blocks one at a time from a frame source.
class BlockEncoder {
 public:
  // Keeps references to the frame source and the options, so both must outlive the encoder. m_n is
  // declared before m_buffer because the buffer's size depends on it.
  BlockEncoder(std::uint64_t frameCount, const FrameSource& frames, const PatientCard& card,
               const EcgFileOptions& o)
      : m_frameCount(frameCount), m_frames(frames), m_o(o),
        m_n(ecgfile::SamplesPerBlock(o.blockType, o.packed12, card.Channels())),
        m_buffer(std::size_t(m_n > 0 ? m_n : 1) * 3), m_counter(o.firstCounter) {
    m_events = o.eventFrames;
    // Encode searches this list with lower_bound, which needs it sorted.
    std::sort(m_events.begin(), m_events.end());
  }

  std::uint64_t BlockCount() const {
    // Rounds up: 1000 frames at 339 a block make 3 blocks, the last holding 322. A layout with no
    // samples gives no blocks, hence a file of the prefix alone.
    return m_n > 0 ? (m_frameCount + std::uint64_t(m_n) - 1) / std::uint64_t(m_n) : 0;
  }

  // k must be below BlockCount(), or the count of remaining frames wraps around.
  void Encode(std::size_t k, std::uint8_t* block) {
    std::fill_n(block, kEcgBlockSize, std::uint8_t{0});
    const std::uint64_t first = std::uint64_t(k) * std::uint64_t(m_n);
    const std::uint64_t count = std::min<std::uint64_t>(std::uint64_t(m_n), m_frameCount - first);
    // Clears the previous block's samples so that a short last block is padded. With recordUnits
    // the padding is converted too: 0 becomes 8 at gain 20480, which still reads back as 0.
    std::fill(m_buffer.begin(), m_buffer.end(), std::int16_t{0});
    m_frames(first, std::span<std::int16_t>(m_buffer.data(), std::size_t(count) * 3));
    if (m_o.recordUnits)
      for (std::int16_t& v : m_buffer) v = MonitorSample(v, m_o.gain);

    // Must run before the counter is stored, so that the jump shows in this block. Several gaps
    // before the same block add up.
    for (const Gap& g : m_o.gaps)
      if (g.beforeBlock == k) m_counter += g.missingSamples;
    StoreU16(block, m_o.monitoringId);
    block[2] = m_o.blockType;
    StoreU32(block + 3, m_counter);
    auto ev = std::lower_bound(m_events.begin(), m_events.end(), first);
    // With 339 frames a block, an event at frame 400 marks block 1, which covers 339 to 677.
    if (ev != m_events.end() && *ev < first + std::uint64_t(m_n)) block[7] = 1;

    std::uint8_t* area = block + 8;
    const int stored = StoredChannels();
    if (m_o.packed12) {
      for (int i = 0; i < m_n; ++i) {
        std::uint16_t v[3];
        // Keeps the upper 12 bits of the sample, sign included: -16 becomes 0xFFF.
        for (int c = 0; c < 3; ++c) v[c] = std::uint16_t(std::uint16_t(m_buffer[std::size_t(i) * 3 + std::size_t(c)]) >> 4);
        PackSamples12(area, i, v);
      }
    } else {
      for (int i = 0; i < m_n; ++i)
        for (int c = 0; c < stored; ++c)
          StoreI16(area + (std::size_t(i) * std::size_t(stored) + std::size_t(c)) * 2,
                   m_buffer[std::size_t(i) * 3 + std::size_t(c)]);
    }

    const std::uint16_t act =
        k < m_o.activity.size() ? m_o.activity[k] : std::uint16_t((k * 7) % 64);
    // Type 0x45 gets no activity value: its 340 int16 triples fill the block to the last byte. The
    // one-byte field keeps the low 8 bits only.
    if (m_o.blockType == kType1)
      StoreU16(block + 2042, act);
    else if (m_o.blockType == kType32 || m_o.blockType == kType58)
      block[2047] = std::uint8_t(act);

    // Advances by a full block even when the last one is padded.
    m_counter += std::uint32_t(m_n);
  }

 private:
  // For type 0x01 the channel count is recovered from the block's sample count, which
  // SamplesPerBlock chose from the card. The buffer holds triples regardless; channels beyond the
  // stored ones are left out.
  int StoredChannels() const {
    if (m_o.blockType == kType32) return 2;
    if (m_o.blockType == kType1) {
      if (m_n == 1017) return 1;
      if (m_n == 508) return 2;
    }
    return 3;
  }

  std::uint64_t m_frameCount;
  const FrameSource& m_frames;
  const EcgFileOptions& m_o;
  int m_n;
  std::vector<std::int16_t> m_buffer;
  std::vector<std::uint64_t> m_events;
  std::uint32_t m_counter;
};

FrameSource SpanSource(std::span<const std::int16_t> frames) {
  // Captures only the view, so the samples must stay alive while the source is in use.
  return [frames](std::uint64_t first, std::span<std::int16_t> out) {
    const std::size_t from = std::size_t(first) * 3;
    const std::size_t n = std::min(out.size(), frames.size() > from ? frames.size() - from : 0);
    std::copy_n(frames.begin() + std::ptrdiff_t(from), n, out.begin());
  };
}

}  // namespace

int SamplesPerBlock(std::uint8_t type, bool packed12, int cardChannels) {
  if (packed12) return (type == kType45 || type == kType58) ? 453 : 0;
  switch (type) {
    case kType1: return cardChannels == 1 ? 1017 : cardChannels == 2 ? 508 : 339;
    case kType32: return 509;
    case kType58: return 339;
    case kType45: return 340;
    default: return 0;
  }
}

void PackSamples12(std::uint8_t* area, int i, const std::uint16_t values[3]) {
  // Two frames share nine bytes, meeting in the middle one, so each branch preserves the other's
  // nibble there. Frames 0 and 1, both 0x123, 0x456, 0x789, give 23 61 45 89 37 12 56 94 78.
  std::uint8_t* b = area + (9 * i) / 2;
  const unsigned c1 = values[0] & 0xFFF, c2 = values[1] & 0xFFF, c3 = values[2] & 0xFFF;
  if (i % 2 == 0) {
    b[0] = std::uint8_t(c1);
    b[1] = std::uint8_t((c1 >> 8) | ((c2 & 0x0F) << 4));
    b[2] = std::uint8_t(c2 >> 4);
    b[3] = std::uint8_t(c3);
    b[4] = std::uint8_t((b[4] & 0xF0) | (c3 >> 8));
  } else {
    b[0] = std::uint8_t((b[0] & 0x0F) | ((c1 & 0x0F) << 4));
    b[1] = std::uint8_t(c1 >> 4);
    b[2] = std::uint8_t(c2);
    b[3] = std::uint8_t((c2 >> 8) | ((c3 & 0x0F) << 4));
    b[4] = std::uint8_t(c3 >> 4);
  }
}

PatientCard DefaultCard() {
  PatientCardInput in;
  in.name = "Тестовый Пациент";
  in.birthYear = 1970;
  in.heightCm = 175;
  in.weightKg = 80;
  in.sleepStart = std::make_pair(22, 30);
  in.sleepEnd = std::make_pair(6, 30);
  // The result is dereferenced directly, so the inputs above must stay ones BuildPatientCard
  // accepts.
  return *BuildPatientCard(in);
}

bool WriteEcgFile(const std::filesystem::path& path, std::uint64_t frameCount,
                  const FrameSource& frames, const platform::DateTime& start,
                  const PatientCard& card, const EcgFileOptions& options, std::error_code* ec) {
  platform::AtomicFileWriter out(path);
  if (!out.Open(ec)) return false;
  if (!out.Write(BuildPrefix(start, card, options), ec)) return false;
  BlockEncoder enc(frameCount, frames, card, options);
  constexpr std::size_t kChunkBlocks = 64;
  std::vector<std::uint8_t> chunk(kChunkBlocks * kEcgBlockSize);
  const std::uint64_t blocks = enc.BlockCount();
  // The inner loop advances k. Up to 64 blocks (128 KiB) go out per write, the last write being
  // shorter, and Commit is reached only after each write has succeeded.
  for (std::uint64_t k = 0; k < blocks;) {
    std::size_t inChunk = 0;
    for (; inChunk < kChunkBlocks && k < blocks; ++inChunk, ++k)
      enc.Encode(std::size_t(k), chunk.data() + inChunk * kEcgBlockSize);
    if (!out.Write(std::span<const std::uint8_t>(chunk.data(), inChunk * kEcgBlockSize), ec))
      return false;
  }
  return out.Commit(ec);
}

bool WriteEcgFile(const std::filesystem::path& path, std::span<const std::int16_t> frames,
                  const platform::DateTime& start, const PatientCard& card,
                  const EcgFileOptions& options, std::error_code* ec) {
  // An incomplete triple at the end of the samples is ignored.
  return WriteEcgFile(path, frames.size() / 3, SpanSource(frames), start, card, options, ec);
}

std::vector<std::uint8_t> BuildEcgFile(std::span<const std::int16_t> frames,
                                       const platform::DateTime& start, const PatientCard& card,
                                       const EcgFileOptions& options) {
  std::vector<std::uint8_t> out = BuildPrefix(start, card, options);
  // Needs a name of its own: the encoder holds a reference, which a temporary would leave
  // dangling.
  const FrameSource source = SpanSource(frames);
  BlockEncoder enc(frames.size() / 3, source, card, options);
  const std::uint64_t blocks = enc.BlockCount();
  out.resize(kEcgOffset + std::size_t(blocks) * kEcgBlockSize);
  for (std::uint64_t k = 0; k < blocks; ++k)
    enc.Encode(std::size_t(k), out.data() + EcgBlockOffset(std::size_t(k)));
  return out;
}

}  // namespace ecgfile
