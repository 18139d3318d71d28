#pragma once
// The monitoring archive file, `CFileArchive`: all signal records of a
// monitor and its stored patient data in one INI file whose values are
// byte structures in the private-profile struct form (hexadecimal digits and
// a checksum byte).
//
//   [PARAMETERS]  RecordsCount (i32), ID (i32), CardNumber (i32),
//                 PatientSex (i16), DateOfBirth, DateOfFirstMonitoring (OLE
//                 dates), PatientName (256 UTF-16 units, zero-terminated)
//   ["1".."N"]    Signal (L bytes), SignalLen (i32 L), Fs (u16),
//                 Results (12 bytes)
//
// A signal record from the device of S bytes is: u16 sampling rate, S - 18
// signal bytes, 12 result bytes, 4 further bytes (not stored). A record
// shorter than 18 bytes is refused.
//
// The archive is built in memory and written by Commit() through a
// temporary file and rename, so a failed or broken-off transfer never
// leaves a half-written file in place of an older one.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/inifile.h"

namespace volalink {

class CFileArchive {
 public:
  // No file name when `fileName` is empty or begins with a blank.
  explicit CFileArchive(const std::string& fileName);

  bool HasFileName() const { return !m_path.empty(); }
  const std::filesystem::path& Path() const { return m_path; }

  // One structure into section PARAMETERS (nothing without a file name).
  bool WriteParameter(const std::string& key, const void* bytes, std::size_t size);
  // The stored count, 0 when absent, -1 without a file name.
  int ReadRecordsCount() const;
  // Appends section n + 1 (Signal, SignalLen, Fs, Results) and sets
  // RecordsCount to n + 1.
  bool AppendRecord(std::span<const std::uint8_t> record);
  // Starts empty (the file itself is replaced at Commit).
  void DeleteArchiveFile();
  bool Commit();

  const platform::IniFile& Contents() const { return m_ini; }

 private:
  std::filesystem::path m_path;
  platform::IniFile m_ini;
};

// An archive read back.
struct MonitoringArchive {
  struct Record {
    std::uint16_t samplingRate = 0;
    std::vector<std::uint8_t> signal;
    std::vector<std::uint8_t> results;
  };
  std::optional<std::int32_t> id, cardNumber;
  std::optional<std::int16_t> sex;
  std::optional<double> dateOfBirth, dateOfFirstMonitoring;
  std::optional<std::string> patientName;  // UTF-8
  std::vector<Record> records;
};

// Reads the archive text; records whose keys are missing, damaged or
// disagree (SignalLen against the signal) are left out, and a count larger
// than the sections present is not believed.
MonitoringArchive ReadMonitoringArchive(const platform::IniFile& ini);

// UTF-8 as the 512-byte PatientName value (UTF-16LE, zero-terminated).
std::vector<std::uint8_t> PatientNameField(const std::string& utf8);

}  // namespace volalink
