#pragma once
// CThread_RecalcShanlon: re-classifies every stored beat of the document
// into freshly learned templates (the command "Перерасчет типов QRS"),
// without running the QRS detector again.
//
// Use (frame, interface thread):
//   auto t = std::make_unique<CThread_RecalcShanlon>(&doc, &sink, ++generation);
//   t->Resume();                      // starts the pass (below-normal priority)
//   ... messages arrive on the sink ...
//   t->RequestStop(); t->Join();      // or Join() after its last message
// The object must be joined (its destructor stops and joins) before the
// document or the sink is freed.
//
// What it posts to `frame` (all UWM_FRAME_NOTIFY, queued, stamped with the
// generation given at construction; drop a message whose generation is not
// the running thread's):
//   wParam 10   the template slots were cleared; the pass begins
//   wParam 11   progress, lParam = index of the record just classified
//               (every 4096 records)
//   wParam 12   completed: the beats inside atrial-fibrillation marks
//               matched again as normal complexes (as after the merge),
//               templates sorted, slot 0 selected; exit code 333
//   wParam 222  stopped before the end; exit code 993
//
// Locks: it changes the beat records and the template slots only while it
// holds the results lock, taken per block of records, so edits in the strip
// and the template views may interleave; the list is re-measured after
// every block, never walked through a kept iterator.

#include <atomic>
#include <cstdint>

#include "platform/messages.h"
#include "platform/sync.h"

class CQuorvelDoc;

class CThread_RecalcShanlon : public platform::WorkerThread {
 public:
  CThread_RecalcShanlon(CQuorvelDoc* doc, platform::MessageSink* frame, std::uint64_t generation);
  ~CThread_RecalcShanlon() override;

  std::uint64_t Generation() const { return m_nGeneration; }
  // 333 (completed) or 993 (stopped) once Run() has returned; 0 before.
  int ExitCode() const { return m_nExitCode.load(std::memory_order_acquire); }

  CQuorvelDoc* m_pDoc;

 protected:
  void Run() override;

 private:
  void Notify(std::int64_t code, std::int64_t lParam = 0);

  platform::MessageSink* m_pFrame;
  std::uint64_t m_nGeneration;
  std::atomic<int> m_nExitCode{0};
};
