/*
 * Turns the numbered sections of the patient list into entries for display. The file is loaded
 * once and ListedSections picks the section numbers, so a PatientCount larger than the sections
 * present adds no empty entries. A missing key becomes 0, an empty text or nullopt and does not
 * drop the patient.
 */
#include "monprog/patients/patient_list_view.h"

#include <cmath>

#include "monprog/patients/our_fio.h"
#include "platform/archive.h"
#include "platform/inifile.h"

namespace {

int ToInt(const std::optional<std::string>& v, int def) {
  return v ? ParseProfileInt(*v) : def;
}

// Reads the eight bytes of a double; a NaN or infinity counts as missing, so callers see only
// finite dates.
std::optional<double> ToDate(const platform::IniFile& ini, const std::string& s, std::string_view key) {
  const auto v = ini.GetStruct(s, key, 8);
  if (!v) return std::nullopt;
  const double d = platform::LoadF64(v->data());
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

}  // namespace

std::vector<PatientListEntry> ReadPatientList(const std::filesystem::path& file) {
  const platform::IniFile ini = platform::IniFile::Load(file);
  std::vector<PatientListEntry> list;
  for (const unsigned n : ListedSections(ini)) {
    const std::string s = std::to_string(n);
    PatientListEntry e;
    e.nSection = n;
    e.nMonitorNumber = ToInt(ini.Get(s, kIniKeyMonitorNumber), 0);
    e.strName = ini.Get(s, kIniKeyPatientName).value_or("");
    e.nSex = ToInt(ini.Get(s, kIniKeyPatientSex), 0);
    e.dtTimeToVisit = ToDate(ini, s, kIniKeyTimeToVisit);
    e.strTelephone = ini.Get(s, kIniKeyPatientTelephone).value_or("");
    e.strAddress = ini.Get(s, kIniKeyPatientAddress).value_or("");
    e.dtBirth = ToDate(ini, s, kIniKeyPatientBirth);
    list.push_back(std::move(e));
  }
  return list;
}
