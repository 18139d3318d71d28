#pragma once
// The command set of the monitors: request and reply codes and the payload
// layouts they carry (little-endian, texts Windows-1251). Every decoder
// takes the reply payload as the device sent it and refuses one shorter
// than its layout (nullopt), so a short reply never reads past its end.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace volalink {

namespace cmd {
enum : std::uint8_t {
  kStartMonitoring = 0x02,
  kStartMonitoringGo = 0x06,
  kLinkTest = 0x0C,
  kMaxPayloadByte = 0x0E,
  kMaxPayloadWord = 0x0F,
  kGetDeviceParameters = 0x30,
  kGetBattery = 0x32,
  kBreak = 0x3A,
  kSetDateTime = 0x5C,
  kGetDateTime = 0x5E,
  kSetPatientNames = 0x60,
  kGetPatientNames = 0x62,
  kSetPatientParameters = 0x64,
  kGetPatientParameters = 0x66,
  kSetMonitoringParameters = 0x70,
  kGetMonitoringParameters = 0x72,
  kMeasurementStart = 0x80,
  kMeasurementPoll = 0x86,
  kGetMeasurementCount = 0x90,
  kGetMeasurement = 0x92,
  kClearArchive = 0x96,
  kGetSignalRecordsNum = 0x98,
  kSelectSignalRecord = 0x9A,
  kReadSignalChunk = 0x9C,
  kWritePatientCard = 0xA0,
  kClearPatientCard = 0xA1,
  kReadPatientCard = 0xA2,
  kReadMonitorInfo = 0xA4,
  kStartProbe = 0xA6,
  kReadProbePart = 0xA8,
  kSetSerialNumber = 0xB0,
};
}  // namespace cmd

namespace reply {
enum : std::uint8_t {
  kAccepted = 0x01,      // measurement accepted; curve restarts
  kCurvePiece = 0x07,
  kOutcome = 0x08,
  kFailed = 0x10,        // the device failed to execute the command
  kNotSupported = 0x12,  // the device does not support it
  kDeviceParameters = 0x14,
  kBattery = 0x16,
  kDateTime = 0x18,
  kPatientNames = 0x1A,
  kPatientParameters = 0x1C,
  kMonitoringParameters = 0x1E,
  kMeasurementCount = 0x20,
  kMeasurement = 0x22,
  kSignalRecordsNum = 0x26,
  kSignalRecordLen = 0x28,
  kSignalChunk = 0x2A,
  kLinkTest = 0x42,
  kConfirm = 0x44,
  kMaxPayloadByte = 0x46,
  kMaxPayloadWord = 0x48,
  kPatientCard = 0xA3,
  kMonitorInfo = 0xA5,
  kProbePart = 0xA9,
  kProbeNoData = 0xAB,
};
}  // namespace reply

using Bytes = std::vector<std::uint8_t>;

std::uint16_t ReadU16(std::span<const std::uint8_t> b, std::size_t at);
std::uint32_t ReadU32(std::span<const std::uint8_t> b, std::size_t at);
void PutU16(std::uint8_t* p, std::uint16_t v);
void PutU32(std::uint8_t* p, std::uint32_t v);

// 8 bytes: day of week (0 = Sunday; ignored when read), second, minute,
// hour, day, month, u16 year.
struct DeviceDateTime {
  static constexpr std::size_t kSize = 8;
  std::uint8_t dayOfWeek = 0, second = 0, minute = 0, hour = 0, day = 1, month = 1;
  std::uint16_t year = 2000;

  static DeviceDateTime FromOleDate(double date);
  double ToOleDate() const;
  Bytes Encode() const;
  static std::optional<DeviceDateTime> Decode(std::span<const std::uint8_t> p);
};

// 32 bytes: i32 ID, i32 card number, i16 sex, 6 zero bytes, OLE date of
// birth, OLE date of first monitoring.
struct PatientParameters {
  static constexpr std::size_t kSize = 32;
  std::int32_t id = 0, cardNumber = 0;
  std::int16_t sex = 0;
  double dateOfBirth = 0, dateOfFirstMonitoring = 0;

  Bytes Encode() const;
  static std::optional<PatientParameters> Decode(std::span<const std::uint8_t> p);
};

// 16 bytes: 0 automatic mode, 1 day pause (min), 2 night pause (min),
// 3 clock alarm on, 4 alarm hour, 5 alarm minute, 6 alarm sound, 7/8 active
// period start h:m, 9/10 passive period start h:m, 11-12 zero,
// 13 monitoring length (hours), 14-15 zero. Values are sent as their low
// byte.
struct MonitoringParameters {
  static constexpr std::size_t kSize = 16;
  static constexpr std::size_t kValues = 11;
  std::int16_t values[kValues] = {};
  std::int16_t monitoringHours = 0;

  Bytes Encode() const;
  // Needs the eleven values (bytes 0..10) only.
  static std::optional<MonitoringParameters> Decode(std::span<const std::uint8_t> p);
};

// 11 bytes: u16 maximum pressure, flags, inflate speed, cuff type, u16
// minimum pressure, 4 reserved zero bytes.
struct MeasurementStart {
  static constexpr std::size_t kSize = 11;
  std::uint16_t maximumPressure = 0;
  std::uint8_t flags = 0, inflateSpeed = 4, cuffType = 0;
  std::uint16_t minimumPressure = 0;
  Bytes Encode() const;
  static std::optional<MeasurementStart> Decode(std::span<const std::uint8_t> p);
};

// Reply 0x08: s8 status (0 = success, else device code 1..17), unused
// byte, u16 systolic, diastolic, pulse.
struct MeasurementOutcome {
  static constexpr std::size_t kSize = 8;
  std::int8_t status = 0;
  std::uint16_t systolic = 0, diastolic = 0, pulse = 0;
  Bytes Encode() const;
  static std::optional<MeasurementOutcome> Decode(std::span<const std::uint8_t> p);
};

// 12 bytes: error code, flags, u16 systolic, diastolic, pulse, minute,
// hour, day, month. The record has no year.
struct StoredMeasurement {
  static constexpr std::size_t kSize = 12;
  std::uint8_t errorCode = 0, flags = 0;
  std::uint16_t systolic = 0, diastolic = 0, pulse = 0;
  std::uint8_t minute = 0, hour = 0, day = 1, month = 1;
  // The date in `year`, second 0.
  double OleDate(int year) const;
  Bytes Encode() const;
  static std::optional<StoredMeasurement> Decode(std::span<const std::uint8_t> p);
};

// Reply 0x22: u16 valid flag (0 = no such record), then the record.
struct StoredMeasurementReply {
  static constexpr std::size_t kSize = 2 + StoredMeasurement::kSize;
  bool valid = false;
  StoredMeasurement record;
  Bytes Encode() const;
  static std::optional<StoredMeasurementReply> Decode(std::span<const std::uint8_t> p);
};

// Reply 0x14: zero-terminated device name from byte 0 (at most 24 bytes),
// u16 device version at 24, u16 software version at 26.
struct DeviceParameters {
  static constexpr std::size_t kSize = 28;
  std::string name;  // UTF-8
  std::uint16_t version = 0, softwareVersion = 0;
  Bytes Encode() const;
  static std::optional<DeviceParameters> Decode(std::span<const std::uint8_t> p);
};

// Reply 0xA9: u32 packet number, u8 sample count n, n x 3 signed bytes.
struct ProbeSignalPart {
  std::uint32_t packetNumber = 0;
  std::vector<std::int8_t> samples;  // 3 per frame: channel 1, 2, 3
  Bytes Encode() const;
  static std::optional<ProbeSignalPart> Decode(std::span<const std::uint8_t> p);
};

// A zero-terminated Windows-1251 text of a payload (ended by the payload
// when no zero comes) as UTF-8.
std::string DecodeText(std::span<const std::uint8_t> p);
// UTF-8 as Windows-1251 with its terminating zero, cut to `maxBytes` in all.
Bytes EncodeText(const std::string& utf8, std::size_t maxBytes);

// A signal record as the device sends it: u16 sampling rate, S - 18 signal
// bytes, 12 result bytes, 4 further bytes.
struct SignalRecord {
  static constexpr std::size_t kMinSize = 18;
  static constexpr std::size_t kResultSize = 12;
  std::uint16_t samplingRate = 0;
  std::span<const std::uint8_t> signal;
  std::span<const std::uint8_t> results;
  static std::optional<SignalRecord> Split(std::span<const std::uint8_t> record);
};

}  // namespace volalink
