#pragma once
// The small settings dialogs of the "Настройки" menu without a window:
// clinic details, lead names and switches, trend generator settings. Each
// model is filled from the document, checked, and copied back on OK.

#include <array>
#include <string>

#include "workstation/mainwnd/dialog_checks.h"

class CQuorvelDoc;

struct ClinicModel {
  std::string clinic = "1  ", place = "2  ", doctor = "3  ", assistant = "4  ";
  void FillFromDoc(const CQuorvelDoc& doc);
  FieldCheck Validate() const;
  void StoreToDoc(CQuorvelDoc& doc) const;
};

struct LeadsModel {
  std::array<std::string, 3> names;
  std::array<int, 3> block{};  // "Исключить из расчета"
  std::array<int, 3> show{};   // "Отображать отведение"
  void FillFromDoc(const CQuorvelDoc& doc);
  // The OK checks: lengths, at least one lead calculated and one shown.
  FieldCheck Validate() const;
  // Back into the document, with the S-T mark-type names of the leads.
  void StoreToDoc(CQuorvelDoc& doc) const;
};

struct TrendParamsModel {
  int rrNoArtefacts = 0, rrCycles = 0, rrMinutes = 0;
  int stNoArtefacts = 0, stCycles = 0, stMinutes = 0;
  int exMinutes = 0;
  void FillFromDoc(const CQuorvelDoc& doc);
  FieldCheck Validate() const;
  // OK and "Применить": the seven values into the trend settings; the R-R
  // cycle count follows the heart-rate averaging count.
  void StoreToDoc(CQuorvelDoc& doc) const;
};
