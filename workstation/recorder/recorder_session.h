#pragma once
// RecorderSession: the recorder operations of the study wizards, without
// a window. Each call opens the antenna link to the device, runs its
// commands with the standard exchange and closes the link again; the
// wizard shows the results (the texts are in recorder_commands.h) and
// restarts its link countdown after every call.
//
//   ReadDeviceInfo   6 status, 8 patient, 12 identity, [41 module probe],
//                    [39 parameter block, with the night period checked]
//   ClearMemory      [42 module clear, 3 s pause] then 13, with 16-s reads
//   StartMonitoring  7, 5, [40, 36], 38, [33], [14]
//   StopMonitoring   [43], 15, then 6
//   ReadMonParams    39 (one try)
//
// Failures of the link itself (no antenna, no connection) were shown by
// CBtAntenna through its prompt; the results say what the commands did.

#include <cstdint>
#include <optional>
#include <string>

#include "workstation/recorder/bt_antenna.h"
#include "workstation/recorder/recorder_commands.h"

// The recorder's idle countdown: seconds before it switches its radio link
// off, shown on every page of a wizard while it runs.
class LinkCountdown {
 public:
  // After a use of the link: 120 after information, stop, clear and reads,
  // 117 after the start sequence's commands, 174 after the parameter read.
  void Set(int seconds) { m_nSeconds = seconds; }
  // The one-second tick; true when the texts are to show (Text()).
  bool Tick() {
    if (m_nSeconds > 0) --m_nSeconds;
    return m_nSeconds > 0;
  }
  int Seconds() const { return m_nSeconds; }
  std::string Text() const;  // "  %d сек."

 private:
  int m_nSeconds = 0;
};

struct DeviceInfo {
  bool opened = false;        // the link to the device was opened
  bool failed = false;        // a command never answered (see code)
  RetryCode code;             // "Code %s" when code.AnyFailed()
  std::optional<RecorderStatus> status;
  std::optional<RecorderPatientArea> patient;
  std::optional<RecorderIdentity> identity;
  bool moduleAnswered = false;                // 41 answered
  std::optional<BPParamBlock> params;         // 39 answered
  NightPeriod night = NightPeriod::Default(); // from the block, or 22:30-6:30
};

struct StartResult {
  bool opened = false;
  bool ok = false;
  std::string reason;  // "нет ответа от Quorvel" / "нет ответа от AD"
};

struct StopResult {
  bool opened = false;
  bool ok = false;
  std::optional<RecorderStatus> status;
};

class RecorderSession {
 public:
  explicit RecorderSession(CBtAntenna& link) : m_link(link) {}

  // `probeModule`: the device's name has "AD" (new-study wizard: 41);
  // `readParams`: read the parameter block and night period (read wizard).
  DeviceInfo ReadDeviceInfo(const BtDevice& device, bool probeModule, bool readParams);
  // false: the link did not open or the recorder did not confirm.
  bool ClearMemory(const BtDevice& device, bool module);
  // `study.params` is sent as it stands except byte 0 (start mode, or the
  // fixed block without the module) and byte 13 (`hours`, 0 meaning 48).
  StartResult StartMonitoring(const BtDevice& device, StudyRequest study, bool module, bool startNow, int hours,
                              std::int64_t now);
  StopResult StopMonitoring(const BtDevice& device, bool module);
  std::optional<BPParamBlock> ReadMonParams(const BtDevice& device);

 private:
  CBtAntenna& m_link;
};
