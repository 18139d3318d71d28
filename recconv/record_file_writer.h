#pragma once
// Record mode output: the record file *.kx7 as the converter writes it.
//
// Header (0x3E00 bytes, filled with 0xFF first):
//   0      0xFF
//   64     device text (12 B; at most 11 bytes and a NUL)
//   96     device number as decimal text, NUL-padded (12 B)
//   512    02 01 (layout P: the patient block at 0x260 follows)
//   576    the decimal device number again
//   592    the device text again
//   608    PatientRecord (156 B)
//   0x400  event table: AA 00, then 5-byte entries (AA, 2, u24 time in
//          5-second units), the rest of 0x400..0x3BFF 0xFF
//   0x3C04 u16 length of the entries in bytes
// Samples from 0x3E00: per frame three int16, each (v * gain / 20480) >> 4,
// or 0 for a channel switched off; gaps are frames of zeros.
//
// The file is built in a temporary file beside the target and takes the
// target's name only on Commit().

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

#include "platform/fileio.h"
#include "recconv/ecg_stage.h"
#include "recconv/monitor_file.h"
#include "workstation/core/patient_record.h"
#include "workstation/core/record_header.h"

// Fills the header fields (all but the event table) of a record converted
// from a monitor file.
void FillRecordHeader(std::span<std::uint8_t> header, const MonitorHeader& monitor,
                      const PatientRecord& patient);

// Writes the event table and its length.
void FillRecordEvents(std::span<std::uint8_t> header, const std::vector<std::uint32_t>& events);

// One sample of the record from a decoded (filtered) sample.
std::int16_t RecordSample(std::int16_t v, std::uint16_t gain);

class RecordFileWriter : public EcgSampleSink {
 public:
  explicit RecordFileWriter(std::filesystem::path target);

  // Creates the temporary file and writes the 0xFF header area.
  bool Create(std::error_code* ec = nullptr);
  std::span<std::uint8_t> Header() { return m_header; }
  void Configure(std::uint16_t gain, std::array<bool, 3> channelOn);

  bool Samples(const std::int16_t* frames, int n) override;
  bool Gap(std::uint32_t n) override;

  // Writes the pending samples and the header; then renames the file over
  // the target.
  bool Commit(std::error_code* ec = nullptr);
  const std::filesystem::path& Target() const { return m_target; }

 private:
  [[nodiscard]] bool Flush();

  std::filesystem::path m_target;
  platform::AtomicFileWriter m_file;
  std::vector<std::uint8_t> m_header;
  std::vector<std::uint8_t> m_buffer;
  std::uint16_t m_gain = 20480;
  std::array<bool, 3> m_on{true, true, true};
  bool m_failed = false;
};
