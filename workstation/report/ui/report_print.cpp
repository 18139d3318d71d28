// Printing the report: A4 portrait, page by page. A page runs from its start
// to the first "new page" mark after it (the mark itself is not printed) or
// until the paper is full; a mark at a page's very start does not end that
// page. Every page gets the program's frame: the header box with the
// patient, clinic and doctor (not on page 1), the footer rule, the page
// number and the version line. The body keeps clear of the footer.

#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <filesystem>

#include "workstation/core/side_file_names.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/report/report_page.h"
#include "workstation/report/ui/report_picture.h"
#include "workstation/report/ui/view_report.h"

namespace {

// Sheet and body in 0.1 mm.
constexpr double kSheetW = 2100, kSheetH = 2970;
constexpr double kBodyLeft = 1080 * 254.0 / 1440, kBodyTop = 900 * 254.0 / 1440;
constexpr double kBodyRight = kSheetW - 793 * 254.0 / 1440;
// The footer rule is 3.6 mm above the sheet's bottom; the body ends 2 mm
// above it.
constexpr double kBodyBottom = kSheetH - report::kFooterRuleUp - 20;
// Document units (96 an inch) per 0.1 mm.
constexpr double kUnitsPerTenthMm = 96.0 / 254.0;

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The position in `copy` where its second page begins, or -1 when all of
// it fits on the first.
int SecondPageStart(QTextDocument& copy, double pageHeight) {
  QAbstractTextDocumentLayout* layout = copy.documentLayout();
  for (QTextBlock b = copy.begin(); b.isValid(); b = b.next()) {
    const QRectF r = layout->blockBoundingRect(b);
    if (r.bottom() <= pageHeight) continue;
    const QTextLayout* tl = b.layout();
    for (int i = 0; tl && i < tl->lineCount(); ++i) {
      const QTextLine line = tl->lineAt(i);
      if (r.top() + line.y() + line.height() > pageHeight) return b.position() + line.textStart();
    }
    return b.position();
  }
  return -1;
}

void DrawFrame(QPainter& p, const report::PageFrameTexts& t, int page) {
  QFont a("Arial");
  a.setPixelSize(30);  // a 3.5 mm character cell
  QFont b("Arial");
  b.setPixelSize(17);  // 2 mm
  p.setPen(QPen(Qt::black, 2));
  p.setFont(a);
  const double h = kSheetH;
  p.drawLine(QPointF(report::kFrameLeft, h - report::kFooterRuleUp), QPointF(report::kFrameRight, h - report::kFooterRuleUp));
  if (page > 1) {
    p.drawRect(QRectF(report::kFrameLeft, 0, report::kFrameRight - report::kFrameLeft, report::kHeaderBottom));
    p.drawText(QRectF(report::kHeaderTextLeft, 10, 1800, 35), Qt::AlignLeft | Qt::AlignTop, Q(t.patient));
    p.drawText(QRectF(report::kHeaderTextLeft, 45, 1000, 35), Qt::AlignLeft | Qt::AlignTop, Q(t.clinic));
    const double right = t.doctorNamed ? report::kHeaderRight : report::kDoctorRightNoName;
    p.drawText(QRectF(right - 1000, 45, 1000, 35), Qt::AlignRight | Qt::AlignTop, Q(t.doctor));
  }
  p.drawText(QRectF(report::kHeaderRight - 600, h - 35, 600, 35), Qt::AlignRight | Qt::AlignTop,
             Q(report::PageNumberText(page)));
  p.setFont(b);
  p.drawText(QRectF(report::kHeaderTextLeft, h - 25, 1200, 25), Qt::AlignLeft | Qt::AlignTop, Q(report::VersionLineText()));
}

}  // namespace

void CQuorvelView::SetupPrinter(QPrinter& printer) {
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setFullPage(true);
  printer.setResolution(600);
}

int CQuorvelView::PrintTo(QPrinter& printer) {
  QTextDocument* doc = document();
  const report::PageFrameTexts texts = report::MakePageFrameTexts(m_doc);
  const double bodyW = (kBodyRight - kBodyLeft) * kUnitsPerTenthMm;
  const double bodyH = (kBodyBottom - kBodyTop) * kUnitsPerTenthMm;
  QPainter p;
  if (!p.begin(&printer)) return 0;
  MarkViewed();
  // Painter units: 0.1 mm from the sheet's edge.
  const double scale = printer.resolution() / 254.0;
  const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  p.translate(paper.left() - page.left(), paper.top() - page.top());
  p.scale(scale, scale);

  const int end = doc->characterCount() - 1;
  const QString mark = QStringLiteral("new page");
  int start = 0, pages = 0;
  while (start < end || pages == 0) {
    ++pages;
    if (pages > 1) printer.newPage();
    // The body of this page: up to the first mark after its start.
    const QTextCursor found = doc->find(mark, start, QTextDocument::FindCaseSensitively | QTextDocument::FindWholeWords);
    const int markAt = found.isNull() ? -1 : found.selectionStart();
    const int stop = markAt > start ? markAt : end;
    QTextCursor range(doc);
    range.setPosition(start);
    range.setPosition(stop, QTextCursor::KeepAnchor);
    QTextDocument copy;
    RegisterReportPictures(&copy);
    copy.setDefaultFont(doc->defaultFont());
    copy.setDefaultTextOption(doc->defaultTextOption());  // its tab stops
    copy.setDocumentMargin(0);
    copy.setPageSize(QSizeF(bodyW, bodyH));
    QTextCursor(&copy).insertFragment(range.selection());
    const int second = SecondPageStart(copy, bodyH);
    int next;
    if (second < 0) {
      next = markAt > start ? found.selectionEnd() : end;
      // The line break after the mark belongs to the mark.
      if (markAt > start && next < end && doc->characterAt(next) == QChar::ParagraphSeparator) ++next;
    } else {
      next = start + std::max(1, second);
    }
    p.save();
    p.translate(kBodyLeft, kBodyTop);
    p.scale(1.0 / kUnitsPerTenthMm, 1.0 / kUnitsPerTenthMm);
    const double visible = second < 0 ? bodyH : copy.documentLayout()->blockBoundingRect(copy.findBlock(second)).top();
    // Report pictures are 180.1 mm wide, wider than the body: they run on
    // into the right margin (as in the editor) rather than lose their edge.
    const double clipW = (kSheetW - kBodyLeft) * kUnitsPerTenthMm;
    const QRectF clip(0, 0, clipW, std::min(bodyH, second < 0 ? bodyH : std::max(1.0, visible)));
    copy.drawContents(&p, clip);
    p.restore();
    DrawFrame(p, texts, pages);
    if (next <= start) next = start + 1;
    start = next;
    if (pages > 5000) break;
  }
  p.end();
  return pages;
}

void CQuorvelView::OnFilePrint() {
  m_savedSel = {textCursor().selectionStart(), textCursor().selectionEnd()};
  QPrinter printer(QPrinter::HighResolution);
  SetupPrinter(printer);
  QPrintDialog dialog(&printer, this);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  if (dialog.exec() != QDialog::Accepted) return;
  SetupPrinter(printer);
  PrintTo(printer);
}

void CQuorvelView::OnFilePrintPreview() {
  m_bPrintPreview = 1;
  QPrinter printer(QPrinter::HighResolution);
  SetupPrinter(printer);
  QPrintPreviewDialog preview(&printer, this);
  preview.setWindowTitle("Просмотр печати");
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* pr) { PrintTo(*pr); });
  preview.exec();
  m_bPrintPreview = 0;
}

std::string CQuorvelView::PrintDirect() {
  // A record without a report yet gets the report built first.
  if (document()->isEmpty() && m_doc.m_listQRS.size() > 2) OnBuildReport(false);
  QPrinter printer(QPrinter::HighResolution);
  const bool hasPrinter = !QPrinterInfo::defaultPrinter().isNull();
  std::string pdf;
  if (!hasPrinter) {
    // No printer on this machine: the printout goes to a PDF beside the record.
    if (!m_doc.HasRecord()) return {};
    pdf = ReplaceExtension(m_doc.PathName().string(), "pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
  }
  SetupPrinter(printer);
  PrintTo(printer);
  return pdf;
}
