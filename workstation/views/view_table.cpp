/*
 * Shows a record's hourly event table, turns clicks on it into moves of the record position, and
 * sends the same table to a report or a workbook. Data() gathers the document's state into one
 * HourTableData that drawing, pasting and export share, while Screen() does the same for the
 * geometry of the view. The table is painted from a cached picture with the cursor drawn over a
 * copy, so whatever changes the table's content has to drop that cache. OnInitialUpdate measures
 * the cells and registers the view with the document; until then the view is not in the document's
 * list.
 */
#include "workstation/views/view_table.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

#include "platform/oletime.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/text_catalogue.h"
#include "workstation/views/hourly_workbook.h"
#include "workstation/views/report_insert.h"
#include "workstation/views/view_lenta.h"
#include "workstation/views/view_messages.h"

using namespace platform::gui;

namespace {

constexpr int kNextMarkCommand = 32829;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// ---- CDlgAddTables -------------------------------------------------------------------

CDlgAddTables::CDlgAddTables(const std::array<int, 4>& chosen, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("Добавление таблиц в отчет "));
  auto* layout = new QVBoxLayout(this);
  const char* texts[4] = {"Таблица 1: ЧСС, ритм, паузы.", "Таблица 2: Наджелудочковые ЭС",
                          "Таблица 3: Желудочковые ЭС", "Таблица 4: ЧСС, S-T, типы QRS."};
  // The order of the texts is the order of the table numbers: box 0 stands for table 1 in
  // InsertChosenTables. The dialog is the parent of the boxes and deletes them, so m_boxes holds
  // plain pointers.
  for (int i = 0; i < 4; ++i) {
    m_boxes[static_cast<std::size_t>(i)] = new QCheckBox(QString::fromUtf8(texts[i]), this);
    m_boxes[static_cast<std::size_t>(i)]->setChecked(chosen[static_cast<std::size_t>(i)] != 0);
    layout->addWidget(m_boxes[static_cast<std::size_t>(i)]);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

std::array<int, 4> CDlgAddTables::Chosen() const {
  std::array<int, 4> out{};
  for (std::size_t i = 0; i < 4; ++i) out[i] = m_boxes[i]->isChecked() ? 1 : 0;
  return out;
}

// ---- CViewTable ------------------------------------------------------------------------

CViewTable::CViewTable(CQuorvelDoc* doc, QWidget* parent)
    : CViewBase00(doc, parent), m_hScroll(new QScrollBar(Qt::Horizontal, this)) {
  m_hScroll->hide();
  // Scrolling sideways goes through the bar: code that wants to move sets the bar's value, and
  // this handler carries it into m_nScrollX. The cache needs no explicit drop, as RenderClient
  // compares the scroll position.
  connect(m_hScroll, &QScrollBar::valueChanged, this, [this](int v) {
    m_nScrollX = v;
    update();
  });
  m_askTables = [this](const std::array<int, 4>& chosen) -> std::optional<std::array<int, 4>> {
    CDlgAddTables dlg(chosen, this);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.Chosen();
  };
  m_openFile = [](const std::string& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path))); };
  // A cancelled file dialog gives a null QString, which becomes the empty path that ExportToExcel
  // takes as a cancel.
  m_askPath = [this](const std::string& proposed) {
    return QFileDialog::getSaveFileName(this, QString(), Q(proposed), QStringLiteral("Excel (*.xlsx)")).toStdString();
  };
}

CViewTable::~CViewTable() {
  // Undoes the AddView of OnInitialUpdate, so that the document does not keep a pointer to a
  // deleted view.
  if (m_bRegistered && m_pDoc) m_pDoc->RemoveView(this);
}

void CViewTable::OnInitialUpdate() {
  CViewBase00::OnInitialUpdate();
  // The sample word sets the column width. With text 56 wide and 15 high, columns are 60, the
  // label area 240 wide and 38 high, and rows 19.
  const Size text = MeasureText(HourTableFont(), "__Всего__");
  m_nColWidth = text.cx + 4;
  m_nLabelH = 2 * text.cy + 8;
  m_nRowHeight = m_nLabelH / 2;
  m_nLabelW = 4 * m_nColWidth;
  // The flag keeps a repeated initial update from adding the view to the document twice.
  if (m_pDoc && !m_bRegistered) {
    m_pDoc->AddView(this);
    m_bRegistered = true;
  }
  m_nSelCol = m_nSelRow = -1;
  m_nCursorCol = 0;
  UpdateScrollSizes();
}

// Seconds from the last full clock hour to the start of the record, in local time: a start at
// 10:20:30 gives 20 * 60 + 30 = 1230.
int CViewTable::OffsetSeconds() const {
  if (!m_pDoc) return 0;
  const platform::DateTime d = platform::LocalTime(m_pDoc->m_timeStart);
  return d.minute * 60 + d.second;
}

// Equal begin and end positions mean that no night is set.
bool CViewTable::Night() const { return m_pDoc && m_pDoc->m_nNightBegPos != m_pDoc->m_nNightEndPos; }

HourTableData CViewTable::Data() const {
  HourTableData d;
  if (!m_pDoc) return d;
  // A pointer into the document, not a copy: the result must not outlive the document.
  d.table = &m_pDoc->m_hourTable;
  d.hourRows = m_pDoc->m_nHourRows;
  d.night = Night();
  d.startTime = m_pDoc->m_timeStart;
  d.pause1 = m_pDoc->thePauseOpt.nPause1;
  d.pause2 = m_pDoc->thePauseOpt.nPause2;
  // The pause columns read as the pause types' names without "Пауза".
  d.titles = HourColumnTitles(d.pause1, d.pause2);
  for (int i = 0; i < 2; ++i) {
    const std::string& name = m_pDoc->m_markTypes[static_cast<std::size_t>(MarkType::Pause1 + i)].strShort;
    const std::string prefix = "Пауза";
    // Tests whether the name starts with the prefix. A name that does not keeps the title from
    // HourColumnTitles. Titles 7 and 8 are the two pause columns.
    if (name.rfind(prefix, 0) == 0) d.titles[static_cast<std::size_t>(7 + i)] = name.substr(prefix.size());
  }
  return d;
}

void CViewTable::UpdateScrollSizes() {
  InvalidateTable();
  SetScrollSizes(HourTableScrollHeight(m_pDoc ? m_pDoc->m_nHourRows : 0, Night(), m_nRowHeight) +
                 (m_hScroll->isVisible() ? m_hScroll->height() : 0));
  LayoutHScroll();
  update();
}

void CViewTable::LayoutHScroll() {
  const int barH = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int w = ClientWidth();
  const int total = HourTableScrollWidth(m_nColWidth);
  const bool needed = total > w;
  m_hScroll->setGeometry(0, height() - barH, w, barH);
  // Shrinking the range makes Qt clamp the bar's value, and the handler then pulls m_nScrollX back
  // into range. With a total of 1000 and a client of 800 the range is 0 to 200.
  m_hScroll->setRange(0, std::max(0, total - w));
  // A page leaves out the four label columns: a client of 800 with columns of 60 pages by 560.
  m_hScroll->setPageStep(std::max(1, w - 4 * m_nColWidth));
  m_hScroll->setSingleStep(m_nColWidth);
  m_hScroll->setVisible(needed);
  if (!needed && m_nScrollX != 0) m_nScrollX = 0;
}

void CViewTable::resizeEvent(QResizeEvent* event) {
  CViewBase00::resizeEvent(event);
  LayoutHScroll();
}

HourTableScreen CViewTable::Screen() const {
  HourTableScreen s;
  s.colW = m_nColWidth;
  s.rowH = m_nRowHeight;
  s.scrollX = m_nScrollX;
  s.scrollY = m_nScrollY;
  s.width = ClientWidth();
  // The horizontal bar lies over the bottom of the client, so its height is taken off the picture
  // while it shows.
  s.height = height() - (m_hScroll->isVisible() ? m_hScroll->height() : 0);
  const SysColors c = Colors();
  s.window = c.window;
  s.face = c.btnFace;
  s.light = ToColorRef(palette().color(QPalette::Midlight));
  return s;
}

QImage CViewTable::RenderClient() {
  const HourTableScreen s = Screen();
  const QSize size(std::max(1, s.width), std::max(1, s.height));
  if (!m_pDoc || !m_pDoc->HasRecord()) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(ToQColor(s.window));
    return image;
  }
  const HourTableData d = Data();
  // An invalidated cache is a null image of size 0 x 0 and never equals the size asked for, which
  // is at least 1 x 1, so it is redrawn. Size and scroll position are the only changes noticed
  // here; others need InvalidateTable.
  if (m_cache.size() != size || m_nCacheX != s.scrollX || m_nCacheY != s.scrollY) {
    m_cache = QImage(size, QImage::Format_RGB32);
    QPainter painter(&m_cache);
    DrawContext dc(painter, ImageMetrics(m_cache));
    DrawHourTableScreen(dc, d, s);
    m_nCacheX = s.scrollX;
    m_nCacheY = s.scrollY;
  }
  // The cursor goes onto a deep copy, otherwise old cursors would stay in the cache.
  QImage image = m_cache.copy();
  QPainter painter(&image);
  DrawContext dc(painter, ImageMetrics(image));
  DrawHourTableCursor(dc, d, s, m_pDoc->m_nCurPos, m_nCursorCol, OffsetSeconds());
  return image;
}

void CViewTable::paintEvent(QPaintEvent*) {
  const QImage image = RenderClient();
  QPainter p(this);
  p.drawImage(0, 0, image);
}

std::int64_t CViewTable::OnDocumentMessage(std::uint32_t code, std::int64_t, std::int64_t) {
  switch (code) {
    case UWM_POSITION:
      if (!m_pDoc || !m_pDoc->HasRecord() || !isVisible()) return 0;
      // The cursor returns to the selected column, or to column 0 while nothing is selected (-1).
      m_nCursorCol = std::max(0, m_nSelCol);
      update();
      return 0;
    case UWM_HOURLY_TABLE_CHANGED:
    // These may change the number of rows or the night part, so the scroll height is computed
    // again; the cases below only need a redraw.
    case UWM_PATIENT_CHANGED:
      InvalidateTable();
      UpdateScrollSizes();
      return 0;
    case UWM_MARK_TYPES_CHANGED:
    case UWM_FILTERS_CHANGED:
      InvalidateTable();
      update();
      return 0;
    default:
      return 0;
  }
}

void CViewTable::SelectCell(int x, int y) {
  if (!m_pDoc || !m_pDoc->HasRecord()) return;
  const HourCell cell = HourCellAt(x, y, m_nScrollX, m_nScrollY, m_nColWidth, m_nRowHeight);
  // Press, drag and release all come through here; staying in one cell must not move the record
  // again.
  if (cell.col == m_nSelCol && cell.row == m_nSelRow) return;
  m_nSelCol = cell.col;
  m_nSelRow = cell.row;
  const HourSpan span = HourRowSpan(cell.row, OffsetSeconds());
  // Columns 0 to 3 lead to the start of the hour. Further columns keep the current position unless
  // a matching mark is found below.
  SampleIndex target = cell.col <= 3 ? static_cast<SampleIndex>(span.start) : m_pDoc->m_nCurPos;
  const int type = ScreenColumnMarkType(cell.col);
  m_pDoc->m_nNavMarkType = type;
  CViewLenta* strip = nullptr;
  for (IDocumentView* v : m_pDoc->Views())
    if (auto* s = dynamic_cast<CViewLenta*>(v)) strip = s;
  // Sent after m_nNavMarkType is set, so that views reacting to it find the new type.
  m_pDoc->SendToViews(UWM_BAR_UPDATE, 0, 0);
  if (strip) strip->setFocus(Qt::OtherFocusReason);
  // The lock covers just the search and is released before SyncViews and the strip's command run
  // code of other views.
  if (type != 0) {
    platform::CriticalSectionLock lock(m_pDoc->Locks().g_csMarkList);
    for (const MarkRecord& m : m_pDoc->m_listMarks) {
      const int parent = IsValidMarkType(m.nType) ? m_pDoc->m_markTypes[static_cast<std::size_t>(m.nType)].nParent : -1;
      // A mark also counts when its type is a child of the column's type. Both ends of the span
      // are included, and the first match in list order wins.
      if ((m.nType == type || parent == type) && m.nStart >= span.start && m.nStart <= span.end) {
        target = m.nStart;
        break;
      }
    }
  }
  // A different column is enough to go on, even when the target is the current frame. A target of
  // 5000 sets the position to 4999; a target of 0 stays at 0.
  if (target != m_pDoc->m_nCurPos || m_nSelCol != m_nCursorCol) {
    m_nCursorCol = m_nSelCol;
    // One frame before the target, so the strip's "next mark" lands on it.
    m_pDoc->m_nCurPos = std::max<SampleIndex>(0, target - 1);
    m_pDoc->SyncViews();
    if (strip) strip->OnDocumentMessage(UWM_BAR_COMMAND, kNextMarkCommand, 0);
  }
  update();
}

void CViewTable::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  SelectCell(event->position().toPoint().x(), event->position().toPoint().y());
  m_bCaptured = true;
}

void CViewTable::mouseMoveEvent(QMouseEvent* event) {
  if (m_bCaptured) SelectCell(event->position().toPoint().x(), event->position().toPoint().y());
}

void CViewTable::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_bCaptured) return;
  SelectCell(event->position().toPoint().x(), event->position().toPoint().y());
  m_bCaptured = false;
}

void CViewTable::wheelEvent(QWheelEvent* event) {
  event->accept();
  const int z = event->angleDelta().y();
  if (z == 0) return;
  const int lines = 3 * m_nColWidth;
  const bool towards = z < 0;
  // The wheel first moves sideways as far as the bar allows, then by rows: turning towards the
  // user goes right to the end, then down; turning away goes left to 0, then up. With columns of
  // 60 a sideways step is 180.
  const bool canH = m_hScroll->isVisible() &&
                    (towards ? m_hScroll->value() < m_hScroll->maximum() : m_hScroll->value() > 0);
  if (canH) {
    m_hScroll->setValue(m_hScroll->value() + (towards ? lines : -lines));
    return;
  }
  ScrollTo(m_nScrollY + (towards ? 3 : -3) * m_nRowHeight);
}

void CViewTable::ChooseTables() {
  if (!m_pDoc || !m_pDoc->HasRecord()) return;
  if (m_bAskTables) {
    // An empty hook counts as Cancel, and Cancel leaves the earlier choice in m_bTable.
    const std::optional<std::array<int, 4>> chosen = m_askTables ? m_askTables(m_bTable) : std::nullopt;
    if (!chosen) return;
    m_bTable = *chosen;
  }
  if (IReportInsert* report = FindReportInsert(this)) InsertChosenTables(*report);
}

void CViewTable::InsertChosenTables(IReportInsert& report) {
  if (!m_pDoc || !m_pDoc->HasRecord()) return;
  // Works on a copy, so falling back to table 1 does not alter the stored choice: {0,0,0,0} pastes
  // as {1,0,0,0}.
  std::array<int, 4> paste = m_bTable;
  if (std::all_of(paste.begin(), paste.end(), [](int v) { return v == 0; })) paste[0] = 1;
  const HourTableData d = Data();
  for (int n = 1; n <= 4; ++n) {
    if (!paste[static_cast<std::size_t>(n - 1)]) continue;
    report.InsertText(HourReportTable(n, d.pause1, d.pause2).title + "\n");
    report.InsertPicture(HourReportTablePicture(n, d), -1);
    report.InsertText("\n");
  }
}

int CViewTable::ExportToFile(const std::string& path, std::string* error) {
  const HourTableData d = Data();
  return WriteHourWorkbook(BuildHourSheet(*d.table, d.hourRows, d.titles, d.startTime), path, error);
}

int CViewTable::ExportToExcel() {
  // 0 is returned for no record and for a cancelled dialog too, so it does not prove that a file
  // was written.
  if (!m_pDoc || !m_pDoc->HasRecord()) return 0;
  std::filesystem::path proposed = m_pDoc->PathName();
  // Replaces the extension rather than appending to it: a record "a.dat" proposes "a.xlsx".
  proposed.replace_extension(".xlsx");
  const std::string path = m_askPath ? m_askPath(proposed.string()) : std::string();
  if (path.empty()) return 0;
  std::string error;
  const int rc = ExportToFile(path, &error);
  IUserPrompt* prompt = m_pDoc->Prompt();
  if (rc != 0) {
    if (prompt) prompt->MessageBox(error, "Error", MsgButtons::Ok, MsgIcon::Error);
    return rc;
  }
  if (prompt) prompt->MessageBox("Вывод произведен ...", "Notice", MsgButtons::Ok, MsgIcon::Information);
  if (m_openFile) m_openFile(path);
  return 0;
}
