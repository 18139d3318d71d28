#pragma once
// The patient card: the 512-byte block with which a monitoring is prepared.
// monprog fills it and sends it to the monitor; the monitor completes it and
// stores it at offset 512 of its monitor file (*.ecg), where recconv reads
// it to fill the record header, the lead files and the patient list.
//
// Byte layout (little-endian, texts Windows-1251):
//   7    u32      sample counter at the start of the monitoring (monitor)
//   15   u8       1 = patient data present (monitor)
//   23   u16      monitoring identifier (monitor)
//   25   u8       monitoring duration, hours 1..216
//   26   81 B     patient name, NUL-terminated, at most 31 characters
//   107  u16      birth year;  109 u8 month;  110 u8 day
//   111  u16      year of writing; 113 month; 114 day; 115 hour;
//                 116 minute; 117 second
//   118  u16      weight, kg
//   120  u16      height, cm
//   122  64 B     free text
//   203  11 B     sex as text: "мужской" or "женский"
//   295  32 B     free text
//   457  u16      sampling rate, Hz (400, 800 or 128)
//   459  u8       1 = measure blood pressure
//   460  u8       day interval between BP measurements, minutes
//   461  u8       night interval, minutes
//   496  u8       1 = beep before a BP measurement
//   497  u8       sleep start hour   (255 = not set)
//   498  u8       sleep start minute (255 = not set)
//   499  u8       sleep end hour     (255 = not set)
//   500  u8       sleep end minute   (255 = not set)
//   501  u8       number of recorded channels 1..3
// Every other byte is 0 in a card built by monprog. The card has no
// checksum.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/oletime.h"

struct PatientCard {
  static constexpr std::size_t kSize = 512;

  static constexpr std::size_t kOffStartCounter = 7;
  static constexpr std::size_t kOffPatientPresent = 15;
  static constexpr std::size_t kOffMonitoringId = 23;
  static constexpr std::size_t kOffDurationHours = 25;
  static constexpr std::size_t kOffName = 26;
  static constexpr std::size_t kNameFieldSize = 81;
  static constexpr std::size_t kMaxNameChars = 31;
  static constexpr std::size_t kOffBirthYear = 107;
  static constexpr std::size_t kOffBirthMonth = 109;
  static constexpr std::size_t kOffBirthDay = 110;
  static constexpr std::size_t kOffWriteYear = 111;  // then month, day, hour, minute, second
  static constexpr std::size_t kOffWeight = 118;
  static constexpr std::size_t kOffHeight = 120;
  static constexpr std::size_t kOffText1 = 122;
  static constexpr std::size_t kText1Size = 64;
  static constexpr std::size_t kOffSex = 203;
  static constexpr std::size_t kSexFieldSize = 11;
  static constexpr std::size_t kOffText2 = 295;
  static constexpr std::size_t kText2Size = 32;
  static constexpr std::size_t kOffSampleRate = 457;
  static constexpr std::size_t kOffBpOn = 459;
  static constexpr std::size_t kOffBpDayInterval = 460;
  static constexpr std::size_t kOffBpNightInterval = 461;
  static constexpr std::size_t kOffBeep = 496;
  static constexpr std::size_t kOffSleepStartHour = 497;
  static constexpr std::size_t kOffSleepStartMinute = 498;
  static constexpr std::size_t kOffSleepEndHour = 499;
  static constexpr std::size_t kOffSleepEndMinute = 500;
  static constexpr std::size_t kOffChannels = 501;

  static constexpr std::uint8_t kTimeNotSet = 255;

  std::array<std::uint8_t, kSize> bytes{};

  // Fields the monitor fills.
  std::uint32_t StartCounter() const;
  void SetStartCounter(std::uint32_t counter);
  bool HasPatient() const { return bytes[kOffPatientPresent] == 1; }
  void SetHasPatient(bool present) { bytes[kOffPatientPresent] = present ? 1 : 0; }
  std::uint16_t MonitoringId() const;
  void SetMonitoringId(std::uint16_t id);

  // The name as UTF-8 (up to the first NUL of its 81-byte field).
  std::string Name() const;
  // Raw Windows-1251 bytes of the name, up to its NUL, at most `maxBytes`.
  std::string NameBytes(std::size_t maxBytes = kNameFieldSize) const;
  // Writes the name's Windows-1251 form with its NUL; false (card unchanged)
  // when it has more than 31 characters.
  bool SetName(std::string_view utf8);

  // Birth date and date of writing as stored (no validation).
  platform::DateTime BirthDate() const;
  void SetBirthDate(int year, int month, int day);
  platform::DateTime WriteTime() const;
  void SetWriteTime(const platform::DateTime& dt);

  std::uint16_t Weight() const;
  void SetWeight(std::uint16_t kg);
  std::uint16_t Height() const;
  void SetHeight(std::uint16_t cm);

  // Raw Windows-1251 bytes of the free texts, up to their NUL or the end of
  // the read range.
  std::string Text1Bytes() const;
  std::string Text2Bytes() const;
  void SetText1(std::string_view utf8);
  void SetText2(std::string_view utf8);

  // "мужской" in the sex field means male; anything else female.
  bool IsMale() const;
  void SetMale(bool male);

  std::uint16_t SampleRate() const;
  void SetSampleRate(std::uint16_t hz);
  bool BpOn() const { return bytes[kOffBpOn] != 0; }
  std::uint8_t Channels() const { return bytes[kOffChannels]; }

  // Sleep times; an hour or minute of 255 means "not set".
  std::uint8_t SleepStartHour() const { return bytes[kOffSleepStartHour]; }
  std::uint8_t SleepStartMinute() const { return bytes[kOffSleepStartMinute]; }
  std::uint8_t SleepEndHour() const { return bytes[kOffSleepEndHour]; }
  std::uint8_t SleepEndMinute() const { return bytes[kOffSleepEndMinute]; }
  void SetSleepStart(std::optional<std::pair<int, int>> hourMinute);
  void SetSleepEnd(std::optional<std::pair<int, int>> hourMinute);
};

static_assert(sizeof(PatientCard) == PatientCard::kSize);

inline constexpr std::string_view kCardSexMale = "мужской";
inline constexpr std::string_view kCardSexFemale = "женский";

// What monprog's main dialog enters into a card.
struct PatientCardInput {
  std::string name;  // UTF-8, at most 31 characters
  int birthYear = 1970, birthMonth = 1, birthDay = 1;
  int weightKg = 70;
  int heightCm = 170;
  bool male = true;
  int durationHours = 24;
  std::uint16_t sampleRate = 400;
  int channels = 3;
  bool bpOn = false;
  int bpDayIntervalMin = 30;
  int bpNightIntervalMin = 60;
  bool beep = false;
  std::optional<std::pair<int, int>> sleepStart;  // hour, minute; nullopt = not set
  std::optional<std::pair<int, int>> sleepEnd;
  platform::DateTime writeTime;                   // the computer clock at writing
};

// Builds a card as monprog does: zeroed, then the entered fields; the
// monitor-filled bytes (0..24) stay 0. nullopt when the name does not fit
// (more than 31 characters); the caller checks the other ranges.
std::optional<PatientCard> BuildPatientCard(const PatientCardInput& input);
