#pragma once
// The frame's background workers over the analysis library's threads: the
// background refresh (CThread_FonRefresh), created on the first request and
// woken for every later one, and the QRS-type recalculation
// (CThread_RecalcShanlon), one thread per command. Every stop joins.

#include <memory>

#include "workstation/mainwnd/background_worker_interface.h"

class CThread_FonRefresh;
class CThread_RecalcShanlon;

class BackgroundThreads : public IBackgroundWorkers {
 public:
  BackgroundThreads();
  ~BackgroundThreads() override;

  void StartFonRefresh(CQuorvelDoc& doc, platform::MessageSink& frame, std::uint64_t generation,
                       bool rhythm) override;
  void SetKeepSwitches(bool keepRate, bool keepST) override;
  void StopFonRefresh() override;
  bool FonRefreshRunning() const override;
  void ApplyFonResult(CQuorvelDoc& doc, const std::any& payload) override;

  bool StartRecalcShanlon(CQuorvelDoc& doc, platform::MessageSink& frame, std::uint64_t generation) override;
  void StopRecalcShanlon() override;
  bool RecalcShanlonRunning() const override;

 private:
  std::unique_ptr<CThread_FonRefresh> m_fon;
  bool m_bKeepRate = false, m_bKeepST = false;
  // A rhythm request stays on until the refresh has completed a pass that
  // began after it, so a later trends-only request cannot cancel it before
  // the thread took it (one extra rhythm pass is harmless, a lost one is not).
  int m_nRhythmUntilPass = 0;
  std::unique_ptr<CThread_RecalcShanlon> m_shanlon;
};
