// The P-Q and Q-T graphs: the integer layouts of the worked sizes, the
// statistics text from known results, and the histogram drawn offscreen.

#include <gtest/gtest.h>

#include <QTextEdit>

#include "view_test_support.h"
#include "workstation/analysis/pq_qt_analysis.h"
#include "workstation/views/pq_graphs_model.h"
#include "workstation/views/view_graph_pq.h"

using namespace viewtest;

TEST(PqGraphsModel, LayoutsOfTheWorkedSizes) {
  const PqGraphsLayout a = CalcLayoutPQ(1000, 400);
  EXPECT_EQ(a.layout, 2);
  EXPECT_EQ(a.panelW, 360);
  EXPECT_EQ(a.panelH, 300);
  EXPECT_EQ(a.origin[0], (std::array<int, 2>{93, 0}));
  EXPECT_EQ(a.origin[1], (std::array<int, 2>{546, 0}));
  EXPECT_EQ(a.textW, 620);
  EXPECT_EQ(a.textH, 100);
  EXPECT_EQ(a.origin[2], (std::array<int, 2>{190, 300}));
  const PqGraphsLayout b = CalcLayoutPQ(1400, 300);
  EXPECT_EQ(b.layout, 1);
  EXPECT_EQ(b.panelW, 360);
  EXPECT_EQ(b.origin[0][0], 15);
  EXPECT_EQ(b.origin[1][0], 390);
  EXPECT_EQ(b.origin[2], (std::array<int, 2>{765, 0}));
  EXPECT_EQ(b.textW, 620);
  EXPECT_EQ(b.textH, 300);
  const PqGraphsLayout q = CalcLayoutQT(1400, 300);
  EXPECT_EQ(q.layout, 1);
  EXPECT_LE(q.origin[3][0] + q.textW, 1400);
  EXPECT_LT(q.origin[2][0] + q.panelW, q.origin[3][0] + 1);
}

TEST(PqGraphsModel, StatisticsTextFromTheResults) {
  auto r = std::make_unique<PqQtResults>();
  EXPECT_EQ(PqStatPieces(*r, 0, {}), std::vector<std::string>{"Зафиксировано 0 QRS комплексов\n"});
  r->nPTotal = 300;
  for (int i = 0; i < 128; ++i) r->cumPQ[i] = i < 48 ? 10 : i < 80 ? 85 : 100;
  r->cumPQ[48] = 15;
  r->cumPQ[80] = 90;
  r->modes[PqQtMode::PQ][0] = 65;  // 162.5 ms, shown truncated
  r->pq.stats = {10, 190, 3, 140, 160, 12};
  r->p.stats = {};  // no P wave: minimum 7777
  const std::vector<std::string> pieces = PqStatPieces(*r, 400, [](std::int64_t p) { return std::to_string(p); });
  std::string text;
  for (const auto& p : pieces) text += p;
  EXPECT_NE(text.find("Зафиксировано 400 QRS комплексов,  волна P найдена в 300, процент обнаружения 75%."),
            std::string::npos);
  EXPECT_NE(text.find("<120 мс - 15%, 120 - 200 мс - 75%, >200 мс - 10%."), std::string::npos);
  EXPECT_NE(text.find("(мода) 162 мс."), std::string::npos);
  EXPECT_NE(text.find("составляет 160 ± 12 мс."), std::string::npos);
  EXPECT_NE(text.find("составило 190 мс,  зарегистрировано около 240000."), std::string::npos);
  // The series without a value names no minimum.
  EXPECT_EQ(text.find("7777"), std::string::npos);
  EXPECT_EQ(text.find("Минимальная средняя продолжительность волны P"), std::string::npos);
  const std::vector<PqPanelSpec> panels = PqPanels(*r);
  EXPECT_EQ(panels[0].name, "P-Q");
  EXPECT_EQ(panels[0].dist, r->distPQ);
  EXPECT_EQ(PqModeText(panels[0]), "162мс,");
  EXPECT_EQ(PqModeShareText(panels[1]), "0.0%");
  r->modes[PqQtMode::Deviation][0] = 120;
  EXPECT_EQ(PqModeText(QtPanels(*r)[2]), "-20мс");
}

TEST(PqGraphsView, HistogramOfTheDistributionAndTheText) {
  App();
  auto record = SineRecord(240000);
  CQuorvelDoc& doc = record->Doc();
  doc.m_pqqt = std::make_shared<PqQtResults>();
  PqQtResults& r = *doc.m_pqqt;
  r.distPQ[64] = 20;  // all at 160 ms
  r.modes[PqQtMode::PQ][0] = 64;
  r.modes[PqQtMode::PQ][1] = 20;
  r.nPTotal = 20;
  doc.m_listQRS.assign(25, Beat(1000));
  CViewGraphPQ view(&doc);
  view.resize(1000, 400);
  view.OnInitialUpdate();
  view.OnSize(1000, 400);
  const PqGraphsLayout& l = view.Layout();
  const QImage image = view.RenderClient();
  const int w = l.panelW, h = l.panelH, PH = h - 40;
  const int ox = l.origin[0][0], oy = l.origin[0][1];
  // The plot starts after the modal value's texts ("100.0%" the widest):
  // its frame is the first grey column right of them.
  int left = ox + 40;
  while (left < ox + w / 2 && image.pixelColor(left, oy + h / 2) != QColor(160, 160, 160)) ++left;
  ASSERT_LT(left, ox + w / 2);
  left -= ox;
  const int PW = w - 5 - left;
  // The modal bin reaches the top of the plot; a bin without beats stays
  // one pixel below the base line.
  const int xMode = ox + left + (64 * PW + 60) / 120 + 1;
  EXPECT_EQ(image.pixelColor(xMode, oy + h - 21 - PH), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(ox + left + (100 * PW) / 120 + 1, oy + h - 21), QColor(0, 0, 255));
  // The normal band from 120 to 200 ms.
  EXPECT_EQ(image.pixelColor(ox + left + (50 * PW) / 120, oy + 40), QColor(245, 255, 245));
  EXPECT_EQ(image.pixelColor(ox + left + (20 * PW) / 120, oy + 40), QColor(255, 255, 255));
  // The text of the view's control.
  EXPECT_TRUE(view.StatEdit()->toPlainText().startsWith(QString::fromUtf8("Зафиксировано 25 QRS комплексов")));
  QTextEdit other;
  other.setPlainText("Заключение: ");
  QTextCursor c = other.textCursor();
  c.movePosition(QTextCursor::End);
  other.setTextCursor(c);
  view.WriteStatText(&other, false);
  EXPECT_TRUE(other.toPlainText().startsWith(QString::fromUtf8("Заключение: Зафиксировано 25")));
}
