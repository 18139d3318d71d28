/*
 * Turns the patient card into the record's patient block, replacing invalid or missing card values
 * with defaults. Dates are validated first and fall back to the caller's now, then are converted
 * to local-time seconds or OLE dates. The monitoring start is the base for the sleep period, which
 * borrows its calendar date.
 */
#include "recconv/record_patient.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/oletime.h"
#include "platform/text.h"

namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// A calendar date and time the OLE date type accepts.
bool ValidDateTime(const platform::DateTime& dt) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (dt.year < 100 || dt.year > 9999 || dt.month < 1 || dt.month > 12) return false;
  // The month must be checked before this line because it indexes kDays. February gets 29 days in
  // 2000 but 28 in 1900.
  const int days = kDays[dt.month - 1] + (dt.month == 2 && IsLeap(dt.year) ? 1 : 0);
  return dt.day >= 1 && dt.day <= days && dt.hour >= 0 && dt.hour < 24 && dt.minute >= 0 &&
         dt.minute < 60 && dt.second >= 0 && dt.second < 60;
}

std::int32_t ToRecordTime(std::int64_t t) {
  // Saturates instead of wrapping, so a time past January 2038 becomes INT32_MAX rather than a
  // negative value.
  return std::int32_t(std::clamp<std::int64_t>(t, INT32_MIN, INT32_MAX));
}

// The calendar date and time of the monitoring start.
platform::DateTime StartDateTime(const PatientCard& card, std::int64_t now) {
  const platform::DateTime dt = card.WriteTime();
  return ValidDateTime(dt) ? dt : platform::LocalTime(now);
}

std::int64_t TimeOf(const platform::DateTime& dt) {
  // ValidDateTime accepts years from 100, so a valid but older date can get here and yields 0, as
  // does a failed conversion.
  if (dt.year < 1900) return 0;
  return platform::MakeLocalTime(dt).value_or(0);
}

bool TimeSet(std::uint8_t hour, std::uint8_t minute) { return hour < 24 && minute < 60; }

// Raw text bytes of a card field copied into a record field, at most 31
// bytes and a NUL.
void CopyText(const std::string& cp1251, char* field, std::size_t size) {
  std::memset(field, 0, size);
  std::memcpy(field, cp1251.data(), std::min(cp1251.size(), size - 1));
}

}  // namespace

std::int64_t CardStartTime(const PatientCard& card, std::int64_t now) {
  return TimeOf(StartDateTime(card, now));
}

double CardBirthDate(const PatientCard& card, std::int64_t now) {
  const platform::DateTime dt = card.BirthDate();
  // Unlike TimeOf, this has no 1900 limit: a birth year such as 1890 is kept.
  return ValidDateTime(dt) ? platform::ToOleDate(dt) : platform::TimeToOleDate(now);
}

PatientRecord RecordPatientFromCard(const PatientCard& card, std::int64_t now) {
  PatientRecord p;
  std::memset(p.szName, 0, sizeof p.szName);
  p.nSex = 0;
  p.dtBirth = platform::TimeToOleDate(now);
  p.nBirthStatus = 0;
  p.nHeight = 170;
  p.nWeight = 70;

  if (card.HasPatient()) {
    const std::string name = card.NameBytes();
    CopyText(name.empty() ? platform::Utf8ToCp1251(kUnknownPatientName) : name, p.szName,
             sizeof p.szName);
    CopyText(card.Text1Bytes(), p.szDepartment, sizeof p.szDepartment);
    CopyText(card.Text2Bytes(), p.szAnamnesis, sizeof p.szAnamnesis);
    p.nSex = card.IsMale() ? 1 : 0;
    p.dtBirth = CardBirthDate(card, now);
    const unsigned height = card.Height(), weight = card.Weight();
    // A value out of range keeps the default set above: height 0 or 250 leaves 170. The upper
    // limit of 240 also makes the narrowing to a byte lossless.
    if (height >= 50 && height <= 240) p.nHeight = std::uint8_t(height);
    if (weight >= 5 && weight <= 240) p.nWeight = std::uint8_t(weight);
  } else {
    CopyText(platform::Utf8ToCp1251(kNameNoCard), p.szName, sizeof p.szName);
  }

  const platform::DateTime start = StartDateTime(card, now);
  const std::int64_t startTime = TimeOf(start);
  p.nStartTime = ToRecordTime(startTime);

  // Without a usable sleep start the period is empty and lies at the monitoring start. With a
  // start but no usable end, it is empty at the sleep start.
  std::int64_t sleepStart = startTime, sleepEnd = startTime;
  const std::uint8_t sh = card.SleepStartHour(), sm = card.SleepStartMinute();
  const std::uint8_t eh = card.SleepEndHour(), em = card.SleepEndMinute();
  if (TimeSet(sh, sm)) {
    platform::DateTime s = start;
    s.hour = sh, s.minute = sm, s.second = 0;
    sleepStart = sleepEnd = TimeOf(s);
    if (TimeSet(eh, em)) {
      platform::DateTime e = start;
      e.hour = eh, e.minute = em, e.second = 0;
      // Sleep past midnight ends the next day: 23:00 to 07:00 compares 1380 > 420 and moves the
      // end, while 13:00 to 14:00 stays on one date.
      if (sh * 60 + sm > eh * 60 + em) ++e.day;  // mktime carries into the next month
      sleepEnd = TimeOf(e);
    }
  }
  p.nSleepStart = ToRecordTime(sleepStart);
  p.nSleepEnd = ToRecordTime(sleepEnd);
  return p;
}
