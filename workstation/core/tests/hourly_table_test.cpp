/*
 * Builds the hour-by-hour table of a record and checks single cells by row and column number. The
 * fixture gathers beats and marks, and BuildHourTable turns them into clock-hour rows plus the
 * Total, Day, Night, Min and Max rows. Positions and durations are frame counts from the record
 * start, and a record that starts inside an hour has a short first row. The last tests check how
 * cell values, column titles and row times become text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/oletime.h"
#include "workstation/core/hourly_table.h"
#include "workstation/core/mark_types.h"

namespace {

constexpr std::int64_t kMin = 24000;  // frames a minute
constexpr std::int64_t kHour = 60 * kMin;

MarkRecord Mark(int type, std::int64_t start, std::int64_t dur) {
  MarkRecord m;
  m.nType = static_cast<std::int16_t>(type);
  m.nStart = static_cast<std::int32_t>(start);
  m.nDur = static_cast<std::int32_t>(dur);
  return m;
}

QrsBeatRecord Beat(std::int64_t pos, int cls) {
  QrsBeatRecord b;
  b.nPos = static_cast<std::int32_t>(pos);
  b.nClass = cls;
  return b;
}

// A record starting at 10:37:20 (37 min 20 s into its hour).
struct Fixture {
  std::vector<QrsBeatRecord> beats;
  std::vector<MarkRecord> marks;
  HourTableInput in;
  HourTable table{};
  int rows = 0;
  Fixture(std::int64_t samples) {
    in.samples = samples;
    in.startOffsetSeconds = 37 * 60 + 20;
  }
  // Call it once the beats, marks and other inputs are set; rows and table hold results only after
  // it.
  void Build() {
    in.beats = beats;
    in.marks = marks;
    rows = BuildHourTable(in, table);
  }
};

// 22 min 40 s is 528000 + 16000 = 544000 frames, the position where hour row 1 begins.
constexpr std::int64_t kIntoFirst = 22 * kMin + 40 * 400;  // 10:37:20 -> 11:00:00

}  // namespace

TEST(HourlyTable, RowsFollowTheClockHoursOfTheRecord) {
  // 2 h from 10:37:20 spans the hours 10, 11 and 12.
  Fixture f(2 * kHour);
  f.Build();
  EXPECT_EQ(f.rows, 3);
  Fixture empty(0);
  empty.Build();
  EXPECT_EQ(empty.rows, 0);
  // A 60-hour record keeps 48 hour rows.
  Fixture longer(60 * kHour);
  // 55 h after 10:37:20 falls in hour 55, past the last row 47, so no hour row can show this mark.
  longer.marks = {Mark(MarkType::SvSingle, 55 * kHour, 400)};
  longer.Build();
  EXPECT_EQ(longer.rows, 48);
  EXPECT_EQ(longer.table[HourRow::Total][11], 1);  // counted in the total all the same
}

TEST(HourlyTable, CountsDurationsAndBeatsGoToTheirHours) {
  Fixture f(3 * kHour);
  // A tachycardia of 30 min from the record start: 22:40 in hour 0, the
  // rest in hour 1.
  f.marks.push_back(Mark(MarkType::Tachycardia, 0, 30 * kMin));
  f.marks.push_back(Mark(MarkType::SvSingle, kIntoFirst + 10 * kMin, 400));  // 11:10
  f.marks.push_back(Mark(MarkType::SvSingle, kIntoFirst + 70 * kMin, 400));  // 12:10
  // Lasts 1200 frames from 400 before the hour, so 800 of them lie in hour 1.
  f.marks.push_back(Mark(MarkType::Pause2, kIntoFirst - 400, 1200));         // 10:59:59
  f.beats = {Beat(1000, BeatClass::Supraventricular), Beat(2000, BeatClass::SupraventricularUnconfirmed),
             Beat(3000, BeatClass::Ventricular), Beat(kIntoFirst + 5, BeatClass::Paced),
             Beat(kIntoFirst + 9, BeatClass::Normal)};
  f.Build();
  const auto& t = f.table;
  EXPECT_EQ(t[0][3], kIntoFirst);
  // 720000 - 544000 = 176000 frames, or 7 min 20 s.
  EXPECT_EQ(t[1][3], 30 * kMin - kIntoFirst);
  EXPECT_EQ(t[HourRow::Total][3], 30 * kMin);
  EXPECT_EQ(t[1][11], 1);
  EXPECT_EQ(t[2][11], 1);
  EXPECT_EQ(t[0][8], 1);  // counted where it starts
  EXPECT_EQ(t[1][8], 0);
  EXPECT_EQ(t[0][10], 2);
  EXPECT_EQ(t[0][17], 1);
  // Two supraventricular beats and one ventricular; the paced and the normal beat of hour 1 do not
  // enter column 28, so its total is 3 too.
  EXPECT_EQ(t[0][28], 3);
  EXPECT_EQ(t[1][31], 1);
  EXPECT_EQ(t[HourRow::Total][28], 3);
  // Without a night everything is day.
  EXPECT_EQ(t[HourRow::Day][3], 30 * kMin);
  EXPECT_EQ(t[HourRow::Night][3], 0);
  // Column extremes over the hour rows.
  EXPECT_EQ(t[HourRow::Max][3], kIntoFirst);
  EXPECT_EQ(t[HourRow::Min][11], 0);
  EXPECT_EQ(t[HourRow::Max][11], 1);
}

TEST(HourlyTable, NightSplitsTheSummaryRows) {
  Fixture f(3 * kHour);
  // The night runs from minute 10 to minute 40 of the record, so the 20-minute ST mark gives 10
  // min to each side.
  f.in.nightBeg = 10 * kMin;
  f.in.nightEnd = 40 * kMin;
  f.marks = {Mark(MarkType::StLead2, 0, 20 * kMin), Mark(MarkType::VSingle, 15 * kMin, 400),
             Mark(MarkType::VSingle, 50 * kMin, 400)};
  f.beats = {Beat(10 * kMin, BeatClass::Ventricular), Beat(10 * kMin + 1, BeatClass::Ventricular)};
  f.Build();
  const auto& t = f.table;
  EXPECT_EQ(t[HourRow::Night][26], 10 * kMin);
  EXPECT_EQ(t[HourRow::Day][26], 10 * kMin);
  EXPECT_EQ(t[HourRow::Night][18], 1);
  EXPECT_EQ(t[HourRow::Day][18], 1);
  // A beat on the night's start is day (strictly inside counts).
  EXPECT_EQ(t[HourRow::Day][17], 1);
  EXPECT_EQ(t[HourRow::Night][17], 1);
}

TEST(HourlyTable, HeartRatesTakeNoValueForMissingHours) {
  Fixture f(2 * kHour);
  f.in.rates.mean[0] = 72;
  f.in.rates.min[0] = 60;
  f.in.rates.max[0] = 95;
  // Entry 0 feeds the Total row and entry 2 the Night row, where a mean of 0 and extremes of
  // 1111111 come out as INT_MAX.
  f.in.rates.groupMean = {70, 75, 0};
  f.in.rates.groupMin = {55, 60, 1111111};
  f.in.rates.groupMax = {120, 110, 1111111};
  f.Build();
  const auto& t = f.table;
  EXPECT_EQ(t[0][0], 72);
  EXPECT_EQ(t[1][0], INT_MAX);
  EXPECT_EQ(t[47][2], INT_MAX);
  EXPECT_EQ(t[HourRow::Total][1], 55);
  EXPECT_EQ(t[HourRow::Night][0], INT_MAX);
  EXPECT_EQ(t[HourRow::Night][2], INT_MAX);
  // Hours without a rate are skipped, otherwise this would be INT_MAX; the whole-record maximum of
  // 120 does not enter either.
  EXPECT_EQ(t[HourRow::Max][2], 95);
  EXPECT_EQ(t[HourRow::Min][0], 72);
}

TEST(HourlyTable, CellTexts) {
  struct Case {
    int column;
    std::int32_t value;
    HourTextContext where;
    const char* text;
  };
  // INT_MAX means no value: a rate column shows it as blank on screen and in the sheet but as a
  // dash in the report, while count and duration columns show a dash. Durations are cut to whole
  // seconds, so 399 frames give 0:00:00 and not the dash of a true zero.
  const Case cases[] = {
      {7, 12, HourTextContext::Screen, "12"},
      {7, 0, HourTextContext::Screen, "-"},
      {0, INT_MAX, HourTextContext::Screen, ""},
      {7, INT_MAX, HourTextContext::Screen, "-"},
      {0, INT_MAX, HourTextContext::Report, "-"},
      {0, INT_MAX, HourTextContext::Sheet, ""},
      {3, INT_MAX, HourTextContext::Sheet, "-"},
      {3, 0, HourTextContext::Sheet, "-"},
      // 1 h 1 min 1 s, and one day more: hours do not wrap at 24.
      {3, (3600 + 61) * 400, HourTextContext::Screen, "1:01:01"},
      {25, (25 * 3600 + 61) * 400, HourTextContext::Report, "25:01:01"},
      {12, 399, HourTextContext::Screen, "0:00:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HourValueText(c.column, c.value, c.where), c.text) << c.column << " " << c.value;
}

TEST(HourlyTable, TitlesAndTimes) {
  // The two arguments become the titles of columns 7 and 8.
  const auto titles = HourColumnTitles(2000, 3500);
  EXPECT_EQ(titles[0], "средн.");
  EXPECT_EQ(titles[7], "2000");
  EXPECT_EQ(titles[8], "3500");
  EXPECT_EQ(titles[24], "R на T");
  EXPECT_EQ(titles[31], "Индуц.");
  const std::int64_t start = platform::MakeLocalTime(platform::DateTime{2024, 3, 12, 10, 37, 20}).value();
  // Row times drop the 37 min 20 s, and row 14 wraps past midnight: 10 + 14 = 24.
  EXPECT_EQ(HourRowTime(start, 0), "10:00");
  EXPECT_EQ(HourRowTime(start, 14), "00:00");
}
