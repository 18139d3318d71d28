#pragma once
// Document operations that the analysis, the statistics and the blood-
// pressure analysis supply (they live in libraries above this one). The
// document calls them at the points of its open, reset and commands; a
// document without hooks skips them.

class CQuorvelDoc;

class IDocumentAnalysis {
 public:
  virtual ~IDocumentAnalysis() = default;
  // Rebuilds the 40 template slots from the beat list.
  virtual void RebuildTemplates(CQuorvelDoc& /*doc*/) {}
  // Recomputes the heart-rate summary; fills CQuorvelDoc::m_rateExtremes.
  virtual void CalcRateSummary(CQuorvelDoc& /*doc*/) {}
  // Picks the active blood-pressure norm row from the patient's age.
  virtual void SelectAgeNorms(CQuorvelDoc& /*doc*/) {}
  // Returns the result blocks of the analysis to their empty state (trend,
  // rate, heart-rate variability, hourly tables, blood-pressure statistics).
  virtual void ResetResults(CQuorvelDoc& /*doc*/) {}
};
