#pragma once
// The analysis engine's side of the document's hooks (IDocumentAnalysis):
// what the document calls at open, reset and restore, its template edits
// and the analysis part of its statistics. The workstation and the
// headless tools give the document one of these.

#include "platform/messages.h"
#include "workstation/core/analysis_hooks.h"

namespace platform {
class Profile;
}

class CDocumentAnalysis : public IDocumentAnalysis {
 public:
  // `frame` receives the template notice (UWM_FRAME_NOTIFY 12); may be null.
  // `profile` holds the trend properties ("TrendRR_Prop", "TrendST_Prop",
  // "TrendEX_Prop"); may be null (defaults, nothing written back). Both must
  // outlive the document's trend generator.
  explicit CDocumentAnalysis(platform::MessageSink* frame = nullptr, platform::Profile* profile = nullptr)
      : m_pFrame(frame), m_pProfile(profile) {}
  void RebuildTemplates(CQuorvelDoc& doc) override;
  // The rate statistics of the rate summary (m_rateStat, m_rateExtremes,
  // the extreme window rates of m_rateSummary), then the blood-pressure
  // statistics.
  void CalcRateSummary(CQuorvelDoc& doc) override;
  // Creates the document's trend generator (m_trendHRV), rate statistics
  // (m_rateStat) and P-Q/Q-T block (m_pqqt) when missing, and resets them
  // for the record length; clears the blood-pressure statistics and the
  // 5-minute HRV results.
  void ResetResults(CQuorvelDoc& doc) override;
  void InvalidatePassResults(CQuorvelDoc& doc) override;
  void MoveToTemplate(CQuorvelDoc& doc, QrsBeatRecord& beat, std::int32_t slot) override;
  void ReaverageTemplate(CQuorvelDoc& doc, std::int32_t slot) override;
  void ResetClassifier(CQuorvelDoc& doc) override;
  void ClassifyStrict(CQuorvelDoc& doc, QrsBeatRecord& beat) override;
  void SortTemplates(CQuorvelDoc& doc) override;

 private:
  platform::MessageSink* m_pFrame;
  platform::Profile* m_pProfile;
};

// The same reset without a hooks object: creates m_trendHRV (bound to
// `profile`, which may be null), m_rateStat and m_pqqt when missing, then
// resets them for the record length.
void ResetTrendResults(CQuorvelDoc& doc, platform::Profile* profile);
