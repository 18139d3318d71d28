// The hourly tables view: its grid and navigation rules, the screen table
// rendered offscreen and probed where the marks of the record must show,
// the report tables and the workbook of the document's table.

#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>

#include "platform/oletime.h"
#include "view_test_support.h"
#include "workstation/core/doc_messages.h"
#include "workstation/views/report_insert.h"
#include "workstation/views/table_model.h"
#include "workstation/views/tests/xlsx_reader.h"
#include "workstation/views/view_table.h"

using namespace viewtest;
namespace fs = std::filesystem;

TEST(HourTableModel, ClickedColumnsNavigateToTheirMarkTypes) {
  const std::pair<int, int> cases[] = {{0, 0},   {3, 0},   {4, 10},  {7, 13},  {8, 15},  {10, 17}, {11, 19},
                                       {12, 20}, {17, 25}, {18, 27}, {25, 34}, {26, 36}, {28, 38}, {29, 19},
                                       {30, 40}, {32, 42}};
  for (const auto& [col, type] : cases) EXPECT_EQ(ScreenColumnMarkType(col), type) << col;
}

TEST(HourTableModel, GridRowsCursorAndSizes) {
  // An empty table shows the two header lines and "Всего".
  EXPECT_EQ(HourTableScrollHeight(0, false, 18), 3 * 18 + 1);
  EXPECT_EQ(HourTableScrollHeight(24, true, 18), 29 * 18 + 1);
  EXPECT_EQ(HourTableRowAt(2, 2, true), HourRow::Total);
  EXPECT_EQ(HourTableRowAt(4, 2, true), HourRow::Night);
  EXPECT_EQ(HourTableRowAt(3, 2, false), -1);
  // A record starting at 10:37:20: row 0 starts at the record start.
  const int offset = 37 * 60 + 20;
  EXPECT_EQ(HourRowSpan(0, offset).start, 0);
  EXPECT_EQ(HourRowSpan(0, offset).end, (3600 - offset) * 400);
  EXPECT_EQ(HourRowSpan(1, offset).start, (3600 - offset) * 400);
  EXPECT_EQ(HourCursorRow(0, offset, 3), 0);
  EXPECT_EQ(HourCursorRow((3600 - offset) * 400, offset, 3), 1);
  EXPECT_EQ(HourCursorRow(std::int64_t(9000) * 400, offset, 3), 2);  // the last row stays
  // The hit cell: fixed columns do not scroll.
  EXPECT_EQ(HourCellAt(10, 50, 500, 0, 60, 18).col, 0);
  EXPECT_EQ(HourCellAt(250, 50, 120, 36, 60, 18).col, 6);
  EXPECT_EQ(HourCellAt(250, 50, 120, 36, 60, 18).row, 2);
  // Report pictures: single precision sizes.
  const std::pair<int, std::pair<int, int>> sizes[] = {{0, {121, 1210}}, {2, {201, 2010}}, {26, {1161, 11610}}};
  for (const auto& [rows, want] : sizes) {
    EXPECT_EQ(HourReportTableSize(rows, false).height, want.first) << rows;
    EXPECT_EQ(HourReportTableSize(rows, false).yExt, want.second) << rows;
  }
  EXPECT_EQ(HourReportTable(1, 2000, 3000).columns[7].title, ">2000");
  EXPECT_EQ(HourReportTable(4, 2000, 3000).columns.size(), 10u);
  EXPECT_EQ(HourReportTable(2, 2000, 3000).title, "\n\tТаблица 2: Наджелудочковые ЭС");
}

namespace {

constexpr std::int64_t kHour = 1440000;
constexpr std::int64_t kToFirstHour = (22 * 60 + 40) * 400;  // 10:37:20 -> 11:00

class RecordingReport : public QWidget, public IReportInsert {
 public:
  void InsertPicture(const platform::gui::Picture& p, std::int64_t) override { pictures.push_back(p); }
  void InsertText(const std::string& t) override { texts.push_back(t); }
  void InsertRtf(const std::string&) override {}
  void InsertPageBreak() override {}
  std::vector<platform::gui::Picture> pictures;
  std::vector<std::string> texts;
};

class TableViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    const std::int64_t start = platform::MakeLocalTime(platform::DateTime{2024, 3, 12, 10, 37, 20}).value();
    record = std::make_unique<AnalysedRecord>(Frames(3 * kHour, [](std::int64_t, int) { return 0; }), start);
    CQuorvelDoc& doc = record->Doc();
    // Two single supraventricular beats at 11:10 and one at 12:10.
    for (std::int64_t at : {kToFirstHour + 10 * 24000, kToFirstHour + 10 * 24000 + 800, kToFirstHour + 70 * 24000}) {
      MarkRecord m = Mark(MarkType::SvSingle, static_cast<std::int32_t>(at), 400);
      doc.m_listMarks.push_back(m);
    }
    doc.CalcHourlyEvents();
    report = std::make_unique<RecordingReport>();
    report->resize(1900, 600);
    view = new CViewTable(&doc, report.get());
    view->setGeometry(0, 0, 1900, 500);
    view->OnInitialUpdate();
    report->show();
    QCoreApplication::processEvents();
  }
  CQuorvelDoc& Doc() { return record->Doc(); }
  // Client point inside cell (screen column, row).
  QPoint CellPoint(int col, int row) const {
    return {col * view->ColW() + 5, (row + 2) * view->RowH() + view->RowH() / 2};
  }

  std::unique_ptr<AnalysedRecord> record;
  std::unique_ptr<RecordingReport> report;
  CViewTable* view = nullptr;
};

}  // namespace

TEST_F(TableViewTest, CellBarsShowTheHourlyCounts) {
  ASSERT_EQ(Doc().m_nHourRows, 4);  // 10:37:20 to 13:37:20
  EXPECT_EQ(Doc().m_hourTable[1][11], 2);
  const QImage image = view->RenderClient();
  const QColor window = view->palette().color(QPalette::Base);
  const int W = view->ColW(), H = view->RowH();
  const int x = 12 * W;  // "N:1" of the supraventricular group
  // Hour 1 has the column's largest count: a full bar; hour 2 half of it.
  const int y1 = 2 * H + H + 4, y2 = 2 * H + 2 * H + 4;
  EXPECT_NE(image.pixelColor(x + 3, y1), window);
  EXPECT_NE(image.pixelColor(x + W - 3, y1 - 2), window);
  EXPECT_NE(image.pixelColor(x + 3, y2), window);
  EXPECT_EQ(image.pixelColor(x + W / 2 + 3, y2 - 2), window);
  // Hour 0 has none.
  EXPECT_EQ(image.pixelColor(x + 3, 2 * H + 4), window);
}

TEST_F(TableViewTest, ClicksNavigateToTheHourOrItsFirstEvent) {
  // The time column of row 0: the record start.
  Doc().m_nCurPos = 500000;
  view->SelectCell(CellPoint(0, 0).x(), CellPoint(0, 0).y());
  EXPECT_EQ(Doc().m_nCurPos, 0);
  // "N:1" of hour 1: the first such mark, one frame before it.
  view->SelectCell(CellPoint(12, 1).x(), CellPoint(12, 1).y());
  EXPECT_EQ(Doc().m_nNavMarkType, MarkType::SvSingle);
  EXPECT_EQ(Doc().m_nCurPos, kToFirstHour + 10 * 24000 - 1);
  // "N:1" of the ventricular group in hour 0, without such a mark: the
  // position steps one frame back.
  const SampleIndex before = Doc().m_nCurPos;
  view->SelectCell(CellPoint(19, 0).x(), CellPoint(19, 0).y());
  EXPECT_EQ(Doc().m_nNavMarkType, MarkType::VSingle);
  EXPECT_EQ(Doc().m_nCurPos, before - 1);
  // The same cell again changes nothing.
  view->SelectCell(CellPoint(19, 0).x(), CellPoint(19, 0).y());
  EXPECT_EQ(Doc().m_nCurPos, before - 1);
}

TEST_F(TableViewTest, ReportTablesAsChosen) {
  view->m_bAskTables = 1;
  view->m_askTables = [](const std::array<int, 4>&) { return std::optional<std::array<int, 4>>(std::array<int, 4>{}); };
  view->ChooseTables();  // none chosen: table 1
  ASSERT_EQ(report->pictures.size(), 1u);
  EXPECT_EQ(report->texts.front(), "\n\tТаблица 1: ЧСС, ритм, паузы.\n");
  // 4 hour rows, no night: 7 rows of 0.4 cm.
  EXPECT_EQ(report->pictures[0].LogicalSize().cy, 281);
  EXPECT_EQ(report->pictures[0].PhysicalSize().cy, 2810);
  view->m_askTables = [](const std::array<int, 4>&) { return std::optional<std::array<int, 4>>(); };
  view->ChooseTables();  // cancelled
  EXPECT_EQ(report->pictures.size(), 1u);
  view->m_askTables = [](const std::array<int, 4>&) {
    return std::optional<std::array<int, 4>>(std::array<int, 4>{0, 1, 0, 1});
  };
  view->ChooseTables();
  ASSERT_EQ(report->pictures.size(), 3u);
  EXPECT_EQ(report->texts[2], "\n\tТаблица 2: Наджелудочковые ЭС\n");
  // The picture: the thick frame at its edge, the hour's bar in table 2's
  // "N:1" column (report column 3 of 9).
  const QImage img = report->pictures[1].ToImage({1801, 281});
  EXPECT_LT(img.pixelColor(900, 1).lightness(), 60);
  const int colX = 112 + 3 * 1688 / 9;
  EXPECT_EQ(img.pixelColor(colX + 6, 281 * 3 / 7 + 8), QColor(235, 233, 216));  // hour 1, full bar
  EXPECT_EQ(img.pixelColor(colX + 6, 281 * 2 / 7 + 8), QColor(255, 255, 255));  // hour 0, none
}

TEST_F(TableViewTest, ExportWritesTheDocumentsTableAndOpensIt) {
  const fs::path dir = fs::temp_directory_path() / ("table_view_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "rec.xlsx";
  std::string opened;
  view->m_askPath = [&](const std::string& proposed) {
    EXPECT_NE(proposed.find(".xlsx"), std::string::npos);
    return file.string();
  };
  view->m_openFile = [&](const std::string& path) { opened = path; };
  EXPECT_EQ(view->ExportToExcel(), 0);
  EXPECT_EQ(opened, file.string());
  const auto cells = viewtest::ReadSheetCells(*viewtest::ReadZip(file));
  EXPECT_EQ(cells.at("A4"), "10:00");
  EXPECT_EQ(cells.at("M5"), "2");  // 11:00, "N:1"
  EXPECT_EQ(cells.at("A8"), "Всего:");
  EXPECT_EQ(cells.at("M8"), "3");
  EXPECT_EQ(cells.at("M9"), "0.75");
  fs::remove_all(dir);
}
