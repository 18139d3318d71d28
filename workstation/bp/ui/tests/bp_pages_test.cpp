#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QTest>

#include <cstdlib>

#include "platform/fileio.h"
#include "platform/gui/message_box.h"
#include "tools/cuffsynth/adf_builder.h"
#include "tools/viewshot/analysed_record.h"
#include "workstation/bp/bp_view_model.h"
#include "workstation/bp/ui/dlg_ad_list.h"
#include "workstation/bp/ui/view_ad_stat_text.h"
#include "workstation/bp/ui/view_graph_ad_left.h"
#include "workstation/report/rtf_reader.h"
#include "workstation/views/report_insert.h"

namespace {

QApplication& App() {
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bp_pages_test";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

constexpr std::int64_t kFrames = 400LL * 3600 * 2;  // two hours

// The window of the BP tab as the frame builds it: the view, the list panel
// and the statistics text side by side; it also takes the report's inserts.
class BpWindow : public QWidget, public IReportInsert {
 public:
  explicit BpWindow(CQuorvelDoc& doc) {
    auto* row = new QHBoxLayout(this);
    view = new CViewGraphADLeft(&doc, this);
    view->OnInitialUpdate();
    list = new CDlgADList(&doc, this);
    text = new CViewADStatText(this);
    row->addWidget(view, 3);
    row->addWidget(list, 1);
    row->addWidget(text, 1);
    resize(1500, 800);
  }
  void InsertPicture(const platform::gui::Picture&, std::int64_t) override {}
  void InsertText(const std::string&) override {}
  void InsertRtf(const std::string& r) override { rtf += r; }
  void InsertPageBreak() override {}

  CViewGraphADLeft* view;
  CDlgADList* list;
  CViewADStatText* text;
  std::string rtf;
};

// Six measurements 18 minutes apart from the tenth minute, with their traces
// in the record's memory image.
struct BpRecord {
  std::unique_ptr<AnalysedRecord> record;
  cuffsynth::AdfImageSpec spec;
  std::vector<double> sys, dia;
  BpRecord() {
    std::vector<std::int16_t> frames(static_cast<std::size_t>(kFrames) * 3, 0);
    record = std::make_unique<AnalysedRecord>(frames, 1710226800);
    spec = cuffsynth::MakeDailyBpSeries(6, 600, 5400, 3, &sys, &dia);
    EXPECT_TRUE(platform::WriteFileAtomic(record->Doc().m_strAdfPath, cuffsynth::BuildAdfImage(spec)));
  }
  CQuorvelDoc& Doc() { return record->Doc(); }
};

QRgb Rgb(platform::gui::COLORREF c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

bool ColourInColumn(const QImage& image, int x, int y0, int y1, QRgb colour) {
  for (int y = std::max(0, y0); y <= std::min(image.height() - 1, y1); ++y)
    if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
  return false;
}

}  // namespace

TEST(BpPages, ListSelectionLoadsThatMeasurementsOwnTraceAndTheSignalPageDrawsIt) {
  App();
  BpRecord r;
  CQuorvelDoc& doc = r.Doc();
  BpWindow w(doc);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ASSERT_EQ(doc.m_listAD.size(), 6u);
  ASSERT_EQ(w.list->List()->count(), 6);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(doc.m_listAD[i].nSys, r.sys[i], 4) << i;
    EXPECT_NEAR(doc.m_listAD[i].nDia, r.dia[i], 4) << i;
  }
  EXPECT_NE(w.text->toPlainText().indexOf(QString::fromUtf8("Дневные часы. Число измерений 6")), -1);

  // A click on the fourth row: the position moves there and the view loads
  // that measurement's trace, which the export would dump.
  QListWidget* list = w.list->List();
  const QRect row = list->visualItemRect(list->item(3));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_EQ(w.list->CurrentRow(), 3);
  EXPECT_EQ(doc.m_nCurPos, doc.m_listAD[3].nTime);
  EXPECT_EQ(w.view->SelectedMeasurement(), 3);
  EXPECT_EQ(w.view->Study().trace, r.spec.measurements[3].samples);
  EXPECT_EQ(doc.m_bpCurve, r.spec.measurements[3].samples);
  EXPECT_EQ(doc.m_nBpCurveMeasurement, 3);
  const int len = static_cast<int>(r.spec.measurements[3].samples.size());
  EXPECT_EQ(w.view->TraceCursor(), len - 100);

  // The signal page draws the trace averaged per column, from its minimum
  // at the bottom to its maximum at the top.
  w.view->SelectPage(bpview::kPageSignal);
  EXPECT_TRUE(w.text->toPlainText().isEmpty());
  const QImage image = w.view->RenderClient();
  const auto bands = bpview::LayoutPages(image.height(), w.view->PageCount(), bpview::kPageSignal);
  const auto& band = bands[bpview::kPageSignal];
  const int drawW = image.width() - bpview::kLegendWidth - 4;
  const std::vector<std::int16_t>& trace = r.spec.measurements[3].samples;
  const auto [mn, mx] = std::minmax_element(trace.begin(), trace.end());
  int checked = 0;
  for (int col = 20; col < drawW - 20; col += 97) {
    const int s0 = col * len / drawW, s1 = (col + 1) * len / drawW;
    long sum = 0;
    for (int s = s0; s < s1; ++s) sum += trace[static_cast<std::size_t>(s)];
    const int y = band.top + bpview::SignalY(int(sum / std::max(1, s1 - s0)), *mn, *mx, band.height);
    EXPECT_TRUE(ColourInColumn(image, bpview::kSignalX + col, y - 2, y + 2, Rgb(0xBE0000))) << col;
    ++checked;
  }
  EXPECT_GT(checked, 5);
  // A drag in the signal band moves the trace cursor.
  const int x = bpview::kSignalX + drawW / 2;
  QTest::mouseClick(w.view, Qt::LeftButton, {}, QPoint(x, band.top + band.height / 2));
  EXPECT_NEAR(w.view->TraceCursor(), len / 2, len / drawW + 2);
}

TEST(BpPages, ExcludeRestoreAndCommentsFromThePanel) {
  App();
  BpRecord r;
  CQuorvelDoc& doc = r.Doc();
  BpWindow w(doc);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  doc.m_listAD[5].SetComment("Артефакт движения. ");
  doc.SetModifiedFlag(false);

  // Excluding the last row keeps it selected.
  w.list->SelectMeasurement(5);
  QTest::mouseClick(w.list->ExcludeButton(), Qt::LeftButton);
  EXPECT_EQ(w.list->CurrentRow(), 5);
  EXPECT_FALSE(doc.m_listAD[5].Valid());
  EXPECT_EQ(doc.m_listAD[5].Comment(), "Исключен. Артефакт движения. ");
  EXPECT_EQ(w.list->ExcludeButton()->text(), QString::fromUtf8("Восстановить"));
  EXPECT_TRUE(doc.IsModified());
  // The statistics were computed again without it.
  EXPECT_EQ(doc.m_bADDone, 1);
  EXPECT_EQ(w.view->Study().analysis.stats.nCount[kBpAll], 5);
  QTest::mouseClick(w.list->ExcludeButton(), Qt::LeftButton);
  EXPECT_TRUE(doc.m_listAD[5].Valid());
  EXPECT_EQ(doc.m_listAD[5].Comment(), "Артефакт движения. ");

  // Excluding another row moves on to the next one.
  w.list->SelectMeasurement(1);
  QTest::mouseClick(w.list->ExcludeButton(), Qt::LeftButton);
  EXPECT_EQ(w.list->CurrentRow(), 2);

  // A comment typed into the edit is kept when the edit loses the focus.
  w.list->CommentEdit()->setFocus();
  w.list->CommentEdit()->setText(QString::fromUtf8("Проверка"));
  w.list->OnCommentDone();
  EXPECT_EQ(doc.m_listAD[2].Comment(), "Проверка");

  // A position between two measurements selects the later one.
  doc.m_nCurPos = (doc.m_listAD[3].nTime + doc.m_listAD[4].nTime) / 2;
  doc.SyncViews();
  EXPECT_EQ(w.list->CurrentRow(), 4);
  EXPECT_EQ(w.view->SelectedMeasurement(), 4);
}

TEST(BpPages, EditDialogDefaultsCorrectionAndChecks) {
  App();
  BpRecord r;
  CQuorvelDoc& doc = r.Doc();
  BpWindow w(doc);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  doc.m_listAD[1].nSys = 0;
  doc.m_listAD[1].nDia = 0;
  int changes = 0;
  CDlgEditAD dlg(&doc, 1, [&] { ++changes; });
  EXPECT_EQ(dlg.Field(2197)->text(), "120");
  EXPECT_EQ(dlg.Field(2198)->text(), "80");

  // Recorder 120 (row 1) and row 2's SBP; physician 10 lower on both.
  const int next = doc.m_listAD[2].nSys;
  auto type = [&](int control, int value) {
    dlg.Field(control)->clear();
    QTest::keyClicks(dlg.Field(control), QString::number(value));
  };
  type(2199, 110);
  type(2201, next - 10);
  EXPECT_EQ(dlg.Correction().DeltaSys(), 10);
  EXPECT_EQ(dlg.Field(2207)->text(), "110");
  EXPECT_EQ(dlg.Field(2209)->text(), QString::number(next - 10));
  type(2199, 111);
  EXPECT_EQ(dlg.Correction().DeltaSys(), (120 + next - (next - 10) - 111) / 2);

  // DBP not below SBP: the message, and nothing written.
  std::vector<std::string> asked;
  platform::gui::ScopedMessageResponder responder([&](const platform::gui::MessageRequest& q) {
    asked.push_back(q.text);
    return platform::gui::MessageResult::Ok;
  });
  type(2199, 120);
  type(2201, next);
  type(2197, 90);
  type(2198, 95);
  EXPECT_FALSE(dlg.OnApply());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "САД должно быть больше чем ДАД.");
  EXPECT_EQ(doc.m_listAD[1].nSys, 0);
  type(2197, 350);
  EXPECT_FALSE(dlg.OnApply());
  EXPECT_EQ(asked.size(), 2u);

  type(2197, 132);
  type(2198, 86);
  type(2293, 71);
  doc.SetModifiedFlag(false);
  EXPECT_TRUE(dlg.OnApply());
  EXPECT_EQ(doc.m_listAD[1].nSys, 132);
  EXPECT_EQ(doc.m_listAD[1].nDia, 86);
  EXPECT_EQ(doc.m_listAD[1].nPulse, 71);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(changes, 1);

  // The next measurement, shown as it is, and the position follows.
  QTest::mouseClick(dlg.findChild<QPushButton*>("2326"), Qt::LeftButton);
  EXPECT_EQ(dlg.Index(), 2);
  EXPECT_EQ(dlg.Field(2197)->text(), QString::number(doc.m_listAD[2].nSys));
  EXPECT_EQ(doc.m_nCurPos, doc.m_listAD[2].nTime);
}

TEST(BpPages, MeasurementTableGoesIntoTheReportAsOneTable) {
  App();
  BpRecord r;
  CQuorvelDoc& doc = r.Doc();
  BpWindow w(doc);
  doc.m_listAD.clear();  // not built yet: the command builds it
  EXPECT_TRUE(w.view->OnCommand(ID_BP_TABLE_TO_REPORT));
  ASSERT_EQ(doc.m_listAD.size(), 6u);
  const report::RtfReadResult read = report::ReadRtf(w.rtf);
  ASSERT_FALSE(read.damaged);
  EXPECT_EQ(read.doc.rows.size(), 6u);
  std::vector<std::string> first;
  for (const auto& p : read.doc.paragraphs)
    if (p.row >= 0 && p.col == 0) first.push_back(p.Text());
  EXPECT_EQ(first, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  EXPECT_NE(read.doc.PlainText().find("Таблица измерений артериального давления"), std::string::npos);
  EXPECT_NE(read.doc.PlainText().find("ЧСС "), std::string::npos);
}

TEST(BpPages, ByTimeModeAndRebuildCommands) {
  App();
  BpRecord r;
  CQuorvelDoc& doc = r.Doc();
  BpWindow w(doc);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  platform::gui::CommandUi byTime(ID_BP_BY_TIME), rebuild(ID_BP_REBUILD);
  w.view->OnUpdateCommandUi(byTime);
  w.view->OnUpdateCommandUi(rebuild);
  EXPECT_TRUE(byTime.Enabled());
  EXPECT_TRUE(rebuild.Enabled());
  EXPECT_TRUE(w.view->OnCommand(ID_BP_BY_TIME));
  EXPECT_TRUE(w.view->ByTime());
  // An edit is dropped by the rebuild from the memory image.
  doc.m_listAD[2].nSys = 250;
  w.list->SelectMeasurement(2);
  EXPECT_TRUE(w.view->OnCommand(ID_BP_REBUILD));
  EXPECT_NEAR(doc.m_listAD[2].nSys, r.sys[2], 4);
  EXPECT_EQ(w.list->CurrentRow(), 2);
  EXPECT_EQ(w.view->Study().nLoadedIndex, 2);
}
