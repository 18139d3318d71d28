#pragma once
// Writes record files (*.kx7): the synthetic ECG generator, the tests and
// the benchmarks make their records with it. The file is written to a
// temporary file beside the target and renamed over it when complete.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <system_error>
#include <vector>

#include "workstation/core/patient_record.h"
#include "workstation/core/record_header.h"

namespace platform {
class AtomicFileWriter;
}

struct RecordFileSpec {
  HeaderLayout layout = HeaderLayout::P;
  // Layouts A and P store the block itself; R stores the name, sex, height,
  // weight and birth date in the recorder's patient area; "other" stores
  // nothing of it.
  PatientRecord patient = DocumentDefaultPatient();
  // Local time_t of the record start. Layouts A, R and "other" keep it as a
  // clock of whole minutes (R and "other" add startOffset5s x 5 s).
  std::int64_t startTime = 0;
  std::uint16_t startOffset5s = 0;
  // Patient events written into the event table (the 5-byte table for
  // layouts P, R and "other", the 4-byte table of layout A).
  std::vector<HeaderEvent> events;
  // Value of every header byte nobody writes.
  std::uint8_t fill = 0xFF;
};

// The 15872-byte header of `spec`.
std::vector<std::uint8_t> BuildRecordHeader(const RecordFileSpec& spec);

// Writes a record piece by piece: Open, AppendFrames any number of times,
// Commit. Without Commit nothing replaces the target.
class RecordFileWriter {
 public:
  explicit RecordFileWriter(std::filesystem::path target);
  ~RecordFileWriter();
  bool Open(const RecordFileSpec& spec, std::error_code* ec = nullptr);
  // Opens with a header the caller made (a recorder's own header, copied
  // verbatim); `header` must hold kRecordHeaderSize bytes.
  bool OpenWithHeader(std::span<const std::uint8_t> header, std::error_code* ec = nullptr);
  // Interleaved frames: channel 1, 2, 3 of frame 0, then frame 1, ...
  bool AppendFrames(std::span<const std::int16_t> interleaved, std::error_code* ec = nullptr);
  bool Commit(std::error_code* ec = nullptr);

 private:
  std::unique_ptr<platform::AtomicFileWriter> m_file;
};

// Header and frames in one call.
[[nodiscard]] bool WriteRecordFile(const std::filesystem::path& path, const RecordFileSpec& spec,
                     std::span<const std::int16_t> interleaved, std::error_code* ec = nullptr);
