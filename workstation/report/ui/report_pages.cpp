// Whole analysis pages put into the report at the caret: a trend graph of
// the add-trend dialog, the HRV page, the P-Q and Q-T pages, the four pages
// of the blood-pressure analysis and the statistics of the current analysis
// interval. Each is a heading, pictures drawn by the report's painters and
// texts.

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>

#include "platform/gui/font_faces.h"
#include "workstation/analysis/document_hrv.h"
#include "workstation/analysis/pq_qt_analysis.h"
#include "workstation/bp/bp_analysis.h"
#include "workstation/bp/bp_stat_text.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/text_catalogue.h"
#include "workstation/report/bp_report_texts.h"
#include "workstation/report/report_format.h"
#include "workstation/report/report_texts.h"
#include "workstation/report/ui/report_bridge.h"
#include "workstation/report/ui/report_charts.h"
#include "workstation/report/ui/report_phrases.h"
#include "workstation/report/ui/report_picture.h"
#include "workstation/report/ui/view_report.h"

namespace {

QTextCharFormat Arial(int halfPoints, bool bold, bool italic = false) {
  QTextCharFormat f;
  f.setFontFamilies({QStringLiteral("Arial")});
  f.setFontPointSize(halfPoints / 2.0);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(italic);
  f.setForeground(Qt::black);
  return f;
}

// Built on the first call and then shared by reference, so callers that need another size or slant
// make their own format with Arial().
const QTextCharFormat& BodyFormat() {
  static const QTextCharFormat f = Arial(18, false);
  return f;
}
const QTextCharFormat& HeadingFormat() {
  static const QTextCharFormat f = Arial(20, true);
  return f;
}

std::string Msg(int n) { return g_arrMessages[static_cast<std::size_t>(n)]; }

}  // namespace

// Each '\n' starts a new block. "abc\n" splits into "abc" and an empty part, so the caret ends at
// the start of a fresh block, ready for the next heading or picture. Selected text is kept: only
// the selection is dropped, and the text goes in at the caret.
void CQuorvelView::InsertAtCaret(const std::string& utf8, const QTextCharFormat& format) {
  QTextCursor c = textCursor();
  c.clearSelection();
  const QStringList lines = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).split('\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // The new block gets a default block format, so the alignment and indents of the paragraph the
    // caret stood in are not carried on.
    if (i) c.insertBlock(QTextBlockFormat(), format);
    if (!lines[i].isEmpty()) c.insertText(lines[i], format);
  }
  // textCursor() returned a copy. Without handing it back the view's caret would not follow the
  // insertion, and the page builders below rely on each piece landing after the one before.
  setTextCursor(c);
  m_bLoaded = true;
}

// An empty picture adds nothing, not even the line break that otherwise follows a picture, so
// callers need not test what a painter recorded.
void CQuorvelView::InsertChart(const platform::gui::Picture& picture) {
  if (picture.IsEmpty()) return;
  QTextCursor c = textCursor();
  c.clearSelection();
  InsertReportPicture(c, MakeReportPicture(picture, -1), BodyFormat());
  setTextCursor(c);
  InsertAtCaret("\n", BodyFormat());
}

void CQuorvelView::InsertTrendPage(int selector, const std::string& caption) {
  if (!m_doc.HasRecord()) return;
  // 601 units of 0.1 mm are 60.1 mm, which is the 6010 hundredths of a millimetre passed as the
  // paper height. The painter runs before RecordReportPicture returns, so capturing the locals by
  // reference is sound.
  InsertChart(report::RecordReportPicture(
      600, 6010, [&](platform::gui::DrawContext& dc) { report::DrawTrendPage(dc, m_doc, 601, selector); }));
  if (!caption.empty()) InsertAtCaret(caption + "\n", BodyFormat());
  document()->setModified(true);
}

void CQuorvelView::OnAddHrvToReport() {
  if (!m_doc.HasRecord()) return;
  // Must come before the charts: recording runs the painters at once, and they read the document
  // as it is at that moment.
  EnsureHrv5Min(m_doc);
  InsertAtCaret(Msg(137), HeadingFormat());
  InsertChart(report::RecordReportPicture(
      800, 8010, [&](platform::gui::DrawContext& dc) { report::DrawHRVTrends(dc, m_doc, 800, true); }));
  InsertChart(report::RecordReportPicture(
      1039, 10409, [&](platform::gui::DrawContext& dc) { report::DrawHRVTrends(dc, m_doc, 1039, false); }));
  // The graph source is optional. Without one the page ends after the time-domain and
  // frequency-domain trends.
  if (m_sources.hrvGraphs)
    for (const platform::gui::Picture& graph : m_sources.hrvGraphs()) InsertChart(graph);
  document()->setModified(true);
}

namespace {

// A series without a measured value keeps the kPqQtMinNone marker as its minimum or has no
// positive maximum. It is printed as dashes, so that the marker never shows up as a number of
// milliseconds.
std::string SeriesLine(const char* name, const PqQtSeries& s) {
  if (s.stats.nMin == kPqQtMinNone || s.stats.nMax <= 0) return std::string(name) + ": ---\n";
  return report::Fmt("%s: среднее %d мс, SD %d мс, макс. %d мс, мин. %d мс\n", name, s.stats.nMean, s.stats.nSD,
                     s.stats.nMax, s.stats.nMin);
}

}  // namespace

// Page 4 is the P-Q page and any other number gives the Q-T page. The analysis and the rate
// summary are computed first because the painters and the text lines take their values from the
// document.
void CQuorvelView::AddPqQtReportPage(int page) {
  if (!m_doc.HasRecord()) return;
  const bool pq = page == 4;
  if (pq) RaschetPQ(m_doc);
  else RaschetQT(m_doc);
  m_doc.CalcRateSummary();
  InsertAtCaret(Msg(pq ? 138 : 139), HeadingFormat());
  // The trend types of each page in drawing order, P-Q page first. Type 2 appears on both pages.
  static constexpr int kTypes[2][3] = {{0, 1, 2}, {3, 4, 2}};
  for (int type : kTypes[pq ? 0 : 1])
    InsertChart(report::RecordReportPicture(
        320, 3210, [&](platform::gui::DrawContext& dc) { report::DrawIntervalTrend(dc, m_doc, 320, type); }));
  InsertChart(report::RecordReportPicture(419, 4209, [&](platform::gui::DrawContext& dc) {
    if (pq) report::DrawPQHistogram(dc, m_doc, 419);
    else report::DrawQTHistogram(dc, m_doc, 419);
  }));
  // When the document holds no results, the page keeps its heading and charts and goes without the
  // text lines.
  if (m_doc.m_pqqt) {
    const PqQtResults& r = *m_doc.m_pqqt;
    InsertAtCaret(pq ? SeriesLine("P-Q", r.pq) + SeriesLine("P", r.p)
                     : SeriesLine("QTc", r.qtc) + SeriesLine("Q-T", r.qt),
                  BodyFormat());
  }
  document()->setModified(true);
}

void CQuorvelView::OnAddBpAnalysis() {
  if (!m_doc.HasRecord()) return;
  // Computed once and handed to the sheets, texts and cosinor graph that take it, so their figures
  // agree with each other.
  const BpAnalysisResult bp = report::ComputeReportBpAnalysis(m_doc);
  QTextCursor c = textCursor();
  // Here the selected text is replaced by the pages, whereas the trend, HRV and interval pages
  // leave it in place.
  c.removeSelectedText();
  setTextCursor(c);
  InsertAtCaret(Msg(99), Arial(24, true));
  InsertAtCaret(report::BpHeaderText(m_doc), BodyFormat());
  // Kinds 0 and 1 are drawn taller than 2 and 3. The same h sizes the picture and goes to the
  // painter, and the two must stay equal or the sheet would not fill its picture.
  const auto sheet = [&](int kind) {
    const int h = kind <= 1 ? 469 : 390;
    InsertChart(report::RecordReportPicture(h, kind <= 1 ? 4700 : 3901, [&](platform::gui::DrawContext& dc) {
      report::DrawBpParamSheet(dc, m_doc, bp, h, kind);
    }));
  };
  // The mark between pages is a literal line of text in 6 pt type, not a page break of the
  // document.
  const auto pageMark = [&] { InsertAtCaret("new page\n", Arial(12, false)); };
  // Page 0: the trends, the summary, conclusion and signature.
  InsertChart(report::RecordReportPicture(
      800, 8010, [&](platform::gui::DrawContext& dc) { report::DrawBpTrendGraph(dc, m_doc, 800); }));
  // Tables of the report's texts whose first column passes different numbers
  // of tab stops in the report's font put what follows it at one stop.
  const auto width = platform::gui::TextWidthIn(BodyFormat().font(), document()->documentLayout()->paintDevice());
  const TabMeasure tabs{width, document()->defaultTextOption().tabStopDistance(), width(" ")};
  InsertAtCaret(report::BpSummaryText(m_doc, bp, &tabs), BodyFormat());
  InsertAtCaret(Msg(282), Arial(18, false));
  InsertAtCaret(Msg(283), Arial(18, false, true));
  pageMark();
  // Page 1: the parameter sheets and the extremes.
  InsertAtCaret(Msg(103), HeadingFormat());
  for (int kind = 0; kind < 4; ++kind) sheet(kind);
  InsertAtCaret(report::BpExtremesText(m_doc, bp), BodyFormat());
  pageMark();
  // Page 2: the pressure load.
  InsertAtCaret(Msg(104), HeadingFormat());
  for (int pressure = 0; pressure < 2; ++pressure)
    InsertChart(report::RecordReportPicture(559, 5609, [&](platform::gui::DrawContext& dc) {
      report::DrawBpLoadGraph(dc, m_doc, 559, pressure);
    }));
  InsertAtCaret(report::BpLoadPageText(m_doc, bp), BodyFormat());
  pageMark();
  // Page 3: the cosinor fit.
  InsertAtCaret(Msg(105), HeadingFormat());
  InsertChart(report::RecordReportPicture(
      800, 8010, [&](platform::gui::DrawContext& dc) { report::DrawBpCosinorGraph(dc, m_doc, bp, 800); }));
  // BpSummaryText takes the tab measure itself, while the cosinor text is aligned afterwards. Both
  // use the same measure, so the tables follow the same tab stops.
  InsertAtCaret(AlignSecondColumn(report::BpCosinorText(m_doc, bp), tabs), BodyFormat());
  document()->setModified(true);
}

// The interval and its block are obtained before the report is touched, so when either is absent
// the text and the selection stay as they were.
void CQuorvelView::OnIntervalStatistics() {
  if (!m_doc.HasRecord()) return;
  const auto interval = report::CurrentAnalysisInterval(m_doc);
  if (!interval) return;
  std::optional<report::RtfDocument> block = report::IntervalStatBlock(m_doc, interval->first, interval->second);
  if (!block) return;
  QTextCursor c = textCursor();
  // selectionStart() is the lower end whichever way the user selected. With 120 to 150 selected,
  // the text is removed, the block goes in at 120 and the caret returns to 120, in front of the
  // block and not after it.
  const int start = c.selectionStart();
  c.removeSelectedText();
  InsertRtfDocument(c, *block);
  c.setPosition(start);
  setTextCursor(c);
  // Set by hand because this insertion does not pass through InsertAtCaret, which sets the flag
  // for the other pages.
  m_bLoaded = true;
  document()->setModified(true);
}

// The dialog is made once and then reused, so the chosen trend and comment are still there next
// time. It is a child of the view, which keeps the captured pointer valid for as long as the
// dialog lives.
void CQuorvelView::OnAddTrend() {
  if (!m_dlgAddTrend) {
    m_dlgAddTrend = new CDlgAddTrend([this](int selector, const std::string& caption) { InsertTrendPage(selector, caption); },
                                     this);
    m_dlgAddTrend->setWindowFlag(Qt::Window);
  }
  if (QWidget* w = window()) m_dlgAddTrend->move(w->geometry().center() - m_dlgAddTrend->rect().center());
  m_dlgAddTrend->show();
  m_dlgAddTrend->raise();
  // Found by the object name that CDlgAddTrend gives its add button. Renaming it there would
  // silently lose the focus here.
  if (QWidget* add = m_dlgAddTrend->findChild<QWidget*>("add")) add->setFocus();
}

void CQuorvelView::OnLongPhrases() { OnLongPhrases(PhraseFileSettings::Of(m_doc)); }

// The settings are stored only when the dialog is first created; later calls use theirs just to
// find the file. No message is needed on failure, as OpenKeyPhraseFile has already told the user.
void CQuorvelView::OnLongPhrases(const PhraseFileSettings& settings) {
  const std::optional<std::filesystem::path> path = OpenKeyPhraseFile(m_doc, settings);
  if (!path) return;
  // Refreshes the document's own phrase list even when an open dialog still shows unsaved rows;
  // the two meet again when the dialog saves.
  static_cast<void>(LoadPhrases(m_doc, *path));
  if (!m_pDlgPhrases) {
    m_pDlgPhrases = new CDlgPhrases(m_doc, settings, this);
    m_pDlgPhrases->setWindowFlag(Qt::Window);
  }
  // An open dialog keeps what the user has added and not yet saved; a
  // closed one is filled again from the file.
  if (!m_pDlgPhrases->isVisible()) {
    m_pDlgPhrases->LoadPhraseFile(*path);
    if (QWidget* w = window()) m_pDlgPhrases->move(w->geometry().center() - m_pDlgPhrases->rect().center());
  }
  m_pDlgPhrases->show();
  m_pDlgPhrases->raise();
  m_pDlgPhrases->activateWindow();
}
