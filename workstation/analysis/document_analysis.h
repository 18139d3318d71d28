#pragma once
// The analysis engine's side of the document's hooks (IDocumentAnalysis):
// what the document calls at open, reset and restore. The workstation and
// the headless tools give the document one of these.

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
  // Creates the document's trend generator (m_trendHRV), rate statistics
  // (m_rateStat) and P-Q/Q-T block (m_pqqt) when missing, and resets them
  // for the record length.
  void ResetResults(CQuorvelDoc& doc) override;

 private:
  platform::MessageSink* m_pFrame;
  platform::Profile* m_pProfile;
};

// The same reset without a hooks object: creates m_trendHRV (bound to
// `profile`, which may be null), m_rateStat and m_pqqt when missing, then
// resets them for the record length.
void ResetTrendResults(CQuorvelDoc& doc, platform::Profile* profile);
