/*
 * Builds a monitoring archive in memory and reads one back, both over platform::IniFile.
 * CFileArchive gathers parameters and record sections in m_ini, and nothing goes to disk before
 * Commit; without a path, adding and committing are refused. Sections are numbered from 1 through
 * RecordsCount, which AppendRecord both reads and advances. ReadMonitoringArchive takes the same
 * keys and skips records that do not fit together.
 */
#include "volalink/file_archive.h"

#include <cstring>
#include <limits>

#include "platform/text.h"
#include "volalink/device_commands.h"

namespace volalink {

namespace {
constexpr const char* kParameters = "PARAMETERS";
constexpr std::size_t kPatientNameSize = 512;
}  // namespace

std::vector<std::uint8_t> PatientNameField(const std::string& utf8) {
  std::vector<std::uint8_t> field(kPatientNameSize, 0);
  const std::u16string wide = platform::Utf8ToUtf16(utf8);
  // At most 255 units are copied, so the last of the 256 stays zero and ends the name; a longer
  // name is cut.
  const std::size_t units = std::min(wide.size(), kPatientNameSize / 2 - 1);
  for (std::size_t i = 0; i < units; ++i) {
    field[2 * i] = std::uint8_t(wide[i]);
    field[2 * i + 1] = std::uint8_t(wide[i] >> 8);
  }
  return field;
}

CFileArchive::CFileArchive(const std::string& fileName) {
  if (!fileName.empty() && fileName[0] != ' ') m_path = fileName;
}

bool CFileArchive::WriteParameter(const std::string& key, const void* bytes, std::size_t size) {
  if (!HasFileName()) return false;
  m_ini.SetStruct(kParameters, key, bytes, size);
  return true;
}

int CFileArchive::ReadRecordsCount() const {
  if (!HasFileName()) return -1;
  const auto v = m_ini.GetStruct(kParameters, "RecordsCount", 4);
  if (!v) return 0;
  std::int32_t n;
  std::memcpy(&n, v->data(), 4);
  return n;
}

bool CFileArchive::AppendRecord(std::span<const std::uint8_t> record) {
  if (!HasFileName()) return false;
  const int n = ReadRecordsCount();
  // Keeps n + 1 within 32 bits. This check and Split come before the first SetStruct, so a refused
  // record leaves sections and count as they were.
  if (n < 0 || n >= std::numeric_limits<std::int32_t>::max()) return false;
  const auto parts = SignalRecord::Split(record);
  if (!parts) return false;
  const std::string section = std::to_string(n + 1);
  const std::int32_t length = std::int32_t(parts->signal.size());
  m_ini.SetStruct(section, "Signal", parts->signal.data(), parts->signal.size());
  m_ini.SetStruct(section, "SignalLen", &length, 4);
  m_ini.SetStruct(section, "Fs", &parts->samplingRate, 2);
  m_ini.SetStruct(section, "Results", parts->results.data(), parts->results.size());
  const std::int32_t count = n + 1;
  m_ini.SetStruct(kParameters, "RecordsCount", &count, 4);
  return true;
}

// m_path stays, so Commit still has its target, and the next record starts again at section 1.
void CFileArchive::DeleteArchiveFile() { m_ini = platform::IniFile(); }

bool CFileArchive::Commit() { return HasFileName() && m_ini.Save(m_path); }

MonitoringArchive ReadMonitoringArchive(const platform::IniFile& ini) {
  MonitoringArchive a;
  // `size` has to equal the size of the optional's value type, since that many bytes are copied
  // into it. A key that is not found leaves the optional empty.
  auto scalar = [&](const char* key, auto& out, std::size_t size) {
    if (const auto v = ini.GetStruct(kParameters, key, size)) {
      std::remove_reference_t<decltype(*out)> value;
      std::memcpy(&value, v->data(), size);
      out = value;
    }
  };
  scalar("ID", a.id, 4);
  scalar("CardNumber", a.cardNumber, 4);
  scalar("PatientSex", a.sex, 2);
  scalar("DateOfBirth", a.dateOfBirth, 8);
  scalar("DateOfFirstMonitoring", a.dateOfFirstMonitoring, 8);
  if (const auto v = ini.GetStruct(kParameters, "PatientName", kPatientNameSize)) {
    // Counts units up to the first with both bytes zero, or all 256 when there is no terminator.
    std::size_t units = 0;
    while (units < kPatientNameSize / 2 && ((*v)[2 * units] | (*v)[2 * units + 1]) != 0) ++units;
    a.patientName = platform::Utf16LeToUtf8(std::span<const std::uint8_t>(v->data(), 2 * units));
  }
  std::optional<std::int32_t> count;
  scalar("RecordsCount", count, 4);
  // Only sections that are there can be read, whatever the count says.
  const std::int64_t sections = std::int64_t(ini.SectionNames().size());
  // A count of 1000000 over four sections tries only 1 to 4, and a negative count reads none.
  const std::int64_t n = count ? std::min<std::int64_t>(*count, sections) : 0;
  for (std::int64_t i = 1; i <= n; ++i) {
    const std::string section = std::to_string(i);
    const auto signal = ini.GetStruct(section, "Signal");
    const auto length = ini.GetStruct(section, "SignalLen", 4);
    const auto fs = ini.GetStruct(section, "Fs", 2);
    const auto results = ini.GetStruct(section, "Results", SignalRecord::kResultSize);
    // A skipped section leaves no gap: if section 2 is damaged, section 3 becomes records[1].
    if (!signal || !length || !fs || !results) continue;
    std::int32_t len;
    std::memcpy(&len, length->data(), 4);
    if (len < 0 || std::size_t(len) != signal->size()) continue;
    MonitoringArchive::Record r;
    std::memcpy(&r.samplingRate, fs->data(), 2);
    r.signal = *signal;
    r.results = *results;
    a.records.push_back(std::move(r));
  }
  return a;
}

}  // namespace volalink
