/*
 * Checks the converter's decoding steps one by one on small hand-made inputs: packed samples, the
 * block layout table, activity values, the computed third lead, the low-pass filter and
 * blood-pressure entries. The block type, the sample width and the card's channel count select a
 * layout, and that layout then decides where the activity value is read. The tests share no state.
 * Expected numbers are written out, so a changed offset, rounding or limit shows as a wrong value.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/archive.h"
#include "recconv/lowpass_filter.h"
#include "recconv/monitor_file.h"
#include "recconv/third_lead.h"
#include "tools/ecgfile/ecg_file_writer.h"

namespace {

TEST(MonitorFileDecoding, Packed12BitFramesRoundTripWithSign) {
  // Values are 12-bit codes; decoded they come back shifted left by 4 as int16.
  const std::vector<std::array<std::uint16_t, 3>> frames = {
      {0x000, 0xFFF, 0x800}, {0x7FF, 0x001, 0xABC}, {0x123, 0x456, 0x789}, {0xFFE, 0x800, 0x7FF}};
  // Three 12-bit codes take 36 bits, so the four frames need 18 of these 32 bytes.
  std::array<std::uint8_t, 32> area{};
  for (int i = 0; i < int(frames.size()); ++i) ecgfile::PackSamples12(area.data(), i, frames[std::size_t(i)].data());
  for (int i = 0; i < int(frames.size()); ++i) {
    std::int16_t out[3];
    UnpackSamples12(area.data(), i, out);
    // Code 0xFFF comes back as 0xFFF0, which is -16, and 0x800 as -32768: the shift puts the
    // code's top bit on the int16 sign bit.
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(out[c], std::int16_t(std::uint16_t(frames[std::size_t(i)][std::size_t(c)] << 4)))
          << "frame " << i << " channel " << c;
  }
  // Known bytes: frame 0 = (0x321, 0x654, 0x987) packs to 21 43 65 87 x9.
  std::array<std::uint8_t, 9> b{0x21, 0x43, 0x65, 0x87, 0x09, 0, 0, 0, 0};
  std::int16_t out[3];
  UnpackSamples12(b.data(), 0, out);
  EXPECT_EQ(out[0], std::int16_t(0x3210));
  EXPECT_EQ(out[1], std::int16_t(0x6540));
  EXPECT_EQ(out[2], std::int16_t(std::uint16_t(0x9870)));  // negative
}

TEST(MonitorFileDecoding, LayoutTable) {
  struct Case {
    std::uint8_t type;
    bool samples16;
    int cardChannels;
    int n;
    int stored;
    bool synth;
  };
  // The card's channel count matters for type 0x01: 1, 2 and 3 channels give 1017, 508 and 339
  // frames per block, and a count of 0 is read as 3. Two stored channels mean that the third lead
  // has to be computed.
  const Case cases[] = {
      {0x01, true, 1, 1017, 1, false}, {0x01, true, 2, 508, 2, true}, {0x01, true, 3, 339, 3, false},
      {0x01, true, 0, 339, 3, false},  {0x32, true, 3, 509, 2, true}, {0x58, true, 2, 339, 3, false},
      {0x45, true, 3, 340, 3, false},  {0x45, false, 3, 453, 3, false}, {0x58, false, 1, 453, 3, false},
  };
  for (const Case& c : cases) {
    const auto l = EcgLayoutFor(c.type, c.samples16, c.cardChannels);
    ASSERT_TRUE(l) << int(c.type);
    EXPECT_EQ(l->n, c.n) << int(c.type);
    EXPECT_EQ(l->packed12, !c.samples16);
    // For packed layouts the table's stored count is not compared.
    if (c.samples16) {
      EXPECT_EQ(l->storedChannels, c.stored) << int(c.type);
    }
    EXPECT_EQ(l->synthesizeThird, c.synth) << int(c.type);
  }
  EXPECT_FALSE(EcgLayoutFor(0x33, true, 3));
  EXPECT_FALSE(EcgLayoutFor(0x01, false, 3));  // packed samples cannot have this layout
  EXPECT_FALSE(EcgLayoutFor(0x32, false, 3));
}

TEST(MonitorFileDecoding, ActivityValues) {
  std::array<std::uint8_t, 2048> block{};
  platform::StoreU16(&block[2042], 300);
  block[2047] = 77;
  // Layout 0x01 takes a u16 at 2042 and limits it to 255, so 300 gives 255 and 200 stays. The
  // other two layouts with a value take the byte at 2047.
  EXPECT_EQ(*EcgBlockActivity(block.data(), *EcgLayoutFor(0x01, true, 3)), 255);
  platform::StoreU16(&block[2042], 200);
  EXPECT_EQ(*EcgBlockActivity(block.data(), *EcgLayoutFor(0x01, true, 3)), 200);
  EXPECT_EQ(*EcgBlockActivity(block.data(), *EcgLayoutFor(0x32, true, 3)), 77);
  EXPECT_EQ(*EcgBlockActivity(block.data(), *EcgLayoutFor(0x58, false, 3)), 77);
  EXPECT_FALSE(EcgBlockActivity(block.data(), *EcgLayoutFor(0x45, true, 3)));
}

TEST(ThirdLead, FormulasAndLimits) {
  struct Case {
    ThirdLead lead;
    std::int16_t ii, iii, expected;
  };
  const Case cases[] = {
      {ThirdLead::I, 100, 30, 70},          {ThirdLead::I, 32000, -32000, 32767},
      {ThirdLead::I, -32000, 32000, -32768}, {ThirdLead::aVF, -3, 0, -2},  // arithmetic shift
      {ThirdLead::aVF, 32767, 32767, 32767}, {ThirdLead::aVR, 10, -3, -11},  // -3/2 = -1
      {ThirdLead::aVR, 32767, -32768, -32768}, {ThirdLead::aVL, -3, 5, -7},  // -3>>1 = -2
      {ThirdLead::aVL, 0, -32768, 32767},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SynthesizeThirdLead(c.lead, c.ii, c.iii), c.expected)
        << int(c.lead) << " " << c.ii << " " << c.iii;
}

TEST(LowPassFilter, DcStepSettlesAtTheInput) {
  for (unsigned rate : {400u, 800u}) {
    LowPassFilter75 f(*LowPassCoefficientsFor(rate));
    std::int16_t y = 0;
    for (int i = 0; i < 2000; ++i) y = f.Step(1000);
    // The coefficient sets have a DC gain a little below 1 (0.9999 and 0.9996).
    EXPECT_NEAR(y, 1000, 2) << rate;
    // The filter keeps its state, so this is a step from 1000 to -20000. A gain of 0.9996 leaves
    // it 8 short, hence the wider tolerance.
    for (int i = 0; i < 2000; ++i) y = f.Step(-20000);
    EXPECT_NEAR(y, -20000, 10) << rate;
  }
  EXPECT_FALSE(LowPassCoefficientsFor(128));
  EXPECT_FALSE(LowPassCoefficientsFor(0));
}

TEST(LowPassFilter, FullScaleStepSaturatesInsteadOfWrapping) {
  LowPassFilter75 f(*LowPassCoefficientsFor(400));
  for (int i = 0; i < 200; ++i) f.Step(-32768);
  std::int16_t lowest = 32767;
  // The first ten outputs belong to the rise and are left out of the minimum.
  for (int i = 0; i < 10; ++i) f.Step(32767);
  for (int i = 0; i < 2000; ++i) lowest = std::min(lowest, f.Step(32767));
  EXPECT_GT(lowest, 32000);  // an overshoot beyond int16 would wrap negative
}

TEST(BpEntry, MeasurementFieldsAndFlags) {
  std::array<std::uint8_t, 16> e{};
  platform::StoreU32(&e[0], 5000);
  platform::StoreU16(&e[4], 72);   // pulse
  platform::StoreU16(&e[6], 131);  // systolic
  platform::StoreU16(&e[8], 85);   // diastolic
  platform::StoreU16(&e[10], 0);
  platform::StoreU16(&e[12], 1);
  // The second argument is the recording's start counter: 5000 - 1000 = 4000. The mean uses
  // whole-number division: 85 + 46 / 3 = 100.
  S_AD m = BpEntryToMeasurement(e.data(), 1000);
  EXPECT_EQ(m.nTime, 4000);
  EXPECT_EQ(m.nSys, 131);
  EXPECT_EQ(m.nDia, 85);
  EXPECT_EQ(m.nPulsePressure, 46);
  EXPECT_EQ(m.nMean, 85 + 46 / 3);
  EXPECT_EQ(m.nPulse, 72);
  EXPECT_EQ(m.nProduct, 131 * 72 / 100);
  EXPECT_EQ(m.nFlags, 0);
  EXPECT_EQ(m.Comment(), "");

  platform::StoreU16(&e[10], 6);
  platform::StoreU16(&e[12], 4);  // low bits 0: outside the schedule; bit 2: motion
  m = BpEntryToMeasurement(e.data(), 0);
  EXPECT_EQ(m.nError, 6);
  EXPECT_EQ(m.nFlags, S_AD::kFlagExcluded | S_AD::kFlagUnscheduled | S_AD::kFlagMotion);
}

}  // namespace
