#pragma once
// The critical sections shared by the document, the frame and the workers.
// Whoever owns the document (the frame, or a test) owns one of these and
// hands the document a reference; it must outlive the document.

#include "platform/sync.h"

struct SharedLocks {
  platform::CriticalSection g_csResults;   // beat list, templates, calculation results
  platform::CriticalSection g_csMarkList;  // the document's mark list
};
