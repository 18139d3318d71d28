/*
 * Owns the frame's two workers and decides when each is started, reused or ended. The refresh
 * thread lives across requests: a start for the same document and generation only resets its
 * switches and wakes it, while a recalculation gets a new thread every time. Both threads are
 * handed raw pointers to the document and the frame's sink, so those two have to outlive the
 * thread.
 */
#include "workstation/mainwnd/background_worker_threads.h"

#include "workstation/analysis/calc_messages.h"
#include "workstation/analysis/thread_fon_refresh.h"
#include "workstation/analysis/thread_recalc_shanlon.h"

BackgroundThreads::BackgroundThreads() = default;

BackgroundThreads::~BackgroundThreads() {
  StopRecalcShanlon();
  StopFonRefresh();
}

void BackgroundThreads::StartFonRefresh(CQuorvelDoc& doc, platform::MessageSink& frame, std::uint64_t generation,
                                        bool rhythm) {
  // A refresh of another document or generation, or one that has ended, is
  // replaced.
  if (m_fon && (m_fon->m_pDoc != &doc || m_fon->Generation() != generation || !m_fon->IsRunning()))
    StopFonRefresh();
  if (!m_fon) {
    m_fon = std::make_unique<CThread_FonRefresh>(&doc, &frame, generation);
    m_fon->SetSwitches(rhythm, true);
    m_fon->SetKeepSwitches(m_bKeepRate, m_bKeepST);
    m_nRhythmUntilPass = rhythm ? 1 : 0;
    m_fon->Resume();
    return;
  }
  const int passes = m_fon->Passes();
  // The pass now running may have begun before this request, so only the one after it is sure to
  // include it. With 3 passes done the switch holds until 5 are, and a trends-only request at 4
  // still asks for rhythm.
  if (rhythm) m_nRhythmUntilPass = passes + 2;
  m_fon->SetSwitches(rhythm || passes < m_nRhythmUntilPass, true);
  m_fon->SetKeepSwitches(m_bKeepRate, m_bKeepST);
  m_fon->Wake();
}

void BackgroundThreads::SetKeepSwitches(bool keepRate, bool keepST) {
  m_bKeepRate = keepRate;
  m_bKeepST = keepST;
}

void BackgroundThreads::StopFonRefresh() {
  if (!m_fon) return;
  m_fon->Stop();
  // Join comes before reset so the thread object is not destroyed while its thread still runs.
  m_fon->Join();
  m_fon.reset();
  m_nRhythmUntilPass = 0;
}

bool BackgroundThreads::FonRefreshRunning() const { return m_fon && m_fon->IsRunning(); }

void BackgroundThreads::ApplyFonResult(CQuorvelDoc& doc, const std::any& payload) {
  if (!m_fon) return;
  platform::WindowMessage message;
  message.code = UWM_FRAME_NOTIFY;
  message.wParam = kNotifyFonRefreshDone;
  message.payload = payload;
  message.generation = m_fon->Generation();
  ApplyFonRefreshResult(doc, message, m_fon->Generation());
}

bool BackgroundThreads::StartRecalcShanlon(CQuorvelDoc& doc, platform::MessageSink& frame,
                                           std::uint64_t generation) {
  StopRecalcShanlon();
  m_shanlon = std::make_unique<CThread_RecalcShanlon>(&doc, &frame, generation);
  m_shanlon->Resume();
  return true;
}

void BackgroundThreads::StopRecalcShanlon() {
  if (!m_shanlon) return;
  m_shanlon->RequestStop();
  m_shanlon->Join();
  m_shanlon.reset();
}

bool BackgroundThreads::RecalcShanlonRunning() const { return m_shanlon && m_shanlon->IsRunning(); }
