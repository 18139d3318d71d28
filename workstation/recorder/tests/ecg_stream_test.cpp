// The ECG stream decoder: coefficient codes, the basis, the DC variants,
// the validity map and kind-1 events, and whole images built from samples
// by the simulator's encoder.

#include <gtest/gtest.h>

#include "recorder_fixtures.h"
#include "tools/simrecorder/sim_memory.h"
#include "workstation/recorder/ecg_stream.h"

namespace {

using simrecorder::BitWriter;

// Decodes one frame of `bits` (padded) with a fresh decoder.
struct OneFrame {
  std::int64_t bitsUsed = -1;
  std::array<std::int16_t, 84> samples{};
};
OneFrame DecodeOne(BitWriter& w, bool newVariant) {
  std::vector<std::uint8_t> bytes = w.Bytes();
  const std::int64_t avail = static_cast<std::int64_t>(w.BitCount());
  bytes.resize(bytes.size() + kMaxFrameBits / 8 + 32, 0);
  OneFrame f;
  EcgFrameDecoder d(newVariant);
  f.bitsUsed = d.Decode(bytes.data(), 0, avail, f.samples.data());
  return f;
}

TEST(EcgStream, ZeroFrameIs93BitsOfZeros) {
  BitWriter w;
  for (int c = 0; c < 3; ++c) {
    w.Put(0, 12);
    for (int i = 0; i < 19; ++i) w.PutCode(0);
  }
  EXPECT_EQ(w.BitCount(), 93u);
  const OneFrame f = DecodeOne(w, true);
  EXPECT_EQ(f.bitsUsed, 93);
  for (std::int16_t s : f.samples) EXPECT_EQ(s, 0);
}

TEST(EcgStream, CoefficientCodesAndDcVariants) {
  // Bits in stream order, as the encoder writes them; the value is checked
  // through the first coefficient: y[k] = (T[k][1] * 8 v) >> 16 at k = 10
  // (after the overlap, which halves y[0..3]).
  struct Case {
    std::vector<int> bits;
    int value;
  } cases[] = {
      {{0}, 0},
      {{1, 0, 1}, 1},
      {{1, 0, 0}, -1},
      {{1, 1, 0, 1, 1}, 3},
      {{1, 1, 0, 0, 0}, -3},
      {{1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1}, 128},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}, -128},
      {{1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, -255},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 255},
  };
  const auto& T = EcgBasis();
  for (const Case& c : cases) {
    BitWriter w;
    w.Put(0, 12);
    for (int b : c.bits) w.Put(static_cast<std::uint32_t>(b), 1);
    for (int i = 1; i < 19; ++i) w.PutCode(0);
    for (int ch = 1; ch < 3; ++ch) {
      w.Put(0, 12);
      for (int i = 0; i < 19; ++i) w.PutCode(0);
    }
    const OneFrame f = DecodeOne(w, false);
    ASSERT_GT(f.bitsUsed, 0);
    EXPECT_EQ(f.samples[10 * 3], static_cast<std::int16_t>((T[10][1] * 8 * c.value) >> 16)) << c.value;
    // The encoder writes the same bits for the value.
    BitWriter e;
    e.PutCode(c.value);
    BitWriter b;
    for (int bit : c.bits) b.Put(static_cast<std::uint32_t>(bit), 1);
    EXPECT_EQ(e.Bytes(), b.Bytes()) << c.value;
  }
  EXPECT_EQ(T[0][0], 11585);
  EXPECT_EQ(T[31][0], 11585);

  // DC 0x7FF: 2047 (old firmware) or 16376 (new), through the basis.
  for (bool newer : {false, true}) {
    BitWriter w;
    for (int ch = 0; ch < 3; ++ch) {
      w.Put(ch == 0 ? 0x7FF : 0x800, 12);
      for (int i = 0; i < 19; ++i) w.PutCode(0);
    }
    const OneFrame f = DecodeOne(w, newer);
    const int dc = newer ? 16376 : 2047;
    EXPECT_EQ(f.samples[10 * 3], static_cast<std::int16_t>((11585 * dc) >> 16));
    EXPECT_EQ(f.samples[10 * 3 + 1], static_cast<std::int16_t>((11585 * (newer ? -2048 * 8 : -2048)) >> 16));
  }
  // A frame that runs past the data is not decoded.
  BitWriter w;
  w.Put(0, 12);
  EXPECT_EQ(DecodeOne(w, true).bitsUsed, -1);
}

simrecorder::EcgMemorySpec Spec(std::int64_t instants) {
  simrecorder::EcgMemorySpec spec;
  spec.samples = recfix::TestSignal(instants);
  spec.start = {0, 15, 9, 2, 3, 2024, 24};
  spec.patientName = "Иванов";
  return spec;
}

TEST(EcgStream, ImageDecodesToTheCodedFramesCloseToTheSignal) {
  for (bool newer : {false, true}) {
    simrecorder::EcgMemorySpec spec = Spec(400 * 60);
    spec.newVariant = newer;
    // A small DC range: the old variant codes the DC unscaled.
    if (!newer)
      for (auto& s : spec.samples) s = static_cast<std::int16_t>(s / 4);
    const simrecorder::EcgMemory mem = BuildEcgMemory(spec);
    const DecodedImage d = DecodeEcgImage(mem.image, newer);
    ASSERT_EQ(d.header.size(), 15872u);
    EXPECT_TRUE(std::equal(d.header.begin(), d.header.end(), mem.image.begin()));
    ASSERT_GE(d.samples.size(), mem.expected.size());
    // The erased tail of the last block may decode to a few more frames.
    EXPECT_LE(d.samples.size(), mem.expected.size() + 4 * 84);
    EXPECT_TRUE(std::equal(mem.expected.begin(), mem.expected.end(), d.samples.begin()));
    double err = 0;
    for (std::size_t i = 0; i < mem.expected.size(); ++i) err = std::max(err, std::abs(double(mem.expected[i]) - spec.samples[i]));
    EXPECT_LT(err, 40.0) << "newer " << newer;
  }
}

TEST(EcgStream, MapAndKind1EventsDropBlocksFromTheStream) {
  struct Case {
    const char* what;
    std::set<int> groups;
    std::set<std::uint32_t> kind1;
  } cases[] = {
      {"group 1 dropped", {1}, {}},
      {"groups 2 and 9 dropped", {2, 9}, {}},
      {"kind 1 at block 40", {}, {40}},
      {"kind 1 at 70 and group 5", {5}, {70}},
  };
  for (const Case& c : cases) {
    simrecorder::EcgMemorySpec spec = Spec(400 * 30);
    spec.droppedGroups = c.groups;
    spec.kind1Blocks = c.kind1;
    const simrecorder::EcgMemory mem = BuildEcgMemory(spec);
    const DecodedImage d = DecodeEcgImage(mem.image, true);
    ASSERT_GE(d.samples.size(), mem.expected.size()) << c.what;
    EXPECT_TRUE(std::equal(mem.expected.begin(), mem.expected.end(), d.samples.begin())) << c.what;
  }
}

TEST(EcgStream, HeaderOnlyAndShortImages) {
  const simrecorder::EcgMemory mem = BuildEcgMemory(Spec(400 * 5));
  const std::span<const std::uint8_t> all(mem.image);
  const DecodedImage header = DecodeEcgImage(all.first(31 * 512), true);
  EXPECT_EQ(header.header.size(), 15872u);
  EXPECT_TRUE(header.samples.empty());
  EXPECT_TRUE(DecodeEcgImage(all.first(30 * 512), true).header.empty());
}

TEST(EcgStream, EventTableScanStaysInsideTheTableRegion) {
  // A table length of 16000 (allowed) with entries up to the end of the
  // region and a kind-1 entry placed beyond it, which must not count.
  simrecorder::EcgMemory mem = BuildEcgMemory(Spec(400 * 20));
  std::vector<std::uint8_t>& img = mem.image;
  for (std::size_t at = 0x402; at + 5 <= 0x400 + 0x3800; at += 5) {
    img[at] = 0xAA;
    img[at + 1] = 2;
  }
  const std::size_t beyond = 0x402 + ((0x3800 - 2) / 5) * 5;  // the first entry past the region
  img[beyond] = 0xAA;
  img[beyond + 1] = 1;
  img[beyond + 2] = 40;
  img[beyond + 3] = img[beyond + 4] = 0;
  img[0x3C04] = 16000 & 0xFF;
  img[0x3C05] = 16000 >> 8;
  const DecodedImage d = DecodeEcgImage(img, true);
  ASSERT_GE(d.samples.size(), mem.expected.size());
  EXPECT_TRUE(std::equal(mem.expected.begin(), mem.expected.end(), d.samples.begin()));
}

}  // namespace
