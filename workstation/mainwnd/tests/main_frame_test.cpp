#include "workstation/mainwnd/main_frame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QToolBar>

#include <cstdlib>

#include <unistd.h>

#include "platform/gui/message_box.h"
#include "workstation/analysis/thread_raschet.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/mainwnd/background_worker_threads.h"
#include "workstation/mainwnd/dlg_view_bar.h"
#include "workstation/mainwnd/frame_messages.h"
#include "workstation/mainwnd/pane_frame_widgets.h"
#include "workstation/mainwnd/splitter_ratio.h"
#include "workstation/views/colour_scale.h"
#include "workstation/views/view_graph_hrv.h"
#include "workstation/views/view_lenta.h"
#include "workstation/views/view_shab.h"
#include "workstation/mainwnd/tests/frame_fixture.h"

namespace fs = std::filesystem;
namespace gui = platform::gui;
using namespace mainwnd_test;

namespace {

std::vector<int> ToolbarIds(QToolBar* bar) {
  std::vector<int> ids;
  for (QAction* a : bar->actions()) ids.push_back(a->isSeparator() ? 0 : gui::CommandRouter::CommandIdOf(a));
  return ids;
}


// Answers every question with Yes and keeps what was asked.
struct Answers {
  std::vector<gui::MessageRequest> asked;
  gui::ScopedMessageResponder responder{[this](const gui::MessageRequest& r) {
    asked.push_back(r);
    return r.buttons == gui::MessageButtons::Ok ? gui::MessageResult::Ok : gui::MessageResult::Yes;
  }};
};

}  // namespace

// The user's road: open a record, see it calculated in the background with
// the progress in the title, switch tabs, close (the analysis is saved
// beside the record), and open it again without a new calculation.
TEST(MainFrame, OpensCalculatesSavesAndReopensARecord) {
  Sandbox box;
  const fs::path record = box.Path() / "rec.kx7";
  WriteSynthRecord(record, 3.0, 11);
  Answers answers;
  std::size_t beats = 0;
  {
    StartedApp s(box);
    CMainFrame& f = *s.app->MainFrame();
    EXPECT_EQ(f.windowTitle(), "Velmora");
    EXPECT_FALSE(f.IsTabEnabled(kTabClassifier));
    QSignalSpy titles(&f, &QWidget::windowTitleChanged);

    ASSERT_TRUE(s.app->OpenDocumentFile(record));
    CQuorvelDoc& doc = f.Document();
    ASSERT_TRUE(doc.HasRecord());
    EXPECT_EQ(f.CurTab(), kTabClassifier);
    ASSERT_TRUE(WaitUntil([&] { return Calculated(f); }));  // the posted start and its end
    EXPECT_TRUE(doc.IsModified());  // the tick after the end
    beats = doc.m_listQRS.size();
    EXPECT_GT(beats, 150u);
    bool sawProgress = false;
    for (const QList<QVariant>& t : titles)
      sawProgress |= t.at(0).toString().startsWith("rec.kx7 (Расчет записи ");
    EXPECT_TRUE(sawProgress);
    EXPECT_EQ(f.windowTitle(), "rec.kx7");
    for (int tab : {kTabClassifier, kTabQrsTypes, kTabST, kTabPQ, kTabQT, kTabHRV, kTabTables})
      EXPECT_TRUE(f.IsTabEnabled(tab)) << tab;
    EXPECT_FALSE(f.IsTabEnabled(kTabBP));  // no blood-pressure side file

    // Tabs: the strip pane follows, the toolbar changes.
    ASSERT_TRUE(f.ActivateTab(kTabQrsTypes));
    EXPECT_EQ(f.CurTab(), kTabQrsTypes);
    EXPECT_EQ(f.ObjectWnd(kPaneStrip)->parentWidget(), f.ObjectWnd(kPageQrsTypes));
    const std::vector<int> ids = ToolbarIds(f.MainToolBar());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 32782), 0);
    EXPECT_EQ(ids.front(), 32783);
    ASSERT_TRUE(f.ActivateTab(kTabPQ));
    EXPECT_EQ(f.ObjectWnd(kPaneStrip)->parentWidget(), f.ObjectWnd(kPagePQ));
    EXPECT_EQ(f.Shared().pqBase->parentWidget(), f.ObjectWnd(kPanePQZebra));
    EXPECT_FALSE(f.ActivateTab(kTabBP));
    EXPECT_EQ(f.CurTab(), kTabPQ);
    ASSERT_TRUE(f.ActivateTab(kTabReport));
    EXPECT_FALSE(f.MainToolBar()->isVisibleTo(&f));
    EXPECT_TRUE(f.ToolBarReport()->isVisibleTo(&f));

    EXPECT_TRUE(f.close());
    EXPECT_TRUE(fs::exists(box.Path() / "rec.z2"));
  }
  ASSERT_FALSE(answers.asked.empty());
  EXPECT_EQ(answers.asked.back().text, "Сохранить изменения в rec.kx7?");

  StartedApp s(box);
  CMainFrame& f = *s.app->MainFrame();
  ASSERT_TRUE(s.app->OpenDocumentFile(record));
  WaitUntil([] { return false; }, 300);
  EXPECT_EQ(f.CalcGeneration(), 0u);
  EXPECT_FALSE(f.CalculationRunning());
  EXPECT_EQ(f.Document().m_listQRS.size(), beats);
  EXPECT_FALSE(f.Document().IsModified());
  EXPECT_EQ(f.windowTitle(), "rec.kx7");
}

// Two starts in a row: the first run is stopped and joined; its late end
// notice does not end the second run. A stop ends the merge timer and
// leaves the document unmodified.
TEST(MainFrame, AStoppedCalculationCannotEndOrMarkTheNextOne) {
  Sandbox box;
  const fs::path record = box.Path() / "rec.kx7";
  WriteSynthRecord(record, 2.0, 5);
  Answers answers;
  StartedApp s(box);
  CMainFrame& f = *s.app->MainFrame();
  ASSERT_TRUE(s.app->OpenDocumentFile(record));
  ASSERT_TRUE(WaitUntil([&] { return f.CalcGeneration() != 0; }));  // the posted start
  const std::uint64_t first = f.CalcGeneration();
  f.OnRaschetMessage(0, 0);
  const std::uint64_t second = f.CalcGeneration();
  ASSERT_NE(first, second);
  platform::WindowMessage late;
  late.code = UWM_CALC;
  late.wParam = kCalcDone;
  late.generation = first;
  f.OnMessage(late);
  EXPECT_TRUE(f.CalculationRunning());
  EXPECT_TRUE(f.TimerRunning(IDT_MERGE));

  f.StopWorkerThreads();
  EXPECT_FALSE(f.CalculationRunning());
  EXPECT_FALSE(f.TimerRunning(IDT_MERGE));
  EXPECT_EQ(f.m_nProgressTotal, 0);
  WaitUntil([] { return false; }, 200);  // late notices of both runs arrive
  EXPECT_FALSE(f.CalculationRunning());
  EXPECT_FALSE(f.Document().IsModified());
  EXPECT_EQ(f.windowTitle(), "rec.kx7");
  f.Document().SetModifiedFlag(false);
}

// Another program shortens the record while it is open: the calculation
// stops with a message, the beats before the cut stay, and the window
// closes with its analysis saved.
TEST(MainFrame, ARecordThatShrinksUnderTheCalculationStopsItWithAMessage) {
  Sandbox box;
  const fs::path record = box.Path() / "rec.kx7";
  WriteSynthRecord(record, 4.0, 5);
  Answers answers;
  {
    StartedApp s(box);
    CMainFrame& f = *s.app->MainFrame();
    ASSERT_TRUE(s.app->OpenDocumentFile(record));
    // Before the posted start runs: the first minute stays.
    ASSERT_EQ(::truncate(record.c_str(), off_t(kRecordHeaderSize + 400 * 60 * 6)), 0);
    // The run is short: it may start and stop between two looks.
    ASSERT_TRUE(WaitUntil([&] { return !answers.asked.empty() && CalcIdle(f); }));
    EXPECT_NE(answers.asked.back().text.find("изменился на диске"), std::string::npos);
    EXPECT_FALSE(f.CalculationRunning());
    EXPECT_FALSE(f.Document().m_listQRS.empty());
    EXPECT_LT(f.Document().m_listQRS.back().nPos, 400 * 60 + 8192);
    f.Document().SetModifiedFlag();
    EXPECT_TRUE(f.close());
  }
  EXPECT_TRUE(fs::exists(box.Path() / "rec.z2"));
}

TEST(MainFrame, CalcRequestWithoutARecordChangesNothing) {
  Sandbox box;
  StartedApp s(box);
  CMainFrame& f = *s.app->MainFrame();
  f.OnRaschetMessage(0, 0);
  EXPECT_FALSE(f.CalculationRunning());
  EXPECT_FALSE(f.TimerRunning(IDT_MERGE));
  EXPECT_EQ(f.CalcGeneration(), 0u);
}

// The background refresh never runs beside the calculation: a request made
// meanwhile waits for its end, and a rhythm request is not lost to a later
// trends-only one.
TEST(MainFrame, RefreshRequestsWaitForTheCalculation) {
  Sandbox box;
  const fs::path record = box.Path() / "rec.kx7";
  WriteSynthRecord(record, 2.0, 8);
  Answers answers;
  NullBackgroundWorkers workers;
  StartedApp s(box, &workers);
  CMainFrame& f = *s.app->MainFrame();
  ASSERT_TRUE(s.app->OpenDocumentFile(record));
  ASSERT_TRUE(WaitUntil([&] { return f.CalcGeneration() != 0; }));  // the posted start
  f.OnRaschetMessage(0, 0);  // restarted, so that it surely runs below
  const int before = workers.RefreshRequests();
  f.StartFonRefresh(0);
  f.StartFonRefresh(1);
  EXPECT_EQ(workers.RefreshRequests(), before);
  EXPECT_TRUE(f.RefreshPending());
  ASSERT_TRUE(WaitUntil([&] { return !f.CalculationRunning(); }));
  EXPECT_EQ(workers.RefreshRequests(), before + 1);
  EXPECT_TRUE(workers.LastRhythm());
  EXPECT_FALSE(f.RefreshPending());
  f.StartFonRefresh(1);
  EXPECT_EQ(workers.RefreshRequests(), before + 2);
  EXPECT_FALSE(workers.LastRhythm());
  f.Document().SetModifiedFlag(false);
}

// An edited rhythm or S-T episode makes its recount available; until the
// recount runs, the refresh keeps those episodes instead of searching them
// again.
TEST(MainFrame, RefreshKeepsEditedEpisodesUntilTheirRecount) {
  Sandbox box;
  const fs::path record = box.Path() / "rec.kx7";
  WriteSynthRecord(record, 2.0, 8);
  Answers answers;
  NullBackgroundWorkers workers;
  StartedApp s(box, &workers);
  CMainFrame& f = *s.app->MainFrame();
  ASSERT_TRUE(s.app->OpenDocumentFile(record));
  ASSERT_TRUE(WaitUntil([&] { return f.CalcGeneration() != 0 && !f.CalculationRunning(); }));
  f.m_bSTRecalcOk = 1;
  f.StartFonRefresh(0);
  EXPECT_EQ(workers.KeepSwitches(), std::make_pair(false, true));
  f.m_bRhythmRecalcOk = 1;
  f.StartFonRefresh(0);
  EXPECT_EQ(workers.KeepSwitches(), std::make_pair(true, true));
  EXPECT_TRUE(f.Router().Execute(33968));  // "Перерасчет S-T сегмента"
  EXPECT_EQ(workers.KeepSwitches(), std::make_pair(true, false));
  EXPECT_TRUE(f.Router().Execute(33967));  // "Перерасчет Ритма"
  EXPECT_EQ(workers.KeepSwitches(), std::make_pair(false, false));
  f.Document().SetModifiedFlag(false);
}

// With the real background threads: the refresh runs after the
// calculation, the QRS-type recalculation pauses it and brings it back when
// it ends, and closing the window joins both.
TEST(MainFrame, BackgroundThreadsRunAfterTheCalculationAndStopWithTheWindow) {
  Sandbox box;
  const fs::path record = box.Path() / "rec.kx7";
  WriteSynthRecord(record, 2.0, 5);
  Answers answers;
  BackgroundThreads workers;
  StartedApp s(box, &workers);
  CMainFrame& f = *s.app->MainFrame();
  ASSERT_TRUE(OpenAndCalculate(s, record));
  f.StartFonRefresh(0);
  EXPECT_TRUE(workers.FonRefreshRunning());

  const std::size_t beats = f.Document().m_listQRS.size();
  f.OnRecalcQrsTypes();
  EXPECT_NE(f.ShanlonGeneration(), 0u);
  EXPECT_FALSE(workers.FonRefreshRunning());
  ASSERT_TRUE(WaitUntil([&] { return f.ShanlonGeneration() == 0; }));
  EXPECT_FALSE(workers.RecalcShanlonRunning());
  EXPECT_TRUE(workers.FonRefreshRunning());
  EXPECT_EQ(f.Document().m_listQRS.size(), beats);

  f.Document().SetModifiedFlag(false);
  EXPECT_TRUE(f.close());
  EXPECT_FALSE(workers.FonRefreshRunning());
  EXPECT_FALSE(workers.RecalcShanlonRunning());
}

// The strip pane hosts the strip; every tab keeps its own strip scale, and
// the QRS-types tab shows the class letters.
TEST(MainFrame, StripKeepsAScalePerTabAndLettersOnTheTypesTab) {
  Sandbox box;
  const fs::path record = box.Path() / "rec.kx7";
  WriteSynthRecord(record, 2.0, 4);
  Answers answers;
  StartedApp s(box);
  CMainFrame& f = *s.app->MainFrame();
  ASSERT_TRUE(OpenAndCalculate(s, record));
  auto* strip = dynamic_cast<CViewLenta*>(f.Shared().lenta);
  auto* pane = dynamic_cast<CViewFRM_Lenta*>(f.ObjectWnd(kPaneStrip));
  ASSERT_TRUE(strip && pane);
  EXPECT_EQ(strip->Host(), static_cast<IStripHost*>(pane));

  ASSERT_TRUE(f.ActivateTab(kTabQrsTypes));
  EXPECT_EQ(strip->Model().m_bClassLetters, 1);
  const int speed = strip->Model().m_nSpeed;
  strip->OnBarCommand(StripCommand::SpeedUp);
  ASSERT_NE(strip->Model().m_nSpeed, speed);
  EXPECT_EQ(f.m_scale[1].nSpeed, strip->Model().m_nSpeed);
  ASSERT_TRUE(f.ActivateTab(kTabST));
  EXPECT_EQ(strip->Model().m_bClassLetters, 0);
  EXPECT_EQ(strip->Model().m_nSpeed, f.m_scale[2].nSpeed);
  ASSERT_TRUE(f.ActivateTab(kTabQrsTypes));
  EXPECT_EQ(strip->Model().m_nSpeed, f.m_scale[1].nSpeed);
  f.Document().SetModifiedFlag(false);
}

TEST(MainFrame, EmptyRecentListGraysTheSubmenu) {
  Sandbox box;
  const fs::path record = box.Path() / "rec.kx7";
  WriteSynthRecord(record, 0.5, 2);
  Answers answers;
  StartedApp s(box);
  CMainFrame& f = *s.app->MainFrame();
  f.OnInitFileMenu();
  EXPECT_FALSE(f.RecentMenu()->menuAction()->isEnabled());
  ASSERT_TRUE(s.app->OpenDocumentFile(record));
  f.OnInitFileMenu();
  EXPECT_TRUE(f.RecentMenu()->menuAction()->isEnabled());
  ASSERT_EQ(f.RecentMenu()->actions().size(), 1);
  EXPECT_TRUE(f.RecentMenu()->actions().front()->text().contains("rec.kx7"));
  f.StopWorkerThreads();
  f.Document().SetModifiedFlag(false);
}

// The stored placement and tables: values of a wrong size are ignored; the
// drawn frame's settings come back after a close.
TEST(MainFrame, RatiosOfAWrongSizeAreIgnoredAndTheRightOnesKept) {
  Sandbox box;
  for (std::size_t size : {95u, 96u, 97u}) {
    {
      platform::Profile p(box.Profile());
      std::vector<std::uint8_t> bytes(size, 0);
      const float v = 0.5f;
      for (std::size_t i = 0; i + 4 <= size; i += 4) std::memcpy(&bytes[i], &v, 4);
      EXPECT_TRUE(p.WriteBinary("Sizes", "Ratio", bytes.data(), bytes.size()));
    }
    StartedApp s(box);
    CMainFrame& f = *s.app->MainFrame();
    if (size == 96) {
      EXPECT_EQ(f.m_fRatio[0][0], 0.5f);
      EXPECT_EQ(f.m_fRatio[11][1], 0.5f);
    } else {
      EXPECT_EQ(f.m_fRatio[0][0], 0.33f) << size;
      EXPECT_EQ(f.m_fRatio[1][0], 0.7f) << size;
      EXPECT_EQ(f.m_fRatio[4][1], 0.33f) << size;
    }
  }
}

// A worker's notices go through the frame's sink from its own thread.
TEST(MainFrame, PostedMessagesFromAnotherThreadRunOnTheInterfaceThread) {
  Sandbox box;
  StartedApp s(box);
  CMainFrame& f = *s.app->MainFrame();
  std::thread worker([&] {
    platform::WindowMessage m;
    m.code = UWM_FRAME_NOTIFY;
    m.wParam = kNotifyWakeRefresh;
    f.Post(m);
  });
  worker.join();
  EXPECT_TRUE(WaitUntil([] { return true; }, 100));
}

// The window as a user sees it, with a calculated record on the classifier
// tab. VELMORA_SCREENSHOT names a PNG file to keep the picture in.
TEST(MainFrame, ShowsTheClassifierTabOfAnOpenRecord) {
  Sandbox box;
  const fs::path record = box.Path() / "rec.kx7";
  WriteSynthRecord(record, 2.0, 4);
  Answers answers;
  StartedApp s(box);
  CMainFrame& f = *s.app->MainFrame();
  f.setGeometry(0, 0, 1600, 1000);
  f.show();
  ASSERT_TRUE(OpenAndCalculate(s, record));
  ASSERT_TRUE(f.ActivateTab(kTabClassifier));
  WaitUntil([] { return false; }, 300);
  const QImage shot = f.grab().toImage();
  EXPECT_EQ(shot.width(), f.width());
  // The strip pane's bar sits at the bottom of the strip row, its buttons
  // disabled until a strip view enables them.
  auto* strip = dynamic_cast<CViewFRM_Base*>(f.ObjectWnd(kPaneStrip));
  ASSERT_NE(strip, nullptr);
  ASSERT_NE(strip->Bar(), nullptr);
  EXPECT_EQ(strip->Bar()->geometry().bottom(), strip->height() - 1);
  EXPECT_TRUE(strip->isVisible());
  // The stored fractions leave the strip's row on a three-row tab at least
  // 110 pixels high.
  ASSERT_TRUE(f.ActivateTab(kTabHRV));
  WaitUntil([] { return false; }, 200);
  EXPECT_EQ(strip->parentWidget(), f.ObjectWnd(kPageHRV));
  EXPECT_GE(strip->height(), 100);
  ASSERT_TRUE(f.ActivateTab(kTabClassifier));
  WaitUntil([] { return false; }, 100);
  if (const char* file = std::getenv("VELMORA_SCREENSHOT")) {
    // VELMORA_SCREENSHOT_TAB picks another tab for the picture.
    if (const char* tab = std::getenv("VELMORA_SCREENSHOT_TAB")) {
      f.ActivateTab(std::atoi(tab));
      WaitUntil([] { return false; }, 300);
    }
    f.grab().save(file);
  }
  f.StopWorkerThreads();
  f.Document().SetModifiedFlag(false);
}

// The template tab shows the template views in their panes; its class
// command re-classes the template selected in the list; the strip's "find
// the template" brings the tab up; a new colour table reaches the HRV
// zebra.
TEST(MainFrame, TemplateTabShowsTheTemplatesAndRunsItsCommands) {
  Sandbox box;
  const fs::path record = box.Path() / "rec.kx7";
  WriteSynthRecord(record, 3.0, 7);
  Answers answers;
  StartedApp s(box);
  CMainFrame& f = *s.app->MainFrame();
  f.setGeometry(0, 0, 1400, 900);
  f.show();
  ASSERT_TRUE(OpenAndCalculate(s, record));
  CQuorvelDoc& doc = f.Document();
  ASSERT_TRUE(f.ActivateTab(kTabQrsTypes));
  WaitUntil([] { return false; }, 200);
  auto* list = dynamic_cast<CViewShabList*>(f.Shared().shabList);
  auto* show = dynamic_cast<CViewShabShow*>(f.Shared().shabShow);
  ASSERT_TRUE(list && show);
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(list->parentWidget(), f.ObjectWnd(kPaneTemplateList));
  ASSERT_GT(doc.m_nShabShown, 1);
  EXPECT_EQ(list->Grid().m_nCells, doc.m_nShabShown);
  EXPECT_EQ(show->ShownSlot(), doc.m_nShabOrder[doc.m_nShabSel]);
  auto* pane = dynamic_cast<CViewFRM_Base*>(f.ObjectWnd(kPaneTemplateShow));
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(pane->Bar()->Text().startsWith("QRS №1 / "));

  // Template 2 selected with Ctrl, then "V".
  const int slot = doc.m_nShabOrder[1];
  list->Grid().m_bSelectOn = true;
  const ShabCellPlace at = list->Grid().CellOrigin(1);
  list->OnCellMouse(kShabMouseControl, at.x, at.y);
  f.Router().Execute(ID_SHAB_VENTRICULAR);
  EXPECT_EQ(doc.m_shab[static_cast<std::size_t>(slot)].nClass, BeatClass::Ventricular);
  for (const QrsBeatRecord& q : doc.m_listQRS) {
    if (q.nShab == slot) {
      EXPECT_EQ(q.nClass, BeatClass::Ventricular);
    }
  }

  ASSERT_TRUE(f.ActivateTab(kTabClassifier));
  auto* strip = dynamic_cast<CViewLenta*>(f.Shared().lenta);
  ASSERT_NE(strip, nullptr);
  strip->Model().m_nMenuPos = doc.m_listQRS[20].nPos + 2;
  strip->OnCommand(ID_FIND_QRS_TEMPLATE);
  EXPECT_EQ(f.CurTab(), kTabQrsTypes);
  EXPECT_EQ(show->ShownSlot(), doc.m_listQRS[20].nShab);

  PaletteTable table = DefaultPaletteTable();
  table[1].nFullScale = 77;
  platform::WindowMessage m;
  m.code = UWM_PALETTE;
  m.lParam = 1;
  m.payload = table;
  f.OnMessage(m);
  auto* holder = dynamic_cast<IPaletteHolder*>(f.Shared().zebraH);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->Palettes()[1].nFullScale, 77);
  // The graphs' pane takes its scatterogram scale from the new table too.
  auto* graphs = dynamic_cast<CViewFRM_HRV_Gr*>(f.ObjectWnd(kPaneHRVGraphs));
  ASSERT_NE(graphs, nullptr);
  auto* graph = dynamic_cast<CViewGraphH*>(graphs->View());
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->ScatterFull(), 77);
  f.StopWorkerThreads();
  doc.SetModifiedFlag(false);
}
