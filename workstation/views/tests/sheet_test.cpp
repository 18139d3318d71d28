// The full-disclosure sheet: layout, row clocks, following the position,
// pointer, guards on a degenerate layout, the pixels of a rendered row
// against the record's samples, and the report picture.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include <functional>

#include "view_test_support.h"
#include "platform/gui/message_box.h"
#include "workstation/core/doc_messages.h"
#include "workstation/views/dlg_add_sheet.h"
#include "workstation/views/report_insert.h"
#include "workstation/views/sheet_renderer.h"
#include "workstation/views/view_list.h"

using namespace viewtest;

namespace {

constexpr int kA = 200;  // square-wave amplitude, ADC units
constexpr SampleIndex kStep = 20000;  // the amplitude doubles here

int SquareWave(std::int64_t f, int c) {
  if (c != 0) return 0;
  const int v = (f % 20) < 10 ? kA : -kA;
  return f < kStep ? v : 2 * v;
}

// Steep slopes: 60 ADC units a frame (2.4 pixels at 2 mm/mV), turning
// every 40 frames (two columns).
int Triangle(std::int64_t f, int c) {
  if (c != 0) return 0;
  const int t = static_cast<int>(f % 80);
  return (t < 40 ? t : 80 - t) * 60 - 1200;
}

class SheetTest : public ::testing::Test {
 protected:
  void Open(std::int64_t frames, int cellW, int drawW, int (*signal)(std::int64_t, int) = SquareWave) {
    App();
    record = std::make_unique<AnalysedRecord>(Frames(frames, signal), StartTime());
    Doc().m_nWindow = 800;
    metrics = ViewBaseMetrics{&Doc(), drawW + 40, 600, cellW, cellW, drawW, 600, 40, 15, 100};
    model = std::make_unique<CSheetModel>(metrics);
    model->Relayout();
  }
  CQuorvelDoc& Doc() { return record->Doc(); }

  std::unique_ptr<AnalysedRecord> record;
  ViewBaseMetrics metrics;
  std::unique_ptr<CSheetModel> model;
};

TEST_F(SheetTest, RowLengthAndClockFromEachRowsFirstFrame) {
  Open(400000, 38, 1000);
  EXPECT_EQ(model->m_nRowSamples, 21052);
  // 20 rows on: 1052 s, where adding 52 whole seconds a row would give 1040.
  EXPECT_EQ(model->RowTime(20 * model->m_nRowSamples) - Doc().m_timeStart, 1052);
  EXPECT_EQ(model->Caption(false).find("   Отведение: "), 0u);
  model->m_bShowChan = {1, 1, 0};
  EXPECT_EQ(model->Caption(true).find("   ЭКГ Лист    Отведения: "), 0u);
}

TEST_F(SheetTest, DegenerateLayoutDoesNothing) {
  for (int drawW : {0, -30}) {
    Open(40000, 38, drawW);
    EXPECT_EQ(model->m_nRowSamples, 0);
    EXPECT_TRUE(model->Degenerate());
    EXPECT_FALSE(model->SampleAtPoint(50, 50).has_value());
    EXPECT_FALSE(model->SetPosFromPoint(50, 50, true));
    EXPECT_FALSE(model->Highlight().shown);
    model->OnPosition(20000, 0);
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    platform::gui::DrawContext dc(painter);
    DrawSheetView(dc, *model, {});
  }
  // No room for a row.
  Open(40000, 38, 1000);
  metrics.m_nDrawH = 10;
  model->Relayout();
  EXPECT_EQ(model->m_nRows, 0);
  EXPECT_FALSE(model->SampleAtPoint(100, 5).has_value());
}

TEST_F(SheetTest, FollowsThePositionAndStaysInsideTheRecord) {
  Open(400000, 40, 1000);
  const SampleIndex sheet = model->m_nRows * model->m_nRowSamples;
  ASSERT_GT(sheet, 0);
  model->OnPosition(200000, 0);
  EXPECT_LE(model->m_nSheetStart, model->m_nWinStart);
  EXPECT_GE(model->m_nSheetEnd, model->m_nWinEnd);
  // Held button: the sheet stays where it is.
  const SampleIndex held = model->m_nSheetStart;
  model->m_bDragging = 1;
  model->OnPosition(held + sheet + 5000, 0);
  EXPECT_EQ(model->m_nSheetStart, held);
  model->m_bDragging = 0;
  // Near the end the sheet ends at the last frame.
  model->OnPosition(399990, 0);
  EXPECT_EQ(model->m_nSheetStart, 400000 - sheet);
  // A click near the end leaves half a window.
  EXPECT_TRUE(model->SetPosFromPoint(metrics.m_nLabelW + 999, metrics.m_nDrawH - 1, true));
  EXPECT_LE(Doc().m_nCurPos, 400000 - Doc().m_nWindow / 2);
  // Down moves by one row.
  Doc().m_nCurPos = 100000;
  model->OnKey(CSheetModel::SheetKey::Down);
  EXPECT_EQ(Doc().m_nCurPos, 100000 + model->m_nRowSamples);
}

TEST_F(SheetTest, TraceColumnSpansTheSamplesOfItsFrames) {
  Open(120000, 40, 1600);  // 20 frames a column, 32000 frames a row
  model->m_nAmpl = 2;
  model->Relayout();
  model->OnPosition(400, 0);
  ASSERT_EQ(model->m_nSheetStart, 0);
  QImage image(metrics.m_nWidth, metrics.m_nHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    platform::gui::DrawContext dc(painter);
    DrawSheetView(dc, *model, {});
  }
  const std::span<const std::int16_t> raw = Doc().Samples();
  const int lineY = model->FirstLineY();
  const std::int64_t k = SampleIndex(metrics.m_nCellH) * 10 / SheetScale::kMvDivisor[model->m_nAmpl];
  const QRgb ink = qRgb(64, 64, 198);
  for (int column : {200, 700, 1400}) {
    SCOPED_TRACE(column);
    // Column j >= 1 holds frames 21 + 20 (j - 1) .. 21 + 20 j - 1 of the
    // filter's output, which lags the record by 251 frames.
    const SampleIndex first = 21 + 20 * SampleIndex(column - 1) - 251;
    int lo = 80000, hi = -80000;
    for (SampleIndex f = first; f < first + 20; ++f) {
      lo = std::min<int>(lo, raw[static_cast<std::size_t>(f * 3)]);
      hi = std::max<int>(hi, raw[static_cast<std::size_t>(f * 3)]);
    }
    const int yTop = lineY - static_cast<int>(hi * k / (10 * Doc().m_nAdcPerMv));
    const int yBottom = lineY - static_cast<int>(lo * k / (10 * Doc().m_nAdcPerMv));
    const int x = metrics.m_nLabelW + column;
    int top = -1, bottom = -1;
    for (int y = 0; y < lineY + model->m_nRowH / 2; ++y) {
      if (image.pixel(x, y) != ink) continue;
      if (top < 0) top = y;
      bottom = y;
    }
    // Within the rasteriser's pixel at either end.
    EXPECT_NEAR(top, yTop, 1);
    EXPECT_NEAR(bottom, yBottom, 1);
  }
}

// Where a slope jumps more than a pixel from one column to the next, the
// column's run reaches over to its neighbour's: the trace has no gaps.
TEST_F(SheetTest, SteepSlopesLeaveNoGapBetweenColumns) {
  Open(30000, 40, 1600, Triangle);  // one row, shorter than the drawing area
  model->m_nChanSpacing = 30;       // the line well below the caption
  model->OnPosition(400, 0);
  QImage image(metrics.m_nWidth, metrics.m_nHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    platform::gui::DrawContext dc(painter);
    DrawSheetView(dc, *model, {});
  }
  // Any colour: the analysis may have marked parts of this odd signal.
  const QRgb paper = qRgb(255, 255, 255);
  const auto& pts = model->m_pts[0];
  int jumps = 0;
  auto run = [&](int x) {
    int top = -1, bottom = -1;
    for (int y = 20; y < image.height(); ++y)  // below the caption
      if (image.pixel(x, y) != paper) {
        if (top < 0) top = y;
        EXPECT_TRUE(bottom < 0 || bottom == y - 1) << "column " << x << " broken at " << y;
        bottom = y;
      }
    return std::pair(top, bottom);
  };
  for (int column = 300; column < 1300; ++column) {
    const auto [t0, b0] = run(metrics.m_nLabelW + column - 1);
    const auto [t1, b1] = run(metrics.m_nLabelW + column);
    ASSERT_GE(t0, 0);
    ASSERT_GE(t1, 0);
    EXPECT_TRUE(t1 <= b0 + 1 && t0 <= b1 + 1) << "gap before column " << column;
    const int lo0 = std::min(pts[2 * column - 2].y, pts[2 * column - 1].y);
    const int hi0 = std::max(pts[2 * column - 2].y, pts[2 * column - 1].y);
    const int lo1 = std::min(pts[2 * column].y, pts[2 * column + 1].y);
    const int hi1 = std::max(pts[2 * column].y, pts[2 * column + 1].y);
    if (lo1 > hi0 + 1 || hi1 < lo0 - 1) ++jumps;
  }
  EXPECT_GT(jumps, 100);  // the signal does jump between columns
}

TEST(SheetView, ReportSheetCarriesItsStartAndSize) {
  App();
  auto record = std::make_unique<AnalysedRecord>(Frames(1200000, SquareWave), StartTime());
  record->Doc().m_nWindow = 800;
  RecordingReport report;
  report.resize(1200, 700);
  auto* view = new CViewList(&record->Doc(), &report);
  view->setGeometry(0, 0, 1200, 600);
  view->OnInitialUpdate();
  report.show();
  view->OnSize(1200, 600);
  record->Doc().m_nCurPos = 900000;
  record->Doc().SyncViews();
  ASSERT_GT(view->Model().m_nSheetStart, 0);
  const SampleIndex rowSamples = view->Model().m_nRowSamples;
  int choice = -1, height = 24;
  view->SetSheetChoice(&choice, &height);
  // The add-sheet dialog: half a page.
  AnswerModal<CDlgAddSheet>([](CDlgAddSheet& dlg) {
    EXPECT_FALSE(dlg.height->isEnabled());
    dlg.choice->button(1)->click();
    dlg.accept();
  });
  view->OnCommand(ID_SHEET_TO_REPORT);
  EXPECT_EQ(report.recordPos, view->Model().m_nSheetStart);
  EXPECT_EQ(report.picture.LogicalSize().cx, 1801);
  EXPECT_EQ(report.picture.LogicalSize().cy, 1201);
  EXPECT_EQ(report.picture.PhysicalSize().cx, 18010);
  EXPECT_EQ(report.picture.PhysicalSize().cy, 12010);
  EXPECT_EQ(view->Model().m_nRowSamples, rowSamples);  // the screen layout is back
  EXPECT_EQ(choice, 1);

  // An entered height outside 4..25 keeps the dialog open; 7 cm then goes.
  std::vector<std::string> told;
  platform::gui::ScopedMessageResponder responder([&](const platform::gui::MessageRequest& r) {
    told.push_back(r.text);
    return platform::gui::MessageResult::Ok;
  });
  AnswerModal<CDlgAddSheet>([](CDlgAddSheet& dlg) {
    EXPECT_EQ(dlg.choice->checkedId(), 1);  // the last choice
    dlg.choice->button(3)->click();
    EXPECT_TRUE(dlg.height->isEnabled());
    dlg.height->setText("26");
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible());
    dlg.height->setText("7");
    dlg.accept();
  });
  view->OnCommand(ID_SHEET_TO_REPORT);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "Введите целое число от 4 до 25.");
  EXPECT_EQ(report.picture.LogicalSize().cy, 701);
  EXPECT_EQ(choice, 3);
  EXPECT_EQ(height, 7);

  // Cancel adds nothing.
  report.recordPos = -1;
  AnswerModal<CDlgAddSheet>([](CDlgAddSheet& dlg) { dlg.reject(); });
  view->OnCommand(ID_SHEET_TO_REPORT);
  EXPECT_EQ(report.recordPos, -1);
  view->SetSheetChoice(nullptr, nullptr);
}

}  // namespace
