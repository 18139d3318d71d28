#pragma once
// Moving the calculation thread's finished records into the document: the
// beats appended to m_listQRS, the marks to m_listMarks with the beat
// statistics of the rate and S-T episodes and the mark-type counters
// (own type and parent). Runs under the results lock, as the frame's merge
// timer and its end-of-calculation handler do.

#include <cstdint>
#include <vector>

#include "workstation/core/records.h"

class CQuorvelDoc;
class CThreadRaschet;

struct MergeResult {
  std::int32_t firstPos = 0;  // position of the document's last beat before the merge
  std::int32_t lastPos = 0;   // position of its last beat after it (0 without new beats)
  std::size_t beats = 0;
  std::size_t marks = 0;
};

MergeResult MergeRaschetResults(CThreadRaschet& thread, CQuorvelDoc& doc);

// The same merge of finished records kept elsewhere (the evaluation tools
// feed beat series through the per-beat analysers without a thread); the
// two lists are emptied.
MergeResult MergeCalculatedRecords(std::vector<QrsBeatRecord>& beats, std::vector<MarkRecord>& marks,
                                   CQuorvelDoc& doc);
