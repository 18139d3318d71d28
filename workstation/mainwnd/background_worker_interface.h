#pragma once
// The frame's side of the two background workers over the stored beats:
// the background refresh (rhythm, S-T episodes and trends again, woken after
// every edit) and the QRS-type recalculation (every beat re-classified into
// fresh templates). The frame starts, wakes and stops them through this
// interface; the workers themselves live in the analysis library.
//
// Every message a worker sends to the frame carries the generation it was
// started with; the frame drops messages of any other generation, so a late
// message of a stopped worker cannot act on the next one. Results travel as
// owned values in the message payload.
//
// The frame guarantees that neither worker runs while the whole-record
// calculation runs, and that the refresh is stopped while the QRS-type
// recalculation runs (both change the beat records).

#include <any>
#include <utility>
#include <cstdint>

#include "platform/messages.h"

class CQuorvelDoc;

class IBackgroundWorkers {
 public:
  virtual ~IBackgroundWorkers() = default;

  // Background refresh. Creates the worker when it does not run, else wakes
  // it; `rhythm` asks for the rhythm pass besides the trends. Requests made
  // before the worker takes them are combined (a rhythm request is never
  // lost to a later trends-only one). Its pass ends with UWM_FRAME_NOTIFY 2.
  virtual void StartFonRefresh(CQuorvelDoc& doc, platform::MessageSink& frame, std::uint64_t generation,
                               bool rhythm) = 0;
  // The frame's keep switches for the refresh's next passes: while set, the
  // rate (rhythm parent) or S-T episodes are neither searched again nor
  // deleted, so the episodes the user edited stay until the recount command.
  virtual void SetKeepSwitches(bool /*keepRate*/, bool /*keepST*/) {}
  // Stops the refresh and joins it: on return nothing of it runs.
  virtual void StopFonRefresh() = 0;
  virtual bool FonRefreshRunning() const = 0;
  // Copies the result of a refresh pass (the payload of code 2) into the
  // document.
  virtual void ApplyFonResult(CQuorvelDoc& /*doc*/, const std::any& /*payload*/) {}

  // QRS-type recalculation: progress and end by UWM_FRAME_NOTIFY 10, 11,
  // 12 and 222. False when it could not be started.
  virtual bool StartRecalcShanlon(CQuorvelDoc& doc, platform::MessageSink& frame, std::uint64_t generation) = 0;
  virtual void StopRecalcShanlon() = 0;
  virtual bool RecalcShanlonRunning() const = 0;
};

// Workers that do nothing: the frame runs without background passes.
class NullBackgroundWorkers : public IBackgroundWorkers {
 public:
  void StartFonRefresh(CQuorvelDoc&, platform::MessageSink&, std::uint64_t, bool rhythm) override {
    ++m_nRefreshRequests;
    m_bLastRhythm = rhythm;
  }
  void SetKeepSwitches(bool keepRate, bool keepST) override { m_keep = {keepRate, keepST}; }
  void StopFonRefresh() override {}
  bool FonRefreshRunning() const override { return false; }
  bool StartRecalcShanlon(CQuorvelDoc&, platform::MessageSink&, std::uint64_t) override { return false; }
  void StopRecalcShanlon() override {}
  bool RecalcShanlonRunning() const override { return false; }

  int RefreshRequests() const { return m_nRefreshRequests; }
  bool LastRhythm() const { return m_bLastRhythm; }
  std::pair<bool, bool> KeepSwitches() const { return m_keep; }

 private:
  int m_nRefreshRequests = 0;
  bool m_bLastRhythm = false;
  std::pair<bool, bool> m_keep{false, false};
};
