/*
 * Builds a complete header from a spec, in the layout the spec asks for, and writes record files
 * as that header followed by raw frames. BuildRecordHeader puts fields where ReadRecordHeader and
 * ReadHeaderEvents look for them. RecordFileWriter passes all output to one AtomicFileWriter, so
 * the calls must run in order: Open or OpenWithHeader once, AppendFrames as often as needed, then
 * Commit. WriteRecordFile does the whole sequence for samples already in memory.
 */
#include "workstation/core/record_writer.h"

#include <algorithm>
#include <cstring>

#include "platform/archive.h"
#include "platform/fileio.h"
#include "platform/oletime.h"
#include "platform/text.h"

using namespace platform;

namespace {

RecorderClock ClockOf(std::int64_t time) { return RecorderClock::FromTime(time); }

void WriteEvents(std::vector<std::uint8_t>& h, const std::vector<HeaderEvent>& events, bool layoutA) {
  const std::size_t base = layoutA ? HeaderOffset::EventsA : HeaderOffset::Events5;
  const std::size_t step = layoutA ? kEventEntrySizeA : kEventEntrySize;
  const std::size_t room = (HeaderOffset::UsedBlocks - base) / step;
  // Events beyond the limit are dropped silently. The room before 0x3C00 is the tighter bound in
  // both forms: 3711 entries of 4 bytes or 2866 of 5. The byte length thus stays below 16000,
  // above which ReadHeaderEvents would treat the table as empty.
  const std::size_t n = std::min({events.size(), room, std::size_t(kMaxHeaderCount / step)});
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t* e = h.data() + base + i * step;
    e[0] = kEntryMark;
    e[1] = events[i].kind;
    if (layoutA)
      StoreU16(e + 2, static_cast<std::uint16_t>(events[i].value));
    else
      StoreU24(e + 2, events[i].value);
  }
  if (layoutA) {
    StoreU16(h.data() + HeaderOffset::EventsALength, static_cast<std::uint16_t>(n * step));
  } else {
    // Set even with no events; the reader then picks this table and finds length 0.
    h[HeaderOffset::EventsPresent] = kEntryMark;
    h[HeaderOffset::EventsPresent + 1] = 0;
    StoreU16(h.data() + HeaderOffset::Events5Length, static_cast<std::uint16_t>(n * step));
  }
}

}  // namespace

std::vector<std::uint8_t> BuildRecordHeader(const RecordFileSpec& spec) {
  // The fill value remains in every byte that the chosen layout does not set.
  std::vector<std::uint8_t> h(kRecordHeaderSize, spec.fill);
  PatientRecord patient = spec.patient;
  patient.nStartTime = static_cast<std::int32_t>(spec.startTime);
  // The recorder-block count and the two table lengths start out empty.
  StoreU24(h.data() + HeaderOffset::UsedBlocks, 0);
  StoreU16(h.data() + HeaderOffset::EventsALength, 0);
  StoreU16(h.data() + HeaderOffset::Events5Length, 0);
  // A fill of 0xAA would otherwise announce a 5-byte table. It is cleared before the switch
  // because WriteEvents may write here.
  h[HeaderOffset::EventsPresent] = 0;
  switch (spec.layout) {
    case HeaderLayout::A:
      h[HeaderOffset::Mark1] = kLayoutMarkA;
      h[HeaderOffset::Mark2] = 0;
      ClockOf(spec.startTime).Encode(h.data() + HeaderOffset::ClockA);
      patient.Encode(h.data() + HeaderOffset::PatientA);
      WriteEvents(h, spec.events, true);
      break;
    case HeaderLayout::P:
      h[HeaderOffset::Mark1] = kLayoutMarkRecorder;
      h[HeaderOffset::Mark2] = kLayoutMarkP;
      ClockOf(spec.startTime).Encode(h.data() + HeaderOffset::ClockR);
      // ReadRecordHeader copies these four bytes over the ones in the decoded block, so they are
      // stored here as well.
      std::memcpy(h.data() + HeaderOffset::RecorderBytes, patient.recorderBytes, 4);
      patient.Encode(h.data() + HeaderOffset::PatientP);
      WriteEvents(h, spec.events, false);
      break;
    case HeaderLayout::R: {
      h[HeaderOffset::Mark1] = kLayoutMarkRecorder;
      h[HeaderOffset::Mark2] = 0;
      ClockOf(spec.startTime).Encode(h.data() + HeaderOffset::ClockR);
      // Readers add this to the clock, whose seconds they ignore: a start of 10:00:30 with offset
      // 12 reads back as 10:01:00.
      StoreU16(h.data() + HeaderOffset::OffsetR, spec.startOffset5s);
      std::uint8_t* area = h.data() + HeaderOffset::PatientAreaR;
      // Clears the fill, which leaves a NUL after the 23 name bytes and makes a missing birth date
      // read as day 0, which the reader rejects.
      std::memset(area, 0, 32);
      std::memcpy(area, patient.szName, 23);
      if (auto birth = FromOleDate(patient.dtBirth)) {
        area[24] = static_cast<std::uint8_t>(birth->day);
        area[25] = static_cast<std::uint8_t>(birth->month);
        StoreU16(area + 26, static_cast<std::uint16_t>(birth->year));
      }
      area[28] = patient.nSex != 0 ? 1 : 0;
      area[29] = patient.nHeight;
      area[30] = patient.nWeight;
      // Marks bytes 24 to 30 as valid even without a birth date, so that sex, height and weight
      // are read.
      area[31] = 0xAA;
      std::memcpy(h.data() + HeaderOffset::RecorderBytes, patient.recorderBytes, 4);
      WriteEvents(h, spec.events, false);
      break;
    }
    // Stores no patient block, so the name reads back as the unknown-patient text.
    case HeaderLayout::Other:
      h[HeaderOffset::Mark1] = 0;
      h[HeaderOffset::Mark2] = 0;
      ClockOf(spec.startTime).Encode(h.data() + HeaderOffset::ClockA);
      StoreU16(h.data() + HeaderOffset::OffsetOther, spec.startOffset5s);
      std::memcpy(h.data() + HeaderOffset::RecorderBytes, patient.recorderBytes, 4);
      WriteEvents(h, spec.events, false);
      break;
  }
  return h;
}

RecordFileWriter::RecordFileWriter(std::filesystem::path target)
    : m_file(std::make_unique<AtomicFileWriter>(std::move(target))) {}

// Defined here, where AtomicFileWriter is a complete type, as unique_ptr needs for deleting it.
RecordFileWriter::~RecordFileWriter() = default;

bool RecordFileWriter::Open(const RecordFileSpec& spec, std::error_code* ec) {
  if (!m_file->Open(ec)) return false;
  const std::vector<std::uint8_t> header = BuildRecordHeader(spec);
  return m_file->Write(header, ec);
}

bool RecordFileWriter::OpenWithHeader(std::span<const std::uint8_t> header, std::error_code* ec) {
  // Frames are expected to start at byte 15872, so another size is refused before the file is
  // opened.
  if (header.size() != kRecordHeaderSize) {
    if (ec) *ec = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  return m_file->Open(ec) && m_file->Write(header, ec);
}

bool RecordFileWriter::AppendFrames(std::span<const std::int16_t> interleaved, std::error_code* ec) {
  // Two bytes per sample: one second, 400 frames of 3 channels, takes 2400 bytes. The count is not
  // checked against whole frames, so the caller must keep the channel order across calls.
  std::vector<std::uint8_t> bytes(interleaved.size() * 2);
  for (std::size_t i = 0; i < interleaved.size(); ++i) StoreI16(bytes.data() + 2 * i, interleaved[i]);
  return m_file->Write(bytes, ec);
}

bool RecordFileWriter::Commit(std::error_code* ec) { return m_file->Commit(ec); }

bool WriteRecordFile(const std::filesystem::path& path, const RecordFileSpec& spec,
                     std::span<const std::int16_t> interleaved, std::error_code* ec) {
  RecordFileWriter writer(path);
  // Stops at the first failure, so Commit is reached only after header and frames were written.
  return writer.Open(spec, ec) && writer.AppendFrames(interleaved, ec) && writer.Commit(ec);
}
