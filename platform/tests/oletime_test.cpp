/*
 * Checks conversions between calendar fields, OLE dates and Unix time. An OLE date is a double
 * counting days from 1899-12-30, with the time of day as its fraction. Tables and edge values
 * cover both directions, rounding to seconds and the accepted range. The local-time tests first
 * pin the TZ variable, because their results depend on the zone of the process.
 */
#include "platform/oletime.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include <gtest/gtest.h>

using platform::DateTime;

namespace {

bool Same(const DateTime& a, const DateTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute && a.second == b.second;
}

std::string Show(const DateTime& d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                d.minute, d.second);
  return buf;
}

// The fraction runs forwards even when the day number is negative: 1899-12-28 18:00 is day -2 with
// fraction 0.75, written -2.75 and not -1.25. For 1900-03-01, January 1 is day 2, and 31 + 28 days
// later is 61.
TEST(OleTimeTest, CalendarToOleDateAndBack) {
  struct Case {
    DateTime dt;
    double ole;
  } cases[] = {
      {{1899, 12, 30, 0, 0, 0}, 0.0},
      {{1899, 12, 30, 18, 0, 0}, 0.75},
      {{1899, 12, 31, 0, 0, 0}, 1.0},
      {{1900, 1, 1, 0, 0, 0}, 2.0},
      {{1899, 12, 29, 6, 0, 0}, -1.25},  // negative: days backwards, time forwards
      {{1899, 12, 29, 0, 0, 0}, -1.0},
      {{1899, 12, 28, 18, 0, 0}, -2.75},
      {{1900, 3, 1, 0, 0, 0}, 61.0},     // 1900 is not a leap year
      {{2000, 1, 1, 0, 0, 0}, 36526.0},
      {{2000, 2, 29, 12, 0, 0}, 36585.5},
      {{1976, 5, 27, 0, 0, 0}, 27907.0},
      {{100, 1, 1, 0, 0, 0}, -657434.0},
      {{9999, 12, 31, 0, 0, 0}, 2958465.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.dt));
    EXPECT_DOUBLE_EQ(platform::ToOleDate(c.dt), c.ole);
    auto back = platform::FromOleDate(c.ole);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(Same(*back, c.dt)) << Show(*back);
  }
}

TEST(OleTimeTest, FromOleDateRoundsToTheNearestSecond) {
  // 12:34:56 stored with the usual floating error either way.
  const double noon = 36526.0 + (12 * 3600 + 34 * 60 + 56) / 86400.0;
  // One billionth of a day is under a tenth of a millisecond, and 0.4 s is still below half a
  // second, so these values must give the same second.
  for (double v : {noon - 1e-9, noon + 1e-9, noon + 0.4 / 86400}) {
    auto dt = platform::FromOleDate(v);
    ASSERT_TRUE(dt);
    EXPECT_TRUE(Same(*dt, {2000, 1, 1, 12, 34, 56})) << Show(*dt);
  }
  // Just before midnight rounds into the next day, also before the epoch.
  auto late = platform::FromOleDate(36526.0 + 86399.6 / 86400);
  EXPECT_TRUE(Same(*late, {2000, 1, 2, 0, 0, 0})) << Show(*late);
  // The value is day -1 at 23:59:59.6, so rounding moves on to December 30. Treating the number as
  // a plain negative sum would move to an earlier day.
  auto lateNeg = platform::FromOleDate(-1.0 - 86399.6 / 86400);
  EXPECT_TRUE(Same(*lateNeg, {1899, 12, 30, 0, 0, 0})) << Show(*lateNeg);
  // -0.5 and 0.5 are the same moment.
  EXPECT_TRUE(Same(*platform::FromOleDate(-0.5), *platform::FromOleDate(0.5)));
}

TEST(OleTimeTest, FromOleDateRejectsValuesOutsideItsRange) {
  EXPECT_FALSE(platform::FromOleDate(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(platform::FromOleDate(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(platform::FromOleDate(-657435.0));   // year 99
  EXPECT_FALSE(platform::FromOleDate(2958466.0));   // year 10000
  EXPECT_FALSE(platform::FromOleDate(1e300));
  // This is below -657434.0 yet valid: it is noon on the first allowed day. The lower limit
  // therefore has to be tested on the whole day, not on the raw number.
  EXPECT_TRUE(platform::FromOleDate(-657434.5));    // 0100-01-01 12:00
}

class LocalTimeTest : public ::testing::Test {
 protected:
  // Pin the zone the test runner uses, in POSIX form (no zoneinfo needed).
  void SetUp() override {
    // The old value is copied into a string, because setenv may invalidate the pointer that getenv
    // returned. m_hadTz tells an unset variable from an empty one, so TearDown can restore either
    // state.
    const char* tz = std::getenv("TZ");
    if (tz) m_savedTz = tz;
    m_hadTz = tz != nullptr;
    ::setenv("TZ", "EET-2EEST,M3.5.0/3,M10.5.0/4", 1);
    ::tzset();
  }
  void TearDown() override {
    if (m_hadTz) ::setenv("TZ", m_savedTz.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }
  std::string m_savedTz;
  bool m_hadTz = false;
};

TEST_F(LocalTimeTest, MakeLocalTimeFollowsDaylightSaving) {
  // Winter: UTC+2; summer: UTC+3.
  EXPECT_EQ(platform::MakeLocalTime({2011, 1, 15, 12, 0, 0}), 1295092800 - 2 * 3600);
  EXPECT_EQ(platform::MakeLocalTime({2011, 7, 15, 12, 0, 0}), 1310731200 - 3 * 3600);
  // The epoch itself and the second before it in UTC (mktime's -1).
  EXPECT_EQ(platform::MakeLocalTime({1970, 1, 1, 2, 0, 0}), 0);
  // -1 is a genuine time here, although mktime also returns it for failure.
  EXPECT_EQ(platform::MakeLocalTime({1970, 1, 1, 1, 59, 59}), -1);

  const DateTime summer = platform::LocalTime(1310731200 - 3 * 3600);
  EXPECT_TRUE(Same(summer, {2011, 7, 15, 12, 0, 0})) << Show(summer);
}

TEST_F(LocalTimeTest, TimeAndOleDateConvertThroughLocalTime) {
  const std::int64_t t = 1300000000;  // 2011-03-13 09:06:40 local (UTC+2)
  const double ole = platform::TimeToOleDate(t);
  // The time of day is 32800 seconds. The tolerance allows for floating error, while the way back
  // must hit the exact second.
  EXPECT_NEAR(ole, 40615.0 + (9 * 3600 + 6 * 60 + 40) / 86400.0, 1e-9);
  EXPECT_EQ(platform::OleDateToTime(ole), t);
  // Hours of every day across the spring change round trip.
  for (std::int64_t s = 1301184000 - 86400; s < 1301184000 + 86400; s += 3599) {
    // The step is one second short of an hour, so minutes and seconds vary too. In spring an hour
    // is skipped and none repeats, so every local time has one answer.
    EXPECT_EQ(platform::OleDateToTime(platform::TimeToOleDate(s)), s) << s;
  }
  EXPECT_FALSE(platform::OleDateToTime(std::nan("")));
}

}  // namespace
