#pragma once
// What the workstation reads of the patient list "Patients.ini" (read only):
// the patients-on-monitoring dialog lists the sections 1..PatientCount with
// the monitor each patient has. The file is kept by monprog and recconv
// (our_fio.h); this view never writes it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct PatientListEntry {
  unsigned nSection = 0;       // section number 1..PatientCount
  int nMonitorNumber = 0;      // 0 = no monitor (an empty section)
  std::string strName;         // UTF-8
  int nSex = 0;                // 1 male
  std::optional<double> dtTimeToVisit;  // OLE date; nullopt when missing or damaged
  std::string strTelephone;
  std::string strAddress;
  std::optional<double> dtBirth;        // OLE date
};

// Every section 1..PatientCount that exists in the file, in order. An
// absent file gives an empty list.
std::vector<PatientListEntry> ReadPatientList(const std::filesystem::path& file);
