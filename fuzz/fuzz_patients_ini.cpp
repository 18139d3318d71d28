// The patient list "Patients.ini" as monprog, recconv and the workstation's
// list read and edit it. Adding a patient and deleting it again must leave
// every patient the file held readable as before.

#include <algorithm>
#include <map>

#include "fuzz/fuzz_support.h"
#include "monprog/patients/our_fio.h"
#include "monprog/patients/patient_list_view.h"
#include "platform/inifile.h"

namespace {

// ReadAll probes section numbers 1 to 16 only, so a patient in section 17 or above takes no part
// in the before and after comparisons.
constexpr unsigned kSectionsCompared = 16;

struct Snapshot {
  std::string name, telephone, address;
  int height, weight, sex, monitor, duration;
  double birth;
  bool operator==(const Snapshot&) const = default;
};

// The map is keyed by section number; a section that ReadFromIni rejects leaves a gap instead of
// ending the scan.
std::map<unsigned, Snapshot> ReadAll(const std::filesystem::path& file) {
  std::map<unsigned, Snapshot> out;
  for (unsigned n = 1; n <= kSectionsCompared; ++n) {
    OurFIO r;
    if (!ReadFromIni(r, file, n)) continue;
    out.emplace(n, Snapshot{r.strName, r.strTelephone, r.strAddress, r.nHeight, r.nWeight, r.nSex,
                            r.nMonitorNumber, r.nMonitoringDuration, OleDateDay(r.dtBirth)});
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ClearScratch();
  const std::filesystem::path file = fuzz::ScratchFolder() / std::string(kPatientsIniName);
  fuzz::WriteFile(file, {data, size});

  for (const PatientListEntry& e : ReadPatientList(file)) FUZZ_CHECK(e.nSection >= 1);
  const std::map<unsigned, Snapshot> before = ReadAll(file);
  // The first patient of a listed section is found by the look-up.
  const std::vector<unsigned> listed = ListedSections(platform::IniFile::Load(file));
  // The map is ordered, so begin() is the lowest section that read. ReadAll probes by number
  // without consulting the list, hence the check that this section is listed.
  if (!before.empty() && std::find(listed.begin(), listed.end(), before.begin()->first) != listed.end()) {
    const Snapshot& first = before.begin()->second;
    OurFIO found;
    // Any nonzero section passes, since an earlier patient may share this name and birth date.
    FUZZ_CHECK(FindPatientInIni(file, first.name, first.birth, &found) != 0);
  }

  OurFIO added;
  added.strName = "Fuzz Patient";
  added.dtBirth = 20000.0;
  // If the input already holds this patient, the add and delete below could not be told apart from
  // edits to the file's own entry.
  if (FindPatientInIni(file, added.strName, added.dtBirth) != 0) return 0;
  if (!WriteToIni(added, file)) return 0;
  const unsigned at = FindPatientInIni(file, added.strName, added.dtBirth);
  FUZZ_CHECK(at != 0);
  for (const auto& [n, s] : ReadAll(file))
    if (n != at && before.count(n)) FUZZ_CHECK(before.at(n) == s);

  if (!DeletePatientFromIni(file, added.strName, added.dtBirth)) return 0;
  FUZZ_CHECK(FindPatientInIni(file, added.strName, added.dtBirth) == 0);
  const std::map<unsigned, Snapshot> after = ReadAll(file);
  for (const auto& [n, s] : before)
    if (n < at) FUZZ_CHECK(after.count(n) && after.at(n) == s);
  return 0;
}
