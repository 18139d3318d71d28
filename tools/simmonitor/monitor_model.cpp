/*
 * Answers requests of the command set from one MonitorState held in memory. Handle() takes the
 * model's lock, logs the request type, lets the fault sets override the answer and otherwise calls
 * Answer(), a switch whose cases read or change the state. Some commands depend on earlier ones
 * through that state: a signal record is selected before its chunks are read, and a measurement or
 * probe is started before it is polled. FillDay() and MakeSignalRecord() build a reproducible
 * archive, and NextFactoryLine() makes report text outside the request path.
 */
#include "tools/simmonitor/monitor_model.h"

#include <algorithm>
#include <cstdio>

#include "platform/text.h"

namespace simmonitor {

using namespace volalink;

Bytes MakeSignalRecord(std::uint16_t rate, std::size_t signalBytes, std::uint8_t seed) {
  Bytes r(2 + signalBytes + 12 + 4, 0);
  PutU16(r.data(), rate);
  // The ramp climbs by 7 and wraps at 256: with seed 0, byte 36 is 252 and byte 37 is 3.
  for (std::size_t i = 0; i < signalBytes; ++i) r[2 + i] = std::uint8_t(seed + i * 7);
  for (std::size_t i = 0; i < 12; ++i) r[2 + signalBytes + i] = std::uint8_t(0xA0 + i + seed);
  for (std::size_t i = 0; i < 4; ++i) r[2 + signalBytes + 12 + i] = 0xEE;
  return r;
}

// Replaces the archive, filling both vectors in step so that measurement n and signal record n
// belong together. The result is 78 entries: 60 from 07:00 up to 22:00 and 18 in the other nine
// hours. It takes no lock, so for a model in use call it inside With().
void FillDay(MonitorState& state, std::size_t signalBytes) {
  state.measurements.clear();
  state.signalRecords.clear();
  for (int minute = 0; minute < 24 * 60;) {
    const int hour = minute / 60;
    StoredMeasurement m;
    // The values depend on the minute alone, so a test can recompute them: 07:00 is minute 420 and
    // gives 130/70 with pulse 80.
    m.systolic = std::uint16_t(110 + (minute * 7) % 40);
    m.diastolic = std::uint16_t(70 + (minute * 3) % 20);
    m.pulse = std::uint16_t(60 + minute % 25);
    m.minute = std::uint8_t(minute % 60);
    m.hour = std::uint8_t(hour);
    m.day = 15;
    m.month = 6;
    state.measurements.push_back(m);
    // The seed is the record's index before it is added, so the ramps of neighbouring records
    // differ.
    state.signalRecords.push_back(MakeSignalRecord(100, signalBytes, std::uint8_t(state.signalRecords.size())));
    minute += hour >= 7 && hour < 22 ? 15 : 30;
  }
}

std::optional<Reply> MonitorModel::Handle(std::uint8_t type, std::span<const std::uint8_t> payload) {
  std::lock_guard lock(m_mutex);
  // Logged before the faults are looked at, so Requests() also shows the refused ones. A refused
  // request never reaches Answer() and changes nothing else.
  m_requests.push_back(type);
  if (m_faults.notSupported.count(type)) return Reply{reply::kNotSupported, {}};
  if (m_faults.failed.count(type)) return Reply{reply::kFailed, {}};
  return Answer(type, payload);
}

Bytes MonitorModel::NextFactoryLine() {
  std::lock_guard lock(m_mutex);
  MonitorState& s = m_state;
  if (!s.factoryTest) return {};
  const std::uint32_t n = ++s.factoryLines;
  // The text is UTF-8 at this point, two bytes for each Cyrillic letter, so size the buffer in
  // bytes when changing the line; snprintf cuts off what does not fit.
  char line[160];
  // The channels' test levels move a little from line to line.
  std::snprintf(line, sizeof line, "Тест %u: АЦП1=%d АЦП2=%d АЦП3=%d, Uпит=%u мВ - норма\r\n", unsigned(n),
                512 + int(n % 5), 510 + int(n % 3), 514 - int(n % 4), unsigned(s.batteryMillivolts));
  const std::string text = platform::Utf8ToCp1251(line);
  return Bytes(text.begin(), text.end());
}

// Runs with m_mutex already held by Handle(); calling With() from here would lock it twice.
std::optional<Reply> MonitorModel::Answer(std::uint8_t type, std::span<const std::uint8_t> p) {
  MonitorState& s = m_state;
  auto u16 = [](std::uint16_t v) {
    Bytes b(2);
    PutU16(b.data(), v);
    return b;
  };
  switch (type) {
    case cmd::kMaxPayloadWord:
      // Each of the two commands looks only at its own field. By default the word is answered and
      // the byte is not supported.
      if (s.maxPayloadWord) return Reply{reply::kMaxPayloadWord, u16(*s.maxPayloadWord)};
      return Reply{reply::kNotSupported, {}};
    case cmd::kMaxPayloadByte:
      if (s.maxPayloadByte) return Reply{reply::kMaxPayloadByte, {*s.maxPayloadByte}};
      return Reply{reply::kNotSupported, {}};
    case cmd::kLinkTest: {
      // The payload goes back reversed: 01 02 03 returns as 03 02 01.
      Bytes r(p.rbegin(), p.rend());
      return Reply{reply::kLinkTest, r};
    }
    case cmd::kStartMonitoring:
      s.startMonitoringSteps = 1;
      return Reply{reply::kConfirm, {}};
    case cmd::kStartMonitoringGo:
      // The reply is the same either way; monitoringStarted alone shows whether kStartMonitoring
      // came first.
      if (s.startMonitoringSteps == 1) s.monitoringStarted = true;
      return Reply{reply::kAccepted, {}};
    case cmd::kGetDeviceParameters: {
      DeviceParameters d{s.deviceName, s.deviceVersion, s.softwareVersion};
      return Reply{reply::kDeviceParameters, d.Encode()};
    }
    case cmd::kGetBattery: return Reply{reply::kBattery, u16(s.batteryMillivolts)};
    case cmd::kBreak:
      s.breakSeen = true;
      s.measuring = false;
      return Reply{reply::kConfirm, {}};
    case cmd::kSetDateTime:
      if (auto t = DeviceDateTime::Decode(p)) s.clock = *t;
      return Reply{reply::kAccepted, {}};
    case cmd::kGetDateTime: return Reply{reply::kDateTime, s.clock.Encode()};
    case cmd::kSetPatientNames: s.patientNames.assign(p.begin(), p.end()); return Reply{reply::kAccepted, {}};
    case cmd::kGetPatientNames: return Reply{reply::kPatientNames, s.patientNames};
    case cmd::kSetPatientParameters:
      s.patientParameters = PatientParameters::Decode(p);
      return Reply{reply::kAccepted, {}};
    case cmd::kGetPatientParameters:
      return Reply{reply::kPatientParameters, s.patientParameters ? s.patientParameters->Encode() : Bytes{}};
    case cmd::kSetMonitoringParameters:
      if (p.size() >= MonitoringParameters::kSize) s.monitoringParameters = *MonitoringParameters::Decode(p);
      return Reply{reply::kAccepted, {}};
    case cmd::kGetMonitoringParameters: return Reply{reply::kMonitoringParameters, s.monitoringParameters.Encode()};
    case cmd::kMeasurementStart:
      if (auto start = MeasurementStart::Decode(p)) s.lastStart = *start;
      s.measuring = true;
      s.measurementStep = 0;
      s.breakSeen = false;
      return Reply{reply::kAccepted, {}};
    // With the two default curve pieces, the first poll gets kAccepted, the second and third a
    // piece each, the fourth the outcome, and later ones kConfirm until a new start.
    case cmd::kMeasurementPoll: {
      if (!s.measuring) return Reply{reply::kConfirm, {}};
      const std::size_t step = s.measurementStep++;
      if (step == 0) return Reply{reply::kAccepted, {}};
      if (step <= s.curvePieces.size()) return Reply{reply::kCurvePiece, s.curvePieces[step - 1]};
      s.measuring = false;
      return Reply{reply::kOutcome, s.outcome.Encode()};
    }
    case cmd::kGetMeasurementCount: return Reply{reply::kMeasurementCount, u16(std::uint16_t(s.measurements.size()))};
    case cmd::kGetMeasurement: {
      StoredMeasurementReply r;
      // A payload too short for a number counts as 0, which fails the range test below and gives a
      // reply not marked valid.
      const std::size_t n = p.size() >= 2 ? ReadU16(p, 0) : 0;
      // Numbered from 1, as the signal records.
      if (n >= 1 && n <= s.measurements.size()) {
        r.valid = true;
        r.record = s.measurements[n - 1];
      }
      return Reply{reply::kMeasurement, r.Encode()};
    }
    case cmd::kClearArchive:
      s.measurements.clear();
      s.signalRecords.clear();
      return Reply{reply::kAccepted, {}};
    case cmd::kGetSignalRecordsNum:
      return Reply{reply::kSignalRecordsNum, u16(std::uint16_t(s.signalRecords.size()))};
    case cmd::kSelectSignalRecord: {
      const std::size_t n = p.size() >= 2 ? ReadU16(p, 0) : 0;
      // A refused selection leaves the previous one in place.
      if (n < 1 || n > s.signalRecords.size()) return Reply{reply::kFailed, {}};
      m_selectedRecord = std::uint16_t(n);
      Bytes b(4);
      PutU32(b.data(), std::uint32_t(s.signalRecords[n - 1].size()));
      return Reply{reply::kSignalRecordLen, b};
    }
    case cmd::kReadSignalChunk: {
      // Zero means nothing selected yet. The upper bound is checked again because the archive may
      // have been cleared since the selection.
      if (m_selectedRecord == 0 || m_selectedRecord > s.signalRecords.size() || p.size() < 4)
        return Reply{reply::kFailed, {}};
      const Bytes& rec = s.signalRecords[m_selectedRecord - 1];
      const std::size_t chunk = ReadU16(p, 0), offset = ReadU16(p, 2);
      if (offset >= rec.size()) return Reply{reply::kSignalChunk, {}};
      // The last chunk may be short: 50 bytes asked at offset 100 of a 118-byte record give 18,
      // and offset 118 gives an empty chunk.
      const std::size_t n = std::min(chunk, rec.size() - offset);
      return Reply{reply::kSignalChunk, Bytes(rec.begin() + std::ptrdiff_t(offset),
                                               rec.begin() + std::ptrdiff_t(offset + n))};
    }
    case cmd::kWritePatientCard:
      s.patientCard.assign(p.begin(), p.end());
      s.cardWritten = true;
      return Reply{reply::kAccepted, {}};
    case cmd::kClearPatientCard:
      s.patientCard.assign(512, 0);
      s.cardWritten = false;
      return Reply{reply::kAccepted, {}};
    case cmd::kReadPatientCard: return Reply{reply::kPatientCard, s.patientCard};
    case cmd::kReadMonitorInfo: return Reply{reply::kMonitorInfo, s.monitorInfo};
    case cmd::kStartProbe:
      s.probeRate = p.size() >= 2 ? ReadU16(p, 0) : 0;
      s.probePacket = 0;
      return Reply{reply::kAccepted, {}};
    case cmd::kReadProbePart: {
      s.lastProbeRequest.assign(p.begin(), p.end());
      if (s.probeRate == 0) return Reply{reply::kProbeNoData, {}};
      ProbeSignalPart part;
      part.packetNumber = s.probePacket++;
      // Sixteen samples of three interleaved channels, beginning -50, -30, -10; the remainder
      // keeps values within -50 to 49, which fits a signed byte.
      for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) part.samples.push_back(std::int8_t((i * 8 + c * 20) % 100 - 50));
      return Reply{reply::kProbePart, part.Encode()};
    }
    case cmd::kSetSerialNumber:
      if (p.size() >= 2) s.serialNumber = ReadU16(p, 0);
      return Reply{reply::kAccepted, {}};
    default: return Reply{reply::kNotSupported, {}};
  }
}

}  // namespace simmonitor
