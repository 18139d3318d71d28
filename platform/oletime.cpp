#include "platform/oletime.h"

#include <cmath>

namespace platform {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's
// days_from_civil); valid for any year.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = FloorDiv(y, 400);
  const auto yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + std::int64_t(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const auto doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = int(doy - (153 * mp + 2) / 5 + 1);
  month = int(mp < 10 ? mp + 3 : mp - 9);
  year = int(std::int64_t(yoe) + era * 400 + (month <= 2));
}

const std::int64_t kOleEpochDays = DaysFromCivil(1899, 12, 30);

// Beyond these no OLE date lies in years 100..9999 (0100-01-01 is -657434,
// 9999-12-31 is 2958465); they also keep the seconds count from overflowing.
constexpr double kOleLimit = 3.0e6;

}  // namespace

double ToOleDate(const DateTime& dt) {
  // Months outside 1..12 carry into the year, so that callers may step a
  // date by months without normalising it first.
  const std::int64_t monthIndex = std::int64_t(dt.year) * 12 + (dt.month - 1);
  const std::int64_t year = FloorDiv(monthIndex, 12);
  const auto month = unsigned(monthIndex - year * 12 + 1);
  const std::int64_t days = DaysFromCivil(year, month, 1) + (dt.day - 1) - kOleEpochDays;
  const std::int64_t seconds = std::int64_t(dt.hour) * 3600 + std::int64_t(dt.minute) * 60 + dt.second;
  // Whole days plus the time of day, as one count of seconds from the epoch.
  const std::int64_t total = days * kSecondsPerDay + seconds;
  const std::int64_t day = FloorDiv(total, kSecondsPerDay);
  const double fraction = double(total - day * kSecondsPerDay) / kSecondsPerDay;
  // Before the epoch the integer part counts days backwards while the
  // fraction still adds time of day: 1899-12-29 06:00 is -1.25.
  return day >= 0 ? double(day) + fraction : double(day) - fraction;
}

std::optional<DateTime> FromOleDate(double oleDate) {
  if (!std::isfinite(oleDate) || std::fabs(oleDate) > kOleLimit) return std::nullopt;
  const double whole = std::trunc(oleDate);
  const double fraction = std::fabs(oleDate - whole);
  // OLE dates are inexact: round to the nearest second, which may carry
  // into the next day.
  const std::int64_t total =
      std::int64_t(whole) * kSecondsPerDay + std::llround(fraction * kSecondsPerDay);
  const std::int64_t day = FloorDiv(total, kSecondsPerDay);
  const std::int64_t seconds = total - day * kSecondsPerDay;
  DateTime dt;
  CivilFromDays(day + kOleEpochDays, dt.year, dt.month, dt.day);
  if (dt.year < 100 || dt.year > 9999) return std::nullopt;
  dt.hour = int(seconds / 3600);
  dt.minute = int(seconds / 60 % 60);
  dt.second = int(seconds % 60);
  return dt;
}

std::optional<std::int64_t> MakeLocalTime(const DateTime& dt) {
  std::tm tm{};
  tm.tm_year = dt.year - 1900;
  tm.tm_mon = dt.month - 1;
  tm.tm_mday = dt.day;
  tm.tm_hour = dt.hour;
  tm.tm_min = dt.minute;
  tm.tm_sec = dt.second;
  tm.tm_isdst = -1;
  // -1 is also a valid result (one second before the epoch in UTC); mktime
  // fills in the weekday only when it succeeds.
  tm.tm_wday = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == std::time_t(-1) && tm.tm_wday == -1) return std::nullopt;
  return std::int64_t(t);
}

DateTime LocalTime(std::int64_t timeT) {
  const auto t = std::time_t(timeT);
  std::tm tm{};
  DateTime dt;
  if (!localtime_r(&t, &tm)) return dt;
  dt.year = tm.tm_year + 1900;
  dt.month = tm.tm_mon + 1;
  dt.day = tm.tm_mday;
  dt.hour = tm.tm_hour;
  dt.minute = tm.tm_min;
  dt.second = tm.tm_sec;
  return dt;
}

double TimeToOleDate(std::int64_t timeT) { return ToOleDate(LocalTime(timeT)); }

std::optional<std::int64_t> OleDateToTime(double oleDate) {
  auto dt = FromOleDate(oleDate);
  if (!dt) return std::nullopt;
  return MakeLocalTime(*dt);
}

std::string FormatLocalTime(std::int64_t timeT, const char* format) {
  const std::time_t t = static_cast<std::time_t>(timeT);
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[128];
  const std::size_t n = std::strftime(text, sizeof text, format, &tm);
  return std::string(text, n);
}

}  // namespace platform
