#pragma once
// Document operations that the analysis, the statistics and the blood-
// pressure analysis supply (they live in libraries above this one). The
// document calls them at the points of its open, reset and commands; a
// document without hooks skips them.

#include <cstdint>

#include "workstation/core/records.h"

class CQuorvelDoc;

class IDocumentAnalysis {
 public:
  virtual ~IDocumentAnalysis() = default;
  // Rebuilds the 40 template slots from the beat list.
  virtual void RebuildTemplates(CQuorvelDoc& /*doc*/) {}
  // The analysis side of the heart-rate summary, after the document has
  // computed its day/night figures: the hourly and windowed rate statistics
  // (fills CQuorvelDoc::m_rateExtremes) and then the blood-pressure
  // statistics.
  virtual void CalcRateSummary(CQuorvelDoc& /*doc*/) {}
  // Returns the result blocks of the analysis to their empty state (trend,
  // rate, heart-rate variability, hourly tables, blood-pressure statistics).
  virtual void ResetResults(CQuorvelDoc& /*doc*/) {}
  // The beats changed: the P-Q, Q-T and 5-minute heart-rate-variability
  // passes are computed again on their next use.
  virtual void InvalidatePassResults(CQuorvelDoc& /*doc*/) {}

  // --- Templates (the caller holds the results lock).
  // Takes `beat` out of its template slot (when it is one of 0..39) and
  // folds its signal into `slot` (nothing when `slot` is outside 0..39);
  // beat.nShab becomes `slot`.
  virtual void MoveToTemplate(CQuorvelDoc& /*doc*/, QrsBeatRecord& beat, std::int32_t slot) {
    beat.nShab = slot;
  }
  // After hand edits took beats out of `slot`: a slot left with 1 to 17
  // members is averaged again from the members still in the beat list (at
  // most 65 of them), so that the removed shapes no longer weigh in it.
  virtual void ReaverageTemplate(CQuorvelDoc& /*doc*/, std::int32_t /*slot*/) {}
  // Gives the classifier the document's template settings and resets it.
  virtual void ResetClassifier(CQuorvelDoc& /*doc*/) {}
  // Classifies `beat` again with the strict rule and folds it into its slot.
  virtual void ClassifyStrict(CQuorvelDoc& /*doc*/, QrsBeatRecord& /*beat*/) {}
  // Puts the slots into display order (m_nShabOrder, m_nShabShown).
  virtual void SortTemplates(CQuorvelDoc& /*doc*/) {}
};
