#pragma once
// The analysis engine's side of the document's hooks (IDocumentAnalysis):
// what the document calls at open, reset and restore, its template edits
// and the analysis part of its statistics. The workstation and the
// headless tools give the document one of these.

#include "platform/messages.h"
#include "workstation/core/analysis_hooks.h"

class CDocumentAnalysis : public IDocumentAnalysis {
 public:
  // `frame` receives the template notice (UWM_FRAME_NOTIFY 12); may be null.
  explicit CDocumentAnalysis(platform::MessageSink* frame = nullptr) : m_pFrame(frame) {}
  void RebuildTemplates(CQuorvelDoc& doc) override;
  void CalcRateSummary(CQuorvelDoc& doc) override;
  void ResetResults(CQuorvelDoc& doc) override;
  void InvalidatePassResults(CQuorvelDoc& doc) override;
  void MoveToTemplate(CQuorvelDoc& doc, QrsBeatRecord& beat, std::int32_t slot) override;
  void ResetClassifier(CQuorvelDoc& doc) override;
  void ClassifyStrict(CQuorvelDoc& doc, QrsBeatRecord& beat) override;
  void SortTemplates(CQuorvelDoc& doc) override;

 private:
  platform::MessageSink* m_pFrame;
};
