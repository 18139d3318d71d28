#pragma once
// OLE dates (days since 1899-12-30 00:00 as a double, the fraction being the
// time of day) and local-time conversions. Record headers keep times as
// 32-bit time_t values; the 2038 limit is in the file format, so callers
// widen them to 64 bits in memory.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace platform {

struct DateTime {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;
};

// Calendar date and time <-> OLE date. Negative OLE dates (before
// 1899-12-30) follow the OLE rule: the integer part counts days backwards,
// the fraction is still the time of day.
double ToOleDate(const DateTime& dt);
// nullopt for values outside years 100..9999 or not finite.
std::optional<DateTime> FromOleDate(double oleDate);

// mktime with daylight saving left to the system (tm_isdst = -1); nullopt
// for a time mktime cannot represent.
std::optional<std::int64_t> MakeLocalTime(const DateTime& dt);
DateTime LocalTime(std::int64_t timeT);
// `timeT` as local time in a strftime `format` (at most 127 bytes of text).
std::string FormatLocalTime(std::int64_t timeT, const char* format);

// Local time_t <-> OLE date.
double TimeToOleDate(std::int64_t timeT);
std::optional<std::int64_t> OleDateToTime(double oleDate);

}  // namespace platform
