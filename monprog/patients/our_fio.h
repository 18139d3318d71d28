#pragma once
// The patient list "Patients.ini": the patients for whom a monitor was
// prepared. monprog adds or updates an entry each time it writes a patient
// card and deletes entries; recconv looks the patient of a converted
// monitoring up and releases the monitor number.
//
// File (INI, Windows-1251, CR LF lines):
//   [PARAMETERS]  PatientCount = number of patient sections ("%i")
//   [1] .. [N]    PatientName, PatientHeight, PatientWeight, PatientSex,
//                 PatientВirth, PatientТelephone, MonitorNumber,
//                 PatientAddress, MonitoringStart, MonitoringDuration,
//                 TimeToVisit, SleepStart, SleepEnd
// Dates are OLE dates (double) in the struct form. The В of PatientВirth
// and the Т of PatientТelephone are Cyrillic capitals; every program of the
// system uses these exact key names.
//
// Two records denote the same patient when the names are equal (exact,
// case-sensitive) and the whole-day parts of the birth dates are equal.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class IniFile;
}

inline constexpr std::string_view kPatientsIniName = "Patients.ini";
inline constexpr std::string_view kIniSectionParameters = "PARAMETERS";
inline constexpr std::string_view kIniKeyPatientCount = "PatientCount";
inline constexpr std::string_view kIniKeyPatientName = "PatientName";
inline constexpr std::string_view kIniKeyPatientHeight = "PatientHeight";
inline constexpr std::string_view kIniKeyPatientWeight = "PatientWeight";
inline constexpr std::string_view kIniKeyPatientSex = "PatientSex";
inline constexpr std::string_view kIniKeyPatientBirth = "PatientВirth";          // Cyrillic В
inline constexpr std::string_view kIniKeyPatientTelephone = "PatientТelephone";  // Cyrillic Т
inline constexpr std::string_view kIniKeyMonitorNumber = "MonitorNumber";
inline constexpr std::string_view kIniKeyPatientAddress = "PatientAddress";
inline constexpr std::string_view kIniKeyMonitoringStart = "MonitoringStart";
inline constexpr std::string_view kIniKeyMonitoringDuration = "MonitoringDuration";
inline constexpr std::string_view kIniKeyTimeToVisit = "TimeToVisit";
inline constexpr std::string_view kIniKeySleepStart = "SleepStart";
inline constexpr std::string_view kIniKeySleepEnd = "SleepEnd";

// One patient in memory. Texts are UTF-8; dates are OLE dates.
struct OurFIO {
  std::string strName;
  int nHeight = 170;
  int nWeight = 70;
  int nSex = 1;  // 1 male
  double dtBirth;
  std::string strTelephone;
  int nMonitorNumber = 0;  // 0 = none
  std::string strAddress;
  double dtMonitoringStart;
  int nMonitoringDuration = 24;  // hours
  double dtTimeToVisit;
  double dtSleepStart;  // 2000-01-01 22:00
  double dtSleepEnd;    // 2000-01-02 07:00
  int nListed = 0;      // 1 when read from the file
  std::vector<std::string> recordFiles;  // record files of this patient (monprog's list)

  // The defaults of a new record; the dates are now.
  OurFIO();
  // A copy carries every field, the birth date cut to whole days.
  OurFIO(const OurFIO& other);
  OurFIO& operator=(const OurFIO& other);

  void Reset() { *this = OurFIO(); }
  bool SamePatient(std::string_view name, double birth) const;
};

// The whole-day part of an OLE date.
double OleDateDay(double oleDate);

// Reads section n into `record`: the defaults first; an empty (or missing)
// PatientName returns false and leaves them. Otherwise every key is read with
// the defaults as fallback (texts up to 1000 bytes; a missing or damaged
// date keeps the default), the listed flag is set and the result is true.
bool ReadFromIni(OurFIO& record, const std::filesystem::path& file, unsigned n);

// The first section 1..PatientCount that reads and denotes the patient, or
// 0. With `found` the record of that section is handed back.
unsigned FindPatientInIni(const std::filesystem::path& file, std::string_view name, double birth,
                          OurFIO* found = nullptr);

// Writes the record's 13 keys into its section (found by identity), or into
// a new section PatientCount + 1, which becomes the new PatientCount (a
// negative count counts as 0, and a section the file already holds beyond
// the count is skipped, not written over; at the largest int the section
// after the last one there is taken and the count stays).
[[nodiscard]] bool WriteToIni(const OurFIO& record, const std::filesystem::path& file);

// Deletes the patient's section, renumbers the sections after it down by
// one and writes PatientCount - 1. False when the patient is not listed or a
// raw edit fails.
bool DeletePatientFromIni(const std::filesystem::path& file, std::string_view name, double birth);

// The numbers of the sections 1..PatientCount that the file holds, in
// ascending order: a walk over the list visits these, so that a damaged,
// huge PatientCount (or a lone high section) costs nothing.
std::vector<unsigned> ListedSections(const platform::IniFile& ini);

// A profile value read as an int the way GetPrivateProfileInt does: an
// optional sign and the leading decimal digits; no digits give 0.
int ParseProfileInt(std::string_view value);

// Writes an int as "%i".
[[nodiscard]] bool WriteIniInt(std::string_view section, std::string_view key, int value,
                 const std::filesystem::path& file);
