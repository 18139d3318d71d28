#pragma once
// The calculation parameter sheet "Параметры расчета" without a window: the
// values of its seven pages, their range checks in control order, the
// behaviour of the pages (children's heart-rate norms, the blood-pressure
// norms by age, the base-value buttons) and the copies between the pages
// and the document (open, Apply, OK). The dialog (dlg_analiz_sheet.h) only
// shows these values and calls these functions.

#include <functional>
#include <string>
#include <vector>

#include "workstation/core/doc_settings.h"
#include "workstation/mainwnd/dialog_checks.h"

class CQuorvelDoc;

enum class SheetPage { HR = 0, RR, EX, ST, Shab, AD, HRV };
inline constexpr int kSheetPages = 7;

// One control of a page: its id, label, kind and the value it edits.
struct SheetField {
  enum Kind { Edit, Check, Radio, Combo, Hidden };
  SheetField(int c, const char* l, Kind k = Edit, std::vector<std::string> i = {}, bool d = false)
      : control(c), label(l), kind(k), items(std::move(i)), disabled(d) {}
  int control = 0;
  const char* label = "";
  Kind kind = Edit;
  std::vector<std::string> items;  // Combo: the entries; Radio: the two captions
  bool disabled = false;           // disabled in the template
};

class AnalizSheetModel {
 public:
  // Page "ЧСС".
  RhythmLimit tachy, brady;
  int nChildBox = 0;
  int nAgeClass = 6;  // "5 лет"
  HrNormTable hrNorm = DefaultHrNormTable();
  // Pages "R-R" and "Экст.".
  RhythmLimit arrhythmia, rigid;
  PauseOpt pause;
  ExOpt ex;
  // Pages "S-T", "Типы QRS", "HRV".
  STOpt st;
  ShabOpt shab;
  HRVProp hrv;
  // Page "АД": the row shown, its index, the page's copy of the table.
  AdNormRow adShown;
  int nAdChild = 0;
  int nAdAge = kAdultAgeGroup;     // remembered age index
  int nAdRow = kAdultAgeGroup;     // row shown
  AdNormTable adTable = DefaultAdNormTable();

  // The int that control `id` of `page` edits; nullptr for a control
  // without a value.
  int* Value(SheetPage page, int control);
  static const std::vector<SheetField>& Fields(SheetPage page);
  static const char* PageCaption(SheetPage page);
  // Whether the page's fields mark the sheet modified (enabling "Применить").
  static bool PageSetsModified(SheetPage page);

  // The checks of `page` in row order (the first failure is returned).
  FieldCheck Validate(SheetPage page) const;

  // --- Page "ЧСС".
  // The children's-norms box changed; `byUser` is false for the opening
  // call, which stores nothing into the adult row.
  void OnChildBox(bool byUser);
  void OnAgeClass(int index);
  // Controls 1023, 1024, 1026, 1027 and the age list are enabled?
  bool ThresholdsEnabled() const { return nChildBox == 0; }
  // The page's own OK: with the box off the thresholds are the adult row.
  void HrPageOk();

  // --- Page "Типы QRS".
  void OnSameForAll();
  void ShabBaseValues();

  // --- Page "АД".
  void OnAdChildBox();
  void OnAdAgeChanged(int newIndex);
  void AdBaseForAge();
  void AdBaseForAll();
  void AdPageOk();
  std::string AdBaseButtonText() const;
  // Bounds of the maximum pressure field for the row shown.
  int AdMaxPressureMin() const;
  int AdMaxPressureMax() const;
  std::string AdBoundsText() const;

  // --- Page "HRV".
  void HrvBaseValues();

  // --- Document copies.
  // Fills every page from the document (the averaging modes become 0 in the
  // document too, the hidden ventricular prematurity 17).
  void FillFromDoc(CQuorvelDoc& doc);
  // Apply: the pages "ЧСС", "R-R", "Экст." and "S-T" go into the document.
  void ApplyToDoc(CQuorvelDoc& doc) const;
  // OK: the pages' own OK, then everything into the document. Returns true
  // when the heart-rate-variability values changed (their pass was reset).
  bool StoreToDoc(CQuorvelDoc& doc);
};

// The document's side of the sheet: OK after the dialog closed, Apply while
// it is open. `startRefresh` wakes the background refresh; `recalcBp`
// recomputes the blood-pressure analysis; `hrvChanged` is told when the
// variability settings changed.
struct SheetHooks {
  std::function<void()> startRefresh;
  std::function<void()> recalcBp;
  std::function<void()> hrvChanged;
  std::function<void()> invalidateViews;
};
void OnCalcParamsOk(AnalizSheetModel& model, CQuorvelDoc& doc, const SheetHooks& hooks);
void OnCalcParamsApply(AnalizSheetModel& model, CQuorvelDoc& doc, const SheetHooks& hooks);
