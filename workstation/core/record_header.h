#pragma once
// The record file (*.kx7): a fixed header of 15872 bytes, then frames of
// three int16 samples (channels 1..3, ADC units, 200 a millivolt), 400
// frames a second.
//
// Header fields the workstation reads or writes (byte offsets):
//   0x000  u8        1 once the patient block was stored at 0x140
//   0x120  clock[8]  recorder clock of layouts A and "other"
//   0x128  u16       start offset in 5-s units, layout "other"
//   0x140  patient   PatientRecord of layout A
//   0x200  u8        layout mark 1: 0xAA = A; 2 = recorder layouts R and P
//   0x201  u8        layout mark 2: 1 = P (with 2 at 0x200)
//   0x202  ..        event table of layout A (4-byte entries)
//   0x210  clock[8]  recorder clock of layouts R and P
//   0x218  u16       start offset in 5-s units, layout R
//   0x220  area[32]  RecorderPatientArea, layout R
//   0x240  u8[4]     copied into PatientRecord +139
//   0x260  patient   PatientRecord of layout P
//   0x400  u8        0xAA = the table of 5-byte event entries is present
//   0x402  ..        5-byte event entries: AA, kind, u24 value (5-s units)
//   0x3C00 u24       used 512-byte recorder blocks
//   0x3C02 u16       length of the layout-A event table, bytes
//   0x3C04 u16       length of the 5-byte event table, bytes
// Every other byte is carried unchanged; only the first 1024 bytes are ever
// rewritten.
//
// Clock (8 bytes): seconds, minutes, hours, day, month, u16 year, monitoring
// hours. RecorderPatientArea (32 bytes): name [0..22], 0, birth day (i8),
// month (i8), u16 year, sex (0 female), height cm, weight kg, 0xAA when
// bytes 24..30 are valid.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "workstation/core/patient_record.h"
#include "workstation/core/records.h"

inline constexpr std::size_t kRecordHeaderSize = 15872;  // 31 blocks of 512
inline constexpr std::size_t kRecordHeaderDecodeSize = 1024;
inline constexpr std::size_t kFrameBytes = 6;
inline constexpr int kChannels = 3;
inline constexpr int kAdcPerMv = 200;
// Files of this size or less hold no frame.
inline constexpr std::uint64_t kMinRecordFileSize = 16384;

namespace HeaderOffset {
inline constexpr std::size_t StoredFlag = 0x000;
inline constexpr std::size_t ClockA = 0x120;
inline constexpr std::size_t OffsetOther = 0x128;
inline constexpr std::size_t PatientA = 0x140;
inline constexpr std::size_t Mark1 = 0x200;
inline constexpr std::size_t Mark2 = 0x201;
inline constexpr std::size_t EventsA = 0x202;
inline constexpr std::size_t ClockR = 0x210;
inline constexpr std::size_t OffsetR = 0x218;
inline constexpr std::size_t PatientAreaR = 0x220;
inline constexpr std::size_t RecorderBytes = 0x240;
inline constexpr std::size_t PatientP = 0x260;
inline constexpr std::size_t EventsPresent = 0x400;
inline constexpr std::size_t Events5 = 0x402;
inline constexpr std::size_t UsedBlocks = 0x3C00;
inline constexpr std::size_t EventsALength = 0x3C02;
inline constexpr std::size_t Events5Length = 0x3C04;
}  // namespace HeaderOffset

inline constexpr std::uint8_t kLayoutMarkA = 0xAA;
inline constexpr std::uint8_t kLayoutMarkRecorder = 2;
inline constexpr std::uint8_t kLayoutMarkP = 1;
inline constexpr std::uint8_t kEntryMark = 0xAA;
inline constexpr std::uint8_t kEventKindPatient = 2;
inline constexpr std::size_t kEventEntrySize = 5;
inline constexpr std::size_t kEventEntrySizeA = 4;
// A table or offset value above this counts as 0.
inline constexpr std::uint32_t kMaxHeaderCount = 16000;

enum class HeaderLayout { A, P, R, Other };

// The layout told by bytes 0x200 and 0x201 (A, P, R, other, in this order).
// `header` holds at least the first 1024 bytes; a shorter span reads as zero
// bytes.
HeaderLayout DetectHeaderLayout(std::span<const std::uint8_t> header);

// Number of frames of a record file of `fileSize` bytes.
SampleIndex FramesForFileSize(std::uint64_t fileSize);

// Recorder clock (8 bytes).
struct RecorderClock {
  std::uint8_t seconds = 0, minutes = 0, hours = 0, day = 1, month = 1;
  std::uint16_t year = 2000;
  std::uint8_t monitoringHours = 0;

  static RecorderClock Decode(const std::uint8_t* in);
  // The local time of `timeT` (monitoring hours 0).
  static RecorderClock FromTime(std::int64_t timeT);
  void Encode(std::uint8_t* out) const;
};

// The clock as a local time after normalisation: a year outside 1900..2030
// becomes `fallbackYear`, a month or day out of range 1, an hour above 23 or
// a minute above 59 becomes 0; seconds count as 0.
std::int64_t ClockToTime(const RecorderClock& clock, int fallbackYear);

// Decodes the patient block and the record start of `header` (at least its
// first 1024 bytes) into `patient`, which the caller has filled with its
// defaults. Never fails: out-of-range fields are replaced, text fields end
// with a NUL.
void ReadRecordHeader(std::span<const std::uint8_t> header, PatientRecord& patient);

// One patient-event entry of the header's event table.
struct HeaderEvent {
  std::uint8_t kind = 0;
  std::uint32_t value = 0;  // 5-second units from the record start (u24)
};

// The entries of the table the header carries (the 5-byte table when byte
// 0x400 is 0xAA, else the layout-A table when byte 0x200 is 0xAA, else none).
// The walk stays inside the header's event area and the span.
std::vector<HeaderEvent> ReadHeaderEvents(std::span<const std::uint8_t> header);

// The type-2 marks for the patient events of `header` in a record of
// `frames` frames: start = value x 2000, 400 frames long, 1 beat; events
// whose start is not below frames - 800 are left out.
std::vector<MarkRecord> HeaderEventMarks(std::span<const std::uint8_t> header, SampleIndex frames);

// Writes `patient`, with its start time set to `timeStart`, into the first
// 1024 bytes of a mapped header: at 0x260 with byte 0x201 = 1 when byte
// 0x200 is 2 (a layout-R file becomes layout P), else at 0x140 with byte 0
// = 1.
void StorePatientBlock(std::span<std::uint8_t> header, PatientRecord patient, std::int64_t timeStart);
