#pragma once
// The document's template operations: display order of the 40 slots and
// their rebuilding from a stored beat list.

#include "platform/messages.h"

class CQuorvelDoc;
class CShabMatcher;

// The document's classifier, created on first use.
CShabMatcher& DocumentMatcher(CQuorvelDoc& doc);

// Fills m_nShabOrder and m_nShabShown from the slots' populations.
void SortTemplates(CQuorvelDoc& doc);

// Clears the slots and folds every classified beat of m_listQRS back into
// its slot (slots clamped to 0..39); when any beat was folded, sorts the
// slots, selects slot 0 and sends UWM_FRAME_NOTIFY code 12 to `frame`
// (when given). Holds the results lock.
void RebuildTemplates(CQuorvelDoc& doc, platform::MessageSink* frame, std::uint64_t generation = 0);
