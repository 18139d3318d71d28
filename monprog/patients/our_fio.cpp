/*
 * Keeps numbered patient sections of an INI file in step with OurFIO records. ListedSections picks
 * the numbers within the stored count, and FindIn walks them by name and birth day to get the
 * section that WriteToIni or DeletePatientFromIni then acts on. WriteToIni changes a loaded
 * IniFile and saves it once, while deletion edits the file on disk step by step, because sections
 * have to be renamed. Nothing is cached between calls, so each one loads the file anew.
 */
#include "monprog/patients/our_fio.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <ctime>
#include <optional>

#include "monprog/patients/ini_section_edit.h"
#include "platform/archive.h"
#include "platform/inifile.h"
#include "platform/oletime.h"
#include "platform/text.h"

namespace {

constexpr std::size_t kMaxTextBytes = 1000;

double Now() { return platform::TimeToOleDate(std::int64_t(std::time(nullptr))); }

double OleOf(int y, int mo, int d, int h, int mi) {
  platform::DateTime dt;
  dt.year = y, dt.month = mo, dt.day = d, dt.hour = h, dt.minute = mi, dt.second = 0;
  return platform::ToOleDate(dt);
}

std::string SectionName(unsigned n) { return std::to_string(n); }

}  // namespace

int ParseProfileInt(std::string_view v) {
  std::size_t i = 0;
  bool negative = false;
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) negative = v[i++] == '-';
  long long value = 0;
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
    value = value * 10 + (v[i] - '0');
    // Stopping just past 32 bits keeps the sum from overflowing, however many digits follow.
    if (value > 0xFFFFFFFFLL) break;
  }
  // Wraps to 32 bits: "4294967295" gives -1, and "-5" stays -5.
  return int(std::int32_t(std::uint32_t(negative ? -value : value)));
}

namespace {

// The default serves only a missing key; a value without digits gives 0.
int GetInt(const platform::IniFile& ini, std::string_view section, std::string_view key, int def) {
  const auto v = ini.Get(section, key);
  return v ? ParseProfileInt(*v) : def;
}

std::string GetText(const platform::IniFile& ini, std::string_view section, std::string_view key) {
  const auto v = ini.Get(section, key);
  return v ? platform::Utf8TruncateCp1251(*v, kMaxTextBytes) : std::string();
}

double GetDate(const platform::IniFile& ini, std::string_view section, std::string_view key,
               double def) {
  const auto v = ini.GetStruct(section, key, 8);
  if (!v) return def;
  const double d = platform::LoadF64(v->data());
  // A NaN birth date would not even equal itself, so SamePatient could never find the record
  // again.
  return std::isfinite(d) ? d : def;
}

void SetDate(platform::IniFile& ini, std::string_view section, std::string_view key, double d) {
  std::uint8_t b[8];
  platform::StoreF64(b, d);
  ini.SetStruct(section, key, b, sizeof b);
}

int PatientCount(const platform::IniFile& ini) {
  return GetInt(ini, kIniSectionParameters, kIniKeyPatientCount, 0);
}

bool ReadSection(OurFIO& r, const platform::IniFile& ini, unsigned n) {
  // FindIn reuses one record for all sections, and the reads below fall back on the record's own
  // fields. Without the reset, a key missing here would take the value of the section read before.
  r.Reset();
  const std::string s = SectionName(n);
  const std::string name = GetText(ini, s, kIniKeyPatientName);
  if (name.empty()) return false;
  r.strName = name;
  r.nHeight = GetInt(ini, s, kIniKeyPatientHeight, r.nHeight);
  r.nWeight = GetInt(ini, s, kIniKeyPatientWeight, r.nWeight);
  r.nSex = GetInt(ini, s, kIniKeyPatientSex, r.nSex);
  r.dtBirth = GetDate(ini, s, kIniKeyPatientBirth, r.dtBirth);
  r.strTelephone = GetText(ini, s, kIniKeyPatientTelephone);
  r.nMonitorNumber = GetInt(ini, s, kIniKeyMonitorNumber, r.nMonitorNumber);
  r.strAddress = GetText(ini, s, kIniKeyPatientAddress);
  r.dtMonitoringStart = GetDate(ini, s, kIniKeyMonitoringStart, r.dtMonitoringStart);
  r.nMonitoringDuration = GetInt(ini, s, kIniKeyMonitoringDuration, r.nMonitoringDuration);
  r.dtTimeToVisit = GetDate(ini, s, kIniKeyTimeToVisit, r.dtTimeToVisit);
  r.dtSleepStart = GetDate(ini, s, kIniKeySleepStart, r.dtSleepStart);
  r.dtSleepEnd = GetDate(ini, s, kIniKeySleepEnd, r.dtSleepEnd);
  r.nListed = 1;
  return true;
}

// Returns the lowest matching number. 0 is free to mean "none" because ListedSections refuses
// names that start with 0. `found` is left alone when nothing matches.
unsigned FindIn(const platform::IniFile& ini, std::string_view name, double birth, OurFIO* found) {
  OurFIO r;
  for (const unsigned n : ListedSections(ini)) {
    if (ReadSection(r, ini, n) && r.SamePatient(name, birth)) {
      if (found) *found = r;
      return n;
    }
  }
  return 0;
}

}  // namespace

// Cuts toward zero, since an OLE date before the end of 1899 has a negative day with the time as a
// plain fraction: -1.25 is 06:00 on day -1, which floor would turn into day -2.
double OleDateDay(double oleDate) { return std::trunc(oleDate); }

std::vector<unsigned> ListedSections(const platform::IniFile& ini) {
  const int count = PatientCount(ini);
  std::vector<unsigned> sections;
  for (const std::string& section : ini.SectionNames()) {
    // Only "%u" names (no sign, no leading zero) are sections of the list.
    if (section.empty() || section.size() > 10 || section[0] == '0' ||
        section.find_first_not_of("0123456789") != std::string::npos)
      continue;
    // Ten digits can exceed 32 bits, hence the long long. The cast below is sound because n is at
    // least 1 and at most an int count; a count of 0 or less lists nothing.
    const long long n = std::stoll(section);
    if (n <= count) sections.push_back(unsigned(n));
  }
  // DeletePatientFromIni depends on the ascending order, and the last entry must be the highest
  // for WriteToIni.
  std::sort(sections.begin(), sections.end());
  sections.erase(std::unique(sections.begin(), sections.end()), sections.end());
  return sections;
}

// dtBirth is declared before the two dates that copy it, so all three hold the same instant.
OurFIO::OurFIO()
    : dtBirth(Now()),
      dtMonitoringStart(dtBirth),
      dtTimeToVisit(dtBirth),
      dtSleepStart(OleOf(2000, 1, 1, 22, 0)),
      dtSleepEnd(OleOf(2000, 1, 2, 7, 0)) {}

// A field added to OurFIO must be added here and in operator= too, or copies lose it. No move
// constructor is declared, so moving a record also comes through here and cuts the birth date.
OurFIO::OurFIO(const OurFIO& o)
    : strName(o.strName),
      nHeight(o.nHeight),
      nWeight(o.nWeight),
      nSex(o.nSex),
      dtBirth(OleDateDay(o.dtBirth)),
      strTelephone(o.strTelephone),
      nMonitorNumber(o.nMonitorNumber),
      strAddress(o.strAddress),
      dtMonitoringStart(o.dtMonitoringStart),
      nMonitoringDuration(o.nMonitoringDuration),
      dtTimeToVisit(o.dtTimeToVisit),
      dtSleepStart(o.dtSleepStart),
      dtSleepEnd(o.dtSleepEnd),
      nListed(o.nListed),
      recordFiles(o.recordFiles) {}

OurFIO& OurFIO::operator=(const OurFIO& o) {
  if (this != &o) {
    // Going through a copy applies the birth date cut, and a failed allocation leaves this record
    // unchanged. Self-assignment skips both, so a time of day in dtBirth then stays.
    OurFIO copy(o);
    strName = std::move(copy.strName);
    nHeight = copy.nHeight;
    nWeight = copy.nWeight;
    nSex = copy.nSex;
    dtBirth = copy.dtBirth;
    strTelephone = std::move(copy.strTelephone);
    nMonitorNumber = copy.nMonitorNumber;
    strAddress = std::move(copy.strAddress);
    dtMonitoringStart = copy.dtMonitoringStart;
    nMonitoringDuration = copy.nMonitoringDuration;
    dtTimeToVisit = copy.dtTimeToVisit;
    dtSleepStart = copy.dtSleepStart;
    dtSleepEnd = copy.dtSleepEnd;
    nListed = copy.nListed;
    recordFiles = std::move(copy.recordFiles);
  }
  return *this;
}

bool OurFIO::SamePatient(std::string_view name, double birth) const {
  return strName == name && OleDateDay(dtBirth) == OleDateDay(birth);
}

bool ReadFromIni(OurFIO& record, const std::filesystem::path& file, unsigned n) {
  return ReadSection(record, platform::IniFile::Load(file), n);
}

unsigned FindPatientInIni(const std::filesystem::path& file, std::string_view name, double birth,
                          OurFIO* found) {
  return FindIn(platform::IniFile::Load(file), name, birth, found);
}

bool WriteToIni(const OurFIO& r, const std::filesystem::path& file) {
  platform::IniFile ini = platform::IniFile::Load(file);
  // A change of name or birth day makes this a different patient, who gets a new section while the
  // old one stays.
  unsigned n = FindIn(ini, r.strName, r.dtBirth, nullptr);
  if (n == 0) {
    // A damaged count must neither hide the new patient nor write it over
    // a section the file holds beyond the count: below 0 it counts as 0;
    // the new section is the first free number after it; at the end of the
    // int range (where count + 1 would read back negative) the patient
    // goes after the last section there and the count stays.
    const int count = std::max(PatientCount(ini), 0);
    if (count == std::numeric_limits<int>::max()) {
      const std::vector<unsigned> listed = ListedSections(ini);
      n = listed.empty() ? 1u : listed.back() + 1;
    } else {
      // With a count of 3 and a stray section 4, the patient goes into 5 and the count becomes 5,
      // which brings section 4 into the list as well.
      n = unsigned(count + 1);
      while (n < unsigned(std::numeric_limits<int>::max()) && ini.HasSection(SectionName(n))) ++n;
      ini.Set(kIniSectionParameters, kIniKeyPatientCount, std::to_string(n));
    }
  }
  const std::string s = SectionName(n);
  ini.Set(s, kIniKeyPatientName, r.strName);
  ini.Set(s, kIniKeyPatientHeight, std::to_string(r.nHeight));
  ini.Set(s, kIniKeyPatientWeight, std::to_string(r.nWeight));
  ini.Set(s, kIniKeyPatientSex, std::to_string(r.nSex));
  SetDate(ini, s, kIniKeyPatientBirth, r.dtBirth);
  ini.Set(s, kIniKeyPatientTelephone, r.strTelephone);
  ini.Set(s, kIniKeyMonitorNumber, std::to_string(r.nMonitorNumber));
  ini.Set(s, kIniKeyPatientAddress, r.strAddress);
  SetDate(ini, s, kIniKeyMonitoringStart, r.dtMonitoringStart);
  ini.Set(s, kIniKeyMonitoringDuration, std::to_string(r.nMonitoringDuration));
  SetDate(ini, s, kIniKeyTimeToVisit, r.dtTimeToVisit);
  SetDate(ini, s, kIniKeySleepStart, r.dtSleepStart);
  SetDate(ini, s, kIniKeySleepEnd, r.dtSleepEnd);
  return ini.Save(file);
}

bool DeletePatientFromIni(const std::filesystem::path& file, std::string_view name, double birth) {
  // This picture of the file is taken before the edits, and the count and section numbers below
  // must come from it, not from the half-renumbered file.
  const platform::IniFile ini = platform::IniFile::Load(file);
  const unsigned n = FindIn(ini, name, birth, nullptr);
  if (n == 0) return false;
  if (!DeleteIniSection(file, SectionName(n))) return false;
  const int count = PatientCount(ini);
  // Every listed section after it moves down by one (a gap in the
  // numbering has nothing to move).
  for (const unsigned k : ListedSections(ini)) {
    if (k <= n) continue;
    if (!RenameIniSection(file, SectionName(k), SectionName(k - 1))) return false;
  }
  // Comes last, so that if a rename fails the old count still covers the sections not yet moved.
  return WriteIniInt(kIniSectionParameters, kIniKeyPatientCount, count - 1, file);
}

bool WriteIniInt(std::string_view section, std::string_view key, int value,
                 const std::filesystem::path& file) {
  // Room for the longest int, "-2147483648", which takes 11 characters and the NUL.
  char text[16];
  std::snprintf(text, sizeof text, "%i", value);
  return platform::WritePrivateProfileString(section, key, std::string_view(text), file);
}
