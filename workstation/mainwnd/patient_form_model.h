#pragma once
// The patient attributes (CDlgPatient) without a window: the open record's
// patient, start time and sleep period as the form shows them, the checks,
// and the saving into the document.

#include <cstdint>
#include <string>

#include "workstation/mainwnd/dialog_checks.h"

class CQuorvelDoc;

struct PatientFormModel {
  std::string name, department, anamnesis, diseaseCode, studyNumber;
  int sex = 1;  // 0 female, 1 male
  int height = 176, weight = 75;
  double birth = 0.0;             // OLE date
  std::int64_t recordStart = 0;   // time_t
  std::int64_t sleepStart = 0, sleepEnd = 0;
  int age = -1;
  bool recordOpen = false;
  // The values the record came with: a height or weight left as it was is
  // not checked (old records may hold 0 there).
  int loadedHeight = -1, loadedWeight = -1;
  std::int64_t loadedSleepStart = 0, loadedSleepEnd = 0;

  void LoadFromDoc(const CQuorvelDoc& doc);
  FieldCheck Validate() const;
  // Writes the form into the document; returns whether anything changed
  // (the document is marked modified then). Night positions follow the
  // sleep period.
  bool SaveToDoc(CQuorvelDoc& doc);

  // "22:30 - 6:30": from 22:30 of the record's first day to 6:30 of the next.
  void DefaultSleep();
  // "без сна": start = end = the record start.
  void NoSleep();
  // "( %dч %.2dм )" while the end is after the start, else empty.
  std::string SleepText() const;
  // "Полных лет - %d", empty below one year.
  std::string AgeText() const;
};
