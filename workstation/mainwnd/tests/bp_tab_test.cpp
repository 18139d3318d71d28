#include <gtest/gtest.h>

#include <QAction>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QToolBar>

#include "platform/fileio.h"
#include "tools/cuffsynth/adf_builder.h"
#include "workstation/bp/ui/dlg_ad_list.h"
#include "workstation/bp/ui/view_ad_stat_text.h"
#include "workstation/bp/ui/view_graph_ad_left.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/mainwnd/frame_panes.h"
#include "workstation/mainwnd/main_frame.h"
#include "workstation/mainwnd/tests/frame_fixture.h"
#include "workstation/report/ui/view_report.h"

namespace fs = std::filesystem;
namespace gui = platform::gui;
using namespace mainwnd_test;

// A record with its blood-pressure memory image opens with the BP tab
// enabled; entering it builds the list, fills the panel and the text, and
// every button of the BP toolbar that has something to do is enabled; the
// measurement table command puts one table row per measurement into the
// report.
TEST(BpTab, RecordWithMemoryImageFillsTheTab) {
  Sandbox box;
  const fs::path record = box.Path() / "rec.kx7";
  WriteSynthRecord(record, 6.0, 5);
  ASSERT_TRUE(platform::WriteFileAtomic(box.Path() / "rec.adf",
                                        cuffsynth::BuildAdfImage(cuffsynth::MakeDailyBpSeries(4, 20, 240, 2))));
  StartedApp s(box, nullptr, true);
  CMainFrame& f = *s.app->MainFrame();
  ASSERT_TRUE(OpenAndCalculate(s, record));
  CQuorvelDoc& doc = f.Document();
  ASSERT_TRUE(f.IsTabEnabled(kTabBP));
  ASSERT_TRUE(f.ActivateTab(kTabBP));
  WaitUntil([] { return false; }, 200);

  auto* view = dynamic_cast<CViewGraphADLeft*>(f.ObjectWnd(kPaneBPGraphLeft));
  auto* panel = dynamic_cast<CDlgADList*>(f.ObjectWnd(kPaneBPRightUpper));
  auto* text = dynamic_cast<CViewADStatText*>(f.ObjectWnd(kPaneBPRightLower));
  ASSERT_TRUE(view && panel && text);
  ASSERT_EQ(doc.m_listAD.size(), 4u);
  EXPECT_EQ(doc.m_bADDone, 1);
  EXPECT_EQ(panel->List()->count(), 4);
  EXPECT_EQ(panel->CurrentRow(), 0);
  EXPECT_EQ(view->Study().nLoadedIndex, 0);
  EXPECT_NE(text->toPlainText().indexOf(QString::fromUtf8("Число измерений 4")), -1);

  f.Router().UpdateAll();
  for (QAction* a : f.ToolBarBP()->actions()) {
    if (a->isSeparator()) continue;
    const int id = gui::CommandRouter::CommandIdOf(a);
    // 33976 has no measurement before the first one; 33979 has nothing to
    // recalculate until a change.
    EXPECT_EQ(a->isEnabled(), id != 33976 && id != 33979) << id;
  }

  f.Router().Execute(ID_BP_TABLE_TO_REPORT);
  QTextEdit* report = f.ReportView();
  ASSERT_NE(report, nullptr);
  int rows = 0;
  for (QTextFrame* frame : report->document()->rootFrame()->childFrames())
    if (auto* table = qobject_cast<QTextTable*>(frame)) rows += table->rows();
  EXPECT_EQ(rows, 4);
  doc.SetModifiedFlag(false);
}
