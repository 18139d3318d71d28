// Analysis pages added to the report of a generated record, checked in the
// printed PDF's text; the add-trend dialog, the long-phrase dialog and the
// phrase tree.

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cstdio>
#include <fstream>
#include <map>

#include "report_ui_test_support.h"
#include "tools/viewshot/analysed_record.h"
#include "workstation/core/tests/recording_prompt.h"
#include "workstation/report/phrase_files.h"
#include "workstation/report/ui/report_phrases.h"
#include "workstation/report/ui/view_report.h"

namespace {

using reporttest::PdfText;

bool HavePdfToText() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

int Count(const QString& text, const QString& what) { return static_cast<int>(text.count(what)); }

class ReportPages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    reporttest::App();
    AnalysedRecordOptions o;
    o.synth.minutes = 60;
    o.synth.seed = 11;
    s_record = new AnalysedRecord(o);
    CQuorvelDoc& doc = s_record->Doc();
    // A night in the middle of the hour and a measurement every 5 minutes.
    doc.m_patient.nSleepStart = static_cast<std::int32_t>(doc.m_timeStart + 1200);
    doc.m_patient.nSleepEnd = static_cast<std::int32_t>(doc.m_timeStart + 2400);
    for (int k = 0; k < 12; ++k) {
      S_AD m;
      m.nTime = (150 + 300 * k) * 400;
      m.nSys = 120 + (k % 4) * 15;
      m.nDia = 75 + (k % 3) * 10;
      m.nPulsePressure = m.nSys - m.nDia;
      m.nPulse = 70 + k;
      m.nProduct = m.nPulse * m.nSys / 100;
      doc.m_listAD.push_back(m);
    }
  }
  static void TearDownTestSuite() {
    s_record->Doc().m_listAD.clear();
    delete s_record;
    s_record = nullptr;
  }
  std::string Print(CQuorvelView& view, const char* name) {
    const std::string path = m_dir.filePath(name).toStdString();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    CQuorvelView::SetupPrinter(printer);
    m_pages = view.PrintTo(printer);
    if (const char* keep = getenv("KEEP_PDF")) std::filesystem::copy_file(path, std::string(keep) + name, std::filesystem::copy_options::overwrite_existing);
    return PdfText(path);
  }
  static AnalysedRecord* s_record;
  QTemporaryDir m_dir;
  int m_pages = 0;
};
AnalysedRecord* ReportPages::s_record = nullptr;

TEST_F(ReportPages, BloodPressureAnalysisIsFourPagesReplacingTheSelection) {
  if (!HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  CQuorvelView view(s_record->Doc());
  view.setPlainText("до ВЫДЕЛЕНО после");
  QTextCursor c = view.document()->find("ВЫДЕЛЕНО");
  view.setTextCursor(c);
  view.OnAddBpAnalysis();
  const QString text = view.document()->toPlainText();
  EXPECT_FALSE(text.contains("ВЫДЕЛЕНО"));
  EXPECT_EQ(Count(text, "new page"), 3);
  EXPECT_EQ(Count(text, QString(QChar::ObjectReplacementCharacter)), 8);  // 1 + 4 + 2 + 1 pictures
  const std::string pdf = Print(view, "bp.pdf");
  EXPECT_EQ(m_pages, 4);
  for (const char* expected :
       {"Результаты суточного мониторирования", "Данные суточного мониторирования", "успешных: 12", "100.0%",
        "Систолическое артериальное давление", "Диастолическое артериальное давление",
        "Пульсовое артериальное давление", "Индекс двойного произведения", "Индекс времени гипертензии САД",
        "Нагрузка давлением", "Динамика нагрузки давлением. Систолическое АД.", "Косинорный анализ", "Месор",
        "Подпись", "Суточный индекс САД"})
    EXPECT_NE(pdf.find(expected), std::string::npos) << expected;
}

// Where the field after the first run of tabs begins in the laid-out
// report, in the first block holding `key` and a tab; -1 without one.
qreal SecondColumnX(QTextDocument& doc, const QString& key) {
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QString text = b.text();
    if (!text.contains(key) || !text.contains('\t')) continue;
    doc.documentLayout()->blockBoundingRect(b);  // lays the block out
    int pos = static_cast<int>(text.indexOf('\t'));
    while (pos < text.size() && text[pos] == '\t') ++pos;
    return b.layout()->lineForTextPosition(pos).cursorToX(pos);
  }
  return -1;
}

// The tables of the blood-pressure pages word their rows with different
// numbers of tabs after labels of different widths; in the report their
// columns line up.
TEST_F(ReportPages, BloodPressureTablesLineUpTheirColumns) {
  CQuorvelView view(s_record->Doc());
  view.OnAddBpAnalysis();
  QTextDocument& doc = *view.document();
  const std::vector<std::vector<QString>> tables = {
      {"СрАД\tДАД", "Месор", "Амплитуда 24ч", "Акрофаза"},
      {"Сутки\tДень", "Границы САД", "Индекс площади САД", "Норм. индекс пл. САД", "Индекс измерений САД"},
      {"Среднее САД", "Вариабельность САД", "Нагрузка повышенным АД", "Нагрузка гипотензией"},
  };
  for (const auto& rows : tables) {
    const qreal x = SecondColumnX(doc, rows[0]);
    EXPECT_GT(x, 0) << rows[0].toStdString();
    for (const QString& row : rows) EXPECT_NEAR(SecondColumnX(doc, row), x, 0.5) << row.toStdString();
  }
}

TEST_F(ReportPages, HrvIntervalAndTrendPagesAndTheIntervalStatistics) {
  if (!HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  CQuorvelDoc& doc = s_record->Doc();
  CQuorvelView view(doc);
  view.OnAddHrvToReport();
  view.AddPqQtReportPage(4);
  view.AddPqQtReportPage(5);
  std::string captions;
  CDlgAddTrend dlg([&](int selector, const std::string& caption) {
    captions += std::to_string(selector) + ":" + caption + ";";
    view.InsertTrendPage(selector, caption);
  });
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(dlg.findChild<QWidget*>(QStringLiteral("trend%1").arg(i))->isEnabled(), i != 2 && i != 3) << i;
  dlg.AddToReport();  // the first choice with its caption
  dlg.Choose(4);      // S-T of lead 1: no caption
  EXPECT_EQ(dlg.Comment(), "");
  dlg.AddToReport();
  dlg.Choose(1);
  dlg.AddToReport();
  EXPECT_EQ(captions, "0:Динамика длительности кардиоинтервалов (R-R);4:;1:Динамика ЧСС;");
  doc.m_nIntervalSel = 0;
  doc.m_timeIntervalBeg[0] = doc.m_timeStart + 600;
  doc.m_timeIntervalEnd[0] = doc.m_timeStart + 1800;
  view.moveCursor(QTextCursor::End);
  view.OnIntervalStatistics();
  const QString text = view.document()->toPlainText();
  EXPECT_TRUE(text.contains("Временной интервал")) << text.toStdString();
  EXPECT_TRUE(text.contains("( 00:20:00 )"));
  EXPECT_FALSE(text.contains("#0"));
  const std::string pdf = Print(view, "pages.pdf");
  for (const char* expected :
       {"Анализ вариабельности ритма сердечной деятельности", "Динамика временных характеристик ВСР.",
        "Динамика частотных характеристик ВСР.", "Анализ атрио-вентрикулярного проведения",
        "Динамика интервала P-Q", "Распределение длительностей волн P", "Анализ продолжительности электрической систолы",
        "Распределение QTc", "Динамика QTc, R-R", "R-R (расчет", "ЧСС (расчет", "Всего 01:00"})
    EXPECT_NE(pdf.find(expected), std::string::npos) << expected;
}

TEST_F(ReportPages, PrintedPicturesKeepTheirRightEdge) {
  if (!HavePdfToText() || std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "poppler-utils is not installed";
  // A picture 180.1 mm wide is wider than the body (19.05 mm to 196 mm from
  // the sheet's left edge); its right border at about 198.9 mm is printed.
  CQuorvelView view(s_record->Doc());
  view.InsertTrendPage(1, "");
  Print(view, "edge.pdf");
  const QString prefix = m_dir.filePath("edge");
  const std::string cmd = "pdftoppm -r 100 -f 1 -l 1 -png " + m_dir.filePath("edge.pdf").toStdString() + " " +
                          prefix.toStdString();
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  QImage page(prefix + "-1.png");
  ASSERT_FALSE(page.isNull());
  // Columns from 196.5 mm to 200 mm: only the picture's border reaches them.
  int dark = 0;
  for (int x = 774; x <= 787; ++x)
    for (int y = 0; y < page.height(); ++y) dark += qGray(page.pixel(x, y)) < 128;
  EXPECT_GT(dark, 100);
}

TEST_F(ReportPages, LongPhrasesSaveToTheFileTheyCameFrom) {
  QTemporaryDir dir;
  const std::filesystem::path own = dir.filePath("own.phr").toStdString();
  ASSERT_TRUE(report::WritePhraseFile(own, report::SerializeKeyPhrases({{"a", "первая"}})));
  std::map<std::string, std::string> profile{{"PhrasesFileEx", own.string()}};
  PhraseFileSettings settings;
  settings.folder = dir.path().toStdString();
  settings.read = [&](const char* key) { return profile[key]; };
  settings.write = [&](const char* key, const std::string& v) { return profile[key] = v, true; };
  CQuorvelDoc& doc = s_record->Doc();
  CDlgPhrases dlg(doc, settings);
  ASSERT_TRUE(dlg.LoadPhraseFile());
  dlg.KeyEdit()->setText("b<");
  dlg.TextEdit()->setPlainText("x");
  EXPECT_FALSE(dlg.Add());  // refused: would not read back
  dlg.KeyEdit()->setText("b");
  dlg.TextEdit()->setPlainText("вторая\nстрока");
  EXPECT_TRUE(dlg.Add());
  ASSERT_TRUE(dlg.Save());
  EXPECT_FALSE(std::filesystem::exists(settings.folder / "PhrasesDefaultEx.phr"));
  EXPECT_EQ(report::ParseKeyPhrases(*report::ReadPhraseFile(own)),
            (report::KeyPhrases{{"a", "первая"}, {"b", "вторая строка"}}));
  // The document's list is reloaded for the captions.
  EXPECT_EQ(doc.m_listPhrases.size(), 2u);
  doc.m_listPhrases.clear();
}

TEST_F(ReportPages, LongPhraseCommandFindsOrCreatesItsFileAndKeepsOneDialog) {
  namespace fs = std::filesystem;
  CQuorvelDoc& doc = s_record->Doc();
  RecordingPrompt prompt;
  IUserPrompt* const before = doc.Prompt();
  doc.SetPrompt(&prompt);
  QTemporaryDir dir;
  const fs::path folder = dir.path().toStdString();
  const fs::path def = folder / "PhrasesDefaultEx.phr";
  std::map<std::string, std::string> profile{{"PhrasesFileEx", (folder / "gone.phr").string()}};
  PhraseFileSettings settings;
  settings.folder = folder;
  settings.read = [&](const char* key) { return profile[key]; };
  settings.write = [&](const char* key, const std::string& v) { return profile[key] = v, true; };
  CQuorvelView view(doc);

  // Neither the profile's file nor the default one: the default is created.
  view.OnLongPhrases(settings);
  EXPECT_EQ(prompt.Texts(), std::vector<std::string>{"Создан файл фраз (PhrasesDefaultEx.phr)."});
  EXPECT_EQ(prompt.messages.at(0).caption, "Phrase");
  EXPECT_TRUE(fs::exists(def));
  EXPECT_EQ(profile["PhrasesFileEx"], def.string());
  CDlgPhrases* dlg = view.PhrasesDialog();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_FALSE(dlg->isModal());
  EXPECT_EQ(dlg->Path(), def);

  // The command again while the dialog is open: the same dialog, with the
  // entry added but not saved yet.
  dlg->KeyEdit()->setText("k");
  dlg->TextEdit()->setPlainText("несохраненная");
  ASSERT_TRUE(dlg->Add());
  view.OnLongPhrases(settings);
  EXPECT_EQ(view.PhrasesDialog(), dlg);
  EXPECT_EQ(dlg->Phrases().size(), 1u);
  EXPECT_EQ(prompt.messages.size(), 1u);
  ASSERT_TRUE(dlg->Save());
  dlg->hide();

  // A file of the profile that opens is used and the closed dialog refilled.
  const fs::path own = folder / "own.phr";
  ASSERT_TRUE(report::WritePhraseFile(own, report::SerializeKeyPhrases({{"a", "первая"}, {"b", "вторая"}})));
  profile["PhrasesFileEx"] = own.string();
  view.OnLongPhrases(settings);
  EXPECT_EQ(dlg->Path(), own);
  EXPECT_EQ(dlg->Phrases().size(), 2u);
  EXPECT_EQ(doc.m_listPhrases.size(), 2u);
  EXPECT_EQ(profile["PhrasesFileEx"], own.string());
  dlg->hide();

  // The profile's file gone: the default one, saved above, is taken back.
  fs::remove(own);
  view.OnLongPhrases(settings);
  EXPECT_EQ(dlg->Path(), def);
  EXPECT_EQ(dlg->Phrases(), (report::KeyPhrases{{"k", "несохраненная"}}));
  EXPECT_EQ(profile["PhrasesFileEx"], def.string());
  EXPECT_EQ(prompt.messages.size(), 1u);
  dlg->hide();
  doc.m_listPhrases.clear();
  doc.SetPrompt(before);
}

TEST_F(ReportPages, LongPhraseCommandStopsWhenNoFileCanBeHad) {
  namespace fs = std::filesystem;
  CQuorvelDoc& doc = s_record->Doc();
  IUserPrompt* const before = doc.Prompt();
  QTemporaryDir dir;
  // A default "file" that cannot be read (a folder here) is left alone; a
  // program folder that is not there cannot take a new one.
  const fs::path unreadable = dir.path().toStdString();
  fs::create_directory(unreadable / "PhrasesDefaultEx.phr");
  const struct {
    fs::path folder;
    const char* message;
  } cases[] = {{unreadable, "Не могу открыть файл фраз (PhrasesDefaultEx.phr)."},
               {unreadable / "missing", "Не могу создать файл фраз (PhrasesDefaultEx.phr)."}};
  for (const auto& c : cases) {
    RecordingPrompt prompt;
    doc.SetPrompt(&prompt);
    std::map<std::string, std::string> profile;
    PhraseFileSettings settings;
    settings.folder = c.folder;
    settings.read = [&](const char* key) { return profile[key]; };
    settings.write = [&](const char* key, const std::string& v) { return profile[key] = v, true; };
    CQuorvelView view(doc);
    view.OnLongPhrases(settings);
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{c.message}) << c.folder;
    EXPECT_EQ(view.PhrasesDialog(), nullptr);
    EXPECT_TRUE(profile["PhrasesFileEx"].empty());
  }
  EXPECT_TRUE(fs::is_directory(unreadable / "PhrasesDefaultEx.phr"));
  EXPECT_FALSE(fs::exists(unreadable / "missing"));
  doc.SetPrompt(before);
}

TEST_F(ReportPages, PhraseTreeEditsDragsAndSavesWhatReloads) {
  QTemporaryDir dir;
  std::map<std::string, std::string> profile;
  PhraseFileSettings settings;
  settings.folder = dir.path().toStdString();
  settings.read = [&](const char* key) { return profile[key]; };
  settings.write = [&](const char* key, const std::string& v) { return profile[key] = v, true; };
  CQuorvelView report(s_record->Doc());
  CViewFRM_TreeView tree(s_record->Doc(), nullptr, settings);
  // No file yet: the default one is written and loaded.
  EXPECT_TRUE(std::filesystem::exists(settings.folder / "PhrasesDefault.phr"));
  EXPECT_EQ(tree.Tree(), report::ParsePhraseTree(report::DefaultPhraseFile()));
  QTreeWidgetItem* group = tree.topLevelItem(0);
  QTreeWidgetItem* other = tree.topLevelItem(1);
  // A label typed with leading blanks and a line break is kept trimmed.
  group->child(0)->setText(0, "  \tНовый\nтекст");
  EXPECT_EQ(group->child(0)->text(0), "Новый текст");
  EXPECT_TRUE(tree.Changed());
  // Dropping a group into its own child does nothing; into another group moves it.
  EXPECT_FALSE(tree.MoveItem(group, group->child(1)));
  EXPECT_TRUE(tree.MoveItem(group->child(1), other));
  tree.setCurrentItem(group);
  tree.OnNewGroup();
  tree.OnNewPhrase();
  const std::filesystem::path saved = settings.folder / "saved.phr";
  ASSERT_TRUE(tree.SaveFile(saved));
  EXPECT_FALSE(tree.Changed());
  EXPECT_EQ(profile["PhrasesFile"], saved.string());
  const report::PhraseTree shown = tree.Tree();
  ASSERT_TRUE(tree.LoadFile(saved));
  EXPECT_EQ(tree.Tree(), shown);
  EXPECT_EQ(CurrentPhraseTree(), shown);
}

// A default tree file that cannot be read is shown as the built-in tree
// and left as it is: it may hold the user's edits.
TEST_F(ReportPages, UnreadablePhraseTreeIsNotWrittenOver) {
  QTemporaryDir dir;
  PhraseFileSettings settings;
  settings.folder = dir.path().toStdString();
  const std::filesystem::path def = settings.folder / "PhrasesDefault.phr";
  std::ofstream(def) << "x";
  std::filesystem::resize_file(def, (16u << 20) + 1);  // beyond what is read
  CViewFRM_TreeView tree(s_record->Doc(), nullptr, settings);
  EXPECT_EQ(std::filesystem::file_size(def), (16u << 20) + 1);
  EXPECT_EQ(tree.Tree(), report::ParsePhraseTree(report::DefaultPhraseFile()));
}

}  // namespace
