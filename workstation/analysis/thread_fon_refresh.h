#pragma once
// CThread_FonRefresh: the background refresh that runs for the whole time a
// record is open. On each wake-up it re-runs the rhythm and ectopy detector
// over the stored beats (their rhythm bits and averaged heart rate), replaces
// the document's computed rhythm marks, rebuilds the trend generator from
// the beats, hands the trend to the frame and sleeps until woken again.
//
// Use (frame, interface thread):
//   auto t = std::make_unique<CThread_FonRefresh>(&doc, &sink, ++generation);
//   t->SetSwitches(rhythm, trends);          // optional; both on by default
//   t->SetKeepSwitches(keepRate, keepST);    // the frame's keep switches
//   t->Resume();                             // the first pass starts at once
//   ...
//   t->SetSwitches(...); t->Wake();          // StartFonRefresh: one more pass
//   ...
//   t->Stop(); t->Join();                    // or WaitFor(3000 ms), then Join
// Stop() sets the stop flag and the wake event, so a sleeping thread leaves
// at once and a running pass ends at its next beat. The object must be
// joined (its destructor stops and joins) before the document, the sink or
// the shared locks are freed.
//
// What it posts to `frame` after each completed pass (queued):
//   UWM_FRAME_NOTIFY, wParam 2, lParam = pass number (1, 2, ...),
//   payload = std::shared_ptr<const CTrendHRV> (an owned trend block the
//   frame may keep or copy; the thread never touches it again), generation =
//   the one given at construction. A pass interrupted by Stop() posts
//   nothing. Drop a message whose generation is not the running thread's;
//   of two passes of one thread the higher pass number is the newer. Apply
//   the trend (copy it into, or replace, CQuorvelDoc::m_trendHRV) under
//   g_csResults: the thread reads the document's trend properties under
//   that lock when a pass starts.
// After posting it sets g_hEvtFonDone and waits on g_hEvtFonWake; it resets
// both when woken. Exit code 992.
//
// Locks: g_csResults for the pass over the beat list (it writes the beats'
// rhythm bits), then g_csMarkList for the mark replacement; never both at
// once.
//
// Mark replacement (when the rhythm switch is on): every mark of type above
// 8 except 12 (atrial fibrillation) is removed, but marks whose parent type
// is 9 (rate episodes) stay while the keep-rate switch is set, and marks
// whose parent is 35 (S-T episodes) while the keep-S-T switch is set; the
// marks of this pass are appended. Types 0..8 and 12 always survive.

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/messages.h"
#include "platform/sync.h"

class CQuorvelDoc;
class CTrendHRV;

// The frame's side of a code-2 message: when `message` is a background
// refresh result of generation `current`, copies its trend into the
// document's trend generator under g_csResults (creating it when missing;
// a copy keeps the document's binding to the profile) and returns true;
// any other message, or a stale one, is left alone (false).
bool ApplyFonRefreshResult(CQuorvelDoc& doc, const platform::WindowMessage& message, std::uint64_t current);

class CThread_FonRefresh : public platform::WorkerThread {
 public:
  CThread_FonRefresh(CQuorvelDoc* doc, platform::MessageSink* frame, std::uint64_t generation);
  ~CThread_FonRefresh() override;

  // Switches of the next pass (taken at its start).
  void SetSwitches(bool rhythm, bool trends) {
    m_bRhythm.store(rhythm);
    m_bTrends.store(trends);
  }
  void SetKeepSwitches(bool keepRate, bool keepST) {
    m_bKeepRate.store(keepRate);
    m_bKeepST.store(keepST);
  }
  // Starts one more pass (sets g_hEvtFonWake).
  void Wake();
  // Requests the end and wakes the thread; join afterwards.
  void Stop();

  std::uint64_t Generation() const { return m_nGeneration; }
  // Passes completed (and posted) so far.
  int Passes() const { return m_nPasses.load(std::memory_order_acquire); }
  // 992 once Run() has returned; 0 before.
  int ExitCode() const { return m_nExitCode.load(std::memory_order_acquire); }

  CQuorvelDoc* m_pDoc;

 protected:
  void Run() override;

 private:
  // One pass; false when it was stopped.
  bool Pass();

  platform::MessageSink* m_pFrame;
  std::uint64_t m_nGeneration;
  std::atomic<bool> m_bRhythm{true}, m_bTrends{true};
  std::atomic<bool> m_bKeepRate{false}, m_bKeepST{false};
  std::atomic<int> m_nPasses{0};
  std::atomic<int> m_nExitCode{0};
};
