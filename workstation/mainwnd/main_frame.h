#pragma once
// CMainFrame: the workstation's single frame window. It owns the record
// document and the locks shared with the workers, the tab tree with its
// splitter panes and pane frames, the hidden views the panes borrow, the
// five toolbars and the menus, and the calculation workers. It keeps the
// window title (with the progress of a running calculation) up to date and
// stores its placement, splitter ratios and strip scales in the profile.
//
// Messages of the document and the workers arrive through the frame's
// message sink: Post queues them on the interface thread's event loop, Send
// delivers them there and waits. Each worker message carries the generation
// of the run that sent it; the frame drops messages of runs it has stopped.
//
// Files: main_frame.cpp (creation, tree, menus, close), main_frame_calc.cpp
// (calculation control and the result merge), main_frame_tabs.cpp (tab
// switching and worker notices).

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/commands.h"
#include "platform/gui/tab_tree.h"
#include "platform/gui/timers.h"
#include "platform/messages.h"
#include "workstation/analysis/document_analysis.h"
#include "workstation/core/document_frame.h"
#include "workstation/core/shared_locks.h"
#include "workstation/mainwnd/background_worker_interface.h"
#include "workstation/mainwnd/frame_panes.h"
#include "workstation/mainwnd/frame_settings.h"
#include "workstation/mainwnd/pane_frame_widgets.h"
#include "workstation/mainwnd/qt_user_prompt.h"
#include "workstation/mainwnd/recorder_link.h"
#include "workstation/views/report_insert.h"

class CDlgPatientFrm;
class CViewGraphH;
class CQuorvelDoc;
class CQuorvelView;
class CSplitterRatio;
class FrameDialogs;
class CThreadRaschet;
class ViewRegistry;
class QMenu;
class QToolBar;

namespace platform {
class Profile;
class RecentFileList;
}  // namespace platform

class CMainFrame : public QMainWindow,
                   public IDocumentFrame,
                   public platform::MessageSink,
                   public platform::gui::CommandTarget,
                   public IReportInsert {
  Q_OBJECT

 public:
  struct Services {
    platform::Profile* profile = nullptr;         // required
    const ViewRegistry* registry = nullptr;       // required
    IBackgroundWorkers* workers = nullptr;        // nullptr: workers that do nothing
    platform::RecentFileList* recent = nullptr;   // may be null
    std::filesystem::path programFolder;
    int instanceSlot = 0;
    // Opens a record as the application does (save prompt, recent list).
    std::function<bool(const std::filesystem::path&)> openDocument;
    std::function<void()> about;
  };


  explicit CMainFrame(Services services, QWidget* parent = nullptr);
  ~CMainFrame() override;

  CQuorvelDoc& Document() { return *m_pDoc; }
  SharedLocks& Locks() { return m_locks; }
  platform::gui::TabTree& Tree() { return m_framework; }
  platform::gui::CommandRouter& Router() { return m_router; }
  CSplitterRatio* SplitterOf(int id) const;
  QWidget* ObjectWnd(int id) const { return m_framework.GetObjectWnd(id); }
  const SharedViews& Shared() const { return m_shared; }

  // --- IDocumentFrame.
  void StopWorkerThreads() override;
  void StartFonRefresh(int trendsOnly) override;
  bool CalculationRunning() const override { return m_pThreadRaschet != nullptr; }
  bool LiveCheckRunning() const override { return m_bLiveEcg != 0; }
  bool RecorderLinkBusy() const override { return m_bReading != 0; }
  void ShortRecordOpened() override { DisableAnalysisTabs(); }
  // Layout after an open: re-applies and clamps the row ratios and enables
  // the analysis tabs (the blood-pressure tab when `bloodPressure`).
  void RecordOpened(bool bloodPressure, bool liveCheck) override;
  void ActivateClassifierTab() override { ActivateTab(kTabClassifier); }
  // From the report tab, a typed time shows the record in the strip.
  void PositionTyped() override {
    if (m_nCurTab == kTabReport) ActivateTab(kTabClassifier);
  }
  // Runs a command (print, print preview, build) in the report view.
  void SendToReportView(int commandId);

  // --- IReportInsert: forwarded to the report view at its caret.
  void InsertPicture(const platform::gui::Picture& picture, std::int64_t recordPos) override;
  void InsertText(const std::string& utf8) override;
  void InsertRtf(const std::string& rtf) override;
  void InsertPageBreak() override;
  // The report view of the report tab, or nullptr.
  CQuorvelView* ReportView() const;

  // --- MessageSink (any thread).
  std::int64_t Send(platform::WindowMessage message) override;
  void Post(platform::WindowMessage message) override;

  // --- Handlers (interface thread).
  std::int64_t OnMessage(const platform::WindowMessage& message);
  void OnRaschetMessage(std::int64_t wParam, std::uint64_t generation);
  void OnRecalcAll();
  void OnRecalcQrsTypes();
  void MergeRaschetResults();
  void OnTimer(int id);
  void TitleStep();
  int OnTabChanged(int tab, int mode);
  std::int64_t OnWorkerNotify(std::int64_t code, std::int64_t data, const platform::WindowMessage& message);
  void OnSyncListAfterDrag();
  // The File menu is about to show: the recent-file submenu is grayed when
  // the list is empty.
  void OnInitFileMenu();

  void DisableAnalysisTabs();
  void RebuildClassifierZebra();
  // --- Dialog commands (main_frame_dialogs.cpp).
  FrameDialogs& Dialogs() { return *m_pDialogs; }
  QtUserPrompt& Prompt() { return m_prompt; }
  CDlgPatientFrm* PatientForm() const;
  // The patient tab with page 0 (attributes) or 1 (record search), when the
  // pages shown agree to be left.
  void ShowPatientPage(int page);
  int PatientPage() const;
  // Settings changed: the blood-pressure analysis and the HRV graphs are
  // computed again, every view repaints.
  void RecalcBloodPressure();
  void RecalcHrvGraphs();
  void InvalidateViews();
  // The search folder changed: the record search starts again there.
  void SearchFolderChanged();
  bool UpdatePatientForm() override;
  // The open record's line of the search list: updated, or added and
  // selected (`add`).
  void NoteRecordInSearchList(bool add);
  void RefreshPatientForm();

  // Enables or disables the tab `tab` (a FrameTab).
  void EnableTab(int tab, bool enable);
  bool IsTabEnabled(int tab) const;
  int CurTab() const { return m_nCurTab; }
  bool ActivateTab(int tab);

  QToolBar* MainToolBar() const { return m_wndToolBar; }
  QToolBar* ToolBarBP() const { return m_wndToolBarBP; }
  QToolBar* ToolBarReport() const { return m_wndToolBarReport; }
  QMenu* FileMenu() const { return m_pFileMenu; }
  QMenu* RecentMenu() const { return m_pRecentMenu; }
  bool TimerRunning(int id) const { return m_timers.IsRunning(id); }
  std::uint64_t CalcGeneration() const { return m_nCalcGeneration; }
  std::uint64_t ShanlonGeneration() const { return m_nShanlonGeneration; }
  CThreadRaschet* ThreadRaschet() const { return m_pThreadRaschet.get(); }
  // The frame's window rectangle as it would be stored.
  FrameRect CurrentRect() const;
  // Whether a background refresh waits for the calculation (or the QRS-type
  // recalculation) to end.
  bool RefreshPending() const { return m_nPendingRefresh != 0; }

  // ===== Members named as the system names them =====
  RatioTable m_fRatio = DefaultRatios();
  RatioTable m_fRatioSaved = DefaultRatios();
  ScaleTable m_scale = DefaultScales();
  std::vector<int> m_nTabCmd;
  std::filesystem::path m_strFolderSearch, m_strFolderWrite, m_strFolderArhiv;
  int m_bLiveEcg = 0;
  // Command 34016: the live check asks with command 28 instead of 16.
  int m_bLiveOnAlt = 0;
  int m_bReading = 0;
  int m_bStripFull = 0;
  int m_bRhythmRecalcOk = 0, m_bSTRecalcOk = 0;
  int m_nCurTab = 0;
  CBtDeviceList m_devices;
  int m_nCurSel = 0;
  // The antenna link, made on first use (the simulated one by a setting).
  RecorderLink& Link();
  std::string m_strActivity;
  std::int64_t m_nProgressTotal = 0, m_nProgressPos = 0;
  int m_bTitleDone = 1;
  std::array<int, 3> m_nNavTypeTab{};
  int m_nSheetSize = 0, m_nSheetHeight = 24;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // main_frame.cpp
  void LoadDeviceList();
  void StoreDeviceList();
  void CreateBars();
  void CreateMenus();
  void RegisterCommands();
  // main_frame_graphs.cpp
  void RegisterGraphCommands();
  // The HRV graph that has the focus, or nullptr.
  CViewGraphH* ActiveHrvGraph() const;
  // Gives the HRV graphs their interval dialog and the zebra's scales and
  // computes them again (tab 6 shown).
  void PrepareHrvGraphs();
  // The HRV view's report graphs of the whole record and, with a night, of
  // the day and the night, computed anew.
  std::vector<platform::gui::Picture> HrvReportGraphs();
  void OnCreateClient();
  platform::gui::TabTree::PaneFactory PaneFactory(const std::string& className);
  QWidget* CreateHiddenView(const std::string& className);
  void FillToolBar(QToolBar* bar, const std::vector<int>& ids);
  void RebuildRecentMenu();
  void OnFileOpen();
  void OnClose();
  void ApplyStoredPlacement();
  // main_frame_tabs.cpp
  void MoveStripPane(int tab);
  void TakeSharedPQ(int paneId);
  void SetRulerHeight(int height);

  friend class FrameDialogs;
  std::unique_ptr<FrameDialogs> m_pDialogs;
  QPointer<CDlgPatientFrm> m_pPatientForm;

  Services m_services;
  NullBackgroundWorkers m_nullWorkers;
  IBackgroundWorkers* m_workers;
  SharedLocks m_locks;
  QtUserPrompt m_prompt;
  CDocumentAnalysis m_analysis;
  std::unique_ptr<CQuorvelDoc> m_pDoc;

  platform::gui::TabTree m_framework;
  platform::gui::CommandRouter m_router;
  platform::gui::TimerSet m_timers;
  std::map<int, QPointer<CSplitterRatio>> m_splitters;
  CSplitterRatio* m_pRootSplitter = nullptr;
  SharedViews m_shared;
  std::vector<QPointer<QWidget>> m_hiddenViews;
  bool m_bDeviceListLoaded = false;
  std::unique_ptr<RecorderLink> m_pLink;

  QToolBar* m_wndToolBar = nullptr;        // 128
  QToolBar* m_wndToolBarBP = nullptr;      // 260
  QToolBar* m_wndToolBarReport = nullptr;  // 268
  QToolBar* m_wndResBar = nullptr;         // 132 "Управление редактором"
  QToolBar* m_wndFontBar = nullptr;        // 212 "Редактор фраз"
  QMenu* m_pFileMenu = nullptr;
  QMenu* m_pRecentMenu = nullptr;
  QAction* m_pRecentAction = nullptr;

  // Calculation and background workers.
  std::unique_ptr<CThreadRaschet> m_pThreadRaschet;
  std::uint64_t m_nNextGeneration = 0;
  std::uint64_t m_nCalcGeneration = 0;
  std::uint64_t m_nFonGeneration = 0;
  std::uint64_t m_nShanlonGeneration = 0;
  bool m_bCalcFinished = false;  // the end was merged; the next tick marks the document modified
  // Refresh requests held back while a calculation or the QRS-type
  // recalculation runs: bit 0 trends, bit 1 rhythm.
  int m_nPendingRefresh = 0;
  bool m_bRefreshPaused = false;  // the refresh was running when the QRS-type recalculation began
  bool m_bClosing = false;
};
