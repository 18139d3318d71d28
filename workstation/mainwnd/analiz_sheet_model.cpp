/*
 * Keeps the parameter sheet as plain integers and moves them between the dialog and the document.
 * FillFromDoc copies the document in and runs the pages' opening handlers; the dialog then edits
 * the integers through the pointers from Value, tests them with Validate, and goes back through
 * StoreToDoc or ApplyToDoc. On the two pages with norms by age, the thresholds shown are a copy
 * apart from their table, so a handler has to write them back before another row is loaded or the
 * table is stored. The free functions at the end copy to the document first and call the
 * recalculation hooks afterwards.
 */
#include "workstation/mainwnd/analiz_sheet_model.h"

#include <algorithm>

#include "workstation/analysis/hrv_results.h"
#include "workstation/core/quorvel_doc.h"

namespace {

using F = SheetField;

// The position in this list is the row number that OnAgeClass uses in hrNorm, so entries must stay
// in the order of that table; index 6 is "5 лет".
const std::vector<std::string> kAgeClasses = {"Новорож.", "6 мес.", "1 год",  "2 года", "3 года", "4 года",
                                              "5 лет",    "6 лет",  "7 лет",  "8 лет",  "9 лет",  "10 лет",
                                              "11 лет",   "12 лет", "13 лет", "14 лет", "15 лет", ">15 лет"};

// Index i stands for age i + 1: index 0 is "1", index 16 is "17", and the last entry, 17, is
// ">17". AdBaseButtonText relies on the same offset.
std::vector<std::string> AdAges() {
  std::vector<std::string> ages;
  for (int i = 1; i <= 17; ++i) ages.push_back(std::to_string(i));
  ages.push_back(">17");
  return ages;
}

// The first failure of a list of checks.
FieldCheck First(std::initializer_list<FieldCheck> checks) {
  // A FieldCheck that holds a value is a failure. The list is built before this loop runs, so each
  // check has already been evaluated; its order decides just which failure is reported.
  for (const FieldCheck& c : checks)
    if (c) return c;
  return std::nullopt;
}

// An age row carries the four thresholds and nothing else; minimum durations and averaging stay as
// the user set them when the age changes.
void LoadHrRow(AnalizSheetModel& m, const HrNormRow& row) {
  m.tachy.nOn = row.nTachyOn;
  m.tachy.nOff = row.nTachyOff;
  m.brady.nOn = row.nBradyOn;
  m.brady.nOff = row.nBradyOff;
}

// The inverse of LoadHrRow. The values are positional, so their order must follow the members of
// HrNormRow.
HrNormRow ShownHrRow(const AnalizSheetModel& m) { return {m.tachy.nOn, m.tachy.nOff, m.brady.nOn, m.brady.nOff}; }

// Works on a copy: the row that goes into a table has zeros in its reserved part, while the row on
// the page is left as it is.
AdNormRow Stored(AdNormRow row) {
  std::fill(std::begin(row.nReserved), std::end(row.nReserved), 0);
  return row;
}

}  // namespace

// The lists are built on the first call for any page and live until the program ends, so callers
// may keep the reference. The control numbers must match the cases in Value, which is where a row
// gets its integer.
const std::vector<SheetField>& AnalizSheetModel::Fields(SheetPage page) {
  static const std::vector<SheetField> hr = {
      {1021, "Среднее ЧСС за ...", F::Radio, {"R-R (4 - 64)", "секунд (5 - 600)"}},
      {1019, "R-R (4 - 64)", F::Edit},
      {1020, "секунд (5 - 600)", F::Edit},
      {1023, "Тахикардия (75-200)  Нач.", F::Edit},
      {1024, "Тахикардия  Оконч", F::Edit},
      {1025, "Тахикардия  Мин. длительность, сек (5 - 600)", F::Edit},
      {1026, "Брадикардия (30-70)  Нач.", F::Edit},
      {1027, "Брадикардия  Оконч", F::Edit},
      {1028, "Брадикардия  Мин. длительность, сек (5 - 600)", F::Edit},
      {2525, "Использовать детские нормы", F::Check},
      {2526, "Возраст", F::Combo, kAgeClasses},
  };
  // The hidden rows have no visible control but still have a value in Value, and 161 to 163 are
  // range-checked with the rest.
  static const std::vector<SheetField> rr = {
      {164, "Ригидный (1-8)%  Нач.", F::Edit},
      {165, "Ригидный  Оконч", F::Edit},
      {166, "Ригидный  Мин. длительность, сек (5 - 600)", F::Edit},
      {167, "Относительно среднего за ...", F::Radio, {"R-R (4 - 64)", "секунд (5 - 600)"}},
      {169, "R-R (4 - 64)", F::Edit},
      {170, "секунд (5 - 600)", F::Edit},
      {171, "Пауза 1, мс", F::Edit},
      {172, "Пауза 2, мс", F::Edit},
      {161, "Аритмия (20-60)%  Нач.", F::Hidden},
      {162, "Аритмия  Оконч", F::Hidden},
      {163, "Аритмия  сек (20 - 60)", F::Hidden},
      {173, "Аритмия блокирует НЖ экстрасистолы", F::Hidden},
  };
  static const std::vector<SheetField> ex = {
      {1018, "Относительно среднего за ...  R-R (4 - 8)", F::Edit},
      {1016, "Укорочение RR на  % (15 - 45)", F::Edit},
      {1017, "% (15 - 45)   для желудочковых", F::Hidden},
  };
  // Rows run channel by channel, while the numbers run by kind: 177 to 179 are the depression
  // levels of channels 1 to 3. Value depends on that numbering, not on the row order here.
  static const std::vector<SheetField> st = {
      {174, "Точка ST = J +  мс", F::Edit, {}, true},
      {176, "Мин. длительность, сек (10 - 120)", F::Edit},
      {175, "Среднее ST за ...  циклов", F::Edit},
      {183, "Ch1  Депрессия*", F::Check},
      {177, "Ch1  уровень депрессии", F::Edit},
      {186, "Ch1  Наклон 0 или \"-\" ", F::Check},
      {189, "Ch1  Элевация", F::Check},
      {180, "Ch1  уровень элевации", F::Edit},
      {192, "Ch1  Наклон 0 или \"-\" ", F::Check},
      {184, "Ch2  Депрессия", F::Check},
      {178, "Ch2  уровень депрессии", F::Edit},
      {187, "Ch2  Наклон 0 или \"-\" ", F::Check},
      {190, "Ch2  Элевация", F::Check},
      {181, "Ch2  уровень элевации", F::Edit},
      {193, "Ch2  Наклон 0 или \"-\" ", F::Check},
      {185, "Ch3  Депрессия", F::Check},
      {179, "Ch3  уровень депрессии", F::Edit},
      {188, "Ch3  Наклон 0 или \"-\" ", F::Check},
      {191, "Ch3  Элевация", F::Check},
      {182, "Ch3  уровень элевации", F::Edit},
      {194, "Ch3  Наклон 0 или \"-\" ", F::Check},
  };
  static const std::vector<SheetField> shab = {
      {2172, "Равная для всех каналов", F::Check},
      {1013, "Степень идентичности (%)  CH1", F::Edit},
      {1014, "CH2", F::Edit},
      {1015, "CH3", F::Edit},
      {2176, "Ширина окна анализа (мс)  Время до Q (40-120)", F::Edit},
      {2177, "Время после Q(160-200)", F::Edit},
  };
  static const std::vector<SheetField> ad = {
      {2363, "Режим \"дети\"", F::Check},
      {2362, "Возраст лет:", F::Combo, AdAges()},
      {2243, "САД  День верхний предел", F::Edit},
      {2244, "САД  День нижний предел", F::Edit},
      {2245, "САД  Ночь верхний предел", F::Edit},
      {2246, "САД  Ночь нижний предел", F::Edit},
      {2247, "САД  День вариабельность", F::Edit},
      {2248, "САД  Ночь вариабельность", F::Edit},
      {2235, "ДАД  День верхний предел", F::Edit},
      {2236, "ДАД  День нижний предел", F::Edit},
      {2237, "ДАД  Ночь верхний предел", F::Edit},
      {2238, "ДАД  Ночь нижний предел", F::Edit},
      {2241, "ДАД  День вариабельность", F::Edit},
      {2242, "ДАД  Ночь вариабельность", F::Edit},
      {2365, "Максимальное давление", F::Edit},
  };
  // The combo's value is an index into its entries, so inserting or moving one changes the meaning
  // of stored settings.
  static const std::vector<SheetField> hrvFields = {
      {2267, "Спектральный анализ - окно ", F::Combo, {"Нет окна", "Blackman", "Hahn", "Hamming"}},
      {2268, "Гистограмма - шаг для 5 мин", F::Edit},
      {2269, "Гистограмма - минимальное кол-во RR", F::Edit},
      {2270, "Процент при вычислении размаха RR", F::Edit},
      {2271, "Гистограмма - шаг для длинных интервалов", F::Edit},
  };
  switch (page) {
    case SheetPage::HR: return hr;
    case SheetPage::RR: return rr;
    case SheetPage::EX: return ex;
    case SheetPage::ST: return st;
    case SheetPage::Shab: return shab;
    case SheetPage::AD: return ad;
    // Leaves the switch for the return below, which gives the function a result on every path.
    case SheetPage::HRV: break;
  }
  return hrvFields;
}

const char* AnalizSheetModel::PageCaption(SheetPage page) {
  // Indexed by the enum's value, so the captions must keep the order of SheetPage.
  static const char* const captions[kSheetPages] = {"ЧСС", "R-R", "Экст.", "S-T", "Типы QRS", "АД", "HRV"};
  return captions[static_cast<int>(page)];
}

bool AnalizSheetModel::PageSetsModified(SheetPage page) {
  // These are the pages whose values ApplyToDoc writes. A page added here needs its copy there
  // too, or "Применить" would be enabled without storing it.
  return page == SheetPage::HR || page == SheetPage::RR || page == SheetPage::EX || page == SheetPage::ST;
}

// The pointer leads straight into this object: it lives as long as the model does, and writing
// through it runs no page handler. After changing a box or list the caller must still call the
// matching On... function.
int* AnalizSheetModel::Value(SheetPage page, int c) {
  switch (page) {
    case SheetPage::HR:
      switch (c) {
        case 1019: return &tachy.nAvgBeats;
        case 1020: return &tachy.nAvgSeconds;
        case 1023: return &tachy.nOn;
        case 1024: return &tachy.nOff;
        case 1025: return &tachy.nMinDuration;
        case 1026: return &brady.nOn;
        case 1027: return &brady.nOff;
        case 1028: return &brady.nMinDuration;
        case 1021: return &tachy.nAvgMode;
        case 2525: return &nChildBox;
        case 2526: return &nAgeClass;
      }
      break;
    case SheetPage::RR:
      switch (c) {
        case 161: return &arrhythmia.nOn;
        case 162: return &arrhythmia.nOff;
        case 163: return &arrhythmia.nMinDuration;
        case 164: return &rigid.nOn;
        case 165: return &rigid.nOff;
        case 166: return &rigid.nMinDuration;
        // The averaging controls of this page edit the arrhythmia limit, not the rigid one, which
        // is why ApplyToDoc copies arrhythmia whole but just three members of rigid.
        case 167: return &arrhythmia.nAvgMode;
        case 169: return &arrhythmia.nAvgBeats;
        case 170: return &arrhythmia.nAvgSeconds;
        case 171: return &pause.nPause1;
        case 172: return &pause.nPause2;
        case 173: return &arrhythmia.nOption;
      }
      break;
    case SheetPage::EX:
      switch (c) {
        case 1018: return &ex.nAvgBeats;
        case 1016: return &ex.nPrematureSv;
        case 1017: return &ex.nPrematureV;
      }
      break;
    case SheetPage::ST:
      if (c == 174) return &st.nJOffset;
      if (c == 175) return &st.nAvgBeats;
      if (c == 176) return &st.nMinDuration;
      // Each run of three numbers maps to channels 0 to 2: control 178 gives nDepression[1], the
      // second channel, and control 194 gives bElevationSlope[2], the third.
      if (c >= 177 && c <= 179) return &st.nDepression[c - 177];
      if (c >= 180 && c <= 182) return &st.nElevation[c - 180];
      if (c >= 183 && c <= 185) return &st.bDepression[c - 183];
      if (c >= 186 && c <= 188) return &st.bDepressionSlope[c - 186];
      if (c >= 189 && c <= 191) return &st.bElevation[c - 189];
      if (c >= 192 && c <= 194) return &st.bElevationSlope[c - 192];
      break;
    case SheetPage::Shab:
      if (c == 2172) return &shab.bSameForAll;
      if (c >= 1013 && c <= 1015) return &shab.nSimilarity[c - 1013];
      if (c == 2176) return &shab.nBeforeQ;
      if (c == 2177) return &shab.nAfterQ;
      break;
    case SheetPage::AD:
      switch (c) {
        case 2243: return &adShown.nSysDayHigh;
        case 2244: return &adShown.nSysDayLow;
        case 2247: return &adShown.nSysDayVar;
        case 2245: return &adShown.nSysNightHigh;
        case 2246: return &adShown.nSysNightLow;
        case 2248: return &adShown.nSysNightVar;
        case 2235: return &adShown.nDiaDayHigh;
        case 2236: return &adShown.nDiaDayLow;
        case 2241: return &adShown.nDiaDayVar;
        case 2237: return &adShown.nDiaNightHigh;
        case 2238: return &adShown.nDiaNightLow;
        case 2242: return &adShown.nDiaNightVar;
        case 2363: return &nAdChild;
        // OnAdAgeChanged takes nAdRow as the row being left. Hand it the new index rather than
        // writing the index here first, or the values shown would be saved under the wrong age.
        case 2362: return &nAdRow;
        case 2365: return &adShown.nMaxPressure;
      }
      break;
    case SheetPage::HRV:
      switch (c) {
        case 2267: return &hrv.nSpectrumWindow;
        case 2268: return &hrv.nHistStep5Min;
        case 2269: return &hrv.nHistMinRR;
        case 2270: return &hrv.nRangePercent;
        case 2271: return &hrv.nHistStepLong;
      }
      break;
  }
  // Reached for a number that does not belong to the given page, even if another page has it.
  return nullptr;
}

FieldCheck AnalizSheetModel::Validate(SheetPage page) const {
  switch (page) {
    case SheetPage::HR:
      // The off thresholds depend on the on thresholds, which gives a gap between start and end.
      // Tachycardia starting at 120 must end within 75 to 119; bradycardia starting at 50 must end
      // within 51 to 110.
      return First({CheckRangeB(1019, tachy.nAvgBeats, 4, 64), CheckRangeB(1020, tachy.nAvgSeconds, 5, 600),
                    CheckRangeB(1023, tachy.nOn, 75, 200), CheckRangeB(1024, tachy.nOff, 75, tachy.nOn - 1),
                    CheckRangeB(1025, tachy.nMinDuration, 5, 600), CheckRangeB(1026, brady.nOn, 30, 110),
                    CheckRangeB(1027, brady.nOff, brady.nOn + 1, 110),
                    CheckRangeB(1028, brady.nMinDuration, 5, 600)});
    case SheetPage::RR:
      // The fixed ranges come first and the three checks between fields last, so a value outside
      // its own range is reported before a mismatch of a pair. With a first pause of 2000 the
      // second must be 2000 to 4000; with a rigid start of 3 the end must be 3 to 8.
      return First({CheckRangeA(161, arrhythmia.nOn, 20, 60), CheckRangeA(162, arrhythmia.nOff, 20, 60),
                    CheckRangeA(166, rigid.nMinDuration, 5, 600), CheckRangeA(164, rigid.nOn, 1, 8),
                    CheckRangeA(165, rigid.nOff, 1, 8), CheckRangeA(171, pause.nPause1, 1000, 4000),
                    CheckRangeA(172, pause.nPause2, 1000, 4000), CheckRangeA(170, arrhythmia.nAvgSeconds, 5, 600),
                    CheckRangeA(169, arrhythmia.nAvgBeats, 4, 64), CheckRangeA(163, arrhythmia.nMinDuration, 20, 60),
                    CheckRangeA(172, pause.nPause2, pause.nPause1, 4000),
                    CheckRangeA(162, arrhythmia.nOff, 10, arrhythmia.nOn),
                    CheckRangeA(165, rigid.nOff, rigid.nOn, 8)});
    case SheetPage::EX:
      return First({CheckRangeA(1018, ex.nAvgBeats, 4, 8), CheckRangeA(1016, ex.nPrematureSv, 15, 45),
                    CheckRangeA(1017, ex.nPrematureV, 15, 45)});
    case SheetPage::ST: {
      FieldCheck c = First({CheckRangeA(174, st.nJOffset, 20, 100), CheckRangeA(176, st.nMinDuration, 10, 120),
                            CheckRangeA(175, st.nAvgBeats, 12, 64)});
      // The loop condition stops at the first failure, so an earlier one is not overwritten.
      // Levels are checked even where the channel's box is off.
      for (int i = 0; i < 3 && !c; ++i) c = CheckRangeA(177 + i, st.nDepression[i], 50, 380);
      for (int i = 0; i < 3 && !c; ++i) c = CheckRangeA(180 + i, st.nElevation[i], 50, 380);
      return c;
    }
    case SheetPage::Shab:
      return First({CheckRangeB(1013, shab.nSimilarity[0], 0, 97), CheckRangeB(1014, shab.nSimilarity[1], 0, 97),
                    CheckRangeB(1015, shab.nSimilarity[2], 0, 97), CheckRangeB(2176, shab.nBeforeQ, 40, 120),
                    CheckRangeB(2177, shab.nAfterQ, 160, 200)});
    case SheetPage::AD: {
      const AdNormRow& r = adShown;
      // The maximum pressure has no fixed range: its bounds come from the base values of the row
      // shown.
      return First({CheckRangeB(2243, r.nSysDayHigh, 20, 220), CheckRangeB(2244, r.nSysDayLow, 20, 220),
                    CheckRangeB(2247, r.nSysDayVar, 2, 95), CheckRangeB(2245, r.nSysNightHigh, 20, 220),
                    CheckRangeB(2246, r.nSysNightLow, 20, 220), CheckRangeB(2248, r.nSysNightVar, 2, 95),
                    CheckRangeB(2235, r.nDiaDayHigh, 20, 220), CheckRangeB(2236, r.nDiaDayLow, 20, 220),
                    CheckRangeB(2241, r.nDiaDayVar, 2, 95), CheckRangeB(2237, r.nDiaNightHigh, 20, 220),
                    CheckRangeB(2238, r.nDiaNightLow, 20, 220), CheckRangeB(2242, r.nDiaNightVar, 2, 95),
                    CheckRangeB(2365, r.nMaxPressure, AdMaxPressureMin(), AdMaxPressureMax())});
    }
    case SheetPage::HRV:
      return First({CheckRangeB(2268, hrv.nHistStep5Min, 2, 100), CheckRangeB(2269, hrv.nHistMinRR, 20, 100),
                    CheckRangeB(2270, hrv.nRangePercent, 1, 10), CheckRangeB(2271, hrv.nHistStepLong, 2, 100)});
  }
  // Each page returns above, so this is reached just for a value outside the enum.
  return std::nullopt;
}

// ---- page "ЧСС" ----------------------------------------------------------------------

void AnalizSheetModel::OnChildBox(bool byUser) {
  // Switching the children's norms on keeps the thresholds typed so far as
  // the adult row. The opening call stores nothing: with the box already on,
  // the values shown are a child's, not the adult's.
  if (nChildBox && byUser) hrNorm[kAdultAgeGroup] = ShownHrRow(*this);
  // Reloads the thresholds for the new state of the box: the age class row when on, the adult row
  // when off. Switching on and off again therefore brings back the adult values kept above.
  OnAgeClass(nAgeClass);
}

void AnalizSheetModel::OnAgeClass(int index) {
  // The class is remembered even with the box off, when the adult row is loaded instead; the clamp
  // keeps it a valid row of hrNorm.
  nAgeClass = std::clamp(index, 0, kHrNormRows - 1);
  LoadHrRow(*this, hrNorm[static_cast<std::size_t>(nChildBox ? nAgeClass : kAdultAgeGroup)]);
}

void AnalizSheetModel::HrPageOk() {
  // With the box on, the thresholds shown belong to a child and must not reach the adult row. Call
  // this before ApplyToDoc, which copies hrNorm as it stands.
  if (!nChildBox) hrNorm[kAdultAgeGroup] = ShownHrRow(*this);
}

// ---- page "Типы QRS" ---------------------------------------------------------------------

void AnalizSheetModel::OnSameForAll() {
  // Channel 1 is the master. Nothing repeats this copy when the values are stored, so it has to be
  // called again after channel 1 is edited with the box on.
  if (shab.bSameForAll) shab.nSimilarity[1] = shab.nSimilarity[2] = shab.nSimilarity[0];
}

void AnalizSheetModel::ShabBaseValues() {
  shab.bSameForAll = 1;
  shab.nSimilarity[0] = shab.nSimilarity[1] = shab.nSimilarity[2] = 75;
  shab.nBeforeQ = 80;
  shab.nAfterQ = 180;
}

// ---- page "АД" ---------------------------------------------------------------------------

void AnalizSheetModel::OnAdChildBox() {
  // Values typed before the click are dropped.
  nAdRow = nAdChild ? std::clamp(nAdAge, 0, kAdultAgeGroup) : kAdultAgeGroup;
  // nAdAge is left alone, so the box can go off and on without losing the age: with age index 9 it
  // shows row 9, then the adult row, then row 9 again.
  adShown = adTable[static_cast<std::size_t>(nAdRow)];
}

void AnalizSheetModel::OnAdAgeChanged(int newIndex) {
  // The row being left is saved before nAdRow moves. Going from row 4 to row 9 puts the edits into
  // adTable[4] and then shows adTable[9]; in the other order they would land in row 9.
  adTable[static_cast<std::size_t>(nAdRow)] = Stored(adShown);
  nAdRow = std::clamp(newIndex, 0, kAdultAgeGroup);
  nAdAge = nAdRow;
  adShown = adTable[static_cast<std::size_t>(nAdRow)];
}

// Changes the values shown but not adTable, which receives them at the next age change or in
// AdPageOk.
void AnalizSheetModel::AdBaseForAge() { adShown = DefaultAdNormTable()[static_cast<std::size_t>(nAdRow)]; }

void AnalizSheetModel::AdBaseForAll() {
  adTable = DefaultAdNormTable();
  // The row shown is a separate copy and has to be reset as well, or AdPageOk would write the old
  // values back over the fresh table.
  AdBaseForAge();
}

void AnalizSheetModel::AdPageOk() { adTable[static_cast<std::size_t>(nAdRow)] = Stored(adShown); }

std::string AnalizSheetModel::AdBaseButtonText() const {
  return "Базовые значения для возраста " + (nAdRow == kAdultAgeGroup ? std::string(">17") : std::to_string(nAdRow + 1));
}

// The base maximum less about 40 percent, rounded down to a multiple of 5. For a base of 165: 165
// / 10 is 16, 165 - 64 is 101, and the bound is 100. It starts from the base table, so the user's
// own edits do not shift it.
int AnalizSheetModel::AdMaxPressureMin() const {
  const int m = DefaultAdNormTable()[static_cast<std::size_t>(nAdRow)].nMaxPressure;
  return ((m - 4 * (m / 10)) / 5) * 5;
}

// The base plus about 40 percent, moved up to the next multiple of 5 and capped at 300. A base of
// 165 gives 229 and so 230; 200 gives 280, already a multiple, and so 285; 220 would give 310 and
// is cut to 300.
int AnalizSheetModel::AdMaxPressureMax() const {
  const int m = DefaultAdNormTable()[static_cast<std::size_t>(nAdRow)].nMaxPressure;
  return std::min(300, ((m + 4 * (m / 10)) / 5 + 1) * 5);
}

// Built from the same two functions that Validate uses, so the text shown and the check agree.
std::string AnalizSheetModel::AdBoundsText() const {
  return "( " + std::to_string(AdMaxPressureMin()) + " - " + std::to_string(AdMaxPressureMax()) + " )";
}

// ---- page "HRV" --------------------------------------------------------------------------

void AnalizSheetModel::HrvBaseValues() {
  // Index 3 is "Hamming" in the combo's entries.
  hrv.nSpectrumWindow = 3;
  hrv.nHistStep5Min = 25;
  hrv.nHistMinRR = 40;
  hrv.nRangePercent = 5;
}

// ---- document copies ------------------------------------------------------------------

void AnalizSheetModel::FillFromDoc(CQuorvelDoc& doc) {
  // Reset before the copies below, so that the page and the document both start with mode 0.
  doc.theRROpt.tachy.nAvgMode = 0;
  doc.theRROpt.arrhythmia.nAvgMode = 0;
  tachy = doc.theRROpt.tachy;
  brady = doc.theRROpt.brady;
  arrhythmia = doc.theRROpt.arrhythmia;
  rigid = doc.theRROpt.rigid;
  pause = doc.thePauseOpt;
  ex = doc.theExOpt;
  // Lies within the 15 to 45 that Validate demands of this hidden field, and ApplyToDoc passes it
  // on with the rest of ex.
  ex.nPrematureV = 17;
  st = doc.theSTOpt;
  shab = doc.theShabOpt;
  hrv = doc.theHRVProp;
  hrNorm = doc.m_hrNormAge;
  nChildBox = doc.m_bChildMode ? 1 : 0;
  // The class is not read from the document; each opening starts at this one.
  nAgeClass = 6;
  // With the adult criteria in force, they are the adult row.
  if (!nChildBox) hrNorm[kAdultAgeGroup] = ShownHrRow(*this);
  adShown = doc.m_adNorm;
  nAdChild = doc.m_bChildMode ? 1 : 0;
  // The age index later selects a row of adTable, so it is brought into range here.
  nAdAge = std::clamp(doc.m_nAgeGroup, 0, kAdultAgeGroup);
  adTable = doc.theAdNorm;
  // The pages' opening.
  OnChildBox(false);
  OnSameForAll();
  // Picks the row to show from nAdChild, nAdAge and adTable, so it has to follow their
  // assignments.
  OnAdChildBox();
}

void AnalizSheetModel::ApplyToDoc(CQuorvelDoc& doc) const {
  RROpt& rr = doc.theRROpt;
  // Copied member by member so that the document's other members survive, such as the averaging
  // settings of bradycardia, which the page does not offer.
  for (RhythmLimit* dst : {&rr.tachy, &rr.brady}) {
    // The address of the target tells which of the page's two limits is its source.
    const RhythmLimit& src = dst == &rr.tachy ? tachy : brady;
    dst->nOn = src.nOn;
    dst->nOff = src.nOff;
    dst->nMinDuration = src.nMinDuration;
  }
  rr.tachy.nAvgBeats = tachy.nAvgBeats;
  rr.tachy.nAvgSeconds = tachy.nAvgSeconds;
  rr.tachy.nAvgMode = tachy.nAvgMode;
  rr.arrhythmia = arrhythmia;
  rr.rigid.nOn = rigid.nOn;
  rr.rigid.nOff = rigid.nOff;
  rr.rigid.nMinDuration = rigid.nMinDuration;
  doc.thePauseOpt = pause;
  doc.theExOpt = ex;
  doc.theSTOpt = st;
  doc.m_hrNormAge = hrNorm;
  // The document's flag follows the box on the heart-rate page, not the one on the pressure page.
  doc.m_bChildMode = nChildBox;
}

// No ranges are tested here or in ApplyToDoc; the caller is expected to have run Validate on the
// pages. The two page calls come first because the tables copied below must already contain the
// rows on display.
bool AnalizSheetModel::StoreToDoc(CQuorvelDoc& doc) {
  HrPageOk();
  AdPageOk();
  // Compared before the assignment, since afterwards the two would be equal. The result also
  // decides whether OnCalcParamsOk calls hrvChanged.
  const bool hrvChanged = !(hrv == doc.theHRVProp);
  if (hrvChanged) {
    doc.theHRVProp = hrv;
    // The results object may be absent; where it exists, clearing the flag marks its values as not
    // computed for the new settings.
    if (doc.m_hrv) doc.m_hrv->bComputed = 0;
  }
  ApplyToDoc(doc);
  doc.theShabOpt = shab;
  doc.m_adNorm = Stored(adShown);
  doc.theAdNorm = adTable;
  return hrvChanged;
}

void OnCalcParamsOk(AnalizSheetModel& model, CQuorvelDoc& doc, const SheetHooks& hooks) {
  // StoreToDoc stands first in the condition, so the values are stored even when no hrvChanged
  // hook is set.
  if (model.StoreToDoc(doc) && hooks.hrvChanged) hooks.hrvChanged();
  // Cleared after the new norms are stored and before the hook, so the pressure analysis starts as
  // not done. This part does not depend on a record being open, unlike the refresh below.
  doc.m_bADDone = 0;
  if (hooks.recalcBp) hooks.recalcBp();
  if (doc.HasRecord()) {
    if (hooks.startRefresh) hooks.startRefresh();
    if (hooks.invalidateViews) hooks.invalidateViews();
  }
}

void OnCalcParamsApply(AnalizSheetModel& model, CQuorvelDoc& doc, const SheetHooks& hooks) {
  model.HrPageOk();
  // Saves the row shown into the model's own table; ApplyToDoc does not carry the pressure norms,
  // so they reach the document with OK.
  model.AdPageOk();
  model.ApplyToDoc(doc);
  // Called after the copy, so the refresh is woken with the new settings already in the document;
  // without a record there is nothing to refresh.
  if (doc.HasRecord() && hooks.startRefresh) hooks.startRefresh();
}
