// Calculation control and result merge of the main frame: the start and
// end of the whole-record calculation, the merge timer, the background
// refresh and the QRS-type recalculation, and stopping every worker.

#include <QThread>

#include <chrono>

#include "workstation/analysis/analysers_factory.h"
#include "workstation/analysis/calc_merge.h"
#include "workstation/analysis/pq_qt_analysis.h"
#include "workstation/analysis/thread_raschet.h"
#include "workstation/core/side_file_names.h"
#include "workstation/core/mark_types.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/mainwnd/frame_messages.h"
#include "workstation/mainwnd/main_frame.h"
#include "workstation/views/colour_scale.h"
#include "workstation/analysis/hrv_results.h"
#include "workstation/mainwnd/hosted_views.h"

namespace {

constexpr std::string_view kRecalcQuestion = "Ручная разметка будет удалена. Продолжить?";
constexpr std::string_view kRecalcCaption = " Информация";
constexpr std::string_view kActivityCalc = "Расчет записи";
constexpr std::string_view kRecordChangedText =
    "Файл записи изменился на диске (укорочен или не читается). Расчёт остановлен.\n";
constexpr auto kStopWait = std::chrono::milliseconds(3000);

constexpr int kPendingTrends = 1;
constexpr int kPendingRhythm = 2;

bool HasBloodPressureData(const CQuorvelDoc& doc) {
  std::error_code ec;
  const std::string path = doc.PathName().string();
  return std::filesystem::exists(ReplaceExtension(path, "adf"), ec) ||
         std::filesystem::exists(ReplaceExtension(path, "ad"), ec);
}

}  // namespace

// ---- message sink ------------------------------------------------------------------

std::int64_t CMainFrame::Send(platform::WindowMessage message) {
  if (QThread::currentThread() == thread()) return OnMessage(message);
  std::int64_t result = 0;
  QMetaObject::invokeMethod(
      this, [this, &message, &result] { result = OnMessage(message); }, Qt::BlockingQueuedConnection);
  return result;
}

void CMainFrame::Post(platform::WindowMessage message) {
  auto owned = std::make_shared<platform::WindowMessage>(std::move(message));
  QMetaObject::invokeMethod(this, [this, owned] { OnMessage(*owned); }, Qt::QueuedConnection);
}

std::int64_t CMainFrame::OnMessage(const platform::WindowMessage& m) {
  switch (m.code) {
    case UWM_CALC:
      OnRaschetMessage(m.wParam, m.generation);
      return 0;
    case UWM_FRAME_NOTIFY:
      return OnWorkerNotify(m.wParam, m.lParam, m);
    case UWM_TAB_CHANGE:
      return OnTabChanged(static_cast<int>(m.wParam), static_cast<int>(m.lParam));
    case UWM_PALETTE:
      // A new colour table (an owned copy in the payload) for the HRV
      // zebra, which rebuilds and hands its parts to the graphs' pane.
      if (const auto* table = std::any_cast<PaletteTable>(&m.payload))
        if (auto* holder = dynamic_cast<IPaletteHolder*>(m_shared.zebraH)) holder->SetPalettes(*table);
      if (auto* graphs = dynamic_cast<CViewFRM_HRV_Gr*>(ObjectWnd(kPaneHRVGraphs))) graphs->TakeZebraScales();
      return 0;
    default:
      return 0;
  }
}

// ---- commands ------------------------------------------------------------------------

void CMainFrame::OnRecalcAll() {
  if (CalculationRunning() || !m_pDoc->HasRecord()) return;
  if (m_prompt.MessageBox(kRecalcQuestion, kRecalcCaption, MsgButtons::YesNo, MsgIcon::Question) == MsgResult::No)
    return;
  platform::WindowMessage m;
  m.code = UWM_CALC;
  Send(std::move(m));
}

void CMainFrame::OnRecalcQrsTypes() {
  if (CalculationRunning() || !m_pDoc->HasRecord() || m_workers->RecalcShanlonRunning()) return;
  // The recalculation rewrites every beat record: the refresh must not run
  // beside it. It comes back when the recalculation ends.
  if (m_workers->FonRefreshRunning()) {
    m_workers->StopFonRefresh();
    m_nFonGeneration = 0;
    m_bRefreshPaused = true;
  }
  m_nShanlonGeneration = ++m_nNextGeneration;
  if (!m_workers->StartRecalcShanlon(*m_pDoc, *this, m_nShanlonGeneration)) {
    m_nShanlonGeneration = 0;
    if (m_bRefreshPaused) {
      m_bRefreshPaused = false;
      StartFonRefresh(0);
    }
  }
}

// ---- start, end, stop ------------------------------------------------------------------

void CMainFrame::OnRaschetMessage(std::int64_t wParam, std::uint64_t generation) {
  if (!m_pDoc->HasRecord()) return;
  if (wParam == 0) {
    m_timers.KillTimer(IDT_MERGE);
    ActivateTab(kTabClassifier);
    for (int tab = kTabQrsTypes; tab <= kTabBP; ++tab) EnableTab(tab, false);
    StopWorkerThreads();
    m_pDoc->ResetAnalysis();
    m_pDoc->AddHeaderMarks();
    m_bCalcFinished = false;
    m_nCalcGeneration = ++m_nNextGeneration;
    m_pThreadRaschet = std::make_unique<CThreadRaschet>(m_pDoc.get(), this, m_nCalcGeneration);
    m_pThreadRaschet->SetAnalysers(MakeBeatAnalysersFactory());
    m_pThreadRaschet->Resume();
    m_strActivity = std::string(kActivityCalc);
    m_nProgressTotal = m_pDoc->m_nSamples / kSampleRate;
    m_nProgressPos = 0;
    m_bTitleDone = 0;
    TitleStep();
    m_timers.SetTimer(IDT_MERGE, kMergeIntervalMs);
    update();
    return;
  }
  if (wParam != kCalcDone && wParam != kCalcRecordChanged) return;
  // Only the end of the running calculation counts; a late notice of a
  // stopped one is dropped.
  if (!m_pThreadRaschet || generation != m_nCalcGeneration) return;
  if (wParam == kCalcRecordChanged) {
    // The beats found before the change are kept; the window stays up so
    // that corrections can still be saved.
    m_pThreadRaschet->Join();
    MergeRaschetResults();
    m_pThreadRaschet.reset();
    m_nCalcGeneration = 0;
    m_timers.KillTimer(IDT_MERGE);
    m_strActivity.clear();
    m_nProgressTotal = 0;
    m_nProgressPos = 0;
    m_bTitleDone = 0;
    TitleStep();
    RebuildClassifierZebra();
    m_prompt.MessageBox(kRecordChangedText, kCaptionProblem, MsgButtons::Ok, MsgIcon::Error);
    return;
  }
  m_nProgressTotal = 0;
  m_nProgressPos = 0;
  m_bTitleDone = 0;
  m_pThreadRaschet->Join();  // it has reached the end and only leaves now
  MergeRaschetResults();
  RebuildClassifierZebra();
  // The templates are complete: the template views start from the first.
  SendToView(m_shared.shabList, UWM_SHAB_SELECT, 0, 10);
  m_pDoc->CalcHourlyEvents();
  update();
  for (int tab = kTabQrsTypes; tab <= kTabHRV; ++tab) EnableTab(tab, true);
  EnableTab(kTabBP, HasBloodPressureData(*m_pDoc));
  EnableTab(kTabTables, true);
  m_pThreadRaschet.reset();
  m_bCalcFinished = true;
  // Refresh requests made during the calculation run now.
  if (m_nPendingRefresh != 0) {
    const int pending = m_nPendingRefresh;
    m_nPendingRefresh = 0;
    StartFonRefresh((pending & kPendingRhythm) ? 0 : 1);
  }
}

void CMainFrame::StopWorkerThreads() {
  if (m_workers->FonRefreshRunning()) m_workers->StopFonRefresh();
  m_nFonGeneration = 0;
  if (m_workers->RecalcShanlonRunning()) m_workers->StopRecalcShanlon();
  m_nShanlonGeneration = 0;
  m_bRefreshPaused = false;
  m_nPendingRefresh = 0;
  if (m_pThreadRaschet) {
    m_pThreadRaschet->RequestStop();
    m_pThreadRaschet->Resume();
    if (!m_pThreadRaschet->WaitFor(kStopWait)) {
      // Slow to stop: say so, but never forget a running worker.
      m_prompt.BeginWaitCursor();
      m_pThreadRaschet->Join();
      m_prompt.EndWaitCursor();
    }
    m_pThreadRaschet->Join();
    m_pThreadRaschet.reset();
    m_nCalcGeneration = 0;
    m_strActivity.clear();
    m_nProgressTotal = 0;
    m_nProgressPos = 0;
    m_bTitleDone = 0;
  }
  // A stopped calculation's merge timer stops with it.
  m_timers.KillTimer(IDT_MERGE);
  m_bCalcFinished = false;
  TitleStep();
}

// ---- background refresh --------------------------------------------------------------------

void CMainFrame::StartFonRefresh(int trendsOnly) {
  if (!m_pDoc->HasRecord()) return;
  // The P-Q and Q-T passes recompute on their next use.
  if (PqQtResults* pqqt = m_pDoc->m_pqqt.get()) {
    platform::CriticalSectionLock results(m_locks.g_csResults);
    pqqt->bPQDone = 0;
    pqqt->bQTDone = 0;
  }
  // So does the 5-minute heart-rate-variability pass.
  if (HrvResults* hrv = m_pDoc->m_hrv.get()) {
    platform::CriticalSectionLock results(m_locks.g_csResults);
    hrv->bComputed = 0;
  }
  // Never beside the calculation or the QRS-type recalculation: the request
  // waits for their end.
  if (CalculationRunning() || m_workers->RecalcShanlonRunning() || m_nShanlonGeneration != 0) {
    m_nPendingRefresh |= trendsOnly ? kPendingTrends : (kPendingRhythm | kPendingTrends);
    return;
  }
  if (m_nFonGeneration == 0 || !m_workers->FonRefreshRunning()) m_nFonGeneration = ++m_nNextGeneration;
  m_workers->SetKeepSwitches(m_bRhythmRecalcOk != 0, m_bSTRecalcOk != 0);
  m_workers->StartFonRefresh(*m_pDoc, *this, m_nFonGeneration, trendsOnly == 0);
}

// ---- merge ---------------------------------------------------------------------------------------

void CMainFrame::MergeRaschetResults() {
  if (!m_pThreadRaschet) return;
  CQuorvelDoc& doc = *m_pDoc;
  MergeResult r;
  {
    // The mark list is appended too: take its lock as well (results first,
    // as every holder of both does).
    platform::CriticalSectionLock results(m_locks.g_csResults);
    platform::CriticalSectionLock marks(m_locks.g_csMarkList);
    r = ::MergeRaschetResults(*m_pThreadRaschet, doc);
    doc.CalcRateSummary();
  }
  if (QWidget* w = ObjectWnd(kPaneSTGraph)) w->update();  // CViewGraph2
  SendToView(m_shared.zebra2, UWM_BEATS_ADDED, r.firstPos, kBeatsEmptied);
  SendToView(m_shared.lenta, UWM_BEATS_ADDED, r.firstPos, r.lastPos);
}

// ---- timers ----------------------------------------------------------------------------------------

void CMainFrame::OnTimer(int id) {
  if (id == IDT_TITLE) {
    TitleStep();
    return;
  }
  if (id != IDT_MERGE) return;
  if (m_pThreadRaschet) {
    m_nProgressPos = m_pThreadRaschet->Position() / kSampleRate;
    MergeRaschetResults();
    return;
  }
  m_nProgressPos = m_nProgressTotal;
  m_timers.KillTimer(IDT_MERGE);
  if (m_bCalcFinished) {
    m_bCalcFinished = false;
    m_pDoc->SetModifiedFlag(true);
  }
}

void CMainFrame::TitleStep() {
  if (m_bTitleDone) return;
  const std::string& docTitle = m_pDoc->Title();
  const std::string title = docTitle.empty() ? std::string("Velmora") : docTitle;
  bool done = false;
  const std::string text = FrameTitleText(title, m_strActivity, m_nProgressPos, m_nProgressTotal, done);
  setWindowTitle(QString::fromStdString(text));
  if (done) m_bTitleDone = 1;
}
