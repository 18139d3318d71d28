#pragma once
// CQuorvelView: the report of the record on the report tab, an editable
// rich-text document (QTextEdit) with pictures. It is
//   - the report store of the document: it reads the "rep" side file (RTF)
//     when a record opens and gives its RTF back when the document saves;
//   - the report insertion of every view (through the main frame, which
//     forwards IReportInsert here): plain text, the program's RTF, pictures
//     with their record positions and "new page" marks at the caret;
//   - the builder of the whole report ("Сформировать отчет", report_build.cpp)
//     and its printer (report_print.h), page by page at the "new page" marks.
// The pictures of the built report that belong to other views (classifier,
// tables) come through ReportSources, which the frame may fill.

#include <QTextEdit>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gui/commands.h"
#include "workstation/core/report_store.h"
#include "workstation/views/report_insert.h"

class CQuorvelDoc;
class QPrinter;
class CDlgAddTrend;
class CDlgPhrases;
struct PhraseFileSettings;

namespace report {
struct ReportStep;
}

// Pictures of the built report drawn by other views; an empty function (or
// an empty picture) leaves the section out.
struct ReportSources {
  std::function<platform::gui::Picture()> classifier;
  std::function<void(IReportInsert&)> tables;
  // The HRV view's graphs for the HRV page: the whole record and, with a
  // night, the day and the night.
  std::function<std::vector<platform::gui::Picture>()> hrvGraphs;
};

inline constexpr int ID_BUILD_REPORT = 33895;     // "Сформировать отчет"
inline constexpr int ID_INSERT_NEW_PAGE = 33924;  // "Новая страница\tAlt+G"
inline constexpr int ID_GO_TO_SELECTED = 33963;
inline constexpr int ID_REPORT_SETTINGS = 32800;  // "Настройка отчета ..."
inline constexpr int ID_REPORT_BOLD = 32773, ID_REPORT_ITALIC = 32774, ID_REPORT_UNDERLINE = 32776;
inline constexpr int ID_REPORT_COLOR = 32775;
inline constexpr int ID_REPORT_LEFT = 32777, ID_REPORT_CENTER = 32778, ID_REPORT_RIGHT = 32779;

class CQuorvelView : public QTextEdit, public IReportStore, public IReportInsert, public platform::gui::CommandTarget {
  Q_OBJECT

 public:
  CQuorvelView(CQuorvelDoc& doc, QWidget* parent = nullptr);
  ~CQuorvelView() override;

  CQuorvelDoc& Document() { return m_doc; }
  void SetSources(ReportSources sources) { m_sources = std::move(sources); }

  // --- IReportStore.
  bool LoadReport(std::span<const std::uint8_t> bytes) override;
  std::optional<std::vector<std::uint8_t>> StoreReport() override;
  // The report as RTF bytes.
  std::string ReportRtf() const;

  // --- IReportInsert (at the caret).
  void InsertPicture(const platform::gui::Picture& picture, std::int64_t recordPos) override;
  void InsertText(const std::string& utf8) override;
  void InsertRtf(const std::string& rtf) override;
  void InsertPageBreak() override;

  // --- Commands.
  // 33895: builds the whole report; `askReplace` false replaces without
  // asking (a damaged report being rebuilt, printing from the command line).
  void OnBuildReport(bool askReplace = true);
  void OnInsertNewPage();
  void OnGoToSelected();
  void OnReportSettings();
  void OnColor();
  // Analysis pages at the caret: a trend graph (selector 0..6 of the
  // add-trend dialog, with its caption), the HRV page (33960), the P-Q (4,
  // 33971) or Q-T (5, 33974) page, the blood-pressure analysis (33933) and
  // the statistics of the current analysis interval (33996).
  void InsertTrendPage(int selector, const std::string& caption);
  void OnAddHrvToReport();
  void AddPqQtReportPage(int page);
  void OnAddBpAnalysis();
  void OnIntervalStatistics();
  // 32794: the add-trend dialog (created once, modeless); 33997: the
  // long-phrase dialog (created once, modeless) on the key-phrase file of
  // OpenKeyPhraseFile, the document's list reloaded from it first.
  void OnAddTrend();
  void OnLongPhrases();
  void OnLongPhrases(const PhraseFileSettings& settings);
  CDlgPhrases* PhrasesDialog() const { return m_pDlgPhrases; }
  // 57607 with the print dialog; 57609 the preview.
  void OnFilePrint();
  void OnFilePrintPreview();
  // Prints without a dialog: to the default printer, or when there is none
  // to a PDF beside the record. Returns the PDF's path when one was written.
  std::string PrintDirect();
  // Prints the report into `printer` (set up for A4 by the caller or by
  // SetupPrinter); the number of pages.
  int PrintTo(QPrinter& printer);
  static void SetupPrinter(QPrinter& printer);

  // The saved selection (start, end) as the print and the keys keep it.
  std::pair<int, int> SavedSelection() const { return m_savedSel; }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void RegisterCommands();
  void MarkViewed();
  void RunStep(const report::ReportStep& step);
  void AppendText(const std::string& utf8, const QTextCharFormat& format);
  QTextCursor EndCursor() const;
  void InsertAtCaret(const std::string& utf8, const QTextCharFormat& format);
  void InsertChart(const platform::gui::Picture& picture);

  CQuorvelDoc& m_doc;
  ReportSources m_sources;
  std::pair<int, int> m_savedSel{0, 0};
  int m_bPrintPreview = 0;
  bool m_bLoaded = false;  // the text came from the record's "rep" (or was built)
  CDlgAddTrend* m_dlgAddTrend = nullptr;  // child of this view
  CDlgPhrases* m_pDlgPhrases = nullptr;   // child of this view
};

// The character formats of the report's senders.
QTextCharFormat ReportTextFormat();      // bold Arial 10 pt, black
QTextCharFormat ReportPageMarkFormat();  // bold Arial 5 pt, grey
QTextCharFormat ReportCaptionFormat();   // Arial 9 pt, black

// Registers "CQuorvelView" in the view registry.
class ViewRegistry;
void RegisterReportViews(ViewRegistry& registry);
