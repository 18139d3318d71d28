/*
 * Shows the scrolling strip of the record and connects it to the mouse, the keys, the document and
 * the frame. The strip model m_strip holds the window, scale, selection, pending mark and caliper;
 * the view turns events, document messages and commands into calls on it and then repaints.
 * Painting has two layers: RenderCache draws the strip into m_cache when it is dirty, and
 * RenderClient lays the caliper over a copy. Changes to the strip's picture therefore go through
 * Invalidate, while caliper moves need only update. Requests to the frame go through m_host.
 */
#include "workstation/views/view_lenta.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMap>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "platform/gui/picture.h"
#include "workstation/report/report_texts.h"
#include "workstation/views/dlg_fragment_format.h"
#include "workstation/views/dlg_qrs_type.h"
#include "workstation/views/fragment_picture.h"
#include "workstation/views/report_insert.h"

#include "workstation/core/doc_messages.h"
#include "workstation/views/strip_renderer.h"
#include "workstation/views/view_messages.h"
#include "workstation/views/view_shab.h"

using namespace platform::gui;

CViewLenta::CViewLenta(CQuorvelDoc* doc, QWidget* parent)
    : CViewBaseMM(doc, parent), m_strip(*this), m_timers([this](int id) { OnTimer(id); }, this) {
  m_strip.SetSelf(this);
  m_strip.SetHost(m_host);
  // Move events are needed with no button down too, because mouseMoveEvent updates the QRS
  // information under the pointer.
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
}

CViewLenta::~CViewLenta() {
  // The timer callback captures this view, so the timers stop before anything else is taken down.
  m_timers.KillAll();
  if (m_bRegistered && m_pDoc) m_pDoc->RemoveView(this);
}

void CViewLenta::SetHost(IStripHost* host) {
  // A null host is replaced by m_noHost, which is why m_host is used without null checks. The
  // strip must get the same pointer.
  m_host = host ? host : &m_noHost;
  m_strip.SetHost(m_host);
}

void CViewLenta::OnInitialUpdate() {
  CViewBaseMM::OnInitialUpdate();
  UpdateScrollSizes();
  m_host->OnCaliper(0, -1);
  m_timers.SetTimer(IDT_WIDTH_POLL, 2000);
  if (m_pDoc && !m_bRegistered) {
    m_pDoc->AddView(this);
    m_bRegistered = true;
  }
}

void CViewLenta::UpdateScrollSizes() {
  SetScrollSizes(m_strip.UpdateScrollSizes());
  // The view keeps its own copy of the scale, refreshed here whenever the strip may have changed
  // it.
  m_nPxPerMv = m_strip.m_nPxPerMv;
}

// The window is recalculated and the strip rebuilt only when the drawing width changes; a change
// of height alone just repaints. The old width is saved first because the base call updates it.
void CViewLenta::OnSize(int cx, int cy) {
  m_strip.ClearMeasure();
  const int oldDrawW = m_nDrawW;
  CViewBase00::OnSize(cx, cy);
  if (m_nDrawW != oldDrawW) {
    const SampleIndex oldLen = m_strip.m_nLen;
    m_strip.m_nLen = m_strip.CalcWindowSamples();
    // A strip that had no width yet centres its first window on the
    // position it was given.
    if (oldLen <= 0) m_strip.m_nStart = m_strip.m_nLastPos - m_strip.m_nLen / 2;
    if (m_pDoc) m_strip.BuildStrip();
  }
  // One wheel step is 1/32 of the window: 100 samples for a window of 3200.
  m_nWheelStep = static_cast<int>(m_strip.m_nLen / 32);
  Invalidate();
}

void CViewLenta::OnScrolled() {
  m_strip.ClearMeasure();
  Invalidate();
}

bool CViewLenta::OnMouseWheel(int zDelta) {
  // The wheel either moves the record position or scrolls the strip vertically by three line
  // steps. The result is true in the first case, even without a record.
  if (WheelMovesPosition(zDelta, m_nScrollY, m_nTotalH, m_nHeight)) {
    if (m_pDoc && m_pDoc->HasRecord()) MovePositionByWheel(*m_pDoc, zDelta, m_nWheelStep);
    return true;
  }
  m_strip.ClearMeasure();
  ScrollTo(m_nScrollY + (zDelta > 0 ? -3 : 3) * m_nLineStep);
  return false;
}

void CViewLenta::BuildStrip() {
  m_strip.BuildStrip();
  Invalidate();
}

void CViewLenta::ApplySavedScale() {
  m_strip.ApplySavedScale();
  AfterWindowChange();
}

// The wheel step follows the window; the first WM_SIZE comes before any
// record is shown, so setting it only there would leave a dead wheel.
void CViewLenta::AfterWindowChange() {
  UpdateScrollSizes();
  m_nWheelStep = static_cast<int>(m_strip.m_nLen / 32);
  Invalidate();
}

void CViewLenta::ClearMeasure() {
  m_strip.ClearMeasure();
  // The caliper is not part of the cache, so a plain repaint removes it.
  update();
}

void CViewLenta::OnBarCommand(int id, int lParam) {
  m_strip.OnBarCommand(id, lParam);
  AfterWindowChange();
}

void CViewLenta::OnBarUpdate() { m_host->UpdateBar(m_strip.BarUpdate()); }

void CViewLenta::OnTimer(int id) {
  if (id == IDT_WIDTH_POLL) {
    // Polled every 2 seconds, this picks up a client width that differs from the one last laid
    // out.
    if (ClientWidth() != m_nWidth) {
      OnSize(ClientWidth(), height());
      Invalidate();
    }
  } else if (id == IDT_DEFERRED_REFRESH) {
    // The timer is stopped first, which makes the refresh run once per request and leaves alone a
    // timer set again during the call.
    m_timers.KillTimer(IDT_DEFERRED_REFRESH);
    m_host->StartFonRefresh(0);
  }
}

std::int64_t CViewLenta::OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) {
  switch (code) {
    case UWM_POSITION:
      // The strip reports whether its window changed; if it did not, scroll sizes and cache stay
      // as they are.
      if (m_strip.OnPosition(wParam, lParam)) AfterWindowChange();
      return 0;
    case UWM_FILTERS_CHANGED:
      // No rebuild takes place while the host runs a live check.
      if (!m_host->LiveCheckRunning()) BuildStrip();
      return 0;
    case UWM_BAR_COMMAND:
      OnBarCommand(static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case UWM_BAR_UPDATE:
      OnBarUpdate();
      return 0;
    case UWM_BEATS_ADDED:
      // Emptied lists leave copies of beats that are gone.
      if (lParam == kBeatsEmptied)
        BuildStrip();
      else if (m_strip.OnBeatsAdded())
        Invalidate();
      return 0;
    case UWM_QRS_EDIT_DONE:
      LeaveEditMode();
      return 0;
    case platform::WM_COMMAND:
      OnCommand(static_cast<int>(wParam));
      return 0;
    case UWM_MARKS_CHANGED:
      BuildStrip();
      return 0;
    case UWM_BEATS_EDITED:
      // Removed beats need a rebuild at once; every beat edit also starts the deferred refresh,
      // which hands the work to the host later.
      if (lParam == kBeatsRemoved) BuildStrip();
      StartDeferredRefresh(static_cast<int>(wParam));
      return 0;
    case UWM_MARK_TYPES_CHANGED:
      BuildStrip();
      return 0;
    // The message carries the start in wParam and the duration, not the end, in lParam.
    case UWM_SELECT_RANGE: {
      MarkRecord selection;
      selection.nType = kSelectionRange;
      selection.nStart = static_cast<std::int32_t>(wParam);
      selection.nDur = static_cast<std::int32_t>(lParam);
      SetSelection(selection);
      return 0;
    }
    default:
      return 0;
  }
}

void CViewLenta::SetSelection(const MarkRecord& selection) {
  m_strip.m_sel = selection;
  Invalidate();
}

void CViewLenta::SetPendingMark(const MarkRecord& pending) {
  m_strip.m_pending = pending;
  // A mark of type 0 stands for no mark, and the flag has to follow it.
  m_strip.m_bNoPending = pending.nType == 0 ? 1 : 0;
}

// Menu choices, arrow keys and document messages all arrive here. A command whose condition fails,
// such as deletion without a document, falls through and does nothing.
void CViewLenta::OnCommand(int commandId) {
  if (commandId >= StripCommand::First && commandId <= StripCommand::Last) {
    OnBarCommand(commandId, 0);
    OnBarUpdate();
  } else if (commandId == ID_QRS_INFO_PANEL) {
    m_host->ToggleQrsInfo();
    Invalidate();
  } else if (commandId == ID_QRS_EDIT) {
    ToggleEditMode();
  } else if (commandId == ID_CANCEL_MARK) {
    m_strip.CancelPendingMark();
  } else if (commandId >= kSetMarkCommandBase && commandId < kSetMarkCommandBase + kMarkTypeCount) {
    // The mark type is the offset from the command base, so base + 3 sets type 3.
    if (m_strip.OnMarkType(commandId - kSetMarkCommandBase)) Invalidate();
  } else if (commandId == ID_DELETE_EVENT && m_pDoc) {
    // A plain dragged range has type kSelectionRange and is not a stored mark, so only higher
    // types are deleted. The selection is cleared before the rebuild because its mark is gone.
    if (m_strip.m_sel.nType > kSelectionRange && m_pDoc->DeleteMark(m_strip.m_sel)) {
      m_strip.m_sel = MarkRecord{};
      BuildStrip();
    }
  } else if (commandId == ID_ADD_FRAGMENT) {
    OnAddFragmentToReport();
  } else if (commandId == ID_FIND_QRS_TEMPLATE && m_pDoc && m_pDoc->HasRecord()) {
    SelectTemplateOfSample(*m_pDoc, m_strip.m_nMenuPos, [this] { m_host->SendFrameCommand(ID_FIND_QRS_TEMPLATE); });
  } else if (commandId == ID_MARK_ARTEFACT && m_pDoc) {
    if (const std::optional<MarkRecord> pending = m_pDoc->ArtefactMarkFor(m_strip.m_sel)) {
      // A range to set at once, as from the menu opened on a dragged range.
      m_strip.m_pending = *pending;
      m_strip.m_bNoPending = 1;
      // Calling this method again sends the artefact through the same branch as a mark type chosen
      // from the menu.
      OnCommand(kSetMarkCommandBase + MarkType::Artefact);
    }
  }
}

void CViewLenta::ToggleEditMode() {
  // The dialog is created at first use and afterwards only shown or hidden. Its size is adjusted
  // before the move, which needs the final width.
  if (!m_pDlgQrs) {
    QWidget* frame = window();
    m_pDlgQrs = new CDlgQRSType(this, frame);
    m_pDlgQrs->adjustSize();
    // Right edge 100 pixels left of the frame's, top at the frame's top.
    const QRect f = frame->frameGeometry();
    m_pDlgQrs->move(f.right() - 100 - m_pDlgQrs->width(), f.top());
  }
  m_strip.m_bEditQrs = m_strip.m_bEditQrs ? 0 : 1;
  m_pDlgQrs->setVisible(m_strip.m_bEditQrs != 0);
}

void CViewLenta::LeaveEditMode() {
  m_strip.m_bEditQrs = 0;
  if (m_pDlgQrs) m_pDlgQrs->hide();
}

// The strip must know the clicked sample before ContextMenuEntries is asked for the entries.
void CViewLenta::PrepareContextMenu(QPoint client) { m_strip.OpenContextMenu(m_strip.SampleAtX(client.x())); }

void CViewLenta::contextMenuEvent(QContextMenuEvent* event) {
  if (!m_pDoc || !m_pDoc->HasRecord() || m_pDoc->m_nDuration == 0) return;
  PrepareContextMenu(event->pos());
  const auto entries =
      m_strip.ContextMenuEntries(m_pDlgQrs && m_pDlgQrs->isVisible(), m_host->QrsInfoShown());
  QMenu menu(this);
  QMap<QString, QMenu*> submenus;
  for (const CStripModel::MenuEntry& e : entries) {
    QMenu* into = &menu;
    if (!e.submenu.empty()) {
      const QString title = QString::fromStdString(e.submenu);
      // The first entry with a given submenu title creates the submenu at that place in the menu;
      // later entries with the same title join it.
      if (!submenus.contains(title)) submenus[title] = menu.addMenu(title);
      into = submenus[title];
    }
    if (e.id == 0) {
      into->addSeparator();
      continue;
    }
    QAction* a = into->addAction(QString::fromStdString(e.text));
    a->setData(e.id);
    a->setEnabled(e.enabled);
    // Only checked entries are made checkable, so the others appear as plain commands.
    a->setCheckable(e.checked);
    a->setChecked(e.checked);
  }
  // exec returns null when the menu is dismissed, and then no command runs.
  if (QAction* chosen = menu.exec(event->globalPos())) OnCommand(chosen->data().toInt());
}

void CViewLenta::OnAddFragmentToReport() {
  if (!m_pDoc || !m_pDoc->HasRecord()) return;
  CDlgFragmentFormat dlg(m_pDoc->m_strLeadName, ReportPhraseTree(), window());
  dlg.m_bLead = m_frag.channels;
  dlg.m_bContext = m_frag.context;
  dlg.m_nContextLead = m_frag.contextLead;
  dlg.m_strComment = m_frag.caption;
  // The other fields start from the last accepted choice in m_frag, but QRS marking starts
  // switched off each time and is offered only from speed index 2 up.
  dlg.m_bQrsMarking = 0;
  dlg.m_bQrsMarkingAllowed = m_strip.m_nSpeed >= 2 ? 1 : 0;
  if (dlg.exec() != QDialog::Accepted) return;
  // Cancelling or choosing no lead returns before m_frag is written, so the earlier choice
  // survives.
  if (!dlg.m_bLead[0] && !dlg.m_bLead[1] && !dlg.m_bLead[2]) return;
  m_frag.channels = dlg.m_bLead;
  m_frag.context = dlg.m_bContext;
  m_frag.contextLead = dlg.m_nContextLead;
  m_frag.qrsMarking = dlg.m_bQrsMarking;
  m_frag.caption = dlg.m_strComment;
  AddFragmentToReport(m_frag);
}

// Returns false, with nothing inserted, when there is no record, no lead chosen, no report to
// insert into or an empty picture.
bool CViewLenta::AddFragmentToReport(const FragmentOptions& options) {
  if (!m_pDoc || !m_pDoc->HasRecord()) return false;
  if (!options.channels[0] && !options.channels[1] && !options.channels[2]) return false;
  IReportInsert* report = FindReportInsert(this);
  if (!report) return false;
  // The stretch around the current position at the strip's scale.
  FragmentRequest request;
  request.leads = options.channels;
  request.context = options.context;
  request.contextLead = options.contextLead;
  request.qrsMarking = options.qrsMarking;
  request.speed = m_strip.m_nSpeed;
  request.gain = m_strip.m_nAmpl;
  request.centre = m_pDoc->m_nCurPos;
  const platform::gui::Picture picture = DrawFragmentPicture(*m_pDoc, request);
  if (picture.IsEmpty()) return false;
  // The layout is worked out from the same request as the picture, so the start passed along
  // matches what was drawn. The sample buffer covers three channels: 3000000 values make 1000000
  // positions.
  const FragmentLayout layout = LayoutFragment(request, static_cast<SampleIndex>(m_pDoc->Samples().size() / 3),
                                               m_pDoc->m_nAdcPerMv);
  report->InsertPicture(picture, layout.start);
  report->InsertText("\n");
  // The caption's "<key>" references become their long phrases.
  const std::string caption = report::MakeFragmentText(options.caption, m_pDoc->m_listPhrases);
  if (!caption.empty()) report->InsertText(caption + "\n\n");
  return true;
}

// ---- painting ---------------------------------------------------------------------

void CViewLenta::Invalidate() {
  // The flag makes the next RenderClient redraw the strip; update alone would show the cached one
  // again.
  m_bDirty = true;
  update();
}

void CViewLenta::RenderCache() {
  const QSize size(std::max(1, m_nWidth), std::max(1, m_nHeight));
  if (m_cache.size() != size) m_cache = QImage(size, QImage::Format_RGB32);
  CheckScreen();
  QPainter painter(&m_cache);
  DrawContext dc(painter, ImageMetrics(m_cache));
  StripDrawParams params;
  params.scrollY = m_nScrollY;
  params.infoShown = m_host->QrsInfoShown();
  params.activeTab = m_host->ActiveTab();
  params.splitterDrag = m_host->SplitterDragging();
  params.colors = Colors();
  params.gridTile = &m_bmpGrid;
  params.paper = m_clrBack;
  DrawStrip(dc, m_strip, params);
  m_bDirty = false;
}

QImage CViewLenta::RenderClient() {
  if (m_bDirty || m_cache.size() != QSize(std::max(1, m_nWidth), std::max(1, m_nHeight))) RenderCache();
  // The caliper goes onto a copy, so it never enters the cache and dragging it does not redraw the
  // strip.
  QImage frame = m_cache.copy();
  QPainter painter(&frame);
  DrawContext dc(painter, ImageMetrics(frame));
  // The caliper stays until it is cleared (a new position, a command, a size).
  DrawStripCaliper(dc, m_strip, m_nScrollY);
  return frame;
}

void CViewLenta::paintEvent(QPaintEvent*) {
  const QImage frame = RenderClient();
  QPainter painter(this);
  painter.drawImage(0, 0, frame);
}

// ---- pointer and keys ---------------------------------------------------------------

void CViewLenta::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_pDoc || !m_pDoc->HasRecord()) return;
  const QPoint pt = event->position().toPoint();
  // Channel tops and the caliper use strip coordinates, so the scroll offset is added: y = 50
  // scrolled by 200 is 250. The information box is tested with the unscrolled y.
  const int cy = pt.y() + m_nScrollY;
  m_strip.m_caliper = {pt.x(), cy, pt.x(), cy};
  if (m_strip.InInfoBox(pt.x(), pt.y())) {
    m_host->ToggleQrsInfo();
    Invalidate();
    return;
  }
  // A click on a lead's label toggles that lead; one between the label bands goes on to the tests
  // below.
  if (pt.x() < m_nLabelW) {
    for (int i = 0; i < 3; ++i) {
      if (m_strip.ChannelTop(i) < cy && cy < m_strip.ChannelTop(i) + m_strip.m_nPxPerMv) {
        // The lead is toggled on screen even when the profile cannot be
        // written; only its state at the next start is lost then.
        static_cast<void>(m_pDoc->ToggleLeadShown(i));
        Invalidate();
        return;
      }
    }
  }
  if (m_strip.m_bEditQrs) {
    const int action = m_pDlgQrs ? m_pDlgQrs->Action() : CStripModel::kQrsChangeType;
    const int choice = m_pDlgQrs ? m_pDlgQrs->ClassChoice() : 0;
    m_strip.EditQrsAtPoint(pt.x(), action, choice);
    return;
  }
  // Reached only when no earlier target took the press, so toggling a lead or editing a beat never
  // starts a drag.
  m_bCaptured = true;
  Invalidate();
}

void CViewLenta::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pt = event->position().toPoint();
  m_strip.UpdateQrsInfo(pt.x());
  m_ptMouse = pt;
  if (!m_bCaptured) return;
  // Elements 0 and 1 keep the pressed point; only the far end follows the pointer.
  m_strip.m_caliper[2] = pt.x();
  m_strip.m_caliper[3] = pt.y() + m_nScrollY;
  const auto [uv, ms] = m_strip.CaliperReadout();
  m_host->OnCaliper(uv, ms);
  update();
}

void CViewLenta::mouseReleaseEvent(QMouseEvent* event) {
  // The second release of a double click is ignored here, because mouseDoubleClickEvent does not
  // set the capture.
  if (event->button() != Qt::LeftButton || !m_bCaptured) return;
  m_bCaptured = false;
  if (m_strip.SelectDraggedRange(m_strip.m_caliper[0], event->position().toPoint().x())) Invalidate();
  update();
}

void CViewLenta::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (m_strip.SelectMarkAt(event->position().toPoint().x())) Invalidate();
}

void CViewLenta::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Delete: m_host->SendFrameCommand(ID_DELETE_EVENT); break;
    case Qt::Key_Right: OnCommand(StripCommand::NextMark); break;
    case Qt::Key_Left: OnCommand(StripCommand::PrevMark); break;
    default: break;
  }
  // Every key is accepted, handled or not, so none is passed on to the parent widget.
  event->accept();
}
