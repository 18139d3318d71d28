#pragma once
// The hourly tables view without the window: the screen grid (33 columns
// of W pixels, the time and three heart-rate columns fixed at the left,
// two header lines fixed at the top), the cell a click hits and the mark
// type it navigates to, the cursor's row, and the four report tables
// (their columns, groups and picture size). Plain C++.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "workstation/core/hourly_table.h"

// What the drawings of the table read.
struct HourTableData {
  const HourTable* table = nullptr;
  int hourRows = 0;
  bool night = false;  // day and night rows shown
  std::array<std::string, kHourColumns> titles;
  std::int64_t startTime = 0;  // local time_t of the record start
  int pause1 = 2000, pause2 = 3000;
};

// Rows below the two header lines: the hour rows, then "Всего" (and
// "Днем", "Ночью" with a night).
int HourSummaryRows(bool night);
int HourTableScrollHeight(int hourRows, bool night, int rowH);
int HourTableScrollWidth(int colW);
// The table row (hour, or HourRow::Total/Day/Night) of screen row `i`
// below the header; -1 past the table.
int HourTableRowAt(int i, int hourRows, bool night);

// Screen column -> table column (screen 1..3 heart rate = 0..2, screen
// 4..32 = 3..31); -1 for the time column.
inline int TableColumnOfScreen(int screenCol) { return screenCol >= 1 && screenCol <= 32 ? screenCol - 1 : -1; }
// The mark type a click in screen column `screenCol` navigates to (0 for
// the fixed columns and the beat-class columns without a type).
int ScreenColumnMarkType(int screenCol);

// The cell under client point (x, y): screen column 0..32 and row (0 = the
// first row below the header).
struct HourCell {
  int col = 0;
  int row = 0;
};
HourCell HourCellAt(int x, int y, int scrollX, int scrollY, int colW, int rowH);

// Frames of the record covered by hour row `row`: [start, end), start
// clamped at 0. `offsetSeconds` is m x 60 + s of the record start.
struct HourSpan {
  std::int64_t start = 0, end = 0;
};
HourSpan HourRowSpan(int row, int offsetSeconds);
// The cursor's row for record position `pos`.
int HourCursorRow(std::int64_t pos, int offsetSeconds, int hourRows);

// One report table: c value columns of the 1688 units right of the time
// column, with group captions over column ranges.
struct ReportTableColumn {
  std::string title;
  int tableCol = 0;
};
struct ReportTableGroup {
  std::string caption;
  int first = 0, last = 0;  // report columns
};
struct ReportTableSpec {
  std::string title;  // message 225 + n
  std::vector<ReportTableColumn> columns;
  std::vector<ReportTableGroup> groups;
};
// n = 1..4.
ReportTableSpec HourReportTable(int n, int pause1, int pause2);
// Rows k of a report table and its picture: logical 1801 x height, on
// paper 180.1 mm x (yExt / 100) mm.
struct ReportTableSize {
  int rows = 0;
  int height = 0;  // logical units (0.1 mm)
  int yExt = 0;    // hundredths of a millimetre
};
ReportTableSize HourReportTableSize(int hourRows, bool night);
