/*
 * Carries out each wizard operation as one closed conversation: the link is opened, commands go
 * out one at a time through Exchange, and the link is closed before the result is returned. A
 * failed open returns at once with the result's defaults. Replies stay in the link's receive
 * parser, which the next exchange resets, so they are parsed or copied before another command is
 * sent.
 */
#include "workstation/recorder/recorder_session.h"

namespace {
constexpr char kNoAnswerRecorder[] = "нет ответа от Quorvel";
constexpr char kNoAnswerModule[] = "нет ответа от AD";
constexpr int kClearReadMs = 16000;
}  // namespace

std::string LinkCountdown::Text() const { return "  " + std::to_string(m_nSeconds) + " сек."; }

DeviceInfo RecorderSession::ReadDeviceInfo(const BtDevice& device, bool probeModule, bool readParams) {
  DeviceInfo info;
  if (!m_link.Open(&device)) return info;
  info.opened = true;
  struct Step {
    std::uint8_t cmd;
    std::size_t minReply;
  };
  // The index in this table is also the digit position in info.code, and the module probe stands
  // last so that a count of 3 leaves it out. Its minimum of 0 accepts an answer without payload.
  const Step steps[] = {{RecCmd::GetStatus, kStatusSize},
                        {RecCmd::GetPatient, kPatientAreaSize},
                        {RecCmd::GetIdentity, kIdentitySize},
                        {RecCmd::BpProbe, 0}};
  const int count = probeModule ? 4 : 3;
  for (int i = 0; i < count; ++i) {
    int failures = 0;
    const bool ok = Exchange(m_link, steps[i].cmd, {}, {.budget = 0, .tries = 5, .minReply = steps[i].minReply},
                             &failures);
    // Recorded before ok is checked, so the step that ends the loop still shows in the code: a
    // status answered on the third try adds 2, one never answered adds 5.
    info.code.Add(i, failures);
    if (!ok) {
      info.failed = true;
      break;
    }
    const std::span<const std::uint8_t> p = m_link.Rx().Payload();
    switch (steps[i].cmd) {
      case RecCmd::GetStatus: info.status = RecorderStatus::Parse(p); break;
      case RecCmd::GetPatient: info.patient = RecorderPatientArea::Parse(p); break;
      case RecCmd::GetIdentity: info.identity = RecorderIdentity::Parse(p); break;
      default: info.moduleAnswered = true; break;
    }
  }
  // Reached even after the loop broke off. Without an answer params stays empty, night keeps its
  // default and failed is not touched.
  if (readParams) {
    if (Exchange(m_link, RecCmd::GetMonParams, {}, {.budget = 2, .tries = 1, .minReply = kParamBlockSize})) {
      BPParamBlock b;
      std::copy_n(m_link.Rx().payload.begin(), kParamBlockSize, b.b.begin());
      info.params = b;
      info.night = NightPeriod::FromParams(b);
    }
  }
  m_link.Close();
  return info;
}

bool RecorderSession::ClearMemory(const BtDevice& device, bool module) {
  if (!m_link.Open(&device)) return false;
  LinkPort& port = m_link.Port();
  const int saved = port.ReadTimeout() > 0 ? port.ReadTimeout() : 202;
  // An empty read now lasts up to 16 s, so the idle budget of 5 s is exceeded by one such read and
  // that of 22 s by two (32 s). The earlier timeout is put back before closing, whether or not the
  // commands succeeded.
  port.SetTimeouts(kClearReadMs, 500);
  bool ok = true;
  if (module) {
    ok = Exchange(m_link, RecCmd::BpClear, {}, {.budget = 5, .tries = 1});
    port.SleepMs(3000);
  }
  // The ECG memory is cleared only once the module, if there is one, has confirmed its own clear.
  if (ok) ok = Exchange(m_link, RecCmd::ClearEcg, {}, {.budget = 22, .tries = 1});
  port.SetTimeouts(saved, 500);
  m_link.Close();
  return ok;
}

StartResult RecorderSession::StartMonitoring(const BtDevice& device, StudyRequest study, bool module, bool startNow,
                                             int hours, std::int64_t now) {
  StartResult result;
  if (!m_link.Open(&device)) return result;
  result.opened = true;
  study.params.b[0] = 0;
  struct Step {
    std::uint8_t cmd;
    bool send;
    const char* reason;
  };
  // Start comes last, so a failure in an earlier step leaves the loop before monitoring is
  // started.
  const Step steps[] = {
      {RecCmd::SetPatient, true, kNoAnswerRecorder},  {RecCmd::SetClock, true, kNoAnswerRecorder},
      {RecCmd::BpSetPatient, module, kNoAnswerModule}, {RecCmd::BpSetClock, module, kNoAnswerModule},
      {RecCmd::SetMonParams, true, kNoAnswerModule},   {RecCmd::BpSetMaxCuff, module, kNoAnswerModule},
      {RecCmd::Start, startNow, kNoAnswerRecorder},
  };
  result.ok = true;
  for (const Step& s : steps) {
    if (!s.send) continue;
    // Set at this step because FillRecorderCommand copies byte 13 into the clock payload; the
    // module clock, sent later, takes the same value.
    if (s.cmd == RecCmd::SetClock) study.params.b[13] = static_cast<std::uint8_t>(hours == 0 ? 48 : hours);
    if (s.cmd == RecCmd::SetMonParams) {
      if (module)
        study.params.b[0] = startNow ? 1 : 0;
      else
        study.params.SetNoModule();
    }
    // A fresh payload for every request: nothing of an earlier one stays.
    const std::vector<std::uint8_t> payload = FillRecorderCommand(s.cmd, study, now);
    if (!Exchange(m_link, s.cmd, payload, {.budget = 1})) {
      result.ok = false;
      result.reason = s.reason;
      break;
    }
  }
  m_link.Close();
  return result;
}

StopResult RecorderSession::StopMonitoring(const BtDevice& device, bool module) {
  StopResult result;
  if (!m_link.Open(&device)) return result;
  result.opened = true;
  bool ok = true;
  if (module && !Exchange(m_link, RecCmd::BpStop, {}, {.budget = 1})) ok = false;
  // Sent even when the module did not answer, so the recorder is still told to stop. The status is
  // requested only after every stop was confirmed.
  if (!Exchange(m_link, RecCmd::Stop, {}, {.budget = 1})) ok = false;
  if (ok) {
    if (Exchange(m_link, RecCmd::GetStatus, {}, {.budget = 1, .tries = 5, .minReply = kStatusSize}))
      result.status = RecorderStatus::Parse(m_link.Rx().Payload());
    else
      ok = false;
  }
  result.ok = ok;
  m_link.Close();
  return result;
}

// An empty result means either that the link did not open or that the single try failed.
std::optional<BPParamBlock> RecorderSession::ReadMonParams(const BtDevice& device) {
  if (!m_link.Open(&device)) return std::nullopt;
  std::optional<BPParamBlock> result;
  if (Exchange(m_link, RecCmd::GetMonParams, {}, {.budget = 2, .tries = 1, .minReply = kParamBlockSize})) {
    BPParamBlock b;
    std::copy_n(m_link.Rx().payload.begin(), kParamBlockSize, b.b.begin());
    result = b;
  }
  m_link.Close();
  return result;
}
