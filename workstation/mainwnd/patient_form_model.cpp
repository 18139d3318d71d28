/*
 * Carries a patient record, the record's start time and its sleep period from the document into
 * plain fields, checks them and writes them back. LoadFromDoc has to run first, because it also
 * takes the loaded copies that Validate and SaveToDoc compare with. Times are whole seconds, while
 * the document's night positions are sample numbers counted from the record's start. DefaultSleep
 * and NoSleep change only the fields; the document follows at the next SaveToDoc.
 */
#include "workstation/mainwnd/patient_form_model.h"

#include <cstdio>

#include "platform/oletime.h"
#include "workstation/core/age_norms.h"
#include "workstation/core/quorvel_doc.h"

namespace {

// Keeps the local date of `day` and replaces its clock time. A date and time that cannot be
// converted gives `day` back unchanged.
std::int64_t AtTimeOfDay(std::int64_t day, int hour, int minute) {
  platform::DateTime dt = platform::LocalTime(day);
  dt.hour = hour;
  dt.minute = minute;
  dt.second = 0;
  return platform::MakeLocalTime(dt).value_or(day);
}

}  // namespace

void PatientFormModel::LoadFromDoc(const CQuorvelDoc& doc) {
  const PatientRecord& p = doc.m_patient;
  name = p.Name();
  department = p.Department();
  anamnesis = p.Anamnesis();
  diseaseCode = p.DiseaseCode();
  studyNumber = p.StudyNumber();
  sex = p.nSex == 1 ? 1 : 0;
  birth = p.dtBirth;
  height = p.nHeight;
  weight = p.nWeight;
  loadedHeight = height;
  loadedWeight = weight;
  recordStart = doc.m_timeStart;
  recordOpen = doc.HasRecord();
  const std::int64_t end = recordStart + doc.m_nSamples / kSampleRate;
  // Both 0 and -1 count as "not set". With neither end set, the two fall on the record's start,
  // which is an empty period.
  sleepStart = (p.nSleepStart == 0 || p.nSleepStart == -1) ? recordStart : p.nSleepStart;
  sleepEnd = (p.nSleepEnd == 0 || p.nSleepEnd == -1) ? recordStart : p.nSleepEnd;
  // The sleep period lies inside the record.
  if (sleepStart < recordStart || sleepStart > end) sleepStart = recordStart;
  // The start already lies inside the record here, so lifting the end to it cannot leave the
  // record. A stored period wholly before the record thus becomes empty at the record's start.
  if (sleepEnd > end) sleepEnd = end;
  if (sleepEnd < sleepStart) sleepEnd = sleepStart;
  loadedSleepStart = sleepStart;
  loadedSleepEnd = sleepEnd;
  age = AgeInYears(recordStart, birth);
}

FieldCheck PatientFormModel::Validate() const {
  // A result that tests true is a failure and ends the checks, so the caller gets the first bad
  // field only.
  if (auto c = CheckLength(1036, name, 31)) return c;
  if (height != loadedHeight)
    if (auto c = CheckRangeB(1091, height, 50, 240)) return c;
  if (weight != loadedWeight)
    if (auto c = CheckRangeB(1092, weight, 5, 240)) return c;
  if (auto c = CheckLength(1129, studyNumber, 4)) return c;
  if (auto c = CheckLength(1037, anamnesis, 31)) return c;
  if (auto c = CheckLength(1128, diseaseCode, 15)) return c;
  return CheckLength(1038, department, 31);
}

bool PatientFormModel::SaveToDoc(CQuorvelDoc& doc) {
  PatientRecord& p = doc.m_patient;
  // Has to be computed before the setters below, which make the record equal to the form.
  const bool changed = name != p.Name() || department != p.Department() || anamnesis != p.Anamnesis() ||
                       sex != (p.nSex == 1 ? 1 : 0) || birth != p.dtBirth || height != p.nHeight ||
                       weight != p.nWeight || diseaseCode != p.DiseaseCode() || studyNumber != p.StudyNumber() ||
                       recordStart != doc.m_timeStart;
  p.SetName(name);
  p.SetDepartment(department);
  p.SetAnamnesis(anamnesis);
  p.SetDiseaseCode(diseaseCode);
  p.SetStudyNumber(studyNumber);
  p.nSex = sex;
  p.dtBirth = birth;
  // Stored in one byte; the upper limit of 240 in Validate keeps an edited value within it.
  p.nHeight = static_cast<std::uint8_t>(height);
  p.nWeight = static_cast<std::uint8_t>(weight);
  doc.m_timeStart = recordStart;
  p.nStartTime = static_cast<std::int32_t>(recordStart);
  bool sleepChanged = false;
  if (recordOpen) {
    // The sleep period is kept inside the record.
    const std::int64_t end = recordStart + doc.m_nSamples / kSampleRate;
    // The record's start may have been edited, so the period is clamped to the new limits. The
    // inner max keeps the upper bound from falling below the lower one, which std::clamp requires.
    sleepStart = std::clamp(sleepStart, recordStart, std::max(recordStart, end));
    sleepEnd = std::clamp(sleepEnd, recordStart, std::max(recordStart, end));
    // Compared with the loaded values, not with the record: a period that was not set and was left
    // alone is not written as a real one.
    sleepChanged = sleepStart != loadedSleepStart || sleepEnd != loadedSleepEnd;
    if (sleepChanged) {
      p.nSleepStart = static_cast<std::int32_t>(sleepStart);
      p.nSleepEnd = static_cast<std::int32_t>(sleepEnd);
      loadedSleepStart = sleepStart;
      loadedSleepEnd = sleepEnd;
    }
  }
  if (sleepChanged) {
    if (sleepEnd > sleepStart) {
      // Seconds from the record's start times the sample rate: sleep from 3600 s to 32400 s begins
      // at 3600 x kSampleRate and is 28800 x kSampleRate samples long.
      doc.m_nNightBegPos = (sleepStart - recordStart) * kSampleRate;
      doc.m_nNightEndPos = doc.m_nNightBegPos + (sleepEnd - sleepStart) * kSampleRate;
    } else {
      doc.m_nNightBegPos = doc.m_nNightEndPos = 0;
    }
    doc.m_bADDone = 0;
  }
  age = AgeInYears(recordStart, birth);
  // The document gets no negative age; the form keeps it, and AgeText then stays empty.
  doc.m_nPatientAge = std::max(age, 0);
  if (changed || sleepChanged) doc.SetModifiedFlag(true);
  return changed || sleepChanged;
}

void PatientFormModel::DefaultSleep() {
  // The record's length is not looked at here. If the record ends at 6:00, SaveToDoc cuts the 6:30
  // back to that.
  sleepStart = AtTimeOfDay(recordStart, 22, 30);
  sleepEnd = AtTimeOfDay(recordStart + 86400, 6, 30);
}

void PatientFormModel::NoSleep() { sleepStart = sleepEnd = recordStart; }

std::string PatientFormModel::SleepText() const {
  if (sleepEnd <= sleepStart) return {};
  // Odd seconds are dropped: 29100 s are 485 minutes, shown as 8 hours and 05 minutes.
  const std::int64_t minutes = (sleepEnd - sleepStart) / 60;
  char text[48];
  std::snprintf(text, sizeof text, "( %dч %.2dм )", static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
  return text;
}

std::string PatientFormModel::AgeText() const {
  return age >= 1 ? "Полных лет - " + std::to_string(age) : std::string();
}
