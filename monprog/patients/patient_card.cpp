/*
 * Gives typed access to the bytes of a patient card. The accessors work directly on those bytes at
 * the offsets of the class, so there is no second copy to keep in step. Text setters take UTF-8
 * and store Windows-1251; Name converts back, while the readers ending in Bytes return the stored
 * form. BuildPatientCard fills a blank card through the setters and gives no card when the name is
 * too long.
 */
#include "monprog/patients/patient_card.h"

#include <algorithm>
#include <cstring>

#include "platform/archive.h"
#include "platform/text.h"

namespace {

// Raw bytes of a text field up to its NUL or the end of the field.
std::string FieldBytes(const std::uint8_t* field, std::size_t size) {
  // A field filled to its last byte has no NUL, and the search then stops at the field's end
  // instead of running into the next one.
  const auto* end = std::find(field, field + size, std::uint8_t{0});
  return std::string(reinterpret_cast<const char*>(field), std::size_t(end - field));
}

// The minute byte directly follows the hour byte, so callers pass the hour's address only. Without
// a time both bytes get the marker, since 0 would read as midnight.
void SetTimeBytes(std::uint8_t* hour, std::optional<std::pair<int, int>> hm) {
  if (hm) {
    hour[0] = std::uint8_t(hm->first);
    hour[1] = std::uint8_t(hm->second);
  } else {
    hour[0] = PatientCard::kTimeNotSet;
    hour[1] = PatientCard::kTimeNotSet;
  }
}

}  // namespace

std::uint32_t PatientCard::StartCounter() const { return platform::LoadU32(&bytes[kOffStartCounter]); }
void PatientCard::SetStartCounter(std::uint32_t counter) {
  platform::StoreU32(&bytes[kOffStartCounter], counter);
}
std::uint16_t PatientCard::MonitoringId() const { return platform::LoadU16(&bytes[kOffMonitoringId]); }
void PatientCard::SetMonitoringId(std::uint16_t id) { platform::StoreU16(&bytes[kOffMonitoringId], id); }

std::string PatientCard::Name() const { return platform::Cp1251ToUtf8(NameBytes()); }

std::string PatientCard::NameBytes(std::size_t maxBytes) const {
  // maxBytes can shorten the result but not reach past the field.
  return FieldBytes(&bytes[kOffName], std::min(maxBytes, kNameFieldSize));
}

bool PatientCard::SetName(std::string_view utf8) {
  const std::string cp = platform::Utf8ToCp1251(utf8);
  // Measured after conversion, so a Cyrillic letter counts as one although it takes two bytes in
  // UTF-8. A refused name leaves the old one in place.
  if (cp.size() > kMaxNameChars) return false;
  // Clears the old name first, because the copy below writes no NUL: "Ann" over "Joanna" would
  // otherwise read "Annnna".
  std::fill_n(&bytes[kOffName], kNameFieldSize, std::uint8_t{0});
  std::memcpy(&bytes[kOffName], cp.data(), cp.size());
  return true;
}

// The stored numbers are passed on unchecked, so a blank card gives year, month and day 0, which
// is no calendar date.
platform::DateTime PatientCard::BirthDate() const {
  platform::DateTime dt;
  dt.year = platform::LoadU16(&bytes[kOffBirthYear]);
  dt.month = bytes[kOffBirthMonth];
  dt.day = bytes[kOffBirthDay];
  dt.hour = dt.minute = dt.second = 0;
  return dt;
}

// The year must fit 16 bits and month and day one byte each, as the casts keep only the low bits:
// day 257 would be stored as 1.
void PatientCard::SetBirthDate(int year, int month, int day) {
  platform::StoreU16(&bytes[kOffBirthYear], std::uint16_t(year));
  bytes[kOffBirthMonth] = std::uint8_t(month);
  bytes[kOffBirthDay] = std::uint8_t(day);
}

// Seven bytes in a row: the year in two, then month, day, hour, minute and second at +2 to +6.
// SetWriteTime must keep the same layout.
platform::DateTime PatientCard::WriteTime() const {
  platform::DateTime dt;
  dt.year = platform::LoadU16(&bytes[kOffWriteYear]);
  dt.month = bytes[kOffWriteYear + 2];
  dt.day = bytes[kOffWriteYear + 3];
  dt.hour = bytes[kOffWriteYear + 4];
  dt.minute = bytes[kOffWriteYear + 5];
  dt.second = bytes[kOffWriteYear + 6];
  return dt;
}

void PatientCard::SetWriteTime(const platform::DateTime& dt) {
  platform::StoreU16(&bytes[kOffWriteYear], std::uint16_t(dt.year));
  bytes[kOffWriteYear + 2] = std::uint8_t(dt.month);
  bytes[kOffWriteYear + 3] = std::uint8_t(dt.day);
  bytes[kOffWriteYear + 4] = std::uint8_t(dt.hour);
  bytes[kOffWriteYear + 5] = std::uint8_t(dt.minute);
  bytes[kOffWriteYear + 6] = std::uint8_t(dt.second);
}

std::uint16_t PatientCard::Weight() const { return platform::LoadU16(&bytes[kOffWeight]); }
void PatientCard::SetWeight(std::uint16_t kg) { platform::StoreU16(&bytes[kOffWeight], kg); }
std::uint16_t PatientCard::Height() const { return platform::LoadU16(&bytes[kOffHeight]); }
void PatientCard::SetHeight(std::uint16_t cm) { platform::StoreU16(&bytes[kOffHeight], cm); }

std::string PatientCard::Text1Bytes() const { return FieldBytes(&bytes[kOffText1], kText1Size); }
std::string PatientCard::Text2Bytes() const { return FieldBytes(&bytes[kOffText2], kText2Size); }
void PatientCard::SetText1(std::string_view utf8) { platform::Utf8ToField(utf8, &bytes[kOffText1], kText1Size); }
void PatientCard::SetText2(std::string_view utf8) { platform::Utf8ToField(utf8, &bytes[kOffText2], kText2Size); }

// Compares stored bytes, so the expected text is converted first. Whatever differs from it, a
// blank field included, counts as not male.
bool PatientCard::IsMale() const {
  return FieldBytes(&bytes[kOffSex], kSexFieldSize) == platform::Utf8ToCp1251(kCardSexMale);
}

void PatientCard::SetMale(bool male) {
  platform::Utf8ToField(male ? kCardSexMale : kCardSexFemale, &bytes[kOffSex], kSexFieldSize);
}

std::uint16_t PatientCard::SampleRate() const { return platform::LoadU16(&bytes[kOffSampleRate]); }
void PatientCard::SetSampleRate(std::uint16_t hz) { platform::StoreU16(&bytes[kOffSampleRate], hz); }

void PatientCard::SetSleepStart(std::optional<std::pair<int, int>> hourMinute) {
  SetTimeBytes(&bytes[kOffSleepStartHour], hourMinute);
}
void PatientCard::SetSleepEnd(std::optional<std::pair<int, int>> hourMinute) {
  SetTimeBytes(&bytes[kOffSleepEndHour], hourMinute);
}

std::optional<PatientCard> BuildPatientCard(const PatientCardInput& in) {
  // Start counter, monitoring id and both free texts are not set below and stay 0 in the result; a
  // caller that needs them sets them afterwards.
  PatientCard card;  // all bytes 0
  card.bytes[PatientCard::kOffBpOn] = in.bpOn ? 1 : 0;
  card.SetSleepStart(in.sleepStart);
  card.SetSleepEnd(in.sleepEnd);
  // The one-byte fields hold 0 to 255, so the caller must keep to that range: a duration of 300
  // would be stored as 44.
  card.bytes[PatientCard::kOffChannels] = std::uint8_t(in.channels);
  card.bytes[PatientCard::kOffBpNightInterval] = std::uint8_t(in.bpNightIntervalMin);
  card.bytes[PatientCard::kOffBpDayInterval] = std::uint8_t(in.bpDayIntervalMin);
  card.SetSampleRate(in.sampleRate);
  card.bytes[PatientCard::kOffDurationHours] = std::uint8_t(in.durationHours);
  card.bytes[PatientCard::kOffBeep] = in.beep ? 1 : 0;
  card.SetWriteTime(in.writeTime);
  // The only input that can be refused; the half-filled card is then dropped, not returned with a
  // shortened name.
  if (!card.SetName(in.name)) return std::nullopt;
  card.SetBirthDate(in.birthYear, in.birthMonth, in.birthDay);
  card.SetHeight(std::uint16_t(in.heightCm));
  card.SetWeight(std::uint16_t(in.weightKg));
  card.SetMale(in.male);
  return card;
}
