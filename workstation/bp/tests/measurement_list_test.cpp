/*
 * Follows a recording from its raw memory image to the commented measurement list. Synthetic cuff
 * traces are packed into image bytes, BPMemoryImage finds the table entries and their traces in
 * them, and BuildMeasurementList() either evaluates those traces or takes over a stored list.
 * MakeMeasurementComments() then turns flags and error codes into text. The image works on the
 * caller's bytes, so a test can damage the table under an existing image and can see the format
 * byte that a build writes back.
 */
#include <gtest/gtest.h>

#include "platform/archive.h"
#include "tools/cuffsynth/adf_builder.h"
#include "tools/cuffsynth/cuff_trace.h"
#include "workstation/bp/bp_list_builder.h"
#include "workstation/bp/measurement_comments.h"
#include "workstation/core/bp_list_file.h"

namespace {

// One day at 400 frames a second, 34560000 frames; this still fits the 32-bit casts used for nTime
// below.
constexpr SampleIndex kDayFrames = SampleIndex(86400) * 400;

// The start time doubles as the seed of the trace, so entries with different starts are generated
// from different seeds.
cuffsynth::AdfMeasurement Entry(std::uint32_t start, double sys = 120, double dia = 80) {
  cuffsynth::CuffTraceSpec spec;
  spec.sys = sys;
  spec.dia = dia;
  spec.seed = start;
  cuffsynth::AdfMeasurement m;
  m.startSeconds = start;
  m.samples = cuffsynth::GenerateCuffTrace(spec);
  return m;
}

// Values climb by one and wrap after 1000 samples, so a sample tells its place within the trace
// and a read that is off by one shows up.
std::vector<std::int16_t> Ramp(std::size_t n, std::int16_t from) {
  std::vector<std::int16_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = std::int16_t(from + int(i % 1000));
  return v;
}

struct Built {
  std::vector<S_AD> list;
  BpListBuildResult result;
};

// The bytes come in by non-const reference because a build may correct the format byte in them.
// Leaving out `stored` means that there is no stored list at all, which is a different input from
// a stored list with no records.
Built Build(std::vector<std::uint8_t>& bytes, std::optional<std::span<const std::uint8_t>> stored = {},
            SampleIndex frames = kDayFrames) {
  Built b;
  BPMemoryImage image(bytes);
  OscContext ctx;
  OscTraceBuffers buffers;
  b.result = BuildMeasurementList(b.list, stored, image, frames, ctx, buffers);
  return b;
}

// Returns the message number itself as text, so that an expected comment shows which catalogue
// entries were used and in what order.
std::string Messages(int n) { return "<" + std::to_string(n) + ">"; }

}  // namespace

TEST(BPMemoryImage, TableWalkAndTraceRanges) {
  cuffsynth::AdfImageSpec spec;
  spec.measurements.push_back({100, Ramp(300, 800), -7, true, false});
  spec.measurements.push_back({200, Ramp(20000, 900), 0, false, false});  // longer than 16384
  spec.measurements.push_back({300, Ramp(50, 1000), 5, false, true});     // runs to the end
  auto bytes = cuffsynth::BuildAdfImage(spec);
  const BPMemoryImage image(bytes);

  const auto e0 = image.TableEntry(0);
  ASSERT_TRUE(e0);
  EXPECT_EQ(e0->nStartSeconds, 100u);
  EXPECT_EQ(e0->nDeviceError, -7);
  EXPECT_TRUE(e0->bUnscheduled);
  EXPECT_FALSE(image.TableEntry(3));

  EXPECT_EQ(image.Trace(0), Ramp(300, 800));
  const auto t1 = image.Trace(1);
  ASSERT_EQ(t1.size(), BPMemoryImage::kMaxTraceSamples);
  EXPECT_EQ(t1.front(), 900);
  // The cut keeps the beginning of the trace: the last sample is number 16383, with the value 900
  // + 383 = 1283.
  EXPECT_EQ(t1.back(), Ramp(20000, 900)[16383]);
  // To the end of the file: the 50 samples and the erased padding after them.
  const auto range = image.TraceRange(2);
  EXPECT_EQ(range.end, bytes.size());
  EXPECT_EQ(image.Trace(2)[0], 1000);
  EXPECT_EQ(image.Trace(2).size(), (bytes.size() - range.start) / 2);

  // The search takes frames while the table holds seconds, hence the factor 400.
  EXPECT_EQ(image.FindEntryByTime(200 * 400), 1u);
  EXPECT_FALSE(image.FindEntryByTime(201 * 400));
}

TEST(BPMemoryImage, CorruptOffsetsStayInsideTheFile) {
  cuffsynth::AdfImageSpec spec;
  spec.measurements.push_back({10, Ramp(100, 800), 0, false, false});
  spec.measurements.push_back({20, Ramp(100, 800), 0, false, false});
  auto bytes = cuffsynth::BuildAdfImage(spec);
  // Entry 0 ends far beyond the file; entry 1 ends before it starts.
  platform::StoreU32(&bytes[512 + 4], 0x7FFFFFF0u);
  // The word at byte 4 of a 16-byte entry is where its trace ends; the trace starts where the one
  // before it ended. Changing entry 0 therefore also moves the start of entry 1.
  platform::StoreU32(&bytes[512 + 16 + 4], 4700);
  const BPMemoryImage image(bytes);
  EXPECT_EQ(image.TraceRange(0).end, bytes.size());
  EXPECT_TRUE(image.Trace(1).empty());

  // An odd start offset reads from the even byte below it.
  platform::StoreU32(&bytes[512 + 4], 4611);
  // The image built above is asked again without being rebuilt, so it has to read the table from
  // the bytes at the time of the call. From 4611 to 4617 there are 6 bytes, or 3 samples.
  platform::StoreU32(&bytes[512 + 16 + 4], 4617);
  EXPECT_EQ(image.Trace(1).size(), 3u);
  // Traces begin at 4608 with the value 800, so the even byte 4610 holds 801.
  EXPECT_EQ(image.Trace(1)[0], 801);

  // Truncated inside the table: only the entries that are whole count.
  for (std::size_t size : {std::size_t(0), std::size_t(5), std::size_t(520), std::size_t(540)}) {
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(size));
    const BPMemoryImage small(cut);
    std::size_t n = 0;
    while (small.TableEntry(n)) ++n;
    // Entry 0 fills bytes 512 to 527 and entry 1 would need 544 bytes, so a file of 540 holds one
    // whole entry. All these sizes end before 4608, which leaves no trace data.
    EXPECT_EQ(n, size >= 528 ? 1u : 0u) << size;
    EXPECT_TRUE(small.Trace(0).empty());
    EXPECT_TRUE(small.Trace(5).empty());
  }
}

TEST(BPMemoryImage, TableWithoutEndStopsAt256Entries) {
  // 256 entries of 16 bytes after the first 512 bytes reach exactly to 4608. The extra 512 zero
  // bytes keep an entry 256 inside the file, so it is the entry limit and not the file size that
  // must end the walk.
  std::vector<std::uint8_t> bytes(4608 + 512, 0);
  bytes[4] = '8';
  for (std::size_t i = 0; i < 256; ++i) {
    platform::StoreU32(&bytes[512 + 16 * i], std::uint32_t(i));
    platform::StoreU32(&bytes[512 + 16 * i + 4], 4608);
  }
  const BPMemoryImage image(bytes);
  EXPECT_TRUE(image.TableEntry(255));
  EXPECT_FALSE(image.TableEntry(256));
}

TEST(BPListBuilder, BuildsFromTheTableAndFixesErasedFormat) {
  cuffsynth::AdfImageSpec spec;
  spec.format = 0xFF;
  spec.measurements.push_back(Entry(600, 130, 85));
  spec.measurements.back().unscheduled = true;
  spec.measurements.push_back(Entry(90000));  // beyond a one-day record: skipped
  // Placed after the skipped entry to show that a start beyond the record does not end the walk.
  spec.measurements.push_back(Entry(4000, 110, 70));
  spec.measurements.back().deviceError = 3;
  // A constant 1000 raw is a steady 125 mmHg with no oscillation to detect.
  spec.measurements.push_back({5000, std::vector<std::int16_t>(6000, 1000), 0, false, false});
  auto bytes = cuffsynth::BuildAdfImage(spec);

  const Built b = Build(bytes);
  EXPECT_TRUE(b.result.bFromTable);
  EXPECT_TRUE(b.result.bFormatFixed);
  EXPECT_EQ(bytes[4], '8');
  EXPECT_EQ(bytes[5], 'B');
  ASSERT_EQ(b.list.size(), 3u);

  EXPECT_EQ(b.list[0].nTime, 600 * 400);
  EXPECT_NEAR(b.list[0].nSys, 130, 3);
  EXPECT_NEAR(b.list[0].nDia, 85, 3);
  EXPECT_EQ(b.list[0].nError, 0);
  EXPECT_EQ(b.list[0].nFlags, S_AD::kFlagUnscheduled);
  EXPECT_EQ(b.list[0].nMean, 0);

  EXPECT_EQ(b.list[1].nTime, 4000 * 400);
  EXPECT_EQ(b.list[1].nError, 3);  // the device's code stays
  // An exact comparison: the device's error sets the exclusion flag and no other.
  EXPECT_EQ(b.list[1].nFlags, S_AD::kFlagExcluded);

  EXPECT_EQ(b.list[2].nError, 6);  // a flat trace has no pulse
  EXPECT_NE(b.list[2].nFlags & S_AD::kFlagExcluded, 0);

  // A second build sees the fixed byte and writes nothing.
  EXPECT_FALSE(Build(bytes).result.bFormatFixed);
}

TEST(BPListBuilder, EmptyTableAndStoredList) {
  cuffsynth::AdfImageSpec empty;
  auto bytes = cuffsynth::BuildAdfImage(empty);
  Built b = Build(bytes);
  EXPECT_TRUE(b.list.empty());
  EXPECT_FALSE(b.result.bFromTable);

  // The stored list wins over the table; measurements outside the record
  // are dropped.
  cuffsynth::AdfImageSpec spec;
  spec.measurements.push_back(Entry(600));
  auto image = cuffsynth::BuildAdfImage(spec);
  std::vector<S_AD> stored(4);
  stored[0].nTime = -400;
  stored[1].nTime = 400;
  // A value that the table's 120/80 trace would not give, so it proves where the list came from.
  stored[1].nSys = 141;
  stored[2].nTime = int(kDayFrames);       // the last frame counts as inside
  stored[3].nTime = int(kDayFrames) + 1;
  const auto ad = SerializeBPList(stored);
  b = Build(image, std::span<const std::uint8_t>(ad));
  EXPECT_FALSE(b.result.bFromTable);
  // The records at -400 and at one frame past the end are dropped, which leaves the second and
  // third.
  EXPECT_EQ(b.result.nDropped, 2u);
  ASSERT_EQ(b.list.size(), 2u);
  EXPECT_EQ(b.list[0].nSys, 141);

  // A truncated stored list gives what it holds, flagged as damaged; an
  // empty one falls back to the table.
  const std::vector<std::uint8_t> cut(ad.begin(), ad.end() - 10);
  b = Build(image, std::span<const std::uint8_t>(cut));
  EXPECT_TRUE(b.result.bStoredDamaged);
  // A stored list that is present but has no records, unlike the missing one in the first build.
  const auto none = SerializeBPList({});
  b = Build(image, std::span<const std::uint8_t>(none));
  EXPECT_TRUE(b.result.bFromTable);
  EXPECT_EQ(b.list.size(), 1u);
}

TEST(BPListBuilder, OldLayoutListsFiveSecondStarts) {
  std::vector<cuffsynth::AdfMeasurement> list;
  list.push_back(Entry(600));
  list.push_back(Entry(1800));
  auto bytes = cuffsynth::BuildOldAdfImage(list);
  const BPMemoryImage image(bytes);
  EXPECT_TRUE(image.IsOldLayout());
  EXPECT_EQ(image.Trace(0), list[0].samples);
  EXPECT_EQ(image.Trace(1), list[1].samples);
  EXPECT_EQ(LoadOscillogram(image, 1).nError, 0);

  const Built b = Build(bytes);
  ASSERT_EQ(b.list.size(), 2u);
  EXPECT_EQ(b.list[1].nTime, 1800 * 400);
  // Old traces count the pulse rate at 128 instead of 160 samples a second.
  EXPECT_NEAR(b.list[0].nPulse, 72 * 128 / 160, 2);
}

TEST(MeasurementComments, FlagsAndCodesMakeTheText) {
  std::vector<S_AD> list(4);
  list[0].nFlags = S_AD::kFlagUnscheduled | S_AD::kFlagMotion;
  list[0].nError = 6;
  list[1].nError = 33;
  list[1].SetComment("врач");
  list[2].nError = 99;
  list[3].nTime = 500;  // beyond a 400-frame record: dropped
  MakeMeasurementComments(list, 400, false, CatalogueMessages());
  ASSERT_EQ(list.size(), 3u);
  // Flag texts come first, in a fixed order, and the text of the error code follows.
  EXPECT_EQ(list[0].Comment(), "Вне плана. Артефакт движения. Не найден пульс.");
  EXPECT_EQ(list[1].Comment(), "врач");
  // A code without a text of its own still gets a general message.
  EXPECT_EQ(list[2].Comment(), "Не понятная ошибка.");

  // With the edition switch the code texts come from the catalogue too.
  std::vector<S_AD> edition(2);
  edition[0].nError = 32;
  edition[1].nError = 1;
  edition[1].nFlags = S_AD::kFlagMotion;
  MakeMeasurementComments(edition, 400, true, Messages);
  EXPECT_EQ(edition[0].Comment(), "<169>");
  // The motion flag gives 171 and code 1 gives 154; the texts are joined with no blank added
  // between them.
  EXPECT_EQ(edition[1].Comment(), "<171><154>");
  EXPECT_EQ(MeasurementErrorText(33, true, Messages), "<168>");
  EXPECT_EQ(MeasurementErrorText(32, false, Messages), "Переполнение памяти прибора.");

  // Long texts are cut to the field.
  std::vector<S_AD> longText(1);
  longText[0].nError = 1;
  longText[0].nFlags = S_AD::kFlagMotion;
  MakeMeasurementComments(longText, 400, true,
                          [](int) { return std::string(60, 'x'); });
  // Two texts of 60 characters make 120, of which 95 are kept.
  EXPECT_EQ(longText[0].Comment().size(), 95u);
}
