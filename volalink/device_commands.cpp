#include "volalink/device_commands.h"

#include <algorithm>
#include <cstring>

#include "platform/oletime.h"
#include "platform/text.h"

namespace volalink {

std::uint16_t ReadU16(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint16_t(b[at] | (b[at + 1] << 8));
}
std::uint32_t ReadU32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
         (std::uint32_t(b[at + 3]) << 24);
}
void PutU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}
void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

namespace {

double ReadF64(std::span<const std::uint8_t> b, std::size_t at) {
  double d;
  std::memcpy(&d, b.data() + at, 8);
  return d;
}
void PutF64(std::uint8_t* p, double d) { std::memcpy(p, &d, 8); }

int DayOfWeek(int y, int m, int d) {
  // Sakamoto's method: 0 = Sunday.
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + t[(m - 1) % 12] + d) % 7;
}

}  // namespace

DeviceDateTime DeviceDateTime::FromOleDate(double date) {
  DeviceDateTime t;
  const auto dt = platform::FromOleDate(date).value_or(platform::DateTime{2000, 1, 1});
  t.second = std::uint8_t(dt.second);
  t.minute = std::uint8_t(dt.minute);
  t.hour = std::uint8_t(dt.hour);
  t.day = std::uint8_t(dt.day);
  t.month = std::uint8_t(dt.month);
  t.year = std::uint16_t(dt.year);
  t.dayOfWeek = std::uint8_t(DayOfWeek(dt.year, dt.month, dt.day));
  return t;
}

double DeviceDateTime::ToOleDate() const {
  return platform::ToOleDate({year, month, day, hour, minute, second});
}

Bytes DeviceDateTime::Encode() const {
  Bytes b(kSize);
  b[0] = dayOfWeek, b[1] = second, b[2] = minute, b[3] = hour, b[4] = day, b[5] = month;
  PutU16(&b[6], year);
  return b;
}

std::optional<DeviceDateTime> DeviceDateTime::Decode(std::span<const std::uint8_t> p) {
  if (p.size() < kSize) return std::nullopt;
  DeviceDateTime t;
  t.dayOfWeek = p[0], t.second = p[1], t.minute = p[2], t.hour = p[3], t.day = p[4], t.month = p[5];
  t.year = ReadU16(p, 6);
  return t;
}

Bytes PatientParameters::Encode() const {
  Bytes b(kSize, 0);
  PutU32(&b[0], std::uint32_t(id));
  PutU32(&b[4], std::uint32_t(cardNumber));
  PutU16(&b[8], std::uint16_t(sex));
  PutF64(&b[16], dateOfBirth);
  PutF64(&b[24], dateOfFirstMonitoring);
  return b;
}

std::optional<PatientParameters> PatientParameters::Decode(std::span<const std::uint8_t> p) {
  if (p.size() < kSize) return std::nullopt;
  PatientParameters r;
  r.id = std::int32_t(ReadU32(p, 0));
  r.cardNumber = std::int32_t(ReadU32(p, 4));
  r.sex = std::int16_t(ReadU16(p, 8));
  r.dateOfBirth = ReadF64(p, 16);
  r.dateOfFirstMonitoring = ReadF64(p, 24);
  return r;
}

Bytes MonitoringParameters::Encode() const {
  Bytes b(kSize, 0);
  for (std::size_t i = 0; i < kValues; ++i) b[i] = std::uint8_t(values[i]);
  b[13] = std::uint8_t(monitoringHours);
  return b;
}

std::optional<MonitoringParameters> MonitoringParameters::Decode(std::span<const std::uint8_t> p) {
  if (p.size() < kValues) return std::nullopt;
  MonitoringParameters r;
  for (std::size_t i = 0; i < kValues; ++i) r.values[i] = p[i];
  if (p.size() > 13) r.monitoringHours = p[13];
  return r;
}

Bytes MeasurementStart::Encode() const {
  Bytes b(kSize, 0);
  PutU16(&b[0], maximumPressure);
  b[2] = flags, b[3] = inflateSpeed, b[4] = cuffType;
  PutU16(&b[5], minimumPressure);
  return b;
}

std::optional<MeasurementStart> MeasurementStart::Decode(std::span<const std::uint8_t> p) {
  if (p.size() < kSize) return std::nullopt;
  MeasurementStart r;
  r.maximumPressure = ReadU16(p, 0);
  r.flags = p[2], r.inflateSpeed = p[3], r.cuffType = p[4];
  r.minimumPressure = ReadU16(p, 5);
  return r;
}

Bytes MeasurementOutcome::Encode() const {
  Bytes b(kSize, 0);
  b[0] = std::uint8_t(status);
  PutU16(&b[2], systolic);
  PutU16(&b[4], diastolic);
  PutU16(&b[6], pulse);
  return b;
}

std::optional<MeasurementOutcome> MeasurementOutcome::Decode(std::span<const std::uint8_t> p) {
  if (p.size() < kSize) return std::nullopt;
  MeasurementOutcome r;
  r.status = std::int8_t(p[0]);
  r.systolic = ReadU16(p, 2), r.diastolic = ReadU16(p, 4), r.pulse = ReadU16(p, 6);
  return r;
}

double StoredMeasurement::OleDate(int year) const {
  return platform::ToOleDate({year, month, day, hour, minute, 0});
}

Bytes StoredMeasurement::Encode() const {
  Bytes b(kSize, 0);
  b[0] = errorCode, b[1] = flags;
  PutU16(&b[2], systolic);
  PutU16(&b[4], diastolic);
  PutU16(&b[6], pulse);
  b[8] = minute, b[9] = hour, b[10] = day, b[11] = month;
  return b;
}

std::optional<StoredMeasurement> StoredMeasurement::Decode(std::span<const std::uint8_t> p) {
  if (p.size() < kSize) return std::nullopt;
  StoredMeasurement r;
  r.errorCode = p[0], r.flags = p[1];
  r.systolic = ReadU16(p, 2), r.diastolic = ReadU16(p, 4), r.pulse = ReadU16(p, 6);
  r.minute = p[8], r.hour = p[9], r.day = p[10], r.month = p[11];
  return r;
}

Bytes StoredMeasurementReply::Encode() const {
  Bytes b(2, 0);
  PutU16(&b[0], valid ? 1 : 0);
  const Bytes r = record.Encode();
  b.insert(b.end(), r.begin(), r.end());
  return b;
}

std::optional<StoredMeasurementReply> StoredMeasurementReply::Decode(std::span<const std::uint8_t> p) {
  if (p.size() < 2) return std::nullopt;
  StoredMeasurementReply r;
  r.valid = ReadU16(p, 0) != 0;
  if (!r.valid) return r;
  const auto rec = StoredMeasurement::Decode(p.subspan(2));
  if (!rec) return std::nullopt;
  r.record = *rec;
  return r;
}

Bytes DeviceParameters::Encode() const {
  Bytes b(kSize, 0);
  platform::Utf8ToField(name, b.data(), 24);
  PutU16(&b[24], version);
  PutU16(&b[26], softwareVersion);
  return b;
}

std::optional<DeviceParameters> DeviceParameters::Decode(std::span<const std::uint8_t> p) {
  if (p.size() < kSize) return std::nullopt;
  DeviceParameters r;
  r.name = platform::FieldToUtf8(p.data(), 24);
  r.version = ReadU16(p, 24);
  r.softwareVersion = ReadU16(p, 26);
  return r;
}

Bytes ProbeSignalPart::Encode() const {
  const std::size_t n = std::min<std::size_t>(samples.size() / 3, 255);
  Bytes b(5, 0);
  PutU32(&b[0], packetNumber);
  b[4] = std::uint8_t(n);
  for (std::size_t i = 0; i < n * 3; ++i) b.push_back(std::uint8_t(samples[i]));
  return b;
}

std::optional<ProbeSignalPart> ProbeSignalPart::Decode(std::span<const std::uint8_t> p) {
  if (p.size() < 5) return std::nullopt;
  ProbeSignalPart r;
  r.packetNumber = ReadU32(p, 0);
  const std::size_t n = p[4];
  if (p.size() < 5 + 3 * n) return std::nullopt;
  for (std::size_t i = 0; i < 3 * n; ++i) r.samples.push_back(std::int8_t(p[5 + i]));
  return r;
}

std::string DecodeText(std::span<const std::uint8_t> p) {
  return platform::FieldToUtf8(p.data(), p.size());
}

Bytes EncodeText(const std::string& utf8, std::size_t maxBytes) {
  if (maxBytes == 0) return {};
  std::string cp = platform::Utf8ToCp1251(platform::Utf8TruncateCp1251(utf8, maxBytes - 1));
  // A text that holds a zero ends there, as the device reads it.
  cp.resize(std::strlen(cp.c_str()));
  Bytes b(cp.begin(), cp.end());
  b.push_back(0);
  return b;
}

std::optional<SignalRecord> SignalRecord::Split(std::span<const std::uint8_t> record) {
  if (record.size() < kMinSize) return std::nullopt;
  SignalRecord r;
  r.samplingRate = ReadU16(record, 0);
  const std::size_t signalLength = record.size() - kMinSize;
  r.signal = record.subspan(2, signalLength);
  r.results = record.subspan(2 + signalLength, kResultSize);
  return r;
}

}  // namespace volalink
