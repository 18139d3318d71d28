// The logic of the frame's dialogs, without windows: the calculation
// parameter sheet, the small settings dialogs, the patient form, the R-R
// correction walk, the patients list and the frame's command rules.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "monprog/patients/our_fio.h"
#include "platform/inifile.h"
#include "platform/oletime.h"
#include "workstation/analysis/trend_hrv.h"
#include "workstation/bp/calc_bp_statistics.h"
#include "workstation/core/lead_names.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/mainwnd/analiz_sheet_model.h"
#include "workstation/mainwnd/correct_rr_model.h"
#include "workstation/mainwnd/dlg_navigation.h"
#include "workstation/mainwnd/dlg_palette.h"
#include "workstation/mainwnd/dlg_patients_list.h"
#include "workstation/mainwnd/frame_command_rules.h"
#include "workstation/views/sheet_model.h"
#include "workstation/mainwnd/frame_commands.h"
#include "workstation/mainwnd/patient_form_model.h"
#include "workstation/mainwnd/settings_dialogs_model.h"

namespace fs = std::filesystem;

namespace {

// A bare document together with the lock service it points at. `locks` has to stay declared before
// `doc`: members are built in order of declaration and destroyed in reverse, so the pointer handed
// over in DocumentServices is valid for the document's whole life. The lambda runs at once, as the
// initialiser, because the pointer must be set before the constructor sees it.
struct Doc {
  SharedLocks locks;
  CQuorvelDoc doc{[this] {
    DocumentServices ds;
    ds.locks = &locks;
    return ds;
  }()};
};

// Seconds stay at the default of DateTime. The result of MakeLocalTime is dereferenced without a
// check, so pass only times that exist on the local clock.
std::int64_t Local(int y, int mo, int d, int h, int mi) {
  platform::DateTime dt;
  dt.year = y, dt.month = mo, dt.day = d, dt.hour = h, dt.minute = mi;
  return *platform::MakeLocalTime(dt);
}

double OleDay(int y, int mo, int d) {
  platform::DateTime dt;
  dt.year = y, dt.month = mo, dt.day = d;
  return platform::ToOleDate(dt);
}

}  // namespace

// Every command's caption is its own, as the window's menus and tool tips show it.
TEST(FrameCommands, CaptionsAreTheirOwn) {
  const std::pair<int, const char*> expected[] = {
      {57603, "Сохранить"},
      {33964, "Переход к заданному времени"},
      {33954, "Импорт графиков HRV"},
      {33953, "Задание интервала"},
      {33981, "Добавить в отчет"},
      {33961, "Анализ временных последовательностей"},
      {32798, "Параметры расчета ..."},
      {32799, "Параметры трендов ..."},
      {32800, "Настройка отчета ..."},
      {32801, "Реквизиты клиники ..."},
      {32802, "Отведения ..."},
      {32803, "Каталог для поиска записей ..."},
      {32804, "Каталог для новых записей ..."},
      {33998, "Каталог для архива записей ..."},
      {32816, "Окно поиска (Мин/Макс) ..."},
      {33999, "Коррекция Мин/Maкс значений R-R..."},
      {34015, "Пациенты на мониторировании "},
      {33923, "Атрибуты пациента"},
      {32786, "Поиск пациента"},
      {32793, "Добавить фрагмент в отчет"},
      {32794, "Добавить тренд в отчет"},
      {32795, "Добавить лист в отчет"},
      {32796, "Добавить таблицы в отчет"},
      {33925, "Добавить классификатор в отчет"},
      {33930, "Расположение электродов"},
      {33913, "Раскрыть ЭКГ на все окно"},
      {33942, "Новое исследование"},
      {33943, "Чтение исследования"},
      {32787, "Контроль ЭКС"},
      {32788, "СТОП ввод ЭКС"},
      {33967, "Перерасчет Ритма"},
      {33968, "Перерасчет S-T сегмента"},
      {33971, "Добавить P-Q, P Анализ в отчет"},
      {33974, "Добавить Q-T Анализ в отчет"},
      {33985, "Добавить таблицу измерений АД в отчет"},
      {33996, "Добавить статистику интервала"},
      {34001, "Восстановить предыдущий сеанс"},
      {32805, "Минимальный N-N"},
      {32809, "Минимальный R-R"},
      {33934, "Ch1   min"},
      {33941, "MAX наджелудочковая"},
      {33984, "Удалить начало файла"},
      {33912, "Удалить окончание файла"},
      {32790, "интервалограмму ..."},
      {33958, "вариабельность R-R (5-и минутки)"},
      {34003, "Русский"},
      {34004, "Украинский"},
  };
  for (const auto& [id, text] : expected) EXPECT_EQ(CommandText(id), text) << id;
}

TEST(FrameCommands, AcceleratorsOfTheCommands) {
  // FrameAccelerators() is called once for each iterator, so it has to return the same container
  // both times, not a fresh copy. The map is non-const for operator[]: an id without an
  // accelerator gives an empty string and fails its line instead of throwing.
  std::map<int, std::string_view> keys(FrameAccelerators().begin(), FrameAccelerators().end());
  EXPECT_EQ(keys[57603], "F2");
  EXPECT_EQ(keys[32793], "Ctrl+S");
  EXPECT_EQ(keys[32816], "Alt+Z");
  EXPECT_EQ(keys[33999], "F5");
  EXPECT_EQ(keys[33961], "Alt+F8");
}

TEST(FrameCommandRules, LeadSwitchesSheetHeightsAndSelection) {
  std::array<int, 3> shown{0, 0, 1};
  ToggleLeadShown(shown, 2);  // the last one off: the next (Ch1) comes on
  EXPECT_EQ(shown, (std::array<int, 3>{1, 0, 0}));
  shown = {1, 1, 0};
  ToggleLeadShown(shown, 0);
  EXPECT_EQ(shown, (std::array<int, 3>{0, 1, 0}));

  EXPECT_EQ(SheetHeightCm(1, 0), 12);
  EXPECT_EQ(SheetHeightCm(2, 0), 8);
  EXPECT_EQ(SheetHeightCm(3, 24), 24);
  EXPECT_EQ(SheetHeightCm(0, 24), 25.5);

  EXPECT_FALSE(GoToSelectionUsable("12:00:0"));
  EXPECT_TRUE(GoToSelectionUsable("12:00:00"));
  EXPECT_FALSE(GoToSelectionUsable(std::string(64, '1')));

  EXPECT_EQ(StripFullTargetOf(0).pair, 7);
  EXPECT_EQ(StripFullTargetOf(0).splitter, 38);
  EXPECT_TRUE(StripFullTargetOf(5).stripInRow2);
  EXPECT_EQ(StripFullTargetOf(1).splitter, 11);
}

// ---- calculation parameter sheet --------------------------------------------------------------

TEST(AnalizSheet, DependentBoundsAreChecked) {
  Doc d;
  AnalizSheetModel m;
  m.FillFromDoc(d.doc);
  // The untouched model has to pass first, otherwise the failures below could come from the
  // document's own values and not from the edits. Validate returns an empty result for a page in
  // order.
  ASSERT_FALSE(m.Validate(SheetPage::HR));
  struct Case {
    SheetPage page;
    std::function<void(AnalizSheetModel&)> edit;
    int control;
  };
  // An off threshold equal to the on threshold is already refused for both tachy and brady, so the
  // two must differ. The second pause fails when it is 1 below the first, and `rigid` when its off
  // value (2) is below its on value (3).
  const Case cases[] = {
      {SheetPage::HR, [](AnalizSheetModel& s) { s.tachy.nOff = s.tachy.nOn; }, 1024},
      {SheetPage::HR, [](AnalizSheetModel& s) { s.brady.nOff = s.brady.nOn; }, 1027},
      {SheetPage::RR, [](AnalizSheetModel& s) { s.pause.nPause2 = s.pause.nPause1 - 1; }, 172},
      {SheetPage::RR, [](AnalizSheetModel& s) { s.rigid.nOn = 3, s.rigid.nOff = 2; }, 165},
      {SheetPage::ST, [](AnalizSheetModel& s) { s.st.nElevation[2] = 381; }, 182},
      {SheetPage::Shab, [](AnalizSheetModel& s) { s.shab.nSimilarity[0] = 98; }, 1013},
  };
  for (const Case& c : cases) {
    AnalizSheetModel copy = m;
    c.edit(copy);
    const FieldCheck failure = copy.Validate(c.page);
    ASSERT_TRUE(failure) << c.control;
    EXPECT_EQ(failure->control, c.control);
  }
  AnalizSheetModel bad = m;
  bad.pause.nPause1 = 999;
  EXPECT_EQ(bad.Validate(SheetPage::RR)->message, "Пожалуйста, введите число между 1000 и 4000.");
}

TEST(AnalizSheet, ChildrensNormsShowTheAgeRowAndGiveTheAdultsBack) {
  Doc d;
  AnalizSheetModel m;
  m.FillFromDoc(d.doc);
  EXPECT_EQ(m.nAgeClass, 6);  // "5 лет" at every opening
  EXPECT_EQ(d.doc.theRROpt.tachy.nAvgMode, 0);
  const RhythmLimit adultTachy = m.tachy;
  m.nChildBox = 1;
  // The test sets the box's member and then calls its handler itself, in that order, because the
  // handler reads the member to choose between the children's and the adults' norms.
  m.OnChildBox(true);
  m.OnAgeClass(0);  // "Новорож."
  // The off threshold lies on the normal side of the on threshold: below it for tachy (177 under
  // 190), above it for brady (107 over 100). Validate asks for the same relation.
  EXPECT_EQ(m.tachy.nOn, 190);
  EXPECT_EQ(m.tachy.nOff, 177);
  EXPECT_EQ(m.brady.nOn, 100);
  EXPECT_EQ(m.brady.nOff, 107);
  EXPECT_FALSE(m.Validate(SheetPage::HR));
  m.nChildBox = 0;
  m.OnChildBox(true);
  EXPECT_EQ(m.tachy.nOn, adultTachy.nOn);
  EXPECT_EQ(m.tachy.nOff, adultTachy.nOff);
  // Every children's row passes the page's checks.
  for (const HrNormRow& row : DefaultHrNormTable()) {
    AnalizSheetModel c = m;
    c.tachy.nOn = row.nTachyOn, c.tachy.nOff = row.nTachyOff, c.brady.nOn = row.nBradyOn, c.brady.nOff = row.nBradyOff;
    EXPECT_FALSE(c.Validate(SheetPage::HR)) << row.nTachyOn;
  }
}

TEST(AnalizSheet, OpeningWithChildrensNormsOnKeepsTheAdultRow) {
  Doc d;
  d.doc.m_bChildMode = 1;
  // Set before FillFromDoc, so the model opens on a document whose theRROpt cannot be the source
  // of the adult row. That row must come from the default table, or unticking the box would bring
  // back a child's threshold.
  d.doc.theRROpt.tachy.nOn = 150;  // a child's thresholds in force
  AnalizSheetModel m;
  m.FillFromDoc(d.doc);
  EXPECT_EQ(m.hrNorm[kAdultAgeGroup], DefaultHrNormTable()[kAdultAgeGroup]);
}

TEST(AnalizSheet, BloodPressurePageKeepsEditsPerAgeAndItsBounds) {
  Doc d;
  AnalizSheetModel m;
  m.FillFromDoc(d.doc);
  EXPECT_EQ(m.nAdRow, kAdultAgeGroup);
  EXPECT_EQ(m.AdMaxPressureMin(), 180);
  EXPECT_EQ(m.AdMaxPressureMax(), 300);
  EXPECT_EQ(m.AdBaseButtonText(), "Базовые значения для возраста >17");
  // Rows count from age 1, so index 4 stands for age 5 and index 5 for age 6, as the button text
  // shows below. The handler picks the row from nAdChild and nAdAge, which must therefore be set
  // first.
  m.nAdChild = 1;
  m.nAdAge = 4;
  m.OnAdChildBox();
  EXPECT_EQ(m.nAdRow, 4);
  m.adShown.nSysDayHigh = 111;
  // A marker in a reserved field: storing the shown row must carry nSysDayHigh over but leave the
  // table's nReserved at 0.
  m.adShown.nReserved[0] = 9;
  m.OnAdAgeChanged(5);  // the age-5 edits are stored first
  EXPECT_EQ(m.adTable[4].nSysDayHigh, 111);
  EXPECT_EQ(m.adTable[4].nReserved[0], 0);
  EXPECT_EQ(m.AdBaseButtonText(), "Базовые значения для возраста 6");
  // A typed value is dropped by the children's box.
  m.adShown.nSysDayHigh = 99;
  m.OnAdChildBox();
  EXPECT_EQ(m.adShown.nSysDayHigh, m.adTable[5].nSysDayHigh);
  // m = 150 (ages 1 to 3): the bounds of the formula.
  m.OnAdAgeChanged(0);
  EXPECT_EQ(m.AdMaxPressureMin(), 90);
  EXPECT_EQ(m.AdMaxPressureMax(), 215);
}

TEST(AnalizSheet, ApplyCopiesFourPagesAndOkTheRest) {
  Doc d;
  AnalizSheetModel m;
  m.FillFromDoc(d.doc);
  m.shab.nBeforeQ = 100;
  m.pause.nPause1 = 2000;
  m.ex.nPrematureSv = 30;
  m.hrv.nHistStepLong = 9;
  m.HrvBaseValues();
  EXPECT_EQ(m.hrv.nHistStepLong, 9);  // the base values leave it
  int refreshes = 0;
  SheetHooks hooks;
  hooks.startRefresh = [&] { ++refreshes; };
  OnCalcParamsApply(m, d.doc, hooks);
  EXPECT_EQ(d.doc.thePauseOpt.nPause1, 2000);
  EXPECT_EQ(d.doc.theExOpt.nPrematureSv, 30);
  EXPECT_EQ(d.doc.theExOpt.nPrematureV, 17);
  EXPECT_EQ(d.doc.theShabOpt.nBeforeQ, 80);  // not until OK
  EXPECT_EQ(refreshes, 0);                   // no record open
  int bp = 0, hrvChanged = 0;
  hooks.recalcBp = [&] { ++bp; };
  hooks.hrvChanged = [&] { ++hrvChanged; };
  // Starts at 1 so that the 0 after OK proves that OK itself cleared the flag, along with its one
  // call of recalcBp.
  d.doc.m_bADDone = 1;
  OnCalcParamsOk(m, d.doc, hooks);
  EXPECT_EQ(d.doc.theShabOpt.nBeforeQ, 100);
  EXPECT_EQ(d.doc.theHRVProp.nHistStepLong, 9);
  EXPECT_EQ(hrvChanged, 1);
  EXPECT_EQ(bp, 1);
  EXPECT_EQ(d.doc.m_bADDone, 0);
  EXPECT_EQ(refreshes, 0);
}

// ---- small settings dialogs ---------------------------------------------------------------

TEST(SettingsDialogs, ChecksOfClinicLeadsAndTrends) {
  ClinicModel clinic;
  clinic.clinic = std::string(111, 'x');
  EXPECT_EQ(clinic.Validate()->control, 1042);
  clinic.clinic = std::string(110, 'x');
  EXPECT_FALSE(clinic.Validate());

  LeadsModel leads;
  leads.names = {"I", "II", "III"};
  // The two arrays have opposite senses: 1 in `block` takes a lead out of the calculation, 1 in
  // `show` puts it on the screen. Each half of the test breaks one rule and keeps the other, so
  // the message tells which check fired.
  leads.block = {1, 1, 1};
  leads.show = {1, 1, 1};
  EXPECT_EQ(leads.Validate()->message, "Для расчета необходимо минимум одно отведение.");
  leads.block = {0, 0, 0};
  leads.show = {0, 0, 0};
  EXPECT_EQ(leads.Validate()->message, "Необходимо отображать минимум одно отведение.");

  TrendParamsModel trend{0, 12, 2, 1, 16, 2, 9};
  EXPECT_EQ(trend.Validate()->message, "Пожалуйста, введите число между 10 и 60.");
}

TEST(SettingsDialogs, LeadNamesRenameTheirSTTypesOnly) {
  Doc d;
  // Type 7 is the control: its text is copied before the store and must come out the same, since
  // it does not follow the lead names.
  const std::string noise = d.doc.m_markTypes[7].strShort;
  LeadsModel leads;
  leads.FillFromDoc(d.doc);
  leads.names[1] = "V5";
  leads.StoreToDoc(d.doc);
  EXPECT_EQ(d.doc.m_markTypes[37].strShort, "S-T V5");
  EXPECT_EQ(d.doc.m_markTypes[37].strLong, "Эпизод ST V5");
  EXPECT_EQ(d.doc.m_markTypes[7].strShort, noise);
  EXPECT_EQ(d.doc.m_strLeadName[1], "V5");
}

TEST(SettingsDialogs, TrendOkTakesTheRateAveragingCount) {
  Doc d;
  d.doc.m_trendHRV = std::make_shared<CTrendHRV>();
  // 5 is there to be overwritten. FillFromDoc must ignore it and take tachy.nAvgBeats from the
  // rate options, and StoreToDoc then writes that count, 12, into the trend.
  d.doc.m_trendHRV->m_props[0].nCycles = 5;
  TrendParamsModel trend;
  trend.FillFromDoc(d.doc);
  EXPECT_EQ(trend.rrCycles, d.doc.theRROpt.tachy.nAvgBeats);
  trend.StoreToDoc(d.doc);
  EXPECT_EQ(d.doc.m_trendHRV->m_props[0].nCycles, 12);
}

// ---- patient form -------------------------------------------------------------------------

TEST(PatientForm, AgeSleepAndChecks) {
  Doc d;
  PatientFormModel m;
  m.recordStart = Local(2024, 3, 10, 9, 0);
  m.birth = OleDay(1980, 3, 11);  // the birthday is a day after the record
  Doc other;
  // SaveToDoc works out the age from birth and recordStart, so it has to run before `age` and
  // AgeText are read. 2024 - 1980 is 44, but the birthday falls on 11 March and the record on 10
  // March, which leaves 43.
  m.SaveToDoc(other.doc);
  EXPECT_EQ(m.age, 43);
  EXPECT_EQ(m.AgeText(), "Полных лет - 43");
  m.birth = OleDay(2023, 6, 1);
  m.SaveToDoc(other.doc);
  EXPECT_EQ(m.AgeText(), "");

  m.DefaultSleep();
  EXPECT_EQ(m.SleepText(), "( 8ч 00м )");
  m.NoSleep();
  EXPECT_EQ(m.SleepText(), "");

  m.loadedHeight = 176;
  m.height = 49;
  EXPECT_EQ(m.Validate()->control, 1091);
  // Height goes back to its accepted value first: Validate reports one failure, and a height still
  // at 49 could be named instead of the weight.
  m.height = 176;
  m.weight = 241;
  m.loadedWeight = 75;
  EXPECT_EQ(m.Validate()->control, 1092);
}

TEST(PatientForm, UnchangedFormLeavesTheDocumentUnmodified) {
  Doc d;
  PatientFormModel m;
  m.LoadFromDoc(d.doc);
  // SaveToDoc returns whether something differed and marks the document as modified only then.
  // Marking it without a comparison would make each visit to the form look like an edit.
  EXPECT_FALSE(m.SaveToDoc(d.doc));
  EXPECT_FALSE(d.doc.IsModified());
  m.name = "Петров";
  EXPECT_TRUE(m.SaveToDoc(d.doc));
  EXPECT_EQ(d.doc.m_patient.Name(), "Петров");
  EXPECT_TRUE(d.doc.IsModified());
}

// ---- R-R correction -----------------------------------------------------------------------

TEST(CorrectRR, HistogramAndWalk) {
  // Values past the ends go into the edge bins, so they cannot index outside the histogram: 3000
  // shares bin 299 with 2999, and -5 lands in bin 0.
  EXPECT_EQ(CorrectRRModel::BinOf(3000), 299);
  EXPECT_EQ(CorrectRRModel::BinOf(2999), 299);
  EXPECT_EQ(CorrectRRModel::BinOf(-5), 0);
  std::vector<QrsBeatRecord> beats(5);
  // The walk goes down by length and not by time: 1900, then 800, then 600. 2500 is passed over as
  // an artefact, and 700, of class 0, is counted in the histogram but not visited.
  const int rr[] = {800, 1900, 600, 2500, 700};
  const int cls[] = {1, 1, 1, BeatClass::Artefact, 0};
  for (int i = 0; i < 5; ++i) {
    beats[i].nPos = i * 400;
    beats[i].nRR = rr[i];
    beats[i].nClass = cls[i];
  }
  CorrectRRModel m;
  m.Rebuild(beats);
  EXPECT_EQ(m.hist[CorrectRRModel::BinOf(2500)], 0);  // artefacts are not counted
  EXPECT_EQ(m.hist[CorrectRRModel::BinOf(700)], 1);   // class 0 is
  ASSERT_TRUE(m.Next(beats));
  EXPECT_EQ(m.currentValue, 1900);
  ASSERT_TRUE(m.PassAsGood(beats));
  EXPECT_EQ(m.currentValue, 800);
  ASSERT_TRUE(m.Next(beats));
  EXPECT_EQ(m.currentValue, 600);
  EXPECT_FALSE(m.Next(beats));  // nothing left: nothing changes
  EXPECT_EQ(m.currentValue, 600);
  // Indices into `beats`, not lengths: 0 is the 800 beat and 2 the 600 beat. Beat 1 (1900) was
  // visited too but passed as good, so it is left out.
  EXPECT_EQ(m.VisitedNotGood(beats), (std::vector<std::size_t>{0, 2}));
  ASSERT_TRUE(m.Previous(beats));
  EXPECT_EQ(m.currentValue, 800);
}

// The min/max window's blood-pressure lines carry the value, the reading
// and the measurement's own position; a period without one is the bare label.
TEST(MinMax, BloodPressureAndEctopyLines) {
  Doc d;
  d.doc.m_timeStart = Local(2024, 3, 12, 7, 0);
  auto st = std::make_shared<BpStatistics>();
  S_AD& m = st->kind[BpStatistics::kSys].maxRecord[0];
  // A position in samples: 3600 s at 400 per second is one hour after the 07:00 start.
  m.nTime = 400 * 3600;  // 08:00
  m.nSys = 152, m.nDia = 91, m.nPulse = 74;
  d.doc.m_adStat = st;
  const std::vector<MinMaxLine> bp = MinMaxLines(d.doc, 2);
  ASSERT_EQ(bp.size(), 16u);
  // rfind with start 0 is a prefix test: it returns 0 only if the text begins with the string, so
  // whatever may follow the time is left unchecked.
  EXPECT_EQ(bp[0].text.rfind("САД MAX день\t152 (152/91 ЧСС 74)\t08:00", 0), 0u) << bp[0].text;
  EXPECT_EQ(bp[0].pos, 400 * 3600);
  EXPECT_EQ(bp[1].text, "САД MAX ночь");
  EXPECT_EQ(bp[1].pos, 0);

  const std::vector<MinMaxLine> ex = MinMaxLines(d.doc, 1);  // no trend yet
  ASSERT_EQ(ex.size(), 8u);
  EXPECT_EQ(ex[6].text, "ЖЭС MAX\t0");
  EXPECT_EQ(ex[6].command, 33940);
}

// ---- patients on monitoring ------------------------------------------------------------------

TEST(PatientsList, ListsTheSectionsWithAMonitor) {
  const fs::path dir = fs::temp_directory_path() / ("patients-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "Patients.ini";
  OurFIO a;
  a.strName = "Иванов";
  a.nSex = 2;
  a.nMonitorNumber = 7;
  a.dtTimeToVisit = OleDay(2024, 3, 10) + 0.5;
  OurFIO b;
  b.strName = "Пусто";
  // A section with monitor number 0 is written to the file like the others but gets no row, which
  // leaves `a` and `c` in the order written.
  b.nMonitorNumber = 0;
  OurFIO c;
  c.strName = "Сидоров";
  c.nSex = 1;
  c.nMonitorNumber = 9;
  for (const OurFIO* p : {&a, &b, &c}) ASSERT_TRUE(WriteToIni(*p, file));
  const std::vector<PatientRow> rows = PatientRows(file);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], "Иванов");
  EXPECT_EQ(rows[0][1], "Жен");
  EXPECT_EQ(rows[0][2], "10-03-2024 12:00");
  EXPECT_EQ(rows[0][6], "7");
  EXPECT_EQ(rows[1][0], "Сидоров");
  EXPECT_EQ(rows[1][1], "Муж");
  EXPECT_TRUE(PatientRows(dir / "missing.ini").empty());
  fs::remove_all(dir);
}

// ---- colour scales and colour-set files -------------------------------------------------------

TEST(ColourScale, PresetsAndColourSetFiles) {
  const PaletteTable table = DefaultPaletteTable();
  // Red is in the lowest byte, so rgb(255, 2, 2) is 0x0202FF.
  const auto rgb = [](int r, int g, int b) { return static_cast<std::uint32_t>(r | (g << 8) | (b << 16)); };
  EXPECT_EQ(ColourScaleValue(table[0], -5), rgb(0, 0, 255));
  EXPECT_EQ(ColourScaleValue(table[0], 38), rgb(126, 126, 255));
  EXPECT_EQ(ColourScaleValue(table[0], 100), rgb(255, 255, 255));
  EXPECT_EQ(ColourScaleValue(table[0], 1000), rgb(255, 2, 2));
  EXPECT_EQ(ColourScaleValue(table[1], 100), rgb(135, 255, 0));
  EXPECT_EQ(table[0].nFullScale, 150);
  EXPECT_EQ(table[20].nMid1, 38);

  PaletteTable edited = table;
  // One changed colour makes the table differ from the defaults, so the round trip fails if the
  // parser falls back on them.
  edited[3].crMax = 0x123456;
  const std::vector<std::uint8_t> bytes = ColorSetFileBytes(edited);
  ASSERT_EQ(bytes.size(), 8u + 1280u);
  EXPECT_EQ(ParseColorSetFile(bytes), edited);
  std::vector<std::uint8_t> shorter(bytes.begin(), bytes.end() - 1);
  EXPECT_FALSE(ParseColorSetFile(shorter));
  std::vector<std::uint8_t> badMagic = bytes;
  // Byte 7 is the last of the 8-byte header, so the comparison must reach its end.
  badMagic[7] = 'x';
  EXPECT_FALSE(ParseColorSetFile(badMagic));

  // The percent scale ends at 99, which stands for 255. For 1 percent, 255 / 99 is about 2.6 and
  // the result is 3, so the fraction is not simply cut off.
  EXPECT_EQ(ThresholdToPercent(255), 99);
  EXPECT_EQ(PercentToThreshold(99), 255);
  EXPECT_EQ(PercentToThreshold(1), 3);
  EXPECT_EQ(PaletteTypeOfEntry(13), 1);  // "Скаттерограмма"
  EXPECT_EQ(PaletteTypeOfEntry(10), 12);
}
