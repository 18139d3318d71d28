// The graph and table tabs in the running frame: the hourly table filled
// at the end of the calculation, the views in their panes, the R-R
// variability tab's commands and the spreadsheet export by its command.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gui/message_box.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/mainwnd/main_frame.h"
#include "workstation/mainwnd/pane_frame_widgets.h"
#include "workstation/mainwnd/tests/frame_fixture.h"
#include "workstation/report/ui/view_report.h"
#include "workstation/views/view_graph_hrv.h"
#include "workstation/views/view_graph_st.h"
#include "workstation/views/view_table.h"

namespace fs = std::filesystem;
namespace gui = platform::gui;
using namespace mainwnd_test;

TEST(MainFrameGraphs, TablesAndHrvTabsAfterTheCalculation) {
  Sandbox box;
  const fs::path record = box.Path() / "rec.kx7";
  WriteSynthRecord(record, 12.0, 7);
  std::vector<gui::MessageRequest> asked;
  gui::ScopedMessageResponder responder{[&asked](const gui::MessageRequest& r) {
    asked.push_back(r);
    return gui::MessageResult::Ok;
  }};
  StartedApp s(box, nullptr, /*withReport=*/true);
  CMainFrame& f = *s.app->MainFrame();
  ASSERT_TRUE(s.app->OpenDocumentFile(record));
  ASSERT_TRUE(WaitUntil([&] { return Calculated(f); }));
  CQuorvelDoc& doc = f.Document();
  // The calculation's end filled the hourly table.
  ASSERT_GE(doc.m_nHourRows, 1);
  EXPECT_NE(doc.m_hourTable[HourRow::Total][0], INT_MAX);
  auto* table = dynamic_cast<CViewTable*>(f.ObjectWnd(kPaneTable));
  ASSERT_NE(table, nullptr);
  EXPECT_NE(dynamic_cast<CViewGraph2*>(f.ObjectWnd(kPaneSTGraph)), nullptr);
  auto* pane = dynamic_cast<CViewFRM_HRV_Gr*>(f.ObjectWnd(kPaneHRVGraphs));
  ASSERT_NE(pane, nullptr);
  auto* segment = dynamic_cast<CViewGraphH*>(pane->View());
  auto* whole = dynamic_cast<CViewGraphH*>(pane->SecondGraph());
  ASSERT_TRUE(segment && whole);
  EXPECT_EQ(segment->Period(), 4);
  EXPECT_EQ(whole->Period(), 1);

  // The R-R variability tab computes both graphs.
  ASSERT_TRUE(f.ActivateTab(kTabHRV));
  EXPECT_GT(whole->Data().nBeats, 500);
  EXPECT_GT(segment->Data().nBeats, 100);
  // Periods go to the first graph when no graph has the focus.
  EXPECT_TRUE(f.Router().Execute(33949));
  EXPECT_EQ(segment->Period(), 1);
  EXPECT_TRUE(f.Router().Execute(33952));
  EXPECT_EQ(segment->Period(), 4);
  // The imported graphs have no source: the command is offered and the
  // graph keeps its period and its numbers.
  const int beats = segment->Data().nBeats;
  gui::CommandUi import(33954);
  EXPECT_TRUE(f.OnUpdateCommandUi(import));
  EXPECT_TRUE(import.Enabled());
  EXPECT_TRUE(f.Router().Execute(33954));
  EXPECT_EQ(segment->Period(), 4);
  EXPECT_EQ(segment->Data().nBeats, beats);
  EXPECT_TRUE(f.Router().Execute(33948));  // one graph
  EXPECT_TRUE(pane->ShowExtra());

  // The HRV page of the report: the two index trends and the HRV graphs of
  // the whole record, and with a night also of the day and the night; the
  // view keeps its own period.
  CQuorvelView* report = f.ReportView();
  ASSERT_NE(report, nullptr);
  const auto pictures = [&] {
    return static_cast<int>(report->document()->toPlainText().count(QChar::ObjectReplacementCharacter));
  };
  doc.m_nNightBegPos = doc.m_nNightEndPos = 0;  // sleep times outside the record
  EXPECT_TRUE(f.Router().Execute(33960));
  EXPECT_EQ(pictures(), 3);
  doc.m_nNightBegPos = doc.m_nSamples / 3;
  doc.m_nNightEndPos = doc.m_nSamples * 2 / 3;
  EXPECT_TRUE(f.Router().Execute(33960));
  EXPECT_EQ(pictures(), 3 + 5);
  EXPECT_EQ(segment->Period(), 4);

  // The table tab and the export by its command.
  ASSERT_TRUE(f.ActivateTab(kTabTables));
  const fs::path xlsx = box.Path() / "rec.xlsx";
  std::string opened;
  table->m_askPath = [&](const std::string&) { return xlsx.string(); };
  table->m_openFile = [&](const std::string& p) { opened = p; };
  EXPECT_TRUE(f.Router().Execute(ID_EXPORT_EXCEL));
  EXPECT_TRUE(fs::exists(xlsx));
  EXPECT_EQ(opened, xlsx.string());
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().text, "Вывод произведен ...");

  // The built report takes the classifier picture and the tables chosen
  // last in the table view (here the first and the third).
  doc.m_nReportCheck.fill(0);
  doc.m_nReportCheck[28] = doc.m_nReportCheck[32] = 1;
  table->m_bTable = {1, 0, 1, 0};
  const HourTableData d = table->Data();
  const int before = pictures();  // the build goes on after what the report holds
  EXPECT_TRUE(f.Router().Execute(ID_BUILD_REPORT));
  const QString text = report->document()->toPlainText();
  EXPECT_EQ(pictures() - before, 1 + 2);
  EXPECT_TRUE(text.contains(QString::fromStdString(HourReportTable(1, d.pause1, d.pause2).title)));
  EXPECT_FALSE(text.contains(QString::fromStdString(HourReportTable(2, d.pause1, d.pause2).title)));
  EXPECT_TRUE(text.contains(QString::fromStdString(HourReportTable(3, d.pause1, d.pause2).title)));
  doc.SetModifiedFlag(false);
}
