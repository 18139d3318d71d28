// Decoding the record header of each layout, its event table and the
// store of the patient block.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/archive.h"
#include "platform/oletime.h"
#include "record_fixtures.h"
#include "workstation/core/record_header.h"
#include "workstation/core/record_writer.h"

using namespace platform;
using fixtures::LocalTimeOf;

namespace {

// Gives the header bytes alone, without samples, so that a test can overwrite single bytes before
// reading them back.
std::vector<std::uint8_t> Header(HeaderLayout layout, const PatientRecord& patient, std::int64_t start,
                                 std::vector<HeaderEvent> events = {}) {
  RecordFileSpec spec;
  spec.layout = layout;
  spec.patient = patient;
  spec.startTime = start;
  spec.events = std::move(events);
  return BuildRecordHeader(spec);
}

// Differs from the values the decoder falls back to (male, 180, 80, 1976), so a field that was not
// read shows up in the checks.
PatientRecord Someone() {
  PatientRecord p = DocumentDefaultPatient();
  p.SetName("Петров Пётр Петрович");
  p.SetDepartment("Кардиология");
  p.SetAnamnesis("ИБС");
  p.SetDiseaseCode("I20.8");
  p.SetStudyNumber("77");
  p.nSex = 0;
  p.nHeight = 165;
  p.nWeight = 61;
  p.dtBirth = ToOleDate(DateTime{1950, 3, 8});
  p.nSleepStart = 1000;
  p.nSleepEnd = 2000;
  return p;
}

}  // namespace

// The first byte 2 leads to layout P only when the second is 1; both 0 and 0xFF after it mean R.
// Layout A needs 0xAA followed by 1, and the remaining pairs tried here fall to Other.
TEST(RecordHeader, LayoutIsToldByTheTwoMarkBytes) {
  struct Case { std::uint8_t m1, m2; HeaderLayout layout; };
  const Case cases[] = {{0xAA, 1, HeaderLayout::A}, {2, 1, HeaderLayout::P},
                        {2, 0, HeaderLayout::R},    {2, 0xFF, HeaderLayout::R},
                        {0xFF, 1, HeaderLayout::Other}, {0, 0, HeaderLayout::Other}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> h(1024, 0);
    h[0x200] = c.m1;
    h[0x201] = c.m2;
    EXPECT_EQ(DetectHeaderLayout(h), c.layout) << int(c.m1) << "," << int(c.m2);
  }
  // A file of 16384 bytes counts as empty, though (16384 - 15872) / 6 would give 85. Six bytes
  // more give 518 / 6 = 86 whole frames, at three 16-bit samples a frame.
  EXPECT_EQ(FramesForFileSize(16384), 0);
  EXPECT_EQ(FramesForFileSize(16390), (16390 - 15872) / 6);
}

TEST(RecordHeader, LayoutPIsTakenWholeWithoutDefaults) {
  const std::int64_t start = LocalTimeOf(2023, 6, 1, 9, 41);
  PatientRecord p = Someone();
  p.recorderBytes[0] = 9;  // the header's 0x240 bytes win
  auto h = Header(HeaderLayout::P, p, start);
  h[0x240] = 0x31;
  // Starts from the defaults, so the matches below must come out of the header.
  PatientRecord out = DocumentDefaultPatient();
  ReadRecordHeader(h, out);
  EXPECT_EQ(out.Name(), "Петров Пётр Петрович");
  EXPECT_EQ(out.Department(), "Кардиология");
  EXPECT_EQ(out.nSex, 0);
  EXPECT_EQ(out.nHeight, 165);
  EXPECT_EQ(out.nSleepEnd, 2000);
  EXPECT_EQ(out.nStartTime, start);
  EXPECT_EQ(out.recorderBytes[0], 0x31);
}

TEST(RecordHeader, LayoutRBuildsThePatientFromTheRecorderArea) {
  const std::int64_t start = LocalTimeOf(2022, 11, 3, 14, 20);
  RecordFileSpec spec;
  spec.layout = HeaderLayout::R;
  spec.patient = Someone();
  spec.startTime = start;
  // The offset counts steps of 5 s, so 12 moves the start by 60 s.
  spec.startOffset5s = 12;
  auto h = BuildRecordHeader(spec);

  PatientRecord out = DocumentDefaultPatient();
  ReadRecordHeader(h, out);
  EXPECT_EQ(out.Name(), "Петров Пётр Петрович");
  EXPECT_EQ(out.nStartTime, start + 60);
  EXPECT_EQ(out.nSex, 0);
  EXPECT_EQ(out.nHeight, 165);
  EXPECT_EQ(out.nWeight, 61);
  EXPECT_DOUBLE_EQ(out.dtBirth, ToOleDate(DateTime{1950, 3, 8}));
  // The recorder area yields no anamnesis, department or disease code: the first gets its default
  // text and the others are emptied, although Someone() had set them all.
  EXPECT_EQ(out.Anamnesis(), "Не просмотрен");
  EXPECT_EQ(out.Department(), "");
  EXPECT_EQ(out.DiseaseCode(), "");

  // A birth day of 0 keeps the caller's birth date but takes the measures.
  h[0x220 + 24] = 0;
  PatientRecord caller = DocumentDefaultPatient();
  ReadRecordHeader(h, caller);
  EXPECT_DOUBLE_EQ(caller.dtBirth, DocumentDefaultPatient().dtBirth);
  EXPECT_EQ(caller.nHeight, 165);

  // A long name is cut at 23 characters.
  std::memset(h.data() + 0x220, 'N', 23);
  // Fills the 23 name bytes with no terminator among them, so the reader has to stop by length.
  // The birth day is still 0 from the step above.
  ReadRecordHeader(h, caller);
  EXPECT_EQ(caller.Name(), std::string(23, 'N'));
}

TEST(RecordHeader, UnwrittenLayoutABlockGetsItsDefaults) {
  auto h = Header(HeaderLayout::A, Someone(), LocalTimeOf(2020, 1, 2, 3, 4));
  // Wipes only the patient block, 0x140 to 0x1DB. The recorder clock at 0x120 stays, which is why
  // the start time at the end is still the written one.
  std::memset(h.data() + 0x140, 0xFF, 156);
  PatientRecord out = DocumentDefaultPatient();
  ReadRecordHeader(h, out);
  EXPECT_EQ(out.Name(), "Неизвестный");
  EXPECT_EQ(out.Department(), "...");
  EXPECT_EQ(out.Anamnesis(), "Не просмотрен");
  EXPECT_EQ(out.nSex, 1);
  EXPECT_EQ(out.nHeight, 180);
  EXPECT_EQ(out.nWeight, 80);
  EXPECT_DOUBLE_EQ(out.dtBirth, ToOleDate(DateTime{1976, 5, 27}));
  EXPECT_EQ(out.nStartTime, LocalTimeOf(2020, 1, 2, 3, 4));
}

TEST(RecordHeader, OutOfRangeClocksAreNormalised) {
  // Year 2035 falls back to 2011 in layout A and to 2000 in layout R.
  auto a = Header(HeaderLayout::A, Someone(), 0);
  auto r = Header(HeaderLayout::R, Someone(), 0);
  RecorderClock clock;
  // Each bad field is replaced by itself: month 13 and day 0 become 1, hour 24 becomes 0, and the
  // valid minutes stay. The 44 seconds do not show in the expected start.
  clock.year = 2035;
  clock.month = 13;
  clock.day = 0;
  clock.hours = 24;  // would roll into the next day
  clock.minutes = 7;
  clock.seconds = 44;
  clock.Encode(a.data() + 0x120);
  clock.Encode(r.data() + 0x210);
  StoreU16(r.data() + 0x218, 0x8000);  // an offset with bit 15 adds nothing
  PatientRecord p = DocumentDefaultPatient();
  ReadRecordHeader(a, p);
  EXPECT_EQ(p.nStartTime, LocalTimeOf(2011, 1, 1, 0, 7));
  ReadRecordHeader(r, p);
  EXPECT_EQ(p.nStartTime, LocalTimeOf(2000, 1, 1, 0, 7));
  // One above the largest offset taken, 16000. If it were used, the start would move by 16001 * 5
  // = 80005 s, more than 22 hours.
  StoreU16(r.data() + 0x218, 16001);
  ReadRecordHeader(r, p);
  EXPECT_EQ(p.nStartTime, LocalTimeOf(2000, 1, 1, 0, 7));
}

TEST(RecordHeader, OtherLayoutKnowsOnlyTheStart) {
  RecordFileSpec spec;
  spec.layout = HeaderLayout::Other;
  spec.startTime = LocalTimeOf(2021, 7, 7, 7, 7);
  // Two steps of 5 s, hence the 10 s added to the start below.
  spec.startOffset5s = 2;
  auto h = BuildRecordHeader(spec);
  PatientRecord p = Someone();
  ReadRecordHeader(h, p);
  EXPECT_EQ(p.Name(), "Неизвестный");
  EXPECT_EQ(p.nStartTime, spec.startTime + 10);
  EXPECT_EQ(p.nHeight, 165);  // the caller's values stay
  EXPECT_EQ(p.Department(), "");
}

TEST(RecordHeader, PatientEventsBecomeType2Marks) {
  // One hour, or 1440000 frames. An event time counts 5 s steps of 2000 frames, so time 10 starts
  // at 20000 and time 720 exactly at the end of the record. Time 0x7FFFFF gives about 16.8 billion
  // frames, which does not fit 32 bits, so it has to be dropped before the start is narrowed.
  const SampleIndex frames = 400 * 3600;
  auto h = Header(HeaderLayout::P, Someone(), 0,
                  {{2, 10}, {1, 20}, {2, 0x800000 - 1}, {2, 720}});
  std::vector<MarkRecord> marks = HeaderEventMarks(h, frames);
  ASSERT_EQ(marks.size(), 1u);  // kind 1 skipped, beyond the end skipped, last 800 frames skipped
  EXPECT_EQ(marks[0].nType, 2);
  EXPECT_EQ(marks[0].nStart, 20000);
  EXPECT_EQ(marks[0].nDur, 400);
  EXPECT_EQ(marks[0].nBeats, 1);

  // Layout A keeps its own 4-byte table.
  auto a = Header(HeaderLayout::A, Someone(), 0, {{2, 3}, {2, 4}});
  marks = HeaderEventMarks(a, frames);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[1].nStart, 8000);

  // A table length above 16000 means no entries; one reaching past the
  // event area stops there.
  StoreU16(h.data() + 0x3C04, 16001);
  EXPECT_TRUE(HeaderEventMarks(h, frames).empty());
  StoreU16(h.data() + 0x3C04, 16000);
  // 16000 is still accepted as a length, but reading stops at 0x3C00: the 14334 bytes from 0x402
  // hold at most 2866 entries of 5 bytes.
  EXPECT_LE(ReadHeaderEvents(h).size(), (0x3C00 - 0x402) / 5u);
}

TEST(RecordHeader, StoringALayoutRFileMakesItLayoutP) {
  auto h = Header(HeaderLayout::R, Someone(), LocalTimeOf(2022, 2, 2, 2, 2));
  PatientRecord edited = Someone();
  edited.SetName("Сидорова Анна");
  // Reading layout R gives back neither the department nor the anamnesis, so the edited patient is
  // stored in the layout that keeps the whole record. The mark bytes must change with it, or the
  // next read would look in the recorder area again.
  StorePatientBlock(h, edited, 777);
  EXPECT_EQ(DetectHeaderLayout(h), HeaderLayout::P);
  PatientRecord back = DocumentDefaultPatient();
  ReadRecordHeader(h, back);
  EXPECT_EQ(back.Name(), "Сидорова Анна");
  EXPECT_EQ(back.nStartTime, 777);
  // The sleep times come back as well, which shows that the full patient block was written and not
  // just the name.
  EXPECT_EQ(back.nSleepStart, 1000);

  auto a = Header(HeaderLayout::A, Someone(), 0);
  StorePatientBlock(a, edited, 888);
  // In layout A the patient goes to its own block at 0x140, and byte 0 of the header holds 1 after
  // the store.
  EXPECT_EQ(a[0], 1);
  EXPECT_EQ(PatientRecord::Decode(a.data() + 0x140).Name(), "Сидорова Анна");
}
