/*
 * Runs the ECG and blood-pressure stages on monitor files built in memory. The fixture builds a
 * file from the card and options, a test may then damage single blocks, and Convert passes the
 * bytes to the stage, with a sink and a scripted console recording what comes out. Card and
 * options must be set before Build, and blocks changed after it, because Build replaces the file.
 * The sink and console keep their contents between conversions unless a test resets them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/archive.h"
#include "recconv/ecg_stage.h"
#include "recconv/tests/test_console.h"
#include "tools/ecgfile/ecg_file_writer.h"

namespace {

// Collects what the stage delivers. A gap is noted by length and also stored as zero frames, so
// later frames keep their place in time.
struct CaptureSink : EcgSampleSink {
  bool Samples(const std::int16_t* f, int n) override {
    frames.insert(frames.end(), f, f + 3 * n);
    return true;
  }
  bool Gap(std::uint32_t n) override {
    gaps.push_back(n);
    frames.insert(frames.end(), std::size_t(n) * 3, 0);
    return true;
  }
  std::vector<std::int16_t> frames;
  std::vector<std::uint32_t> gaps;
};

// Frames whose value tells its index: channel c of frame i = i * 3 + c.
std::vector<std::int16_t> Ramp(std::size_t count) {
  std::vector<std::int16_t> f(count * 3);
  // Values start again at 0 after 10000 frames, which keeps them inside int16 and never negative.
  for (std::size_t i = 0; i < f.size(); ++i) f[i] = std::int16_t(i % 30000);
  return f;
}

class EcgStageTest : public ::testing::Test {
 protected:
  void Build(std::size_t frameCount) {
    m_frames = Ramp(frameCount);
    m_file = ecgfile::BuildEcgFile(m_frames, {2024, 3, 1, 10, 0, 0}, m_card, m_opt);
  }
  MonitorHeader Header() const {
    MonitorHeader h;
    std::copy_n(m_file.begin(), h.bytes.size(), h.bytes.begin());
    return h;
  }
  // The card follows the 512-byte device header.
  PatientCard Card() const {
    PatientCard c;
    std::copy_n(m_file.begin() + 512, c.bytes.size(), c.bytes.begin());
    return c;
  }
  // The filter is off by default, so that decoded samples can be compared exactly with the
  // generated ones.
  EcgStageResult Convert(EcgStageOptions options = {.filter = false, .collectActivity = true}) {
    MemoryByteSource src(m_file);
    return RunEcgStage(src, Header(), Card(), options, m_sink, m_console);
  }
  // The pointer is into m_file, so it is valid until the next Build or resize.
  std::uint8_t* Block(std::size_t k) { return m_file.data() + ecgfile::EcgBlockOffset(k); }

  PatientCard m_card = ecgfile::DefaultCard();
  ecgfile::EcgFileOptions m_opt;
  std::vector<std::int16_t> m_frames;
  std::vector<std::uint8_t> m_file;
  CaptureSink m_sink;
  ScriptedConsole m_console;
};

TEST_F(EcgStageTest, SixteenBitBlocksDecodeInOrder) {
  Build(339 * 5);
  const auto r = Convert();
  EXPECT_EQ(r.blocks, 5u);
  EXPECT_EQ(r.lostSamples, 0u);
  EXPECT_EQ(r.samplesPerChannel, 339u * 5);
  EXPECT_EQ(r.lastSamplesPerBlock, 339);
  EXPECT_EQ(m_sink.frames, m_frames);
  // Without activity values in the options, the generated blocks carry 7 times their number.
  EXPECT_EQ(r.activity, (std::vector<std::uint8_t>{0, 7, 14, 21, 28}));
  EXPECT_FALSE(r.thirdLead);
}

TEST_F(EcgStageTest, PackedBlocksKeepTheUpper12Bits) {
  m_opt.packed12 = true;
  m_opt.blockType = ecgfile::kType45;
  Build(453 * 2);
  const auto r = Convert();
  EXPECT_EQ(r.blocks, 2u);
  ASSERT_EQ(m_sink.frames.size(), m_frames.size());
  for (std::size_t i = 0; i < m_frames.size(); ++i)
    ASSERT_EQ(m_sink.frames[i], std::int16_t(m_frames[i] & ~0xF)) << i;
  EXPECT_TRUE(r.activity.empty());  // type 0x45 has no activity value
}

TEST_F(EcgStageTest, FourBadBlocksAtTheStartConvertNothing) {
  Build(339 * 6);
  // The monitoring identifier is the u16 at the start of a block; the type is the byte at offset
  // 2.
  for (std::size_t k = 0; k < 4; ++k) platform::StoreU16(Block(k), 0x1111);
  const auto r = Convert();
  EXPECT_EQ(r.blocks, 0u);
  EXPECT_TRUE(m_sink.frames.empty());
  EXPECT_EQ(m_console.output,
            "Неправильный идентификатор мониторирования блока: 1111 вместо 2A17\n\n");
}

// Three bad blocks are still within the limit at the start; the fourth ends the stage, as the test
// above shows.
TEST_F(EcgStageTest, ThreeBadBlocksAtTheStartAreSkipped) {
  Build(339 * 6);
  for (std::size_t k = 0; k < 3; ++k) Block(k)[2] = 0x33;
  const auto r = Convert();
  EXPECT_EQ(r.blocks, 3u);
  EXPECT_TRUE(m_console.output.empty());
}

TEST_F(EcgStageTest, DiagnosticsForShortFileAndWrongType) {
  Build(339);
  m_file.resize(ecgfile::EcgBlockOffset(0) + 100);
  Convert();
  // 100 bytes, then three reads at the end of the file: the last one counts.
  EXPECT_EQ(m_console.output, "Неправильный размер блока ЭКГ: 0\n\n");

  Build(339 * 6);
  for (std::size_t k = 0; k < 4; ++k) Block(k)[2] = 0x33;
  m_console.output.clear();
  EXPECT_EQ(Convert().blocks, 0u);
  EXPECT_EQ(m_console.output, "Неправильный идентификатор типа блока: 33 вместо 45, 58 или 32\n\n");
}

TEST_F(EcgStageTest, TenBadBlocksInARowArePassedOverAfterGoodOnes) {
  Build(339 * 25);
  for (std::size_t k = 2; k < 12; ++k) platform::StoreU16(Block(k), 0);
  auto r = Convert();
  EXPECT_EQ(r.blocks, 15u);
  // The counter jump over the ten skipped blocks is a gap of 3390 samples (8 s).
  EXPECT_EQ(m_sink.gaps, (std::vector<std::uint32_t>{3390}));
  EXPECT_EQ(r.lostSamples, 3390u);

  // One more bad block, eleven in a row, ends the stage: the twelve good blocks behind them are
  // not read and the count stays at 2.
  Build(339 * 25);
  for (std::size_t k = 2; k < 13; ++k) platform::StoreU16(Block(k), 0);
  m_sink = {};
  r = Convert();
  EXPECT_EQ(r.blocks, 2u);
}

TEST_F(EcgStageTest, GapRules) {
  struct Case {
    std::uint32_t missing;
    std::uint32_t inserted;
  };
  // Missing samples are filled in one for one up to at least 23600, 59 s at 400 Hz. From 24000, a
  // full minute, the jump is not believed and one block's length, 339, is inserted instead.
  for (const Case c : {Case{400, 400}, Case{23600, 23600}, Case{24000, 339}, Case{1000000, 339}}) {
    m_opt.gaps = {{2, c.missing}};
    Build(339 * 4);
    m_sink = {};
    const auto r = Convert();
    EXPECT_EQ(m_sink.gaps, (std::vector<std::uint32_t>{c.inserted})) << c.missing;
    EXPECT_EQ(r.lostSamples, c.inserted);
    EXPECT_EQ(r.samplesPerChannel, 339u * 4 + c.inserted);
  }
}

TEST_F(EcgStageTest, EventsAreInFiveSecondUnitsAndTheLastBlocksEventIsDropped) {
  // Block 60 starts at counter 20340 (50.85 s): entry value 10. Block 99 is the last.
  m_opt.eventFrames = {339 * 60 + 7, 339 * 99 + 5};
  Build(339 * 100);
  EXPECT_EQ(Convert().events, (std::vector<std::uint32_t>{10}));
}

TEST_F(EcgStageTest, ProgressLineEveryHundredBlocks) {
  // One block past 200, so that the second line is printed and a third is not due.
  Build(339 * 201);
  Convert();
  EXPECT_EQ(m_console.output, "Считано блоков ЭКГ: 100\rСчитано блоков ЭКГ: 200\r");
}

TEST_F(EcgStageTest, TwoLeadBlocksAskOnceForTheThirdLeadIgnoringOtherKeys) {
  m_opt.blockType = ecgfile::kType32;
  Build(509 * 3);
  // "x", "9" and the space are passed over and "3" selects aVR, which makes four key reads for
  // three blocks.
  m_console = ScriptedConsole("x9 3");
  const auto r = Convert();
  ASSERT_EQ(r.thirdLead, ThirdLead::aVR);
  EXPECT_EQ(m_console.keyReads, 4);
  EXPECT_TRUE(m_console.Printed("Какое отведение вы хотите получить в канале 3?\n"));
  EXPECT_TRUE(m_console.Printed("Третий канал - отведение aVR.\n\n"));
  for (std::size_t i = 0; i < 509 * 3; ++i) {
    // Two channels are stored, II and III; the generator's third channel is not in the file, so
    // the expected value is computed from these two.
    const std::int16_t ii = m_frames[3 * i], iii = m_frames[3 * i + 1];
    ASSERT_EQ(m_sink.frames[3 * i], ii);
    ASSERT_EQ(m_sink.frames[3 * i + 2], std::int16_t(iii / 2 - ii)) << i;
  }
}

TEST_F(EcgStageTest, LeadQuestionTakesLeadIAtTheEndOfInput) {
  // A type 1 block does not tell its channel count; the card's 2 makes it a two-lead block of 508
  // frames.
  m_card.bytes[PatientCard::kOffChannels] = 2;
  m_opt.blockType = ecgfile::kType1;
  Build(508 * 2);
  const auto r = Convert();
  EXPECT_EQ(r.thirdLead, ThirdLead::I);
  EXPECT_EQ(m_sink.frames[2], std::int16_t(m_frames[0] - m_frames[1]));
  EXPECT_TRUE(m_console.Printed("Третий канал - отведение I.\n"));
}

TEST_F(EcgStageTest, BpBlocksAndActivityFlattening) {
  // 33 entries: 31 in BP block 0, whose first entry is then made a
  // terminator (the block gives nothing), and 2 in block 1.
  for (std::uint32_t i = 0; i < 31; ++i) m_opt.bp.push_back({339u * (100 + i), 70, 120, 80, 0, 1});
  m_opt.bp.push_back({339u * 41, 70, 120, 80, 0, 1});
  m_opt.bp.push_back({339u * 42 + 100, 71, 121, 81, 3, 0});
  Build(339 * 40);
  // BP blocks start at 1024 with 3 bytes before the first entry. A time of 0xFFFFFFFF ends the
  // block's list, so its 31 entries are dropped.
  platform::StoreU32(m_file.data() + 1024 + 3, 0xFFFFFFFF);
  std::vector<std::uint8_t> activity(40);
  for (std::size_t k = 0; k < 40; ++k) activity[k] = std::uint8_t(k + 1);
  MemoryByteSource src(m_file);
  // A measurement's activity index is its block number less five: 41 gives 36 and 42 gives 37.
  auto r = RunBpStage(src, Header(), Card(), 339, activity);
  ASSERT_EQ(r.measurements.size(), 2u);
  EXPECT_EQ(r.measurements[0].nTime, std::int32_t(339 * 41));
  EXPECT_EQ(r.measurements[1].nSys, 121);
  EXPECT_EQ(r.errors, 1u);
  EXPECT_EQ(r.unscheduled, 1u);
  // k = 36, then 37: the values after each take the value at k.
  for (std::size_t k = 0; k < 36; ++k) EXPECT_EQ(activity[k], k + 1);
  // The second measurement copies the value at 37, which the first has already set to 37, so 38
  // never appears.
  for (std::size_t k = 36; k < 40; ++k) EXPECT_EQ(activity[k], 37) << k;

  // A measurement in the first five blocks (k <= 0) clears values 1..19.
  m_opt.bp = {{339u * 3, 70, 120, 80, 0, 1}};
  // Building again also removes the terminator written above.
  Build(339 * 40);
  for (std::size_t k = 0; k < 40; ++k) activity[k] = 9;
  MemoryByteSource src2(m_file);
  r = RunBpStage(src2, Header(), Card(), 339, activity);
  // Value 0 is kept, and the clearing stops before 20.
  EXPECT_EQ(activity[0], 9);
  for (std::size_t k = 1; k < 20; ++k) EXPECT_EQ(activity[k], 0) << k;
  EXPECT_EQ(activity[20], 9);
}

}  // namespace
