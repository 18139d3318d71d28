#pragma once
// The spreadsheet of the hourly tables: what goes into which cell
// (HourSheet, plain data that tests check without a file) and the .xlsx
// writer over libxlsxwriter.
//
// Layout, every cell a text, columns A..AG:
//   row 1: the group captions ("ЧСС" over C, "Ритм" F, "Паузы" J,
//          "Наджелудочковая ЭС" N, "Желудочковая ЭС" V, "S-T" AB, "QRS" AF);
//   row 3: B..AG the 32 column titles;
//   then one row per hour: A its clock time "%H:%M", B..AG its values;
//   then "Всего:" with the whole record;
//   then I..AG the mean per hour "%.2f" (durations as frames), "-" where
//   the total is 0.
// Every hour row is written, also on 48-hour records.

#include <filesystem>
#include <string>
#include <vector>

#include "workstation/core/hourly_table.h"

struct HourSheetCell {
  int row = 0;  // 0-based sheet row (row 1 of the spreadsheet is 0)
  int col = 0;  // 0-based sheet column (A = 0)
  std::string text;
};

struct HourSheet {
  std::vector<HourSheetCell> cells;  // non-empty cells, row by row
  // The text of a cell, "" when it is empty.
  std::string At(int row, int col) const;
};

// `titles` are the 32 column titles (HourColumnTitles); `startTime` the
// record start (local time_t).
HourSheet BuildHourSheet(const HourTable& table, int hourRows, const std::array<std::string, kHourColumns>& titles,
                         std::int64_t startTime);

// "A1"-style name of a 0-based cell.
std::string SheetCellName(int row, int col);

// Writes `sheet` as a workbook to `path` through a temporary file beside it
// that is renamed over it only when the workbook is complete. 0 on
// success; -1 when the workbook cannot be created, -2 when it cannot be
// finished (`error` then says why).
int WriteHourWorkbook(const HourSheet& sheet, const std::filesystem::path& path, std::string* error = nullptr);
