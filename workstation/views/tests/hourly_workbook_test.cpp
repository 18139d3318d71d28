#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "platform/oletime.h"
#include "workstation/views/hourly_workbook.h"
#include "workstation/views/tests/xlsx_reader.h"

namespace fs = std::filesystem;

namespace {

std::int64_t TenThirtySeven() {
  return platform::MakeLocalTime(platform::DateTime{2024, 3, 12, 10, 37, 20}).value();
}

// 48 hour rows: heart rate 60 + hour, hour h has h single supraventricular
// beats and 90 s of tachycardia, no rate in hour 5.
HourTable FullTable() {
  HourTable t{};
  for (int h = 0; h < kHourRowsMax; ++h) {
    t[h][0] = 60 + h;
    t[h][1] = 50;
    t[h][2] = 120;
    t[h][11] = h;
    t[h][3] = 90 * 400;
  }
  t[5][0] = INT_MAX;
  t[HourRow::Total][0] = 70;
  t[HourRow::Total][11] = 48 * 47 / 2;
  t[HourRow::Total][3] = 48 * 90 * 400;
  t[HourRow::Total][1] = INT_MAX;
  return t;
}

struct TempDir {
  fs::path path = fs::temp_directory_path() / ("hourly_wb_" + std::to_string(::getpid()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
};

}  // namespace

TEST(HourlyWorkbook, SheetLayoutKeepsEveryRowOfA48HourRecord) {
  const HourTable t = FullTable();
  const HourSheet s = BuildHourSheet(t, 48, HourColumnTitles(2000, 3000), TenThirtySeven());
  EXPECT_EQ(s.At(0, 2), "ЧСС");
  EXPECT_EQ(s.At(0, 5), "Ритм");
  EXPECT_EQ(s.At(0, 13), "Наджелудочковая ЭС");
  EXPECT_EQ(s.At(0, 32), "");
  EXPECT_EQ(s.At(2, 1), "средн.");
  EXPECT_EQ(s.At(2, 8), "2000");
  EXPECT_EQ(s.At(3, 0), "10:00");
  EXPECT_EQ(s.At(3, 1), "60");
  EXPECT_EQ(s.At(3, 12), "-");  // hour 0 has no single beat
  EXPECT_EQ(s.At(8, 1), "");    // no rate: empty in the sheet
  EXPECT_EQ(s.At(4, 4), "0:01:30");
  EXPECT_EQ(s.At(50, 0), "09:00");  // hour 47
  EXPECT_EQ(s.At(51, 0), "Всего:");
  EXPECT_EQ(s.At(51, 1), "70");
  EXPECT_EQ(s.At(51, 2), "");
  // The averages row after 48 hour rows: 1128 / 48 single beats an hour;
  // durations are averaged as frames.
  EXPECT_EQ(s.At(52, 12), "23.50");
  EXPECT_EQ(s.At(52, 4), "");  // the rhythm columns have no average
  EXPECT_EQ(s.At(52, 9), "-");
  EXPECT_EQ(SheetCellName(52, 32), "AG53");
  EXPECT_EQ(SheetCellName(0, 0), "A1");
  EXPECT_EQ(SheetCellName(0, 26), "AA1");
}

TEST(HourlyWorkbook, EmptyTableHasTitlesAndTotalOnly) {
  const HourTable t{};
  const HourSheet s = BuildHourSheet(t, 0, HourColumnTitles(2000, 3000), TenThirtySeven());
  EXPECT_EQ(s.At(3, 0), "Всего:");
  EXPECT_EQ(s.At(4, 8), "-");  // no division by the zero hours
}

TEST(HourlyWorkbook, WrittenWorkbookReadsBackCellForCell) {
  TempDir dir;
  const fs::path file = dir.path / "record.xlsx";
  const HourSheet s = BuildHourSheet(FullTable(), 48, HourColumnTitles(2000, 3000), TenThirtySeven());
  std::string error;
  ASSERT_EQ(WriteHourWorkbook(s, file, &error), 0) << error;
  const auto zip = viewtest::ReadZip(file);
  ASSERT_TRUE(zip.has_value());
  const auto cells = viewtest::ReadSheetCells(*zip);
  EXPECT_EQ(cells.size(), s.cells.size());
  for (const HourSheetCell& c : s.cells) {
    auto it = cells.find(SheetCellName(c.row, c.col));
    ASSERT_NE(it, cells.end()) << SheetCellName(c.row, c.col);
    EXPECT_EQ(it->second, c.text) << SheetCellName(c.row, c.col);
  }
  EXPECT_EQ(cells.at("M53"), "23.50");
  // Only the workbook is left in the folder: no temporary file.
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir.path)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
}

TEST(HourlyWorkbook, FailedWriteLeavesTheUsersFile) {
  TempDir dir;
  EXPECT_EQ(WriteHourWorkbook({}, dir.path / "missing" / "a.xlsx"), -1);
  // A target that is a folder: the workbook is made but cannot replace it.
  const fs::path folder = dir.path / "busy.xlsx";
  fs::create_directories(folder / "inside");
  std::string error;
  EXPECT_EQ(WriteHourWorkbook(BuildHourSheet(FullTable(), 2, HourColumnTitles(1, 2), 0), folder, &error), -2);
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir.path)) entries += e.path().filename() != "busy.xlsx" ? 1 : 0;
  EXPECT_EQ(entries, 0);
}
