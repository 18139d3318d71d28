// The frame's commands of the graph and table tabs: the HRV periods and
// panes, the interval strips of the zebra panes, the hourly tables'
// report tables and spreadsheet export.

#include <QApplication>

#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/mainwnd/dlg_interval.h"
#include "workstation/mainwnd/frame_command_rules.h"
#include "workstation/mainwnd/hosted_views.h"
#include "workstation/mainwnd/main_frame.h"
#include "workstation/report/ui/view_report.h"
#include "workstation/views/view_graph_hrv.h"
#include "workstation/views/view_graph_pq.h"
#include "workstation/views/view_graph_st.h"
#include "workstation/views/view_table.h"
#include "workstation/views/view_zebra_hrv.h"

namespace gui = platform::gui;

namespace {

constexpr int ID_ADD_TABLES = 32796;
constexpr int ID_HRV_TIME_GROUP = 33945, ID_HRV_STAT_GROUP = 33946, ID_HRV_FREQ_GROUP = 33947;
constexpr int ID_HRV_ONE_GRAPH = 33948;
constexpr int ID_SHOW_RHYTHMOGRAM = 33957;
constexpr int ID_SHOW_INTERVALOGRAM = 33965;

}  // namespace

CViewGraphH* CMainFrame::ActiveHrvGraph() const {
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (auto* g = dynamic_cast<CViewGraphH*>(w)) return g;
  return nullptr;
}

void CMainFrame::PrepareHrvGraphs() {
  auto* pane = dynamic_cast<CViewFRM_HRV_Gr*>(ObjectWnd(kPaneHRVGraphs));
  if (!pane) return;
  for (QWidget* v : {pane->View(), pane->SecondGraph()})
    if (auto* g = dynamic_cast<CViewGraphH*>(v))
      g->m_askInterval = [this] {
        CDlgInterval dlg(*m_pDoc, this);
        return dlg.exec() == QDialog::Accepted;
      };
  pane->TakeZebraScales();
  pane->RecalcGraphs();
}

std::vector<gui::Picture> CMainFrame::HrvReportGraphs() {
  auto* pane = dynamic_cast<CViewFRM_HRV_Gr*>(ObjectWnd(kPaneHRVGraphs));
  auto* graph = pane ? dynamic_cast<CViewGraphH*>(pane->View()) : nullptr;
  if (!graph || !m_pDoc->HasRecord()) return {};
  PrepareHrvGraphs();
  return graph->ReportGraphs();
}

void CMainFrame::RegisterGraphCommands() {
  const auto needRecord = [this](gui::CommandUi& ui) { ui.Enable(m_pDoc->HasRecord()); };
  const auto table = [this] { return dynamic_cast<CViewTable*>(ObjectWnd(kPaneTable)); };

  OnCommandId(ID_EXPORT_EXCEL, [table] {
    if (CViewTable* t = table()) t->ExportToExcel();
  });
  OnUpdateId(ID_EXPORT_EXCEL, [this](gui::CommandUi& ui) { ui.Enable(m_pDoc->OnUpdateExport(ID_EXPORT_EXCEL)); });
  OnCommandId(ID_ADD_TABLES, [this, table] {
    CViewTable* t = table();
    if (!t || !m_pDoc->HasRecord()) return;
    t->m_bAskTables = 1;
    t->ChooseTables();
  });
  OnUpdateId(ID_ADD_TABLES, needRecord);

  // "Переход по выделенному": on the P-Q and Q-T tabs the time selected in
  // the graphs' statistics, elsewhere the report's selection.
  const auto statGraph = [this]() -> CViewGraphPQ* {
    if (m_nCurTab == kTabPQ) return dynamic_cast<CViewGraphPQ*>(ObjectWnd(kPanePQGraph));
    if (m_nCurTab == kTabQT) return dynamic_cast<CViewGraphPQ*>(ObjectWnd(kPaneQTGraph));
    return nullptr;
  };
  OnCommandId(ID_GO_TO_SELECTED, [this, statGraph] {
    if (CViewGraphPQ* g = statGraph()) {
      std::string text = g->SelectedText();
      if (GoToSelectionUsable(text) && m_pDoc->HasRecord()) m_pDoc->ParseDateTime(text);
      return;
    }
    SendToReportView(ID_GO_TO_SELECTED);
  });
  OnUpdateId(ID_GO_TO_SELECTED, [this, statGraph](gui::CommandUi& ui) {
    if (CViewGraphPQ* g = statGraph()) return ui.Enable(GoToSelectionUsable(g->SelectedText()));
    CQuorvelView* v = ReportView();
    ui.Enable(v != nullptr && v->textCursor().hasSelection());
  });

  // Jumps to the extremes of the S-T tab's selected trend.
  for (int id : {ID_GO_MIN_VALUE, ID_GO_MAX_VALUE}) {
    OnCommandId(id, [this, id] {
      if (auto* st = dynamic_cast<CViewGraph2*>(ObjectWnd(kPaneSTGraph))) st->OnCommand(id);
    });
    OnUpdateId(id, [this](gui::CommandUi& ui) { ui.Enable(m_pDoc->HasRecord() && !CalculationRunning()); });
  }

  // The HRV zebra's index groups.
  const std::pair<int, int> groups[] = {{ID_HRV_TIME_GROUP, 1}, {ID_HRV_STAT_GROUP, 11}, {ID_HRV_FREQ_GROUP, 5}};
  for (const auto& [id, row] : groups) {
    OnCommandId(id, [this, row = row] {
      auto* zebra = dynamic_cast<CViewZebraH*>(m_shared.zebraH);
      if (!zebra) return;
      zebra->Model().ToggleGroup(row);
      zebra->UpdateLayout();
      zebra->RebuildBitmaps();
    });
    OnUpdateId(id, [this, row = row](gui::CommandUi& ui) {
      auto* zebra = dynamic_cast<CViewZebraH*>(m_shared.zebraH);
      ui.Enable(zebra != nullptr && m_pDoc->HasRecord());
      if (zebra) ui.SetCheck(zebra->Model().m_rows[static_cast<std::size_t>(row)].groupOpen != 0);
    });
  }

  // One graph or two in the HRV graphs pane.
  OnCommandId(ID_HRV_ONE_GRAPH, [this] {
    auto* pane = dynamic_cast<CViewFRM_HRV_Gr*>(ObjectWnd(kPaneHRVGraphs));
    if (!pane) return;
    pane->SetShowExtra(!pane->ShowExtra());
    if (pane->ShowExtra() && ActiveHrvGraph() && pane->View()) pane->View()->setFocus(Qt::OtherFocusReason);
    pane->update();
  });
  OnUpdateId(ID_HRV_ONE_GRAPH, [this](gui::CommandUi& ui) {
    auto* pane = dynamic_cast<CViewFRM_HRV_Gr*>(ObjectWnd(kPaneHRVGraphs));
    ui.Enable(pane != nullptr);
    if (pane) ui.SetCheck(pane->ShowExtra());
  });

  // Periods of the active HRV graph (the first graph when none has the
  // focus). 33953 keeps the frame's interval statistics unless a graph is
  // active. 33954 asks for the imported graphs, a period no record has yet:
  // the graph keeps the period it shows.
  for (int id = ID_HRV_PERIOD_FIRST; id <= ID_HRV_PERIOD_FIRST + 5; ++id) {
    if (id == 33953) continue;
    OnCommandId(id, [this, id] {
      CViewGraphH* g = ActiveHrvGraph();
      if (!g)
        if (auto* pane = dynamic_cast<CViewFRM_HRV_Gr*>(ObjectWnd(kPaneHRVGraphs)))
          g = dynamic_cast<CViewGraphH*>(pane->View());
      if (g) g->SetPeriod(id - (ID_HRV_PERIOD_FIRST - 1), true);
    });
    OnUpdateId(id, [this, id](gui::CommandUi& ui) {
      ui.Enable(m_pDoc->HasRecord());
      CViewGraphH* g = ActiveHrvGraph();
      if (!g)
        if (auto* pane = dynamic_cast<CViewFRM_HRV_Gr*>(ObjectWnd(kPaneHRVGraphs)))
          g = dynamic_cast<CViewGraphH*>(pane->View());
      if (g) ui.SetCheck(g->Period() == id - (ID_HRV_PERIOD_FIRST - 1));
    });
  }

  // The processed rhythmogram row of the HRV zebra pane.
  OnCommandId(ID_SHOW_RHYTHMOGRAM, [this] {
    if (auto* pane = dynamic_cast<CViewFRM_Base*>(ObjectWnd(kPaneHRVZebra))) pane->SetShowExtra(!pane->ShowExtra());
  });
  OnUpdateId(ID_SHOW_RHYTHMOGRAM, [this](gui::CommandUi& ui) {
    auto* pane = dynamic_cast<CViewFRM_Base*>(ObjectWnd(kPaneHRVZebra));
    ui.Enable(pane != nullptr);
    if (pane) ui.SetCheck(pane->ShowExtra());
  });
  // The interval strip of the classifier or the P-Q zebra pane.
  const auto stripPane = [this]() -> CViewFRM_Base* {
    if (m_nCurTab == kTabClassifier) return dynamic_cast<CViewFRM_Base*>(ObjectWnd(kPaneClassifierZebra));
    if (m_nCurTab == kTabPQ) return dynamic_cast<CViewFRM_Base*>(ObjectWnd(kPanePQZebra));
    return nullptr;
  };
  OnCommandId(ID_SHOW_INTERVALOGRAM, [this, stripPane] {
    CViewFRM_Base* pane = stripPane();
    if (!pane) return;
    pane->SetShowExtra(!pane->ShowExtra());
    SendToView(m_shared.pqBase, UWM_POSITION, 0, 0);
  });
  OnUpdateId(ID_SHOW_INTERVALOGRAM, [stripPane](gui::CommandUi& ui) {
    CViewFRM_Base* pane = stripPane();
    ui.Enable(pane != nullptr);
    if (pane) ui.SetCheck(pane->ShowExtra());
  });
}
