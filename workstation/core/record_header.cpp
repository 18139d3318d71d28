/*
 * Works on the front of a record header: two mark bytes choose one of four layouts, and the layout
 * decides at which offsets the clock, start offset and patient data are found. ReadRecordHeader
 * decodes from a zero-padded copy of the first 1024 bytes, so its fixed offsets need no length
 * checks. ReadHeaderEvents walks the span itself, because the table lengths lie far beyond that
 * copy, and HeaderEventMarks turns its entries into frame positions. StorePatientBlock is the
 * writing side and may change the layout that later reads detect.
 */
#include "workstation/core/record_header.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "platform/archive.h"
#include "platform/oletime.h"
#include "platform/text.h"

using namespace platform;

namespace {

// The first 1024 bytes of a header; missing bytes read as 0.
std::array<std::uint8_t, kRecordHeaderDecodeSize> FirstBlock(std::span<const std::uint8_t> header) {
  std::array<std::uint8_t, kRecordHeaderDecodeSize> block{};
  std::memcpy(block.data(), header.data(), std::min(header.size(), block.size()));
  return block;
}

// The start offset that follows a clock, in 5-second units.
std::uint32_t StartOffset(const std::uint8_t* p) {
  std::uint16_t n = LoadU16(p);
  // An excessive count is dropped, not clamped: 16000 gives a shift of 80000 seconds, 16001 gives
  // none.
  if (n > kMaxHeaderCount || (n & 0x8000) != 0) return 0;
  return n;
}

// Writes a name into a text field, leaving the bytes after its NUL as they are.
void OverwriteText(char* field, std::size_t size, std::string_view utf8) {
  std::string bytes = Utf8ToCp1251(utf8);
  // Cp1251 has one byte per character, so the cut cannot split one; `size` must be at least 1 to
  // leave room for the NUL.
  std::size_t n = std::min(bytes.size(), size - 1);
  std::memcpy(field, bytes.data(), n);
  field[n] = 0;
}

}  // namespace

HeaderLayout DetectHeaderLayout(std::span<const std::uint8_t> header) {
  std::uint8_t mark1 = header.size() > HeaderOffset::Mark1 ? header[HeaderOffset::Mark1] : 0;
  std::uint8_t mark2 = header.size() > HeaderOffset::Mark2 ? header[HeaderOffset::Mark2] : 0;
  if (mark1 == kLayoutMarkA) return HeaderLayout::A;
  // Mark 2 counts only after mark 1 is 2: bytes 02 01 give P, 02 00 give R, but 00 01 give Other.
  if (mark1 == kLayoutMarkRecorder) return mark2 == kLayoutMarkP ? HeaderLayout::P : HeaderLayout::R;
  return HeaderLayout::Other;
}

SampleIndex FramesForFileSize(std::uint64_t fileSize) {
  // The guard also keeps the unsigned subtraction below from wrapping. A size of 16388 gives 516 /
  // 6 = 86 frames, while 85 frames make a file of 16382 bytes, which counts as none. Bytes of an
  // incomplete last frame are dropped by the division.
  if (fileSize <= kMinRecordFileSize) return 0;
  return static_cast<SampleIndex>((fileSize - kRecordHeaderSize) / kFrameBytes);
}

// Takes the eight bytes as they are, without range checks; ClockToTime does the repair.
RecorderClock RecorderClock::Decode(const std::uint8_t* in) {
  RecorderClock c;
  c.seconds = in[0];
  c.minutes = in[1];
  c.hours = in[2];
  c.day = in[3];
  c.month = in[4];
  c.year = LoadU16(in + 5);
  c.monitoringHours = in[7];
  return c;
}

RecorderClock RecorderClock::FromTime(std::int64_t timeT) {
  const DateTime dt = LocalTime(timeT);
  RecorderClock c;
  c.seconds = static_cast<std::uint8_t>(dt.second);
  c.minutes = static_cast<std::uint8_t>(dt.minute);
  c.hours = static_cast<std::uint8_t>(dt.hour);
  c.day = static_cast<std::uint8_t>(dt.day);
  c.month = static_cast<std::uint8_t>(dt.month);
  c.year = static_cast<std::uint16_t>(dt.year);
  return c;
}

void RecorderClock::Encode(std::uint8_t* out) const {
  out[0] = seconds;
  out[1] = minutes;
  out[2] = hours;
  out[3] = day;
  out[4] = month;
  StoreU16(out + 5, year);
  out[7] = monitoringHours;
}

// Each field is repaired on its own, so one bad byte does not discard the rest: year 0, month 13,
// day 5, 25:30 with fallback 2011 becomes 5 January 2011, 00:30. The day is checked against 31
// only, whatever the month. If no local time can be made, the result is 0.
std::int64_t ClockToTime(const RecorderClock& clock, int fallbackYear) {
  DateTime dt;
  dt.year = (clock.year < 1900 || clock.year > 2030) ? fallbackYear : clock.year;
  dt.month = (clock.month < 1 || clock.month > 12) ? 1 : clock.month;
  dt.day = (clock.day < 1 || clock.day > 31) ? 1 : clock.day;
  // An hour of 24 or more would roll the start into the next day.
  dt.hour = clock.hours > 23 ? 0 : clock.hours;
  dt.minute = clock.minutes > 59 ? 0 : clock.minutes;
  dt.second = 0;
  return MakeLocalTime(dt).value_or(0);
}

// Layouts A and P replace the whole record, so the caller's defaults survive only in R and Other,
// for the fields not set there.
void ReadRecordHeader(std::span<const std::uint8_t> header, PatientRecord& patient) {
  const auto block = FirstBlock(header);
  const std::uint8_t* h = block.data();
  switch (DetectHeaderLayout(header)) {
    case HeaderLayout::A: {
      patient = PatientRecord::Decode(h + HeaderOffset::PatientA);
      if (h[HeaderOffset::PatientA] == 0xFF)
        OverwriteText(patient.szName, PatientRecord::kNameSize, kUnknownPatientName);
      // Tested apart from the name byte above, so a block can keep its name and still get these
      // defaults.
      if (h[HeaderOffset::PatientA + 96] == 0xFF) {
        // The block was never written.
        patient.SetDiseaseCode("");
        patient.SetStudyNumber("");
        patient.SetDepartment(kDefaultDepartment);
        patient.SetAnamnesis(kNotReviewed);
        patient.nSex = 1;
        patient.nHeight = 180;
        patient.nWeight = 80;
        patient.szName[23] = 0;
        patient.dtBirth = ToOleDate(DateTime{1976, 5, 27, 0, 0, 0});
        patient.nBirthStatus = 0;
      }
      // The clock overrides the start time that came with the decoded block.
      RecorderClock clock = RecorderClock::Decode(h + HeaderOffset::ClockA);
      patient.nStartTime = static_cast<std::int32_t>(ClockToTime(clock, 2011));
      break;
    }
    case HeaderLayout::P:
      patient = PatientRecord::Decode(h + HeaderOffset::PatientP);
      // Must follow Decode, which replaces the whole record and would overwrite these bytes. The
      // start time stays the one in the block; the recorder clock is not consulted.
      std::memcpy(patient.recorderBytes, h + HeaderOffset::RecorderBytes, 4);
      break;
    case HeaderLayout::R:
    case HeaderLayout::Other: {
      const bool r = DetectHeaderLayout(header) == HeaderLayout::R;
      const std::size_t clockAt = r ? HeaderOffset::ClockR : HeaderOffset::ClockA;
      const std::size_t offsetAt = r ? HeaderOffset::OffsetR : HeaderOffset::OffsetOther;
      // The offset is added to the repaired clock: 720 units move the start by 3600 seconds.
      std::int64_t start = ClockToTime(RecorderClock::Decode(h + clockAt), 2000) +
                           std::int64_t(StartOffset(h + offsetAt)) * 5;
      patient.nStartTime = static_cast<std::int32_t>(start);
      patient.SetName(kUnknownPatientName);
      if (r) {
        const std::uint8_t* area = h + HeaderOffset::PatientAreaR;
        // Replaces the unknown-patient name set above, even when the recorder's name is empty.
        std::memcpy(patient.szName, area, PatientRecord::kNameSize);
        if (area[31] == 0xAA) {
          patient.nSex = area[28] != 0 ? 1 : 0;
          patient.nHeight = area[29];
          patient.nWeight = area[30];
          // Read as signed, so a byte of 0xFF becomes -1 and fails the range test.
          int day = static_cast<std::int8_t>(area[24]);
          int month = static_cast<std::int8_t>(area[25]);
          // Low byte first: B8 07 gives 7 * 256 + 184 = 1976.
          int year = area[27] * 256 + area[26];
          // A date out of range leaves the caller's birth fields alone, although sex, height and
          // weight have already been taken.
          if (day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 1900 && year <= 2050) {
            patient.dtBirth = ToOleDate(DateTime{year, month, day, 0, 0, 0});
            patient.nBirthStatus = 0;
          }
        }
      }
      patient.szName[23] = 0;
      std::memcpy(patient.recorderBytes, h + HeaderOffset::RecorderBytes, 4);
      patient.SetAnamnesis(kNotReviewed);
      patient.SetDiseaseCode("");
      patient.SetStudyNumber("");
      patient.SetDepartment("");
      break;
    }
  }
  // Raw copies and decoded blocks may fill a text field to its end, so this runs last, for every
  // layout.
  patient.TerminateTexts();
}

std::vector<HeaderEvent> ReadHeaderEvents(std::span<const std::uint8_t> header) {
  std::vector<HeaderEvent> events;
  std::size_t base, lengthAt, step;
  if (header.size() > HeaderOffset::EventsPresent && header[HeaderOffset::EventsPresent] == kEntryMark) {
    base = HeaderOffset::Events5;
    lengthAt = HeaderOffset::Events5Length;
    step = kEventEntrySize;
  } else if (header.size() > HeaderOffset::Mark1 && header[HeaderOffset::Mark1] == kLayoutMarkA) {
    base = HeaderOffset::EventsA;
    lengthAt = HeaderOffset::EventsALength;
    step = kEventEntrySizeA;
  } else {
    return events;
  }
  // The lengths sit at 0x3C02 and 0x3C04, so a span of just 1024 bytes yields no events.
  if (header.size() < lengthAt + 2) return events;
  std::size_t length = LoadU16(header.data() + lengthAt);
  if (length > kMaxHeaderCount) length = 0;
  // The tables never run into the recorder fields at 0x3C00.
  const std::size_t limit = std::min<std::size_t>(HeaderOffset::UsedBlocks, header.size());
  // Only whole entries are read: a length of 12 with 5-byte entries gives two and ignores the last
  // 2 bytes.
  for (std::size_t i = 0; i + step <= length && base + i + step <= limit; i += step) {
    const std::uint8_t* e = header.data() + base + i;
    // An unmarked slot is skipped and does not end the walk.
    if (e[0] != kEntryMark) continue;
    HeaderEvent ev;
    ev.kind = e[1];
    ev.value = step == kEventEntrySize ? LoadU24(e + 2) : LoadU16(e + 2);
    events.push_back(ev);
  }
  return events;
}

std::vector<MarkRecord> HeaderEventMarks(std::span<const std::uint8_t> header, SampleIndex frames) {
  std::vector<MarkRecord> marks;
  for (const HeaderEvent& ev : ReadHeaderEvents(header)) {
    if (ev.kind != kEventKindPatient) continue;
    const SampleIndex start = SampleIndex(ev.value) * 5 * kSampleRate;
    // With 8000 frames the limit is 7200: value 3 (frame 6000) is kept, value 4 (frame 8000) is
    // dropped. The second test protects the cast to nStart, since a 24-bit value times 2000 can
    // exceed 32 bits.
    if (start >= frames - 800 || start > INT32_MAX) continue;
    MarkRecord m;
    m.nType = 2;
    m.nStart = static_cast<std::int32_t>(start);
    m.nDur = kSampleRate;
    m.nBeats = 1;
    marks.push_back(m);
  }
  return marks;
}

void StorePatientBlock(std::span<std::uint8_t> header, PatientRecord patient, std::int64_t timeStart) {
  // A short header is left untouched, and the caller gets no sign of it.
  if (header.size() < kRecordHeaderDecodeSize) return;
  patient.nStartTime = static_cast<std::int32_t>(timeStart);
  patient.TerminateTexts();
  if (header[HeaderOffset::Mark1] == kLayoutMarkRecorder) {
    patient.Encode(header.data() + HeaderOffset::PatientP);
    // From here on DetectHeaderLayout reports P, so readers take name and start time from the new
    // block and no longer from the recorder's clock and patient area.
    header[HeaderOffset::Mark2] = kLayoutMarkP;
  } else {
    patient.Encode(header.data() + HeaderOffset::PatientA);
    header[HeaderOffset::StoredFlag] = 1;
  }
}
