#pragma once
// The recorder's command set: command codes, the payload records, their
// decoders, the texts the wizards show of them, the request builder
// FillRecorderCommand and the standard exchange.
//
// Payload records (multi-byte fields little-endian):
//   RecorderClock (8, commands 5 and 36): s, m, h, day, month, u16 year,
//     monitoring hours (record_header.h).
//   RecorderPatientArea (32, commands 7, 40; reply of 8): name 0..22
//     (Windows-1251, zero-padded), 23 = 0, 24 birth day, 25 month, 26..27
//     year, 28 sex (1 male), 29 height cm, 30 weight kg, 31 = 0xAA when
//     24..30 are valid. FF FF at 0..1: no patient stored.
//   RecorderStatus (reply of 6, at least 15): recording start 0..6 (clock
//     without hours byte), 7 state bits (bit 0 cleared and ready, bit 2
//     monitoring), 8..9 battery reading (V = r x 3.09 / 4096), 12 stop
//     reason, 13..14 duration in 5-s units (FFFF unknown).
//   RecorderIdentity (reply of 12, at least 23): 0..1 serial, 4..15
//     version text (10..11 inside it: 5-s units added to the firmware
//     date, FFFF = 0), 19 day, 20 month, 21..22 year of the firmware.
//   BPParamBlock (16, commands 38 and 39).
//
// Replies are matched to their request: only a frame carrying the request's
// command counts, the input is purged before every try (so a late answer to
// an earlier try cannot pass for the next one), and a payload shorter than
// its record counts as a failed try.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "workstation/core/record_header.h"

class CBtAntenna;

namespace RecCmd {
inline constexpr std::uint8_t SetClock = 5;        // RC_SET_CLOCK
inline constexpr std::uint8_t GetStatus = 6;       // RC_GET_STATUS
inline constexpr std::uint8_t SetPatient = 7;      // RC_SET_PATIENT
inline constexpr std::uint8_t GetPatient = 8;      // RC_GET_PATIENT
inline constexpr std::uint8_t GetIdentity = 12;    // RC_GET_IDENTITY
inline constexpr std::uint8_t ClearEcg = 13;       // RC_CLEAR_ECG
inline constexpr std::uint8_t Start = 14;          // RC_START
inline constexpr std::uint8_t Stop = 15;           // RC_STOP
inline constexpr std::uint8_t LiveOn = 16;
inline constexpr std::uint8_t LiveOff = 17;
inline constexpr std::uint8_t LiveOnAlt = 28;  // live ECG on, the frame's alternative request
inline constexpr std::uint8_t EndReading = 19;     // RC_END_READING
inline constexpr std::uint8_t ReadEcgChunk = 20;
inline constexpr std::uint8_t BpSetMaxCuff = 33;   // RC_BP_SET_MAX_CUFF
inline constexpr std::uint8_t BpSetClock = 36;     // RC_BP_SET_CLOCK
inline constexpr std::uint8_t SetMonParams = 38;   // RC_SET_MON_PARAMS
inline constexpr std::uint8_t GetMonParams = 39;   // RC_GET_MON_PARAMS
inline constexpr std::uint8_t BpSetPatient = 40;   // RC_BP_SET_PATIENT
inline constexpr std::uint8_t BpProbe = 41;        // RC_BP_PROBE
inline constexpr std::uint8_t BpClear = 42;        // RC_BP_CLEAR
inline constexpr std::uint8_t BpStop = 43;         // RC_BP_STOP
inline constexpr std::uint8_t ReadBpBlock = 44;
}  // namespace RecCmd

inline constexpr std::size_t kPatientAreaSize = 32;
inline constexpr std::size_t kStatusSize = 15;
inline constexpr std::size_t kIdentitySize = 23;
inline constexpr std::size_t kParamBlockSize = 16;
inline constexpr std::size_t kPatientNameMax = 23;

// A calendar date whose fields may be out of range (as the recorder sent it).
struct RecorderDate {
  int day = 0, month = 0, year = 0;
  // day 1..31, month 1..12, year 1900..2050
  bool Valid() const;
};

struct RecorderPatientArea {
  std::array<std::uint8_t, kPatientAreaSize> bytes{};

  // nullopt when the payload is shorter than 32 bytes.
  static std::optional<RecorderPatientArea> Parse(std::span<const std::uint8_t> payload);
  bool Empty() const { return bytes[0] == 0xFF && bytes[1] == 0xFF; }
  bool HasDetails() const { return bytes[31] == 0xAA; }
  std::string Name() const;  // UTF-8; empty for an empty area
  RecorderDate Birth() const;
  int Sex() const { return bytes[28]; }
  int Height() const { return bytes[29]; }
  int Weight() const { return bytes[30]; }
};

struct RecorderStatus {
  RecorderClock start;  // monitoringHours unused
  bool startStored = true;  // false when bytes 0 and 1 are both FF
  std::uint8_t bits = 0;
  std::uint16_t battery = 0;
  std::uint8_t stopReason = 0;
  std::uint16_t duration5s = 0xFFFF;

  static std::optional<RecorderStatus> Parse(std::span<const std::uint8_t> payload);
  bool Cleared() const { return bits & 1; }
  bool Running() const { return bits & 4; }
  bool StartValid() const;
};

struct RecorderIdentity {
  std::uint16_t serial = 0;
  std::string version;  // UTF-8
  std::uint16_t units5s = 0;
  RecorderDate firmware;

  static std::optional<RecorderIdentity> Parse(std::span<const std::uint8_t> payload);
  // The firmware date at 00:00 local time plus the 5-s units; nullopt when
  // the date is not valid.
  std::optional<std::int64_t> FirmwareTime() const;
};

// The 16-byte monitoring parameter block.
struct BPParamBlock {
  std::array<std::uint8_t, kParamBlockSize> b{};

  static BPParamBlock Defaults();
  // The block sent for a study without the blood-pressure module; bytes
  // 11, 12, 14 and 15 keep their values.
  void SetNoModule();
  // Byte 13; 0 or above 48 counts as 48.
  int Hours() const;
};

// The night period a parameter block names: begins at bytes 9:10, ends at
// bytes 7:8. A time out of 0..23 / 0..59 gives the default 22:30 to 6:30.
struct NightPeriod {
  int begH = 22, begM = 30, endH = 6, endM = 30;
  static NightPeriod FromParams(const BPParamBlock& p);
  static NightPeriod Default() { return {}; }
};

// Texts of the wizards (UTF-8).
std::string BatteryTextRead(std::uint16_t reading);       // "  1.19 В"
std::string BatteryTextNewStudy(std::uint16_t reading);   // millivolts, "  (маловато будет)" below 1190
std::string StatusStateText(const RecorderStatus& s);     // "Регистратор ..."
std::string StatusStartText(const RecorderStatus& s);     // "  %d.%m.%Y   %H:%M:%S", "  Ошибка даты." or ""
std::string StatusDurationText(const RecorderStatus& s);  // "  hh:mm:ss", "" for FFFF

// The patient and study values FillRecorderCommand writes.
struct StudyRequest {
  std::string name;  // UTF-8; cut to 23 Windows-1251 bytes
  int birthDay = 15, birthMonth = 4, birthYear = 1962;
  int sex = 0;  // 0 female, 1 male
  int height = 0, weight = 0;
  int maxCuffPressure = 300;
  BPParamBlock params = BPParamBlock::Defaults();
};

// The request payload of `command` (7, 40: patient area; 5, 36: clock of
// `now`, local time, with byte 7 = params byte 13; 38: the parameter
// block; 33: the maximum cuff pressure; anything else: empty). Every call
// builds a fresh zeroed payload.
std::vector<std::uint8_t> FillRecorderCommand(std::uint8_t command, const StudyRequest& study, std::int64_t now);

// One exchange: up to `tries` times purge the input, reset the parser, send
// the request and wait (idle budget in seconds) for a frame of the same
// command whose payload holds at least `minReply` bytes; 100 ms between
// tries. `failedTries` (when given) counts the tries that failed.
struct ExchangeSpec {
  int budget = 1;
  int tries = 5;
  std::size_t minReply = 0;
};
bool Exchange(CBtAntenna& link, std::uint8_t command, std::span<const std::uint8_t> payload,
              const ExchangeSpec& spec, int* failedTries = nullptr);

// The retry code of the device-information steps: one digit per command
// position, counting failed tries ('5' = never answered).
class RetryCode {
 public:
  explicit RetryCode(int positions = 4) : m_code(static_cast<std::size_t>(positions), '0') {}
  void Add(int position, int failures);
  const std::string& Text() const { return m_code; }
  bool AnyFailed() const { return m_code.find_first_not_of('0') != std::string::npos; }

 private:
  std::string m_code;
};
