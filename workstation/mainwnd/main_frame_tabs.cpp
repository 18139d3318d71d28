// Tab switching and worker notices of the main frame.

#include <QToolBar>

#include "workstation/analysis/pq_qt_analysis.h"
#include "workstation/core/program_identity.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/mainwnd/frame_commands.h"
#include "workstation/mainwnd/frame_messages.h"
#include "workstation/mainwnd/main_frame.h"
#include "workstation/mainwnd/hosted_views.h"
#include "workstation/mainwnd/splitter_ratio.h"
#include "workstation/views/bp_view_interface.h"
#include "workstation/views/view_messages.h"
#include "workstation/views/view_graph_pq.h"
#include "workstation/views/view_lenta.h"
#include "workstation/views/view_table.h"

namespace gui = platform::gui;

namespace {

constexpr std::string_view kActivityShab = "Расчет, типы QRS";

// Slot of m_nNavTypeTab for the classifier, S-T and R-R variability tabs;
// -1 for the others.
int NavSlot(int tab) { return tab == kTabClassifier ? 0 : tab == kTabST ? 1 : tab == kTabHRV ? 2 : -1; }

// A default-made place has splitter 0, which MoveStripPane reads as no strip on this tab.
struct StripPlace {
  int splitter = 0;
  int row = 1;
};

// Where the shared strip pane sits on each tab (none on the patient and
// report tabs).
StripPlace StripPlaceOf(int tab) {
  switch (tab) {
    case kTabClassifier: return {kPageClassifier, 1};
    case kTabQrsTypes: return {kPageQrsTypes, 1};
    case kTabST: return {kPageST, 1};
    case kTabPQ: return {kPagePQ, 2};
    case kTabQT: return {kPageQT, 2};
    case kTabHRV: return {kPageHRV, 2};
    case kTabTables: return {kPageTables, 1};
    case kTabBP: return {kPageBP, 1};
    default: return {};
  }
}

}  // namespace

// A height of 0 only hides the ruler pane and sets no size. OnTabChanged passes 0 for the patient
// and report tabs and 18 for the others.
void CMainFrame::SetRulerHeight(int height) {
  if (!m_pRootSplitter) return;
  QWidget* ruler = ObjectWnd(kPaneTimeRuler);
  if (ruler) ruler->setVisible(height > 0);
  if (height > 0) m_pRootSplitter->SetPaneSize(0, height);
}

// A single strip pane serves every tab that has one, so it moves into the splitter of the tab
// being shown. For the P-Q tab StripPlaceOf gives kPagePQ and row 2. For the patient and report
// tabs splitter is 0 and the pane stays where it was.
void CMainFrame::MoveStripPane(int tab) {
  const StripPlace place = StripPlaceOf(tab);
  if (place.splitter == 0) return;
  m_framework.MovePane(kPaneStrip, place.splitter, place.row, 0);
  // The template tab's placeholder row is the strip's own row there.
  if (QWidget* placeholder = ObjectWnd(kPaneQrsTypesStripSlot)) placeholder->setVisible(false);
}

// The classifier, P-Q and HRV zebra panes share one pqBase view, so the pane about to be shown
// must take it over on each switch. The layout is recalculated afterwards because the pane's
// content has just changed.
void CMainFrame::TakeSharedPQ(int paneId) {
  if (auto* pane = dynamic_cast<CViewFRM_Base*>(ObjectWnd(paneId))) {
    pane->Take(m_shared.pqBase);
    pane->RecalcLayout();
  }
}

// Called in two modes. With kTabMayLeave, tab is the one being left, and returning 0 refuses the
// switch. Otherwise tab is the one being entered: the shared views move to it first, then the
// strip's scale, the toolbars and the splitter ratios are set for it.
int CMainFrame::OnTabChanged(int tab, int mode) {
  if (mode == gui::kTabMayLeave) {
    if (tab == kTabPatient) {
      if (!UpdatePatientForm()) return 0;
      m_pDoc->SelectAgeNorms();
    }
    // The mark type is kept separately for three tabs. Leaving the S-T tab stores it in slot 1,
    // and the next entry to that tab puts it back.
    if (const int slot = NavSlot(tab); slot >= 0) m_nNavTypeTab[static_cast<std::size_t>(slot)] = m_pDoc->m_nNavMarkType;
    // This comes after the patient check, so a refused leave does not touch the strip.
    if (m_bStripFull) m_router.Execute(ID_STRIP_FULL);
    return 1;
  }

  m_nCurTab = tab;
  // A stored 0 means nothing was kept for this tab yet, and the document's current mark type then
  // stays.
  if (const int slot = NavSlot(tab); slot >= 0 && m_nNavTypeTab[static_cast<std::size_t>(slot)] != 0)
    m_pDoc->m_nNavMarkType = m_nNavTypeTab[static_cast<std::size_t>(slot)];
  m_nTabCmd = TabToolbarCommands(tab, m_bLiveEcg != 0, Qen7Edition());
  // A tab switch leaves the strip's QRS edit mode (never enters it).
  if (m_shared.lenta) SendToView(m_shared.lenta, UWM_QRS_EDIT_DONE, 0, 0);

  int ruler = 18;
  switch (tab) {
    case kTabPatient:
      ruler = 0;
      break;
    case kTabClassifier:
      MoveStripPane(tab);
      TakeSharedPQ(kPaneClassifierZebra);
      break;
    case kTabQrsTypes:
      MoveStripPane(tab);
      // The row fit needs the strip in this page's splitter, so it follows MoveStripPane.
      if (CSplitterRatio* s = SplitterOf(kPageQrsTypes)) s->ApplyStripRowFit();
      // The list lays out the templates shown now (an edit elsewhere may
      // have changed them).
      SendToView(m_shared.shabList, UWM_SHAB_SELECT, m_pDoc->m_nShabSel, 777);
      break;
    case kTabPQ:
      MoveStripPane(tab);
      TakeSharedPQ(kPanePQZebra);
      break;
    case kTabHRV:
      MoveStripPane(tab);
      TakeSharedPQ(kPaneHRVZebra);
      if (m_shared.pqBase) m_shared.pqBase->show();
      PrepareHrvGraphs();
      break;
    case kTabTables:
      if (auto* table = dynamic_cast<CViewTable*>(ObjectWnd(kPaneTable))) table->UpdateScrollSizes();
      MoveStripPane(tab);
      break;
    case kTabBP:
      if (auto* bp = dynamic_cast<IBpAnalysisView*>(ObjectWnd(kPaneBPGraphLeft))) {
        // The list is refreshed after the calculation so that it shows the new results.
        bp->RaschetAD(true);
        bp->RefreshMeasurementList();
      }
      MoveStripPane(tab);
      if (CSplitterRatio* s = SplitterOf(kPageBP)) {
        // The saved row ratios are used only when their first entry is exactly 1.0. With any other
        // value the strip row is fitted instead.
        if (m_fRatio[7][0] == 1.0f)
          s->ApplyRatioRows(m_fRatio[7]);
        else
          s->ApplyStripRowFit();
      }
      break;
    case kTabReport:
      ruler = 0;
      break;
    default:
      MoveStripPane(tab);
      break;
  }

  if (auto* strip = dynamic_cast<CViewLenta*>(m_shared.lenta)) {
    strip->SetClassLetters(tab == kTabQrsTypes);
    // m_scale has one entry per tab counted from the classifier, which uses index 0. This range
    // test keeps the patient and report tabs from indexing outside it.
    if (tab >= kTabClassifier && tab <= kTabBP) {
      // The analysis runs before RefreshStatText, which would otherwise show the text of an
      // earlier pass.
      if (tab == kTabPQ) RaschetPQ(*m_pDoc);
      if (tab == kTabQT) RaschetQT(*m_pDoc);
      if (tab == kTabPQ || tab == kTabQT)
        if (auto* graph = dynamic_cast<CViewGraphPQ*>(ObjectWnd(tab == kTabPQ ? kPanePQGraph : kPaneQTGraph)))
          graph->RefreshStatText();
      // The strip gets a pointer into the frame's own array, so it has to be pointed at this tab's
      // entry before the scale is applied.
      strip->SetSavedScale(&m_scale[static_cast<std::size_t>(tab - kTabClassifier)]);
      strip->ApplySavedScale();
    }
  }

  FillToolBar(m_wndToolBar, m_nTabCmd);
  m_wndResBar->setVisible(tab == kTabReport);
  m_wndFontBar->setVisible(tab == kTabReport);
  SetRulerHeight(ruler);
  m_wndToolBarBP->setVisible(tab == kTabBP);
  m_wndToolBarReport->setVisible(tab == kTabReport);
  m_wndToolBar->setVisible(tab != kTabBP && tab != kTabReport);

  // Entering the classifier lays out its page alone, and entering any other tab lays out the five
  // pages listed. The QRS types and blood-pressure pages are absent because the switch above has
  // its own sizing for them.
  const std::vector<int> relayout = tab == kTabClassifier
                                        ? std::vector<int>{kPageClassifier}
                                        : std::vector<int>{kPageST, kPagePQ, kPageQT, kPageHRV, kPageTables};
  for (int id : relayout)
    if (CSplitterRatio* s = SplitterOf(id)) s->ApplyRatios();
  if (tab == kTabReport)
    if (QWidget* report = ObjectWnd(kPaneReport)) report->setFocus(Qt::OtherFocusReason);
  return 1;
}

// Handles notices from the workers and the document. A worker's notice carries the generation of
// the run that sent it, and one that differs from the frame's current number comes from a run that
// was stopped or replaced. Such a notice must be dropped, or old results would reach the present
// record. Generation 0 means no run.
std::int64_t CMainFrame::OnWorkerNotify(std::int64_t code, std::int64_t data, const platform::WindowMessage& m) {
  switch (code) {
    case kNotifyPatientChanged:
      ActivateTab(kTabBP);
      break;
    case kNotifyFonDone:
      if (m.generation == 0 || m.generation != m_nFonGeneration) break;  // a stopped refresh
      // The result goes into the document first, since the pause thresholds and the P-Q pass below
      // work on what it holds.
      m_workers->ApplyFonResult(*m_pDoc, m.payload);
      m_pDoc->ApplyPauseThresholds();
      if (m_nCurTab == kTabPQ) {
        // The refresh cleared the P-Q pass: it runs again for the tab shown.
        RaschetPQ(*m_pDoc);
        if (auto* graph = dynamic_cast<CViewGraphPQ*>(ObjectWnd(kPanePQGraph))) graph->RefreshStatText();
        for (int id : {kPanePQZebra, kPanePQGraph})
          if (QWidget* w = ObjectWnd(id)) w->update();
      }
      if (m_nCurTab == kTabHRV)
        if (auto* graphs = dynamic_cast<CViewFRM_HRV_Gr*>(ObjectWnd(kPaneHRVGraphs))) graphs->RecalcGraphs();
      break;
    case kNotifyShabStart:
      if (m.generation != m_nShanlonGeneration || m.generation == 0) break;
      m_strActivity = std::string(kActivityShab);
      // Progress is counted in QRS complexes, so the total is the length of the document's list.
      // With 90000 entries, the position moves from 0 to 90000.
      m_nProgressTotal = static_cast<std::int64_t>(m_pDoc->m_listQRS.size());
      m_nProgressPos = 0;
      m_bTitleDone = 0;
      TitleStep();
      SendToView(m_shared.shabList, UWM_SHAB_SELECT, 1, 12);
      if (m_shared.shabShow) m_shared.shabShow->update();
      break;
    case kNotifyShabProgress:
      if (m.generation != m_nShanlonGeneration || m.generation == 0) break;
      SendToView(m_shared.shabList, UWM_SHAB_SELECT, data, 12);
      m_nProgressPos = data;
      break;
    case kNotifyShabDone:
      // Also sent, without a generation, when the document rebuilds its
      // templates on open.
      if (m.generation != 0) {
        if (m.generation != m_nShanlonGeneration) break;
        m_nProgressPos = static_cast<std::int64_t>(m_pDoc->m_listQRS.size());
        // The run is closed and its generation zeroed before any refresh starts, so later notices
        // with the old number no longer match.
        m_workers->StopRecalcShanlon();
        m_nShanlonGeneration = 0;
        if (m_bRefreshPaused || m_nPendingRefresh != 0) {
          // Refresh requests that arrived during the recalculation are served now, as one run. A
          // pause or bit 2 of the pending value asks for the rhythm part: pending 1 alone starts
          // with argument 1, while 2, 3 or a pause starts with 0. The flags are cleared only after
          // rhythm has been worked out from them.
          const bool rhythm = m_bRefreshPaused || (m_nPendingRefresh & 2);
          m_bRefreshPaused = false;
          m_nPendingRefresh = 0;
          StartFonRefresh(rhythm ? 0 : 1);
        }
      }
      SendToView(m_shared.shabList, UWM_SHAB_SELECT, 0, 10);
      break;
    case kNotifyThreadExit:
      // Only the exit of a run the frame still knows may clear the activity text and progress. A
      // late exit of a replaced run would otherwise wipe the display of its successor.
      if (m.generation == 0 ||
          (m.generation != m_nCalcGeneration && m.generation != m_nShanlonGeneration &&
           m.generation != m_nFonGeneration))
        break;
      if (m.generation == m_nShanlonGeneration) {
        // The recalculation was stopped before its end: the list leaves its
        // progress display.
        m_workers->StopRecalcShanlon();
        m_nShanlonGeneration = 0;
        SendToView(m_shared.shabList, UWM_SHAB_SELECT, 0, 10);
        // A waiting refresh must not be lost because the recalculation was cut short, so it starts
        // here too, always with argument 0.
        if (m_bRefreshPaused || m_nPendingRefresh != 0) {
          m_bRefreshPaused = false;
          m_nPendingRefresh = 0;
          StartFonRefresh(0);
        }
      }
      m_strActivity.clear();
      m_nProgressTotal = 0;
      m_nProgressPos = 0;
      m_bTitleDone = 0;
      TitleStep();
      break;
    case kNotifyReportMade:
      // Making a report counts as reviewing the record, so the "not reviewed" mark is removed from
      // the anamnesis. The form and the search list hold copies of that text and are updated with
      // it.
      if (m_pDoc->m_patient.Anamnesis() == kNotReviewed) {
        m_pDoc->m_patient.SetAnamnesis("");
        RefreshPatientForm();
        NoteRecordInSearchList(false);
      }
      break;
    case kNotifyPatientSaved:
      NoteRecordInSearchList(false);
      break;
    case kNotifyRecordRead:
      // The opened record is entered in the search list before the classifier tab is shown.
      NoteRecordInSearchList(true);
      ActivateTab(kTabClassifier);
      break;
    case kNotifyCloseRecord:
      m_pDoc->SetModifiedFlag(false);
      if (m_pDoc->HasRecord()) {
        // The workers use the document's data, so they stop before it is closed. The analysis tabs
        // are disabled before the patient tab is activated, as they have no record to show.
        StopWorkerThreads();
        m_pDoc->OnCloseDocument();
        DisableAnalysisTabs();
        ActivateTab(kTabPatient);
      }
      // Cleared a second time so that the document ends up unmodified whatever the closing steps
      // did to the flag.
      m_pDoc->SetModifiedFlag(false);
      m_bTitleDone = 0;
      TitleStep();
      break;
    case kNotifyWakeRefresh:
      StartFonRefresh(0);
      break;
    default:
      break;
  }
  return 0;
}

