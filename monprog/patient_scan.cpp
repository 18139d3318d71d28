/*
 * Builds one sorted patient list from two sources, the list file and the headers of record files.
 * MergeListFile and ScanRecordFolder turn their source into OurFIO values and pass them to
 * MergePatient, so both follow one rule of identity and order. The first arrival of a patient
 * supplies the fields and later ones add only record files, so the list file must be merged first
 * if its values are to win.
 */
#include "monprog/patient_scan.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "platform/inifile.h"
#include "platform/oletime.h"
#include "workstation/core/patient_record.h"

namespace fs = std::filesystem;

namespace monprog {
namespace {

constexpr std::size_t kVersionOffset = 512;
constexpr std::uint16_t kRecordVersion = 258;
constexpr std::size_t kPatientOffset = 608;

// Birth dates are compared by whole days, as in SamePatient, so the order agrees with the identity
// rule.
bool SortsBefore(const OurFIO& a, const OurFIO& b) {
  if (a.strName != b.strName) return a.strName < b.strName;
  return OleDateDay(a.dtBirth) < OleDateDay(b.dtBirth);
}

bool IsRecordName(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".kx7" && !p.filename().string().starts_with('.');
}

}  // namespace

void MergePatient(std::vector<OurFIO>& list, const OurFIO& patient) {
  for (OurFIO& e : list) {
    if (!e.SamePatient(patient.strName, patient.dtBirth)) continue;
    for (const std::string& f : patient.recordFiles)
      if (std::find(e.recordFiles.begin(), e.recordFiles.end(), f) == e.recordFiles.end()) e.recordFiles.push_back(f);
    return;
  }
  // Keeps the order only if the list is already sorted: with Adams and Clark present, Baker goes
  // in before Clark.
  const auto at = std::find_if(list.begin(), list.end(), [&](const OurFIO& e) { return !SortsBefore(e, patient); });
  list.insert(at, patient);
}

void MergeListFile(std::vector<OurFIO>& list, const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return;
  const platform::IniFile ini = platform::IniFile::Load(file);
  const std::vector<unsigned> sections = ListedSections(ini);
  // Going from the highest number down means that, when two sections hold the same patient, the
  // higher one supplies the fields.
  for (auto it = sections.rbegin(); it != sections.rend(); ++it) {
    OurFIO record;
    if (ReadFromIni(record, file, *it)) MergePatient(list, record);
  }
}

bool ReadRecordPatient(const fs::path& file, const OurFIO& defaults, OurFIO& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::uint8_t version[2] = {};
  in.seekg(std::streamoff(kVersionOffset));
  if (!in.read(reinterpret_cast<char*>(version), 2)) return false;
  // Low byte first: the bytes 2 and 1 give 2 + 1 * 256 = 258.
  if (std::uint16_t(version[0] | version[1] << 8) != kRecordVersion) return false;
  std::uint8_t bytes[PatientRecord::kSize] = {};
  in.seekg(std::streamoff(kPatientOffset));
  if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return false;
  const PatientRecord r = PatientRecord::Decode(bytes);
  // Written only after all checks, so a refused file leaves `out` as it was. What the header does
  // not supply, such as telephone and address, comes from the defaults.
  out = defaults;
  out.nListed = 0;
  out.strName = r.Name();
  out.nSex = r.nSex;
  out.dtBirth = OleDateDay(r.dtBirth);
  out.nHeight = r.nHeight;
  out.nWeight = r.nWeight;
  out.dtSleepStart = platform::TimeToOleDate(r.nSleepStart);
  out.dtSleepEnd = platform::TimeToOleDate(r.nSleepEnd);
  out.recordFiles = {file.string()};
  return true;
}

void ScanRecordFolder(std::vector<OurFIO>& list, const fs::path& folder, const OurFIO& defaults) {
  std::error_code ec;
  std::vector<fs::path> subfolders;
  // An unreadable folder or a failed step ends the loop without throwing, and what was merged so
  // far stays.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& e = *it;
    std::error_code sec;
    // Must come before the directory test, which follows links.
    if (e.is_symlink(sec)) continue;
    if (e.is_directory(sec)) {
      subfolders.push_back(e.path());
    } else if (e.is_regular_file(sec) && IsRecordName(e.path())) {
      OurFIO patient;
      if (ReadRecordPatient(e.path(), defaults, patient)) MergePatient(list, patient);
    }
  }
  // Directory order is unspecified, so sorting makes the order of subfolders repeatable.
  // Descending after the loop also means that no parent folder is held open during the recursion.
  std::sort(subfolders.begin(), subfolders.end());
  for (const fs::path& sub : subfolders) ScanRecordFolder(list, sub, defaults);
}

std::vector<fs::path> ScanFolders(const std::string& folderWrite, const std::string& prevSearch) {
  std::vector<fs::path> out;
  auto add = [&](std::string text) {
    while (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) text.pop_back();
    std::error_code ec;
    if (text.empty() || !fs::is_directory(text, ec)) return;
    if (std::find(out.begin(), out.end(), fs::path(text)) == out.end()) out.emplace_back(text);
  };
  add(folderWrite);
  std::size_t start = 0;
  // A closing ";" makes one last empty piece, which add drops: "a;b;" gives "a", "b" and "".
  while (start <= prevSearch.size()) {
    const auto semi = prevSearch.find(';', start);
    add(prevSearch.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return out;
}

std::string PatientLine(const OurFIO& p) {
  std::string line = p.strName;
  if (const auto dt = platform::FromOleDate(p.dtBirth)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, ", %02d.%02d.%04d", dt->day, dt->month, dt->year);
    line += buf;
  }
  // A listed patient with two records reads "Ann, 05.03.1960 [ K M(2) ]".
  line += " [ ";
  if (p.nListed) line += "K ";
  if (!p.recordFiles.empty()) line += "M(" + std::to_string(p.recordFiles.size()) + ") ";
  line += "]";
  return line;
}

std::vector<fs::path> RecordCompanionFiles(const std::string& record) {
  std::vector<fs::path> out{record};
  // A shorter path would make the subtraction below wrap around. For "a/x.kx7" the stem is "a/x.",
  // which gives "a/x.ad" and so on.
  if (record.size() < 3) return out;
  const std::string stem = record.substr(0, record.size() - 3);
  for (const char* ext : {"ad", "rep", "z2", "acc", "adf"}) out.emplace_back(stem + ext);
  return out;
}

}  // namespace monprog
