#pragma once
// The critical sections and events shared by the document, the frame and
// the workers. Whoever owns the document (the frame, or a test) owns one of
// these and hands the document a reference; it must outlive the document
// and every worker.

#include "platform/sync.h"

struct SharedLocks {
  platform::CriticalSection g_csResults;   // beat list, templates, calculation results
  platform::CriticalSection g_csMarkList;  // the document's mark list
  // Background refresh handshake (manual reset, not signalled at start):
  // the frame sets g_hEvtFonWake to start a pass, the thread sets
  // g_hEvtFonDone when a pass has ended and it waits again.
  platform::ManualResetEvent g_hEvtFonWake;
  platform::ManualResetEvent g_hEvtFonDone;
};
