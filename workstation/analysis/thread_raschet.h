#pragma once
// CThreadRaschet: the worker that calculates a whole record, first sample
// to last.
//
// Every frame of the mapped record goes to the QRS detector; for each beat
// from the third on, under the results lock, the rhythm and ectopy
// detector, the template classifier and the per-beat analysers run on the
// previous beat, which then joins the thread's own beat list. The frame
// takes the two lists (under the same lock) every 2 s and at the end.
//
// The thread reads the document's samples and settings (they must not
// change while it runs) and writes the document's template slots. It ends
// by itself at the end of the record or at a stop request (checked after
// every frame), posting UWM_CALC 1111 (end reached; results complete in the
// lists) and then UWM_FRAME_NOTIFY 222 (leaving), both stamped with the
// run's generation. The owner joins it before freeing the document; the
// destructor requests a stop and joins as a last resort.

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/messages.h"
#include "platform/sync.h"
#include "workstation/analysis/beat_analysers.h"
#include "workstation/analysis/ritm_detector.h"
#include "workstation/core/records.h"

class CQuorvelDoc;

class CThreadRaschet : public platform::WorkerThread {
 public:
  CThreadRaschet(CQuorvelDoc* doc, platform::MessageSink* frame, std::uint64_t generation);
  ~CThreadRaschet() override;

  // The per-beat analysers (interval meter, atrial-fibrillation detector)
  // come from MakeBeatAnalysersFactory() unless replaced here; an empty
  // factory runs the calculation without them.
  void SetAnalysers(BeatAnalysersFactory factory) { m_analysersFactory = std::move(factory); }

  // Index of the next frame to process (progress; read without a lock).
  SampleIndex Position() const { return m_nPos.load(std::memory_order_relaxed); }
  std::uint64_t Generation() const { return m_nGeneration; }
  // 222 once Run() has returned.
  int ExitCode() const { return m_nExitCode.load(std::memory_order_acquire); }
  // true when the end of the record was reached (not stopped).
  bool Completed() const { return m_bCompleted.load(std::memory_order_acquire); }

  // Moves the finished records into `beats` and `marks` (appending) and
  // empties the thread's lists; takes the results lock itself.
  void TakeResults(std::vector<QrsBeatRecord>& beats, std::vector<MarkRecord>& marks);

  CQuorvelDoc* m_pDoc;
  CRitmDetector m_ritm;
  // Finished records not yet taken by the frame; guarded by g_csResults.
  std::vector<QrsBeatRecord> m_listQRS;
  std::vector<MarkRecord> m_listMarks;

 protected:
  void Run() override;

 private:
  void Notify(std::uint32_t code, std::int64_t wParam);

  platform::MessageSink* m_pFrame;
  std::uint64_t m_nGeneration;
  BeatAnalysersFactory m_analysersFactory;
  std::atomic<SampleIndex> m_nPos{0};
  std::atomic<int> m_nExitCode{0};
  std::atomic<bool> m_bCompleted{false};
};
