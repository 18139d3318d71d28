#pragma once
// The state of a simulated monitor and its answers to the command set:
// patient card, patient names and parameters, monitoring parameters, clock,
// stored measurements, signal records, a blood-pressure measurement that
// runs over several polls, the link test, the payload negotiation and the
// functional probe. Handle() gives the reply to one request; the server
// (monitor_server.h) carries requests and replies over a byte stream.

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "volalink/device_commands.h"

namespace simmonitor {

using volalink::Bytes;

struct Reply {
  std::uint8_t type = 0;
  Bytes payload;
};

struct MonitorState {
  std::string deviceName = "VOLA9 0001";
  std::uint16_t deviceVersion = 3, softwareVersion = 17;
  std::uint16_t batteryMillivolts = 2950;
  // Payload negotiation: the u16 answer (0x48) when set, else the u8 one
  // (0x46) when set, else neither command is known (0x12).
  std::optional<std::uint16_t> maxPayloadWord = 1006;
  std::optional<std::uint8_t> maxPayloadByte;
  Bytes patientCard = Bytes(512, 0);
  bool cardWritten = false;
  Bytes monitorInfo = Bytes(64, 0);
  Bytes patientNames;  // 1251 with its zero; empty = none stored
  std::optional<volalink::PatientParameters> patientParameters;
  volalink::MonitoringParameters monitoringParameters;
  // The device clock as set by 0x5C (a running clock is not needed here).
  volalink::DeviceDateTime clock;
  std::vector<volalink::StoredMeasurement> measurements;
  std::vector<Bytes> signalRecords;  // whole records as the device sends them
  std::uint16_t serialNumber = 0;
  bool monitoringStarted = false;
  int startMonitoringSteps = 0;  // 0x02 then 0x06 seen

  // The measurement the next 0x80 runs: pieces of the pressure curve, then
  // the outcome.
  std::vector<Bytes> curvePieces = {Bytes(100, 0x40), Bytes(100, 0x41)};
  volalink::MeasurementOutcome outcome{0, 121, 79, 64};
  volalink::MeasurementStart lastStart;
  bool measuring = false;
  std::size_t measurementStep = 0;
  bool breakSeen = false;

  std::uint16_t probeRate = 0;
  std::uint32_t probePacket = 0;
  Bytes lastProbeRequest;

  // A monitor switched into its factory test writes its report as raw
  // 1251 text, one line every factoryLineMs while the host is silent; it
  // still answers requests.
  bool factoryTest = false;
  int factoryLineMs = 200;
  std::uint32_t factoryLines = 0;  // lines written so far
};

// What the server does to replies, for tests of the error paths. Counters
// apply to the next replies and count down.
struct Faults {
  int drop = 0;       // send no reply
  int corrupt = 0;    // send the reply with a wrong checksum
  int delayMs = 0;    // wait before every reply
  int split = 0;      // write each reply in this many pieces, 2 ms apart
  int garbage = 0;    // send bytes that are no packet
  std::set<std::uint8_t> notSupported;  // requests answered with 0x12
  std::set<std::uint8_t> failed;        // requests answered with 0x10
};

class MonitorModel {
 public:
  // Handles one request; nullopt means the device stays silent.
  std::optional<Reply> Handle(std::uint8_t type, std::span<const std::uint8_t> payload);

  // The state and faults, under the model's lock (the server thread reads
  // them while a test changes them).
  template <class F>
  auto With(F&& f) {
    std::lock_guard lock(m_mutex);
    return f(m_state, m_faults);
  }
  // The next line of the factory test's report (1251 text), or nothing
  // when the monitor is not in its factory test.
  Bytes NextFactoryLine();
  int FactoryLineMs() const {
    std::lock_guard lock(m_mutex);
    return m_state.factoryTest ? std::max(1, m_state.factoryLineMs) : 0;
  }
  // Requests seen, in order (types).
  std::vector<std::uint8_t> Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
  }

 private:
  std::optional<Reply> Answer(std::uint8_t type, std::span<const std::uint8_t> payload);
  mutable std::mutex m_mutex;
  MonitorState m_state;    // guarded by m_mutex
  Faults m_faults;         // guarded by m_mutex
  std::vector<std::uint8_t> m_requests;  // guarded by m_mutex
  std::uint16_t m_selectedRecord = 0;    // guarded by m_mutex
};

// A signal record: u16 rate, `signalBytes` signal bytes (a ramp from
// `seed`), 12 result bytes, 4 trailing bytes.
Bytes MakeSignalRecord(std::uint16_t rate, std::size_t signalBytes, std::uint8_t seed);

// A full day of a monitor: one measurement every 15 minutes by day and 30 by
// night, each with its stored result and a signal record of `signalBytes`.
void FillDay(MonitorState& state, std::size_t signalBytes);

}  // namespace simmonitor
