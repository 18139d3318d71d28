/*
 * Turns Qt and document events into calls on the sheet model, then paints what the model holds.
 * OnInitialUpdate registers the view with the document, after which messages arrive in
 * OnDocumentMessage; a new position goes to the model, then to the bar buttons, then to the
 * screen. The mouse, keys and menu act on the model, while the wheel moves the document's position
 * directly. A hidden or disabled sheet drops position messages, so OnSize and showEvent send the
 * current position through the same handler again. No picture is cached: each paint renders the
 * full client area.
 */
#include "workstation/views/view_list.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "workstation/core/doc_messages.h"
#include "workstation/views/dlg_add_sheet.h"
#include "workstation/views/pane_frame_interface.h"
#include "workstation/views/report_insert.h"
#include "workstation/views/sheet_renderer.h"
#include "workstation/views/view_messages.h"

using namespace platform::gui;

CViewList::CViewList(CQuorvelDoc* doc, QWidget* parent) : CViewBaseMM(doc, parent), m_sheet(*this) {
  m_clrBack = RGB(250, 255, 250);
  m_clrGrid = RGB(219, 255, 219);
  m_clrTrace = RGB(0, 128, 255);
  m_sheet.SetSelf(this);
  setFocusPolicy(Qt::ClickFocus);
}

CViewList::~CViewList() {
  // The document holds a pointer to this view, so it has to be taken out before the view is gone.
  // A view that never registered has nothing to remove.
  if (m_bRegistered && m_pDoc) m_pDoc->RemoveView(this);
}

void CViewList::OnInitialUpdate() {
  CViewBaseMM::OnInitialUpdate();
  // The flag keeps a repeated initial update from adding the view to the document twice.
  if (m_pDoc && !m_bRegistered) {
    m_pDoc->AddView(this);
    m_bRegistered = true;
  }
}

void CViewList::OnSize(int cx, int cy) {
  // A width under 12 pixels is ignored, and the previous layout stays in force.
  if (cx < 12) return;
  CViewBase00::OnSize(cx, cy);
  m_nDrawW = m_nWidth - m_nLabelW;
  m_sheet.Relayout();
  if (m_pDoc) {
    // One wheel notch moves three quarters of the document's window: a window of 1000 frames gives
    // a step of 750, so a quarter of the old stretch stays in view. The multiplication comes first
    // to keep the integer division from losing more than a fraction of a frame.
    m_nWheelStep = static_cast<int>(m_pDoc->m_nWindow * 3 / 4);
    // The layout has just changed, so the model has to place the current position again. This goes
    // through the message handler and therefore does nothing while the sheet is hidden.
    OnDocumentMessage(UWM_POSITION, m_pDoc->m_nCurPos, 0);
  }
  update();
}

bool CViewList::OnMouseWheel(int zDelta) {
  if (m_pDoc && m_pDoc->HasRecord()) MovePositionByWheel(*m_pDoc, zDelta, m_nWheelStep);
  return true;
}

std::int64_t CViewList::OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) {
  switch (code) {
    case UWM_POSITION:
      // A sheet that is not on screen ignores positions.
      if (!isEnabled() || isHidden()) return 0;
      // The model takes the position first because UpdateBar asks it which commands are possible
      // now.
      m_sheet.OnPosition(wParam, lParam);
      UpdateBar();
      update();
      return 0;
    // These changes need a repaint only: the layout stays, and painting draws everything again.
    case UWM_FILTERS_CHANGED:
    case UWM_MARKS_CHANGED:
    case UWM_BEATS_EDITED:
      update();
      return 0;
    case UWM_BAR_COMMAND:
      m_sheet.OnBarCommand(static_cast<int>(wParam));
      update();
      return 0;
    case UWM_BAR_UPDATE:
      UpdateBar();
      return 0;
    case platform::WM_COMMAND:
      OnCommand(static_cast<int>(wParam));
      return 0;
    default:
      return 0;
  }
}

void CViewList::UpdateBar() {
  if (!m_pDoc || !m_pDoc->HasRecord()) return;
  IPaneFrame* pane = nullptr;
  // The nearest ancestor that implements IPaneFrame owns the bar. Without such an ancestor there
  // are no buttons to update.
  for (QWidget* w = parentWidget(); w && !pane; w = w->parentWidget()) pane = dynamic_cast<IPaneFrame*>(w);
  if (!pane) return;
  for (int id : {SheetCommand::SpeedUp, SheetCommand::SpeedDown, SheetCommand::AmplDown, SheetCommand::AmplUp,
                 SheetCommand::PrevSheet, SheetCommand::NextSheet, SheetCommand::GapUp, SheetCommand::GapDown})
    pane->EnableBarButton(id, m_sheet.CommandEnabled(id));
}

void CViewList::OnCommand(int commandId) {
  if (commandId == ID_SHEET_TO_REPORT) {
    if (!m_pDoc || !m_pDoc->HasRecord()) return;
    CDlgAddSheet dlg(window());
    // The dialog starts from the last choice, kept behind pointers that SetSheetChoice may aim
    // outside the view. Both values are written back only on OK, so cancelling leaves them as they
    // were.
    dlg.m_nSheetSize = *m_pSheetChoice;
    dlg.m_nSheetHeight = *m_pSheetHeight;
    dlg.ShowFields();
    if (dlg.exec() != QDialog::Accepted) return;
    *m_pSheetChoice = dlg.m_nSheetSize;
    *m_pSheetHeight = dlg.m_nSheetHeight;
    CopySheetToReport(SheetHeightCm(dlg.m_nSheetSize, dlg.m_nSheetHeight));
  } else if (commandId == ID_MOVE_TO_SHEET_START) {
    if (m_sheet.MoveToSheetStart()) update();
  }
}

bool CViewList::CopySheetToReport(double heightCm) {
  if (!m_pDoc || !m_pDoc->HasRecord()) return false;
  IReportInsert* report = FindReportInsert(this);
  if (!report) return false;
  // The sheet's first frame goes along with the picture, tying it to its place in the record.
  report->InsertPicture(DrawSheetPicture(m_sheet, heightCm), m_sheet.m_nSheetStart);
  report->InsertText("\n");
  return true;
}

QImage CViewList::RenderClient() {
  // At least 1 x 1 pixel, because a QImage with a zero side is null and cannot be painted on.
  QImage image(std::max(1, m_nWidth), std::max(1, m_nHeight), QImage::Format_RGB32);
  CheckScreen();
  QPainter painter(&image);
  DrawContext dc(painter, ImageMetrics(image));
  SheetDrawParams params;
  params.gridTile = &m_bmpGrid;
  params.paper = m_clrBack;
  DrawSheetView(dc, m_sheet, params);
  return image;
}

void CViewList::paintEvent(QPaintEvent*) {
  const QImage frame = RenderClient();
  QPainter painter(this);
  painter.drawImage(0, 0, frame);
}

// A sheet that was hidden ignored the positions: it takes the current one.
void CViewList::showEvent(QShowEvent*) {
  if (m_pDoc) OnDocumentMessage(UWM_POSITION, m_pDoc->m_nCurPos, 0);
}

void CViewList::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint pt = event->position().toPoint();
  m_sheet.m_bDragging = 1;
  // Press and release pass true as the last argument and drag moves pass false. The dragging flag
  // is set before this call and cleared before the one on release.
  m_sheet.SetPosFromPoint(pt.x(), pt.y(), true);
}

void CViewList::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pt = event->position().toPoint();
  if (m_sheet.m_bDragging) {
    m_sheet.SetPosFromPoint(pt.x(), pt.y(), false);
  } else {
    m_sheet.m_ptLastX = pt.x();
    m_sheet.m_ptLastY = pt.y();
  }
}

void CViewList::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint pt = event->position().toPoint();
  m_sheet.m_bDragging = 0;
  m_sheet.SetPosFromPoint(pt.x(), pt.y(), true);
}

void CViewList::keyPressEvent(QKeyEvent* event) {
  using Key = CSheetModel::SheetKey;
  // Keys without a mapping still reach the model, as Other. All of them are accepted below, so
  // none travels on to a parent widget.
  Key key = Key::Other;
  switch (event->key()) {
    case Qt::Key_PageUp: key = Key::PageUp; break;
    case Qt::Key_PageDown: key = Key::PageDown; break;
    case Qt::Key_Left: key = Key::Left; break;
    case Qt::Key_Right: key = Key::Right; break;
    case Qt::Key_Up: key = Key::Up; break;
    case Qt::Key_Down: key = Key::Down; break;
    default: break;
  }
  m_sheet.OnKey(key);
  event->accept();
}

void CViewList::contextMenuEvent(QContextMenuEvent* event) {
  if (!m_pDoc || !m_pDoc->HasRecord() || m_pDoc->m_nDuration == 0) return;
  QMenu menu(this);
  menu.addAction(QString::fromUtf8("Добавить в отчет"))->setData(ID_SHEET_TO_REPORT);
  menu.addSeparator();
  const char* channels[3] = {"Ch1", "Ch2", "Ch3"};
  for (int c = 0; c < 3; ++c) {
    QAction* a = menu.addAction(QString::fromUtf8(channels[c]));
    // The command number carries the channel index: Ch3 gets 32888, and 32888 - 32886 gives index
    // 2 back after the choice.
    a->setData(32886 + c);
    a->setCheckable(true);
    a->setChecked(m_sheet.m_bShowChan[static_cast<std::size_t>(c)] != 0);
  }
  menu.addSeparator();
  menu.addAction(QString::fromUtf8("Переместить в начало листа"))->setData(ID_MOVE_TO_SHEET_START);
  QAction* chosen = menu.exec(event->globalPos());
  if (!chosen) return;
  const int id = chosen->data().toInt();
  if (id >= 32886 && id <= 32888) {
    // At least one channel stays shown.
    auto& shown = m_sheet.m_bShowChan;
    const std::size_t c = static_cast<std::size_t>(id - 32886);
    // A hidden channel can be switched on at any time, a shown one switched off only while another
    // is shown. With Ch1 alone on, choosing Ch1 changes nothing and choosing Ch2 shows both.
    if (!shown[c] || m_sheet.ShownChannels() > 1) shown[c] = shown[c] ? 0 : 1;
    m_sheet.Relayout();
    update();
  } else {
    OnCommand(id);
  }
}
