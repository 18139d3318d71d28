/*
 * Works out the layout of the hourly table without drawing it: grid sizes, the cell under a click,
 * the record span of a row and the columns of the printed tables. The functions share no mutable
 * state. Screen rows count from below the two header lines, while the table keeps its summaries
 * from HourRow::Total on; HourTableRowAt maps the first to the second.
 */
#include "workstation/views/table_model.h"

#include <algorithm>

#include "workstation/core/mark_types.h"
#include "workstation/core/text_catalogue.h"

int HourSummaryRows(bool night) { return night ? 3 : 1; }

int HourTableScrollHeight(int hourRows, bool night, int rowH) {
  return (std::clamp(hourRows, 0, kHourRowsMax) + 2 + HourSummaryRows(night)) * rowH + 1;
}

int HourTableScrollWidth(int colW) { return 33 * colW + 1; }

// With 24 hour rows and a night, i = 23 gives hour 23, i = 25 gives Total + 1 and i = 27 gives -1.
int HourTableRowAt(int i, int hourRows, bool night) {
  if (i < 0) return -1;
  if (i < hourRows) return i;
  const int s = i - hourRows;
  return s < HourSummaryRows(night) ? HourRow::Total + s : -1;
}

int ScreenColumnMarkType(int c) {
  if (c >= 4 && c <= 7) return MarkType::Tachycardia + (c - 4);
  if (c >= 8 && c <= 10) return MarkType::Pause1 + (c - 8);
  if (c >= 11 && c <= 17) return MarkType::SvGroup + (c - 11);
  if (c >= 18 && c <= 25) return MarkType::VGroup + (c - 18);
  if (c >= 26 && c <= 28) return MarkType::StLead1 + (c - 26);
  if (c == 29) return MarkType::SvGroup;
  if (c >= 30 && c <= 32) return MarkType::Aberrant + (c - 30);
  return 0;
}

HourCell HourCellAt(int x, int y, int scrollX, int scrollY, int colW, int rowH) {
  HourCell cell;
  if (colW <= 0 || rowH <= 0) return cell;
  // Only x right of the four fixed columns scrolls: with colW 60 and scrollX 120, x = 250 hits
  // column 6 but x = 200 stays in column 3.
  const int sx = x >= 4 * colW ? x + scrollX : x;
  cell.col = std::clamp(sx / colW, 0, 32);
  cell.row = std::max(0, (y + scrollY) / rowH - 2);
  return cell;
}

HourSpan HourRowSpan(int row, int offsetSeconds) {
  // Rows follow clock hours: with an offset of 1800 s, row 0 covers seconds 0 to 1800 and row 1
  // covers 1800 to 5400.
  const std::int64_t s = std::int64_t(row) * 3600 - offsetSeconds;
  return {std::max<std::int64_t>(0, s) * kSampleRate, (s + 3600) * kSampleRate};
}

int HourCursorRow(std::int64_t pos, int offsetSeconds, int hourRows) {
  // The added 2 s bring the cursor into the next row 2 s before the hour.
  const std::int64_t seconds = std::max<std::int64_t>(0, pos / kSampleRate + offsetSeconds + 2);
  int row = static_cast<int>(std::min<std::int64_t>(seconds / 3600, kHourRowsMax));
  if (row == hourRows && row > 0) --row;
  return row;
}

ReportTableSpec HourReportTable(int n, int pause1, int pause2) {
  const auto msg = [](int i) { return g_arrMessages[static_cast<std::size_t>(i)]; };
  ReportTableSpec t;
  t.title = msg(225 + std::clamp(n, 1, 4));
  const ReportTableColumn mean{msg(230), 0};
  const ReportTableColumn sv{"S + V", 28};
  switch (n) {
    case 2:
      // tableCol indexes the hourly table, while group bounds index this column list.
      t.columns = {mean, sv, {msg(237), 10}, {"N:1", 11}, {msg(238), 12}, {msg(239), 13},
                   {"N:2", 14}, {"N:3", 15}, {"N:>3", 16}};
      t.groups = {{"ЧСС", 0, 0}, {"QRS", 1, 2}, {msg(246), 3, 8}};
      break;
    case 3:
      t.columns = {mean, sv, {msg(240), 17}, {"N:1", 18}, {msg(238), 19}, {msg(239), 20},
                   {"N:2", 21}, {"N:3", 22}, {"N:>3", 23}, {"R на T", 24}};
      t.groups = {{"ЧСС", 0, 0}, {"QRS", 1, 2}, {msg(247), 3, 9}};
      break;
    case 4:
      t.columns = {mean, {"ST Ch1", 25}, {"ST Ch2", 26}, {"ST Ch3", 27}, sv, {"S", 10}, {"V", 17},
                   {msg(241), 29}, {msg(242), 30}, {msg(243), 31}};
      t.groups = {{"ЧСС", 0, 0}, {"S - T", 1, 3}, {"QRS", 4, 9}};
      break;
    default:
      t.columns = {mean, {msg(231), 1}, {msg(232), 2}, {msg(233), 3}, {msg(234), 4}, {msg(235), 5},
                   {msg(236), 6}, {">" + std::to_string(pause1), 7}, {">" + std::to_string(pause2), 8},
                   {"2RR", 9}};
      t.groups = {{"ЧСС", 0, 2}, {msg(244), 3, 6}, {msg(245), 7, 9}};
      break;
  }
  return t;
}

ReportTableSize HourReportTableSize(int hourRows, bool night) {
  ReportTableSize s;
  // Two header rows plus the summaries: 24 hours with a night give 29 rows, height 1161 and yExt
  // 11610.
  s.rows = std::clamp(hourRows, 0, kHourRowsMax) + 3 + (night ? 2 : 0);
  // Single precision, as the sizes of the tables already in reports were.
  const float f = static_cast<float>(s.rows) * 0.4f;
  s.height = static_cast<int>(f * 100.0f + 1.0f);
  s.yExt = static_cast<int>(f * 1000.0f + 10.0f);
  return s;
}
