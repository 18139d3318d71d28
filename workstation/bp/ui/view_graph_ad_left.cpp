/*
 * Shows the document's pressure measurements as stacked pages and keeps the selection, the record
 * position and the two companion panes in step. RaschetAD is the hub: showing the view, several
 * commands and edits in the list panel go through it to renew the study, write the statistics text
 * and request a repaint. Position changes are stored in the document and announced with SyncViews,
 * while OnDocumentMessage answers a position message by selecting the measurement there. Painting
 * gets all this state through PageData.
 */
#include "workstation/bp/ui/view_graph_ad_left.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "platform/gui/font_faces.h"
#include "workstation/bp/bp_editing.h"
#include "workstation/bp/bp_stat_text.h"
#include "workstation/bp/bp_view_model.h"
#include "workstation/bp/ui/bp_measurement_table.h"
#include "workstation/bp/ui/dlg_ad_list.h"
#include "workstation/bp/ui/view_ad_stat_text.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/program_identity.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/views/report_insert.h"
#include "workstation/views/view_registry.h"

using namespace platform::gui;
using namespace bpview;
using platform::gui::CommandUi;

CViewGraphADLeft::CViewGraphADLeft(CQuorvelDoc* doc, QWidget* parent)
    : CViewBase00(doc, parent), m_nPages(Qen7Edition() ? 4 : 5) {
  for (int id : {ID_BP_STEP_PREVIOUS, ID_BP_STEP_NEXT}) {
    OnCommandId(id, [this, id] { StepMeasurement(id); });
    OnUpdateId(id, [this, id](CommandUi& ui) {
      const CBPList* list = m_pDoc ? &m_pDoc->m_listAD : nullptr;
      // The list ends are enough here because the list runs in time order: a first time before the
      // position means there is something to step back to. StepMeasurement still looks for a
      // measurement that is not excluded.
      ui.Enable(list && !list->empty() &&
                (id == ID_BP_STEP_PREVIOUS ? list->front().nTime < m_pDoc->m_nCurPos
                                           : list->back().nTime > m_pDoc->m_nCurPos));
    });
  }
  OnCommandId(ID_BP_RECALC, [this] {
    if (!m_pDoc) return;
    // Clearing only this flag asks for new statistics while the measurement list stays as built.
    m_pDoc->m_bADDone = 0;
    m_nTraceCursor = -1;
    RaschetAD(true);
  });
  OnUpdateId(ID_BP_RECALC, [this](CommandUi& ui) { ui.Enable(m_pDoc && m_pDoc->HasRecord() && !m_pDoc->m_bADDone); });
  OnCommandId(ID_BP_BY_TIME, [this] {
    m_bByTime = !m_bByTime;
    update();
  });
  OnUpdateId(ID_BP_BY_TIME, [this](CommandUi& ui) {
    ui.Enable(m_pDoc && m_pDoc->HasRecord());
    ui.SetCheck(m_bByTime);
  });
  OnCommandId(ID_BP_REBUILD, [this] {
    if (!m_pDoc || !m_pDoc->HasRecord() || m_pDoc->m_hAdfMap == -1) return;
    // Both flags must fall before the call: RaschetAD reads the list flag on entry to decide
    // whether the old selection has to be dropped.
    m_pDoc->m_bADListBuilt = 0;
    m_pDoc->m_bADDone = 0;
    RaschetAD(false);
    RefreshMeasurementList();
    const int row = ListPanel() ? ListPanel()->UpdateExcludeButton() : -1;
    // RefreshMeasurementList loads a trace only when none is loaded, so the row's trace is loaded
    // explicitly for the rebuilt list.
    if (row >= 0) SelectMeasurement(row);
  });
  OnUpdateId(ID_BP_REBUILD, [this](CommandUi& ui) {
    // Only with the memory image mapped: a rebuild without it would replace
    // the stored list by an empty one.
    ui.Enable(m_pDoc && m_pDoc->HasRecord() && m_pDoc->m_hAdfMap != -1);
  });
  OnCommandId(ID_BP_TABLE_TO_REPORT, [this] { InsertMeasurementTable(); });
  OnUpdateId(ID_BP_TABLE_TO_REPORT, [this](CommandUi& ui) {
    ui.Enable(m_pDoc && m_pDoc->HasRecord() && (!m_pDoc->m_listAD.empty() || !m_pDoc->m_strAdfPath.empty()));
  });
}

CViewGraphADLeft::~CViewGraphADLeft() {
  // Pairs with the AddView in OnInitialUpdate; a view that was never added is not removed.
  if (m_bRegistered && m_pDoc) m_pDoc->RemoveView(this);
}

void CViewGraphADLeft::OnInitialUpdate() {
  CViewBase00::OnInitialUpdate();
  m_nLabelW = kLegendWidth;
  m_nPage = 0;
  OnSize(ClientWidth(), height());
  // The flag keeps a repeated initial update from adding the view twice.
  if (m_pDoc && !m_bRegistered) {
    m_pDoc->AddView(this);
    m_bRegistered = true;
  }
}

void CViewGraphADLeft::OnSize(int cx, int cy) {
  CViewBase00::OnSize(cx, cy);
  update();
}

CDlgADList* CViewGraphADLeft::ListPanel() {
  // The companions are the frame's panes beside this view: the first ones
  // of the same document in this window.
  if (!m_pList && window())
    for (CDlgADList* p : window()->findChildren<CDlgADList*>())
      if (p->List()->Document() == m_pDoc) {
        // The guarded pointer turns null when the panel is destroyed, so the next call searches
        // again and connects the callback to the new panel.
        m_pList = p;
        p->SetChangeCallback([this] { OnListChanged(); });
        break;
      }
  return m_pList;
}

CViewADStatText* CViewGraphADLeft::StatTextView() {
  if (!m_pStatText && window()) m_pStatText = window()->findChild<CViewADStatText*>();
  return m_pStatText;
}

void CViewGraphADLeft::showEvent(QShowEvent* event) {
  CViewBase00::showEvent(event);
  // Runs on every showing, not just the first; the document's flags tell what is already done.
  RaschetAD(true);
  RefreshMeasurementList();
}

void CViewGraphADLeft::RaschetAD(bool loadStoredList) {
  if (!m_pDoc || !m_pDoc->HasRecord()) return;
  // Must be read before the calculation, which can build the list; afterwards a fresh list could
  // not be told from an old one.
  const bool wasBuilt = m_pDoc->m_bADListBuilt != 0;
  ::RaschetAD(*m_pDoc, m_study, loadStoredList);
  if (!wasBuilt) {
    // An index into the former list means nothing in a new one, so the selection is found again
    // from the position below.
    m_nSelected = -1;
    RefreshMeasurementList();
  }
  if (m_nSelected >= static_cast<int>(m_pDoc->m_listAD.size())) m_nSelected = -1;
  if (m_nSelected < 0) m_nSelected = MeasurementAtPosition(m_pDoc->m_listAD, m_pDoc->m_nCurPos);
  WriteStatText(m_nPage);
  update();
}

void CViewGraphADLeft::RefreshMeasurementList() {
  CDlgADList* panel = ListPanel();
  if (!panel || !m_pDoc) return;
  panel->FillList();
  const int row = panel->UpdateExcludeButton();
  // A trace already loaded stays: refilling the panel alone must not replace it or move the trace
  // cursor.
  if (row >= 0 && m_study.nLoadedIndex < 0) SelectMeasurement(row);
}

void CViewGraphADLeft::OnListChanged() {
  RaschetAD(true);
  update();
}

void CViewGraphADLeft::SelectMeasurement(int index) {
  if (!m_pDoc || index < 0 || index >= static_cast<int>(m_pDoc->m_listAD.size())) return;
  // The selection moves even when no trace can be loaded; the cursor and the published curve then
  // keep their former values.
  m_nSelected = index;
  if (SelectMeasurementTrace(*m_pDoc, m_study, static_cast<std::size_t>(index))) {
    // A trace of 1500 samples puts the cursor at 1400, one of 60 samples at 0.
    m_nTraceCursor = std::max(0, static_cast<int>(m_study.trace.size()) - 100);
    PublishCurve();
  }
  update();
}

void CViewGraphADLeft::PublishCurve() {
  // The export of the BP values dumps the trace shown here.
  m_pDoc->m_bpCurve = m_study.trace;
  m_pDoc->m_nBpCurveMeasurement = m_study.nLoadedIndex;
}

void CViewGraphADLeft::StepMeasurement(int command) {
  if (!m_pDoc || !m_pDoc->HasRecord() || (command != ID_BP_STEP_PREVIOUS && command != ID_BP_STEP_NEXT)) return;
  const CBPList& list = m_pDoc->m_listAD;
  const std::optional<std::size_t> found = command == ID_BP_STEP_NEXT
                                               ? NextValidMeasurement(list, m_pDoc->m_nCurPos)
                                               : PreviousValidMeasurement(list, m_pDoc->m_nCurPos);
  // With no valid measurement on that side, the position and the selection stay as they are.
  if (!found) return;
  const int index = static_cast<int>(*found);
  if (CDlgADList* panel = ListPanel()) {
    panel->SelectMeasurement(index);  // moves the position and tells the views
  } else {
    m_pDoc->m_nCurPos = list[*found].nTime;
    m_pDoc->SyncViews();
  }
  SelectMeasurement(index);
}

void CViewGraphADLeft::SelectPage(int page) {
  // Choosing the current page again returns here, so text the user has added survives such a
  // click.
  if (page < 0 || page >= m_nPages || page == m_nPage) return;
  m_nPage = page;
  WriteStatText(page);
  update();
}

void CViewGraphADLeft::WriteStatText(int page) {
  CViewADStatText* text = StatTextView();
  if (!text || !m_pDoc) return;
  BpTextSource src;
  // Only a pointer to the view's own study is passed; it is used within this call.
  src.analysis = &m_study.analysis;
  src.norm = m_pDoc->m_adNorm;
  src.recordStart = m_pDoc->m_timeStart;
  src.bNightDefined = m_pDoc->NightInRecord();
  src.messages = CatalogueMessages();
  // Until the statistics are done the pane is emptied, so no figures of an earlier state remain.
  std::string stat = m_pDoc->m_bADDone ? BpStatText(src, page) : std::string();
  if (page == 2) {
    // The cosinor rows' labels pass different numbers of tab stops; their
    // values are put at one stop.
    const auto width = platform::gui::TextWidthIn(text->font());
    stat = AlignSecondColumn(stat, {width, text->tabStopDistance(), width(" ")});
  }
  text->SetStatText(stat);
}

void CViewGraphADLeft::InsertMeasurementTable() {
  if (!m_pDoc || !m_pDoc->HasRecord()) return;
  // The command is also enabled for an empty list with a stored file path, so the list is brought
  // up to date before it is tested for being empty.
  RaschetAD(true);
  if (m_pDoc->m_listAD.empty()) return;
  IReportInsert* report = FindReportInsert(this);
  if (!report) return;
  const std::string rtf = BuildMeasurementTableRtf(m_pDoc->m_listAD, m_pDoc->m_timeStart, CatalogueMessages()(211));
  if (!rtf.empty()) report->InsertRtf(rtf);
}

std::int64_t CViewGraphADLeft::OnDocumentMessage(std::uint32_t code, std::int64_t, std::int64_t) {
  if (code == UWM_POSITION && m_pDoc && m_pDoc->HasRecord() && !m_pDoc->m_listAD.empty()) {
    // The position gives a first choice; a row reported by the panel then overrides it and also
    // loads that measurement's trace.
    m_nSelected = MeasurementAtPosition(m_pDoc->m_listAD, m_pDoc->m_nCurPos);
    const int row = ListPanel() ? ListPanel()->UpdateExcludeButton() : -1;
    if (row >= 0) SelectMeasurement(row);
    update();
  }
  return 0;
}

BpPageData CViewGraphADLeft::PageData() const {
  BpPageData d;
  // Document and study are passed as pointers, so the result must not outlive the view.
  d.doc = m_pDoc;
  d.study = &m_study;
  d.selected = m_nSelected;
  d.traceCursor = m_nTraceCursor;
  d.byTime = m_bByTime;
  d.colors = Colors();
  d.messages = CatalogueMessages();
  return d;
}

QImage CViewGraphADLeft::RenderClient() {
  // At least one pixel each way, because a QImage of zero size is null and cannot be painted on.
  QImage image(std::max(1, m_nWidth), std::max(1, m_nHeight), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawContext dc(painter, ImageMetrics(image));
  DrawGraphAD(dc, PageData(), m_nWidth, m_nHeight, m_nPage, m_nPages);
  return image;
}

void CViewGraphADLeft::paintEvent(QPaintEvent*) {
  const QImage image = RenderClient();
  QPainter painter(this);
  painter.drawImage(0, 0, image);
}

void CViewGraphADLeft::SetPositionFromX(int x) {
  if (!m_pDoc || !m_pDoc->HasRecord() || m_pDoc->m_listAD.empty()) return;
  const int drawW = std::max(1, m_nWidth - kLegendWidth - 4);
  // Maps pixels right of the legend to samples: with drawW 800 and 1,600,000 samples, 200 pixels
  // give 400,000. Dragging outside the area is held at the record's start or end.
  const SampleIndex pos = std::clamp<SampleIndex>(
      static_cast<SampleIndex>(x - kLegendWidth) * m_pDoc->m_nSamples / drawW, 0, m_pDoc->m_nSamples);
  const SampleIndex previous = m_pDoc->m_nCurPos;
  m_pDoc->m_nCurPos = pos;
  // Mouse moves within the same sample do not trouble the other views.
  if (pos != previous) m_pDoc->SyncViews();
}

void CViewGraphADLeft::SetTraceCursorFromX(int x) {
  const int len = static_cast<int>(m_study.trace.size());
  // A shorter trace would make the upper limit below negative, which std::clamp does not allow.
  if (len < 20) return;
  const int drawW = std::max(1, m_nWidth - kLegendWidth - 4);
  // With 2000 samples, drawW 1000 and 300 pixels past kSignalX the cursor is 600; far to the right
  // it stops at 1980, leaving 20 samples after it.
  m_nTraceCursor = std::clamp((x - kSignalX) * len / drawW, 0, len - 20);
  update();
}

void CViewGraphADLeft::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_pDoc || m_pDoc->m_listAD.empty()) return;
  const int x = event->position().toPoint().x(), y = event->position().toPoint().y();
  // Laid out once for the page shown at the click, so a page change inside the loop below does not
  // shift the bands being tested.
  const std::vector<Band> bands = LayoutPages(m_nHeight, m_nPages, m_nPage);
  if (x <= kTabStripWidth) {
    for (int p = 0; p < m_nPages; ++p)
      if (y >= bands[static_cast<std::size_t>(p)].top &&
          y < bands[static_cast<std::size_t>(p)].top + bands[static_cast<std::size_t>(p)].height)
        SelectPage(p);
    return;
  }
  if (x <= kLegendWidth) return;
  if (y < bands[kPageHistograms].top) {
    m_nDragMode = 0;
    SetPositionFromX(x);
  } else if (m_nPages > kPageSignal && m_nPage == kPageSignal && y >= bands[kPageSignal].top) {
    m_nDragMode = 4;
    SetTraceCursorFromX(x);
  }
}

void CViewGraphADLeft::mouseMoveEvent(QMouseEvent* event) {
  const int x = event->position().toPoint().x();
  // Mode -1 matches neither test, so a move that began in the tab strip or legend has no effect.
  if (m_nDragMode == 0) SetPositionFromX(x);
  if (m_nDragMode == 4) SetTraceCursorFromX(x);
}

void CViewGraphADLeft::mouseReleaseEvent(QMouseEvent* event) {
  const int mode = m_nDragMode;
  // The drag ends before its last point is applied, so views answering the position change find no
  // drag in progress.
  m_nDragMode = -1;
  if (mode == 0) SetPositionFromX(event->position().toPoint().x());
  if (mode == 4) SetTraceCursorFromX(event->position().toPoint().x());
}

void RegisterBpViews(ViewRegistry& registry) {
  registry.Register("CViewGraphADLeft", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    auto* view = new CViewGraphADLeft(&doc, parent);
    // The factory does the initial update itself, since that is where the view joins the document.
    view->OnInitialUpdate();
    return view;
  });
  registry.Register("CDlgADList", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    return new CDlgADList(&doc, parent);
  });
  // The document is not needed: the analysis view finds this pane through their common window and
  // fills it.
  registry.Register("CViewADStatText", [](CQuorvelDoc&, QWidget* parent) -> QWidget* {
    return new CViewADStatText(parent);
  });
}
