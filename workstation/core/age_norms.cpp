/*
 * Works out the patient's age at the recording and copies the matching pressure norms into the
 * document.
 */
#include "workstation/core/age_norms.h"

#include <algorithm>

#include "platform/oletime.h"
#include "workstation/core/quorvel_doc.h"

int AgeInYears(std::int64_t recordStart, double birthOle) {
  const std::optional<platform::DateTime> birth = platform::FromOleDate(birthOle);
  if (!birth) return -1;
  const platform::DateTime now = platform::LocalTime(recordStart);
  // Born 20 May 1980, recorded 10 May 2020: 39, raised to 40 by the month, back to 39 by the day.
  int age = now.year - birth->year - 1;
  if (now.month >= birth->month) ++age;
  if (now.month == birth->month && now.day < birth->day) --age;
  return age;
}

// Ages 0 and 1 share row 0.
int AgeGroupOf(int age) { return std::clamp(age - 1, 0, kAdultAgeGroup); }

void CQuorvelDoc::SelectAgeNorms() {
  const int age = AgeInYears(m_timeStart, m_patient.dtBirth);
  m_nPatientAge = std::max(age, 0);
  // A birth date that cannot be read gives the adults' norms.
  m_nAgeGroup = age < 0 ? kAdultAgeGroup : AgeGroupOf(age);
  m_adNorm = theAdNorm[static_cast<std::size_t>(m_nAgeGroup)];
}
