/*
 * Turns the hourly table into a list of text cells, then writes such a list as an .xlsx file.
 * BuildHourSheet decides all positions and texts without touching a file, and WriteHourWorkbook
 * only copies cells, so changes of layout belong in the former. Rows and columns are 0-based
 * throughout; SheetCellName alone converts them to spreadsheet names.
 */
#include "workstation/views/hourly_workbook.h"

#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "workstation/core/text_catalogue.h"

namespace fs = std::filesystem;

std::string HourSheet::At(int row, int col) const {
  for (const HourSheetCell& c : cells)
    if (c.row == row && c.col == col) return c.text;
  return {};
}

std::string SheetCellName(int row, int col) {
  std::string letters;
  // Letters have no zero digit, hence the c - 1 in both places. Column 32 starts with c = 33,
  // gives G, goes on with c = 1, gives A, and ends as "AG".
  for (int c = col + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters + std::to_string(row + 1);
}

HourSheet BuildHourSheet(const HourTable& table, int hourRows, const std::array<std::string, kHourColumns>& titles,
                         std::int64_t startTime) {
  HourSheet s;
  // Empty texts are not stored, and HourSheet::At returns "" for them all the same.
  const auto put = [&s](int row, int col, std::string text) {
    if (!text.empty()) s.cells.push_back({row, col, std::move(text)});
  };
  // Sheet columns of the group captions; nullptr marks the one whose text comes from the message
  // catalogue.
  const std::pair<int, const char*> groups[] = {{2, "ЧСС"},
                                                {5, nullptr},
                                                {9, "Паузы"},
                                                {13, "Наджелудочковая ЭС"},
                                                {21, "Желудочковая ЭС"},
                                                {27, "S-T"},
                                                {31, "QRS"}};
  for (const auto& [col, text] : groups) put(0, col, text ? std::string(text) : g_arrMessages[244]);
  for (int c = 0; c < kHourColumns; ++c) put(2, c + 1, titles[static_cast<std::size_t>(c)]);
  // Keeps the hour index within the table whatever count the caller passes.
  const int rows = std::clamp(hourRows, 0, kHourRowsMax);
  int r = 3;
  for (int h = 0; h < rows; ++h, ++r) {
    put(r, 0, HourRowTime(startTime, h));
    for (int c = 0; c < kHourColumns; ++c)
      put(r, c + 1, HourValueText(c, table[static_cast<std::size_t>(h)][static_cast<std::size_t>(c)], HourTextContext::Sheet));
  }
  // r has moved past the last hour: with 24 hours they fill rows 3..26, the totals take row 27 and
  // the means row 28.
  put(r, 0, g_arrMessages[248] + ":");
  const auto& total = table[HourRow::Total];
  for (int c = 0; c < kHourColumns; ++c)
    put(r, c + 1, HourValueText(c, total[static_cast<std::size_t>(c)], HourTextContext::Sheet));
  ++r;
  // Means begin at table column 7, sheet column I. A total of 50 over 24 hours reads "2.08". Zero,
  // INT_MAX or a sheet without hours gives "-", which also avoids dividing by zero.
  for (int c = 7; c < kHourColumns; ++c) {
    const std::int32_t v = total[static_cast<std::size_t>(c)];
    std::string text = "-";
    if (v != 0 && v != INT_MAX && rows > 0) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v) / rows);
      text = buf;
    }
    put(r, c + 1, text);
  }
  return s;
}

int WriteHourWorkbook(const HourSheet& sheet, const fs::path& path, std::string* error) {
  const auto fail = [error](int code, std::string why) {
    if (error) *error = std::move(why);
    return code;
  };
  // The workbook is written under a unique name beside the target, so a
  // failed write never touches the user's file.
  std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  // mkstemp fills in the X's inside `temp` itself and creates the file. Being in the target's
  // folder, it can later be renamed without crossing file systems.
  const int fd = mkstemp(temp.data());
  if (fd < 0) return fail(-1, std::error_code(errno, std::generic_category()).message());
  // A workbook for the user to open and pass on: readable as any new file.
  static_cast<void>(::fchmod(fd, 0644));
  ::close(fd);
  lxw_workbook_options options{};
  // The library's own scratch files go to the same folder; a bare file name has no parent, so "."
  // stands in.
  std::string tmpdir = path.parent_path().empty() ? std::string(".") : path.parent_path().string();
  options.tmpdir = tmpdir.data();
  lxw_workbook* book = workbook_new_opt(temp.c_str(), &options);
  if (!book) {
    std::remove(temp.c_str());
    return fail(-1, "cannot create the workbook");
  }
  lxw_worksheet* ws = workbook_add_worksheet(book, nullptr);
  lxw_error status = ws ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
  for (const HourSheetCell& c : sheet.cells) {
    if (status != LXW_NO_ERROR) break;
    status = worksheet_write_string(ws, static_cast<lxw_row_t>(c.row), static_cast<lxw_col_t>(c.col), c.text.c_str(),
                                    nullptr);
  }
  // Closing writes the file and frees the book, so it must happen after a failed cell as well. The
  // earlier error is the one reported.
  const lxw_error closed = workbook_close(book);
  if (status == LXW_NO_ERROR) status = closed;
  if (status != LXW_NO_ERROR) {
    std::remove(temp.c_str());
    return fail(-2, lxw_strerror(status));
  }
  std::error_code ec;
  // On POSIX the rename replaces an existing file in one step. If it fails, the temporary file is
  // removed and the old workbook stays.
  fs::rename(temp, path, ec);
  if (ec) {
    std::remove(temp.c_str());
    return fail(-2, ec.message());
  }
  return 0;
}
