// The report view end to end: a generated record's report built, printed
// to PDF (its text read back with pdftotext), saved as RTF and reopened,
// opened by LibreOffice where it is installed; insertion at the caret and
// going from a picture to its place in the record; the settings dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "report_ui_test_support.h"
#include "tools/viewshot/analysed_record.h"
#include "workstation/report/rtf_reader.h"
#include "workstation/report/ui/dlg_report_settings.h"
#include "workstation/report/ui/report_picture.h"
#include "workstation/report/ui/view_report.h"

namespace {

// Runs a command through the shell and collects what it prints to standard output. The exit status
// is dropped, so a command that fails and one that prints nothing both give an empty string;
// callers judge by the output alone.
std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// The shell's command -v prints something for a program it can find and nothing otherwise, so
// empty output means the program is missing. Tests use this to skip themselves instead of failing
// on a machine without the tool.
bool Have(const char* program) { return !Shell(std::string("command -v ") + program + " 2>/dev/null").empty(); }

// Pages of a PDF's text (pdftotext separates them with form feeds).
std::vector<std::string> PdfPages(const std::string& pdf) {
  // Errors are thrown away, so an unreadable or absent PDF gives empty text and with it an empty
  // vector.
  const std::string text = Shell("pdftotext -layout '" + pdf + "' - 2>/dev/null");
  std::vector<std::string> pages;
  std::string page;
  for (char c : text) {
    if (c == '\f') {
      pages.push_back(page);
      page.clear();
    } else {
      page += c;
    }
  }
  // A form feed closes a page, so nothing is normally left here; text after the last feed still
  // counts as a page. Both "a\fb\f" and "a\fb" give two pages, and an empty page between two feeds
  // is kept, which the page count relies on.
  if (!page.empty()) pages.push_back(page);
  return pages;
}

// One analysed record is generated for the whole suite and shared by its tests, while each test
// gets its own temporary directory. What a test changes in the document stays for the tests that
// run after it, so a test should set the state it depends on, as the caret test does with
// m_nCurPos.
class ReportView : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Widgets need a QApplication, so it has to exist before a test constructs a view or dialog.
    reporttest::App();
    AnalysedRecordOptions o;
    o.synth.minutes = 30;
    o.synth.seed = 5;
    s_record = new AnalysedRecord(o);
    CQuorvelDoc& doc = s_record->Doc();
    // These three values are what the printing tests look for in the page header and on the title
    // page.
    doc.m_patient.SetName("Петрова Анна");
    doc.m_strClinic = "Городская клиника";
    doc.m_strDoctor = "Сидоров";
  }
  static void TearDownTestSuite() {
    delete s_record;
    s_record = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
  std::string Temp(const char* name) const { return m_dir.filePath(name).toStdString(); }

  static AnalysedRecord* s_record;
  QTemporaryDir m_dir;
};
AnalysedRecord* ReportView::s_record = nullptr;

// Each search starts behind the previous match, so a mark is counted once. It looks at the text
// only, so the same words typed as ordinary text would count as well.
int CountMarks(const QTextDocument& doc) {
  int n = 0;
  for (QTextCursor c = doc.find("new page"); !c.isNull(); c = doc.find("new page", c)) ++n;
  return n;
}

TEST_F(ReportView, BuiltReportPrintsPageByPageWithTheFrame) {
  if (!Have("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  CQuorvelView view(s_record->Doc());
  // With false the build does not ask about replacing the text, so no dialog can hold up the test.
  view.OnBuildReport(false);
  // A record whose review text was "Не просмотрен" counts as viewed now.
  EXPECT_EQ(s_record->Doc().m_patient.Anamnesis(), "");
  const int marks = CountMarks(*view.document());
  ASSERT_GE(marks, 2);
  // A picture occupies one object replacement character in the document's text, so counting them
  // counts pictures.
  EXPECT_GE(view.document()->toPlainText().count(QChar::ObjectReplacementCharacter), 4);

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(Temp("report.pdf")));
  CQuorvelView::SetupPrinter(printer);
  const int printed = view.PrintTo(printer);
  const std::vector<std::string> pages = PdfPages(Temp("report.pdf"));
  // The count PrintTo returns must agree with the pages really found in the file; the loop below
  // then indexes them one by one.
  ASSERT_EQ(static_cast<int>(pages.size()), printed);
  // Every mark ends a page; a stretch longer than a sheet goes on.
  EXPECT_GE(printed, marks);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string& page = pages[i];
    // Printed page numbers start at 1 while the index starts at 0.
    EXPECT_NE(page.find("Строница " + std::to_string(i + 1)), std::string::npos);
    EXPECT_NE(page.find("QuorVel ver. 7.7.07 (2010 весна)."), std::string::npos);
    EXPECT_EQ(page.find("new page"), std::string::npos);
    // The header box: patient line, clinic and doctor, on every page but the first.
    const bool header = page.find("Клиника - Городская клиника") != std::string::npos &&
                        page.find("Врач - Сидоров") != std::string::npos &&
                        std::regex_search(page, std::regex("ФИО: Петрова Анна +Пол: (Муж|Жен) +Возраст: [0-9]+ +Дата: +12\\.03\\.2024"));
    // Checks both directions at once: pages from the second on must carry all three parts, and the
    // first must not carry them together.
    EXPECT_EQ(header, i > 0);
  }
  // The title page is filled.
  EXPECT_NE(pages[0].find("СУТОЧНОГО МОНИТОРИРОВАНИЯ"), std::string::npos);
  EXPECT_NE(pages[0].find("Петрова Анна"), std::string::npos);
}

TEST_F(ReportView, PageMarksEndPagesExceptAtAPagesStart) {
  if (!Have("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  CQuorvelView view(s_record->Doc());
  view.InsertText("Alpha");
  // The line break ends the paragraph, so the mark that follows stands in a paragraph of its own.
  view.InsertText("\n");
  view.InsertPageBreak();
  view.InsertPageBreak();
  view.InsertText("Beta\n");
  view.InsertPageBreak();
  view.InsertText("Gamma");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(Temp("marks.pdf")));
  CQuorvelView::SetupPrinter(printer);
  // The paragraphs are Alpha, mark, mark, Beta, mark, Gamma. The first mark closes page one; the
  // second mark, Beta, the third mark and Gamma all land on page two.
  ASSERT_EQ(view.PrintTo(printer), 2);
  const std::vector<std::string> pages = PdfPages(Temp("marks.pdf"));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0].find("Alpha"), std::string::npos);
  EXPECT_EQ(pages[0].find("new page"), std::string::npos);
  // The second of two marks in a row starts its page, is printed there, and
  // that page runs on until the paper is full (past the next mark).
  EXPECT_NE(pages[1].find("new page"), std::string::npos);
  EXPECT_NE(pages[1].find("Beta"), std::string::npos);
  EXPECT_NE(pages[1].find("Gamma"), std::string::npos);
}

TEST_F(ReportView, SavedReportReopensWithTextTablesAndPicturePositions) {
  CQuorvelView view(s_record->Doc());
  view.OnBuildReport(false);
  const auto bytes = view.StoreReport();
  ASSERT_TRUE(bytes);
  CQuorvelView reopened(s_record->Doc());
  ASSERT_TRUE(reopened.LoadReport(*bytes));
  const QString a = view.document()->toPlainText(), b = reopened.document()->toPlainText();
  // Finds the length of the common beginning, so that a failure can show the text around the first
  // difference instead of two whole reports.
  qsizetype diff = 0;
  while (diff < a.size() && diff < b.size() && a[diff] == b[diff]) ++diff;
  EXPECT_EQ(diff, a.size()) << "differs at " << diff << ": [" << a.mid(diff - 40, 80).toStdString() << "] vs ["
                            << b.mid(diff - 40, 80).toStdString() << "]";
  // The check above only proves that the first text is a beginning of the second; equal lengths
  // rule out extra text at the end.
  EXPECT_EQ(b.size(), a.size());
  // Pictures keep their vector drawing and record position.
  std::vector<std::int64_t> before, after;
  for (CQuorvelView* v : {&view, &reopened}) {
    // The same walk over blocks and fragments fills one list for each view, in document order, so
    // the comparison also covers the order of the pictures.
    auto& out = v == &view ? before : after;
    for (QTextBlock b = v->document()->begin(); b.isValid(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it)
        if (auto pic = ReportPictureOf(it.fragment().charFormat())) {
          EXPECT_FALSE(pic->vector.IsEmpty());
          out.push_back(pic->recordPos);
        }
  }
  // Without this, two empty lists would compare equal and the test would pass with no pictures at
  // all.
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(after, before);
  // The short title page's two tables survive.
  const report::RtfReadResult parsed = report::ReadRtf(*bytes);
  EXPECT_EQ(parsed.doc.rows.size(), 15u);

  // A truncated file is told as damaged and shows what could be read.
  std::vector<std::uint8_t> cut(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(bytes->size() / 3));
  CQuorvelView damaged(s_record->Doc());
  // LoadReport returns false for damage but still inserts what was parsed, so the first third of
  // the file must show the report's opening title.
  EXPECT_FALSE(damaged.LoadReport(cut));
  EXPECT_TRUE(damaged.document()->toPlainText().startsWith("ОТЧЕТ О ПРОВЕДЕНИИ"));
}

// Follows a damaged side file through a whole open and save: the load reports damage and queues a
// rebuild, the rebuild fills the view, and the save writes the new report while the damaged bytes
// survive under another name.
TEST_F(ReportView, DamagedReportFileIsKeptAsideAndTheReportBuiltAnew) {
  CQuorvelDoc& doc = s_record->Doc();
  const std::filesystem::path path = s_record->Path();
  ASSERT_TRUE(doc.OnSaveDocument(path));  // the analysis beside the record
  const std::filesystem::path rep = std::filesystem::path(path).replace_extension("rep");
  const std::string garbage = "{\\rtf1\\ansi {\\b half a report";
  // The stream is a temporary, closed at the end of this statement, so the garbage is on disk
  // before the record is opened.
  std::ofstream(rep, std::ios::binary) << garbage;

  // The view has to exist before the document opens, because its constructor registers it as the
  // report store that receives the side file.
  CQuorvelView view(doc);
  ASSERT_TRUE(doc.OnOpenDocument(path));
  // The rebuild is a queued call, so it runs only when events are processed; without this line the
  // view would still show what was read from the damaged file.
  QApplication::processEvents();
  EXPECT_TRUE(view.document()->toPlainText().startsWith("ОТЧЕТ О ПРОВЕДЕНИИ"));
  ASSERT_TRUE(doc.OnSaveDocument(path));
  std::ifstream kept(rep.string() + ".damaged", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), garbage);
  std::ifstream saved(rep, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(saved), {}};
  EXPECT_FALSE(report::ReadRtf(text).damaged);
}

TEST_F(ReportView, LibreOfficeOpensTheSavedReport) {
  if (!Have("soffice")) GTEST_SKIP() << "LibreOffice (soffice) is not installed: the saved RTF is not converted";
  if (!Have("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  CQuorvelView view(s_record->Doc());
  view.OnBuildReport(false);
  const auto bytes = view.StoreReport();
  ASSERT_TRUE(bytes);
  {
    // The inner scope closes the stream, so the whole file is written out before soffice reads it.
    std::ofstream out(Temp("record.rtf"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  }
  const std::string dir = m_dir.path().toStdString();
  // The cd is needed because the input is given by its bare name. HOME points into the temporary
  // directory so that soffice puts its profile there, and the timeout ends a conversion that hangs
  // after 120 seconds.
  Shell("cd '" + dir + "' && HOME='" + dir + "' timeout 120 soffice --headless --convert-to pdf --outdir '" + dir +
      "' record.rtf >/dev/null 2>&1");
  const std::vector<std::string> pages = PdfPages(Temp("record.pdf"));
  ASSERT_FALSE(pages.empty()) << "soffice wrote no PDF";
  std::string all;
  // The pages are joined because the search does not depend on which page LibreOffice puts the
  // text on.
  for (const std::string& p : pages) all += p;
  EXPECT_NE(all.find("СУТОЧНОГО МОНИТОРИРОВАНИЯ"), std::string::npos);
  EXPECT_NE(all.find("Петрова Анна"), std::string::npos);
  // The \page after every mark breaks the page there too.
  EXPECT_GE(pages.size(), static_cast<std::size_t>(CountMarks(*view.document())));
}

TEST_F(ReportView, InsertionAtTheCaretAndGoingToAPicturesPlace) {
  CQuorvelDoc& doc = s_record->Doc();
  CQuorvelView view(doc);
  // InsertText must take its argument literally, even when it looks like RTF; only InsertRtf
  // parses markup.
  view.InsertText("{\\rtf1 \\b not markup}");
  EXPECT_EQ(view.document()->toPlainText(), "{\\rtf1 \\b not markup}");
  view.InsertRtf("{\\rtf1\\ansi{\\b \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}}");
  EXPECT_TRUE(view.document()->toPlainText().endsWith("Привет"));

  platform::gui::PictureRecorder rec({1801, 300});
  rec.Dc().Painter().drawLine(0, 0, 1800, 299);
  // The position comes back unchanged only while the record has more than 123456 samples, since
  // OnGoToSelected limits it to the last sample.
  view.InsertPicture(rec.Finish(), 123456);
  // Select the picture and go to it.
  QTextCursor c = view.textCursor();
  // The caret stands just after the inserted picture, so one step left with the anchor kept
  // selects exactly that one character.
  c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
  view.setTextCursor(c);
  // Starts from a different position, so the check below sees that the command really moved it.
  doc.m_nCurPos = 0;
  view.OnGoToSelected();
  EXPECT_EQ(doc.m_nCurPos, 123456);
  // A selection of 7 characters is no time.
  view.InsertText(" 1:00:00");
  c = view.textCursor();
  // Seven steps back select "1:00:00" without the leading space, one character short of the eight
  // that OnGoToSelected needs before it tries to read a time. The position therefore stays where
  // the picture put it.
  c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 7);
  view.setTextCursor(c);
  view.OnGoToSelected();
  EXPECT_EQ(doc.m_nCurPos, 123456);
}

TEST_F(ReportView, SettingsGroupBoxSetsItsItemsAndCancelKeepsTheBlock) {
  CDlgReportSettings dlg;
  ReportChecks checks = DefaultReportChecks();
  dlg.m_nReportCheck = checks;
  // exec() loads the boxes; do it without showing the dialog.
  QMetaObject::invokeMethod(&dlg, [&] {
    // The call is queued before exec() starts, so it runs inside the dialog's own event loop,
    // after the boxes were loaded from m_nReportCheck.
    dlg.GroupBox(2382)->click();  // "ЖЭС" off
    dlg.accept();
  }, Qt::QueuedConnection);
  ASSERT_EQ(dlg.exec(), QDialog::Accepted);
  for (int item = 17; item <= 23; ++item) EXPECT_EQ(dlg.m_nReportCheck[static_cast<std::size_t>(item)], 0) << item;
  // Items 15 and 16 lie just below the group's range of 17 to 23 and keep their value, so the
  // click did not spill over downwards.
  EXPECT_EQ(dlg.m_nReportCheck[16], 1);
  EXPECT_EQ(dlg.m_nReportCheck[15], 1);
  EXPECT_EQ(dlg.m_nReportCheck[27], 0);

  dlg.m_nReportCheck = checks;
  QMetaObject::invokeMethod(&dlg, [&] {
    dlg.ItemBox(5)->setChecked(false);
    dlg.reject();
  }, Qt::QueuedConnection);
  ASSERT_EQ(dlg.exec(), QDialog::Rejected);
  // Although a box was changed, reject() must leave the array as it was before exec().
  EXPECT_EQ(dlg.m_nReportCheck, checks);
}

}  // namespace
