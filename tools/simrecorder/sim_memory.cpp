/*
 * Turns three channels of samples into a compressed ECG memory image and, alongside, the samples
 * that decoding it should yield. Each 28-instant frame is transformed channel by channel,
 * quantised and written through BitWriter, and the same quantised values go at once through an
 * integer inverse transform to give the expected output. Only when the whole bit stream exists is
 * it padded, cut into 512-byte blocks and laid out behind the header, with noise blocks in between
 * where asked. The used-block count comes last, since noise adds to it.
 */
#include "tools/simrecorder/sim_memory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/archive.h"
#include "platform/text.h"

namespace simrecorder {

namespace {
constexpr std::size_t kBlock = 512;
constexpr std::size_t kHeaderBlocks = 31;
constexpr int kN = 32;
constexpr int kStep = 28;
constexpr int kCoded = 19;

const double kPi = std::acos(-1.0);

double C(int n) { return n == 0 ? 1.0 / std::sqrt(2.0) : 1.0; }

// Fixed point with 14 fractional bits. The inverse transform shifts by 16, and the two extra bits
// supply the factor 0.25 that the forward transform applies explicitly.
std::int32_t Basis(int k, int n) {
  return static_cast<std::int32_t>(16384.0 * C(n) * std::cos((2 * k + 1) * n * kPi / 64.0));
}
}  // namespace

// A byte is added as soon as a bit needs it, so values run on across byte borders: 5 in three
// bits, then 1 in one bit, gives 0x0D.
void BitWriter::Put(std::uint32_t value, int bits) {
  for (int i = 0; i < bits; ++i, ++m_bits) {
    if (m_bits / 8 >= m_bytes.size()) m_bytes.push_back(0);
    if ((value >> i) & 1) m_bytes[m_bits / 8] = static_cast<std::uint8_t>(m_bytes[m_bits / 8] | (1u << (m_bits % 8)));
  }
}

// k ones give the width, a zero ends them and k value bits follow, so 5 is 111 0 and then 5 in
// three bits, and -5 is 111 0 and then 2. Zero is a single 0 bit. At k = 8, the widest for values
// up to 255, the ending zero is left out because no longer run exists.
void BitWriter::PutCode(int value) {
  if (value == 0) {
    Put(0, 1);
    return;
  }
  const int mag = std::abs(value);
  int k = 1;
  while ((1 << k) - 1 < mag) ++k;
  // Positive values have bit k-1 set; a negative one is v - (2^k - 1).
  const std::uint32_t v = value > 0 ? static_cast<std::uint32_t>(value)
                                    : static_cast<std::uint32_t>(value + (1 << k) - 1);
  Put((1u << k) - 1, k);
  if (k < 8) Put(0, 1);
  Put(v, k);
}

EcgMemory BuildEcgMemory(const EcgMemorySpec& spec) {
  EcgMemory out;
  const std::int64_t instants = static_cast<std::int64_t>(spec.samples.size() / 3);
  const std::int64_t frames = instants / kStep;
  out.frames = frames;
  const int dcScale = spec.newVariant ? 8 : 1;

  // Forward transform, quantisation and the decoder's reconstruction.
  std::vector<std::vector<std::int32_t>> T(kN, std::vector<std::int32_t>(kN));
  for (int k = 0; k < kN; ++k)
    for (int n = 0; n < kN; ++n) T[k][n] = Basis(k, n);
  std::vector<std::vector<double>> cosines(kCoded + 1, std::vector<double>(kN));
  for (int n = 0; n <= kCoded; ++n)
    for (int k = 0; k < kN; ++k) cosines[n][k] = std::cos((2 * k + 1) * n * kPi / 64.0);
  BitWriter bits;
  out.expected.assign(static_cast<std::size_t>(frames) * kStep * 3, 0);
  // The last four outputs of the previous frame for each channel. They start at zero, so the first
  // four expected samples of a recording come out at about half height.
  std::int32_t prev[3][4] = {};
  for (std::int64_t f = 0; f < frames; ++f) {
    for (int c = 0; c < 3; ++c) {
      double x[kN];
      for (int k = 0; k < kN; ++k) {
        // A window reads four instants beyond its step; past the end the last instant is repeated.
        // With 56 instants, the second frame's positions 56 to 59 all use 55.
        const std::int64_t i = std::min<std::int64_t>(f * kStep + k, instants - 1);
        x[k] = spec.samples[static_cast<std::size_t>(i * 3 + c)];
      }
      int q[kCoded + 1];
      for (int n = 0; n <= kCoded; ++n) {
        double s = 0;
        for (int k = 0; k < kN; ++k) s += x[k] * cosines[n][k];
        const double X = 0.25 * C(n) * s;
        q[n] = n == 0 ? std::clamp(static_cast<int>(std::lround(X / dcScale)), -2048, 2047)
                      : std::clamp(static_cast<int>(std::lround(X / 8)), -255, 255);
      }
      bits.Put(static_cast<std::uint32_t>(q[0]) & 0xFFF, 12);
      for (int n = 1; n <= kCoded; ++n) bits.PutCode(q[n]);
      std::int32_t y[kN];
      for (int k = 0; k < kN; ++k) {
        // The sum fits 32 bits: at the quantiser's limits it stays below 825 million.
        std::int32_t acc = T[k][0] * q[0] * dcScale;
        for (int n = 1; n <= kCoded; ++n) acc += T[k][n] * q[n] * 8;
        y[k] = static_cast<std::int16_t>(acc >> 16);
      }
      for (int j = 0; j < 4; ++j) {
        const std::int32_t tail = y[kStep + j];
        y[j] = (y[j] + prev[c][j]) / 2;
        prev[c][j] = tail;
      }
      for (int s = 0; s < kStep; ++s)
        out.expected[static_cast<std::size_t>((f * kStep + s) * 3 + c)] = static_cast<std::int16_t>(y[s]);
    }
  }

  // Header: layout R (mark 2 at 0x200), everything else erased (0xFF).
  std::vector<std::uint8_t> header(kHeaderBlocks * kBlock, 0xFF);
  header[HeaderOffset::Mark1] = kLayoutMarkRecorder;
  std::memset(&header[HeaderOffset::Mark2], 0, 0x3F);
  RecorderClock start = spec.start;
  start.Encode(&header[HeaderOffset::ClockR]);
  std::uint8_t* area = &header[HeaderOffset::PatientAreaR];
  std::memset(area, 0, 32);
  const std::string name = platform::Utf8ToCp1251(platform::Utf8TruncateCp1251(spec.patientName, 23));
  std::memcpy(area, name.data(), name.size());
  header[HeaderOffset::EventsPresent] = kEntryMark;
  header[HeaderOffset::EventsPresent + 1] = 0;
  std::size_t at = HeaderOffset::Events5;
  const auto entry = [&](std::uint8_t kind, std::uint32_t value) {
    header[at] = kEntryMark;
    header[at + 1] = kind;
    platform::StoreU24(&header[at + 2], value);
    at += kEventEntrySize;
  };
  for (std::uint32_t b : spec.kind1Blocks) entry(1, b);
  for (std::uint32_t e : spec.buttonEvents) entry(kEventKindPatient, e);
  platform::StoreU16(&header[HeaderOffset::Events5Length], static_cast<std::uint16_t>(at - HeaderOffset::EventsPresent));

  // Stream blocks, with the dropped groups and kind-1 tails as noise.
  std::vector<std::uint8_t>& stream = bits.Bytes();
  stream.resize((stream.size() + kBlock - 1) / kBlock * kBlock, 0xFF);
  std::vector<std::uint8_t>& image = out.image;
  image = header;
  std::size_t taken = 0;
  std::uint32_t skipUntil = 0;
  for (std::uint32_t b = kHeaderBlocks; taken < stream.size(); ++b) {
    const int group = static_cast<int>(b / 32);
    bool noise = spec.droppedGroups.count(group) != 0 || b < skipUntil;
    if (spec.kind1Blocks.count(b)) {
      noise = true;
      // Block 70 lies in group 2 (64 to 95), so noise runs on through block 95. The stream loses
      // nothing: taken stands still until the noise ends.
      skipUntil = (b / 32 + 1) * 32;
    }
    if (noise) {
      for (std::size_t i = 0; i < kBlock; ++i) image.push_back(static_cast<std::uint8_t>(0x5A ^ i ^ b));
      continue;
    }
    image.insert(image.end(), stream.begin() + static_cast<std::ptrdiff_t>(taken),
                 stream.begin() + static_cast<std::ptrdiff_t>(taken + kBlock));
    taken += kBlock;
  }
  // The validity map is block 0: clear the dropped groups' bits.
  for (int g : spec.droppedGroups)
    image[static_cast<std::size_t>(g / 8)] = static_cast<std::uint8_t>(image[static_cast<std::size_t>(g / 8)] & ~(1u << (g % 8)));
  platform::StoreU24(&image[HeaderOffset::UsedBlocks], static_cast<std::uint32_t>(image.size() / kBlock));
  return out;
}

}  // namespace simrecorder
