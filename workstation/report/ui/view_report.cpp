/*
 * Holds the editing side of the report view, a text editor that also serves as the document's
 * report store. Opening a record brings RTF bytes in through LoadReport, and saving takes them out
 * through StoreReport. Other views add text, RTF, pictures and page marks at the caret, while
 * AppendText writes at the end of the text. The insertion methods set m_bLoaded, which decides
 * whether an empty report is still written. The constructor registers the view with the document
 * and the destructor withdraws it, so the document must outlive the view.
 */
#include "workstation/report/ui/view_report.h"

#include <QColorDialog>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>

#include "workstation/core/document_frame.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/report/rtf_reader.h"
#include "workstation/report/rtf_writer.h"
#include "workstation/report/ui/dlg_report_settings.h"
#include "workstation/report/ui/report_bridge.h"
#include "workstation/report/ui/report_phrases.h"
#include "workstation/report/ui/report_picture.h"
#include "workstation/views/view_registry.h"

namespace {

// Sizes come in half points, the unit RTF uses: 20 gives 10 pt, 18 gives 9 pt and 10 gives 5 pt.
QTextCharFormat ArialFormat(int halfPoints, bool bold, QColor color) {
  QTextCharFormat f;
  f.setFontFamilies({QStringLiteral("Arial")});
  f.setFontPointSize(halfPoints / 2.0);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  f.setForeground(color);
  return f;
}

}  // namespace

QTextCharFormat ReportTextFormat() { return ArialFormat(20, true, Qt::black); }
QTextCharFormat ReportPageMarkFormat() { return ArialFormat(10, true, QColor(128, 128, 128)); }
QTextCharFormat ReportCaptionFormat() { return ArialFormat(18, false, Qt::black); }

CQuorvelView::CQuorvelView(CQuorvelDoc& doc, QWidget* parent) : QTextEdit(parent), m_doc(doc) {
  setObjectName("CQuorvelView");
  RegisterReportPictures(document());
  // A fixed width keeps the line breaks independent of the window's size, so the text wraps on
  // screen as it would on paper.
  setLineWrapMode(QTextEdit::FixedPixelWidth);
  // The width of the printed body (A4 less the print margins) at 96 units an inch.
  setLineWrapColumnOrWidth(669);
  setAcceptRichText(false);
  document()->setDefaultFont(QFont("Arial", 10));
  // Tab stops every half inch (a word processor's default stops, as RTF
  // readers place them): the report's texts count their tabs for these.
  setTabStopDistance(48);
  RegisterCommands();
  // From here on the document can call LoadReport and StoreReport on this view.
  m_doc.SetReportStore(this);
  // The long phrases that fragment captions may name; a missing file leaves
  // the list empty.
  static_cast<void>(LoadPhrases(m_doc, PhraseFileSettings::Of(m_doc)));
}

CQuorvelView::~CQuorvelView() {
  // Withdraws the registration, otherwise the document would keep a pointer to a destroyed view.
  m_doc.SetReportStore(nullptr);
}

// Binds command numbers to methods. The lambdas capture this, which holds because the command
// target is a base of the view itself and the two end together.
void CQuorvelView::RegisterCommands() {
  // Uses the default askReplace of true, so a build started by the user asks before replacing,
  // unlike the rebuild after a damaged load.
  OnCommandId(ID_BUILD_REPORT, [this] { OnBuildReport(); });
  OnCommandId(ID_INSERT_NEW_PAGE, [this] { OnInsertNewPage(); });
  OnCommandId(ID_GO_TO_SELECTED, [this] { OnGoToSelected(); });
  OnUpdateId(ID_GO_TO_SELECTED, [this](platform::gui::CommandUi& ui) { ui.Enable(textCursor().hasSelection()); });
  OnCommandId(ID_REPORT_SETTINGS, [this] { OnReportSettings(); });
  OnCommandId(ID_REPORT_COLOR, [this] { OnColor(); });
  OnCommandId(32794, [this] { OnAddTrend(); });
  OnCommandId(33933, [this] { OnAddBpAnalysis(); });
  OnCommandId(33960, [this] { OnAddHrvToReport(); });
  OnCommandId(33971, [this] { AddPqQtReportPage(4); });
  OnCommandId(33974, [this] { AddPqQtReportPage(5); });
  OnCommandId(33996, [this] { OnIntervalStatistics(); });
  OnCommandId(33997, [this] { OnLongPhrases(); });
  OnCommandId(57607, [this] { OnFilePrint(); });
  OnCommandId(57608, [this] { PrintDirect(); });
  OnCommandId(57609, [this] { OnFilePrintPreview(); });
  OnCommandId(57635, [this] { cut(); });
  OnCommandId(57634, [this] { copy(); });
  OnCommandId(57637, [this] { paste(); });
  OnCommandId(ID_REPORT_BOLD, [this] {
    QTextCharFormat f;
    // Any weight from DemiBold up counts as bold and is switched to normal. Merging a format that
    // holds only the weight leaves font, size and colour of the selection alone.
    f.setFontWeight(currentCharFormat().fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
    mergeCurrentCharFormat(f);
  });
  OnCommandId(ID_REPORT_ITALIC, [this] { setFontItalic(!currentCharFormat().fontItalic()); });
  OnCommandId(ID_REPORT_UNDERLINE, [this] { setFontUnderline(!currentCharFormat().fontUnderline()); });
  OnCommandId(ID_REPORT_LEFT, [this] { setAlignment(Qt::AlignLeft); });
  OnCommandId(ID_REPORT_CENTER, [this] { setAlignment(Qt::AlignHCenter); });
  OnCommandId(ID_REPORT_RIGHT, [this] { setAlignment(Qt::AlignRight); });
}

// ---- the side file ---------------------------------------------------------

bool CQuorvelView::LoadReport(std::span<const std::uint8_t> bytes) {
  report::RtfReadResult r = report::ReadRtf(bytes);
  // Loading replaces the old content; without this the new report would be added to the previous
  // record's.
  clear();
  QTextCursor c(document());
  InsertRtfDocument(c, r.doc);
  // The insertion above marks the text as modified, though the user has edited nothing yet.
  document()->setModified(false);
  moveCursor(QTextCursor::Start);
  // Set even when the file was empty or damaged, so StoreReport will write the report back from
  // now on.
  m_bLoaded = true;
  if (r.damaged) {
    // What could be read stays on screen until the report is built anew
    // (the damaged file is kept aside by the document before any save).
    QPointer<CQuorvelView> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
          // Runs once control is back in the event loop, after LoadReport has returned. The
          // guarded pointer is null if the view was destroyed in between, and with an empty
          // m_listQRS the partly read text is left as it is.
          if (self && !self->m_doc.m_listQRS.empty()) self->OnBuildReport(false);
        },
        Qt::QueuedConnection);
  }
  return !r.damaged;
}

std::string CQuorvelView::ReportRtf() const {
  PrepareStoredPictures(*document());
  return report::WriteRtf(ExtractRtfDocument(*document()));
}

// No value means that there is nothing to write. Typed or pasted text does not set m_bLoaded, but
// it makes the document non-empty and so is stored too; a loaded report that the user has emptied
// is stored as an empty one.
std::optional<std::vector<std::uint8_t>> CQuorvelView::StoreReport() {
  // An empty report that never was written is not created.
  if (!m_bLoaded && document()->isEmpty()) return std::nullopt;
  const std::string rtf = ReportRtf();
  return std::vector<std::uint8_t>(rtf.begin(), rtf.end());
}

// ---- insertion ---------------------------------------------------------------

void CQuorvelView::InsertPicture(const platform::gui::Picture& picture, std::int64_t recordPos) {
  if (picture.IsEmpty()) return;
  QTextCursor c = textCursor();
  InsertReportPicture(c, MakeReportPicture(picture, recordPos), ReportCaptionFormat());
  // textCursor() returns a copy, so the caret moves behind the inserted content only when the copy
  // is set back. Several insertions in a row then follow one another in order.
  setTextCursor(c);
  m_bLoaded = true;
}

void CQuorvelView::InsertText(const std::string& utf8) {
  QTextCursor c = textCursor();
  QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  // This character stands for a picture in the document, so one arriving in plain text would look
  // like a picture with nothing behind it.
  text.remove(QChar::ObjectReplacementCharacter);
  c.insertText(text);
  setTextCursor(c);
  m_bLoaded = true;
}

// Unlike LoadReport, this keeps the existing text and puts the parsed content at the caret.
void CQuorvelView::InsertRtf(const std::string& rtf) {
  const report::RtfReadResult r = report::ReadRtf(rtf);
  QTextCursor c = textCursor();
  InsertRtfDocument(c, r.doc);
  setTextCursor(c);
  m_bLoaded = true;
}

void CQuorvelView::InsertPageBreak() { OnInsertNewPage(); }

void CQuorvelView::OnInsertNewPage() {
  QTextCursor c = textCursor();
  // The mark is ordinary text with its own small grey format, so the user can delete it like any
  // other words. The new block puts whatever follows into the next paragraph.
  c.insertText(QString::fromLatin1("new page"), ReportPageMarkFormat());
  c.insertBlock();
  setTextCursor(c);
  m_bLoaded = true;
}

QTextCursor CQuorvelView::EndCursor() const {
  QTextCursor c(document());
  c.movePosition(QTextCursor::End);
  return c;
}

// Adds text at the end, one paragraph per line: "a\n\nb" gives a, an empty paragraph and b. The
// first line continues the last paragraph, so a call can finish a line begun by another, and text
// ending in a line break leaves an empty paragraph for the next call.
void CQuorvelView::AppendText(const std::string& utf8, const QTextCharFormat& format) {
  QTextCursor c = EndCursor();
  const QStringList lines = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).split('\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i) c.insertBlock(QTextBlockFormat(), format);
    if (!lines[i].isEmpty()) c.insertText(lines[i], format);
  }
}

// A paste takes text only; pictures reach the report through the views.
void CQuorvelView::insertFromMimeData(const QMimeData* source) {
  if (source && source->hasText()) textCursor().insertText(source->text());
}

// ---- user commands ---------------------------------------------------------------

void CQuorvelView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addAction("Отменить", this, &QTextEdit::undo);
  menu.addSeparator();
  menu.addAction("Вырезать", this, &QTextEdit::cut);
  menu.addAction("Копировать", this, &QTextEdit::copy);
  menu.addAction("Вставить", this, &QTextEdit::paste);
  menu.addAction("Выделить все", this, &QTextEdit::selectAll);
  menu.addSeparator();
  menu.addAction("Новая страница\tAlt+G", this, [this] { OnInsertNewPage(); });
  QAction* go = menu.addAction("Перейти к выделенному", this, [this] { OnGoToSelected(); });
  go->setEnabled(textCursor().hasSelection());
  menu.addSeparator();
  menu.addAction("Настройка отчета ...", this, [this] { OnReportSettings(); });
  menu.addAction("Сформировать отчет", this, [this] { OnBuildReport(); });
  menu.exec(event->globalPos());
}

void CQuorvelView::keyReleaseEvent(QKeyEvent* event) {
  m_savedSel = {textCursor().selectionStart(), textCursor().selectionEnd()};
  QTextEdit::keyReleaseEvent(event);
}

void CQuorvelView::mouseReleaseEvent(QMouseEvent* event) {
  // Read before the base class handles the release, because a click inside a selection clears it
  // there.
  m_savedSel = {textCursor().selectionStart(), textCursor().selectionEnd()};
  QTextEdit::mouseReleaseEvent(event);
}

// Chooses by the length of the selection: one character is taken as a picture, 8 to 63 characters
// as a date or time, and any other length does nothing.
void CQuorvelView::OnGoToSelected() {
  const QTextCursor c = textCursor();
  const int length = c.selectionEnd() - c.selectionStart();
  if (length == 1) {
    // One character: a picture that knows its record position.
    QTextCursor at(document());
    // The selection is rebuilt from left to right because charFormat() describes the character
    // before the cursor's position. After a selection made from right to left, the user's own
    // cursor would give the format of the character before the picture.
    at.setPosition(c.selectionStart());
    at.setPosition(c.selectionEnd(), QTextCursor::KeepAnchor);
    const auto pic = ReportPictureOf(at.charFormat());
    if (!pic || pic->recordPos < 0) return;
    // Keeps the position inside the record: with 1000 samples, 5000 becomes 999, and with no
    // samples it becomes 0.
    m_doc.m_nCurPos = std::min<std::int64_t>(pic->recordPos, std::max<std::int64_t>(0, m_doc.m_nSamples - 1));
    m_doc.SyncViews();
    // The frame shows the record there (it leaves the report tab).
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
      if (auto* frame = dynamic_cast<IDocumentFrame*>(w)) {
        // Only the nearest enclosing frame is told. A view without a parent finds none, and just
        // the document's position changes.
        frame->PositionTyped();
        break;
      }
    return;
  }
  // "01:00:00" has eight characters and is tried; "1:00:00" has seven and is ignored.
  if (length >= 8 && length <= 63) {
    std::string text = c.selectedText().toStdString();
    m_doc.ParseDateTime(text);
  }
}

void CQuorvelView::OnReportSettings() {
  CDlgReportSettings dlg(this);
  // The dialog edits its own copy, so the document's choice changes only on acceptance.
  dlg.m_nReportCheck = m_doc.m_nReportCheck;
  if (dlg.exec() == QDialog::Accepted) m_doc.m_nReportCheck = dlg.m_nReportCheck;
}

void CQuorvelView::OnColor() {
  const QColor color = QColorDialog::getColor(Qt::black, this);
  // A cancelled colour dialog returns an invalid colour, and the text keeps its format.
  if (!color.isValid()) return;
  QTextCharFormat f;
  f.setForeground(color);
  mergeCurrentCharFormat(f);
}

void RegisterReportViews(ViewRegistry& registry) {
  // The parent widget owns the new view; when it is null, the caller has to delete it.
  registry.Register("CQuorvelView", [](CQuorvelDoc& doc, QWidget* parent) { return new CQuorvelView(doc, parent); });
  RegisterPhraseViews(registry);
}
