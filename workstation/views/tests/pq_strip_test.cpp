// The beat-by-beat interval strip: the shown range, bars, figures and the
// clicked beat headless; the view rendered offscreen over known beats.

#include <gtest/gtest.h>

#include <QTest>

#include "view_test_support.h"
#include "workstation/core/doc_messages.h"
#include "workstation/views/pq_strip_model.h"
#include "workstation/views/pq_strip_renderer.h"
#include "workstation/views/view_pq_base.h"

using namespace viewtest;

namespace {

std::vector<QrsBeatRecord> Beats(int n, int rr = 800) {
  std::vector<QrsBeatRecord> b(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    b[static_cast<std::size_t>(i)] = Beat(1000 + i * 320);
    b[static_cast<std::size_t>(i)].nRR = rr;
    b[static_cast<std::size_t>(i)].nPQ = 64;  // 160 ms
    b[static_cast<std::size_t>(i)].nP = 40;   // 100 ms
    b[static_cast<std::size_t>(i)].nQT = 160;  // 400 ms
  }
  return b;
}

}  // namespace

TEST(PqStripModel, ShownRangeFollowsThePosition) {
  const auto beats = Beats(1000);
  // Centred on the beat at the position.
  PqStripRange r = CalcVisibleRange(beats, beats[500].nPos, 4000, 400000, 100, {}, false);
  EXPECT_EQ(r.first, 450u);
  EXPECT_EQ(r.count, 100u);
  EXPECT_EQ(r.shownEnd, beats[549].nPos);
  // Kept while the window stays inside it.
  PqStripRange kept = CalcVisibleRange(beats, beats[510].nPos, 4000, 400000, 100, r, false);
  EXPECT_EQ(kept.first, 450u);
  // At the record's end the last beat ends the strip.
  r = CalcVisibleRange(beats, beats[990].nPos, 4000, 400000, 100, {}, false);
  EXPECT_EQ(r.first, 900u);
  // Fewer beats than fit: from the first beat, to the record's end.
  const auto few = Beats(30);
  r = CalcVisibleRange(few, few[20].nPos, 4000, 50000, 100, {}, false);
  EXPECT_EQ(r.first, 0u);
  EXPECT_EQ(r.count, 30u);
  EXPECT_EQ(r.shownEnd, 50000);
  // A normal R-R of 1750 ms switches the scale to 1800.
  auto slow = Beats(50);
  EXPECT_EQ(CalcVisibleRange(slow, 0, 4000, 50000, 100, {}, false).rrScale, 1600);
  slow[10].nRR = 1750;
  EXPECT_EQ(CalcVisibleRange(slow, 0, 4000, 50000, 100, {}, false).rrScale, 1800);
  slow[10].nClass = BeatClass::Ventricular;
  EXPECT_EQ(CalcVisibleRange(slow, 0, 4000, 50000, 100, {}, false).rrScale, 1600);
}

TEST(PqStripModel, BarsFiguresAndClicks) {
  auto beats = Beats(40);
  EXPECT_EQ(PqBarOf(beats[0], PqStripMode::PQ, 75, 1600).first, 40);   // 160 of 300 ms
  EXPECT_EQ(PqBarOf(beats[0], PqStripMode::PQ, 75, 1600).second, 25);  // 100 of 300 ms
  EXPECT_EQ(PqBarOf(beats[0], PqStripMode::RR, 75, 1600).first, 35);   // 800 of 1600 over D - 5
  beats[3].nClass = BeatClass::Artefact;
  EXPECT_TRUE(PqBarOf(beats[3], PqStripMode::RR, 75, 1600).none);
  beats[4].nRR = 5000;
  EXPECT_EQ(PqBarOf(beats[4], PqStripMode::RR, 75, 1600).first, 75);  // limited to the strip
  PqStripRange r = CalcVisibleRange(beats, beats[20].nPos, 1600, 1000000, 100, {}, false);
  const PqStripStats s = PqStatsOf(beats, r, PqStripMode::PQ);
  EXPECT_EQ(s.n1, 5);  // the beats inside the 4-second window
  EXPECT_EQ(PqMeanText("PQ", s.sum1, s.n1), "PQ 160 ms");
  EXPECT_EQ(PqRateText(s), "ЧСС: 75");
  // No beat in the window: no division by zero.
  PqStripRange empty = r;
  empty.winStart = empty.winEnd = 999999;
  const PqStripStats none = PqStatsOf(beats, empty, PqStripMode::PQ);
  EXPECT_EQ(PqRateText(none), "ЧСС: --");
  EXPECT_EQ(PqMeanText("PQ", none.sum1, none.n1), "PQ -- ms");
  // A click right of the last of 40 beats lands on the last beat shown.
  EXPECT_EQ(PqLocate(98 + 300, 98, 1, 200, r), 39u);
  EXPECT_EQ(PqLocate(98, 98, 1, 200, r), 1u);
  EXPECT_EQ(PqLocate(98 + 20, 98, 2, 200, r), 10u);
}

TEST(PqStripView, BarsOfTheBeatsInTheWindowAreStronger) {
  App();
  auto record = SineRecord(400000);
  CQuorvelDoc& doc = record->Doc();
  doc.m_listQRS = Beats(1000);
  doc.m_nWindow = 1600;
  doc.m_nCurPos = doc.m_listQRS[500].nPos;
  CViewPQ_Base view(&doc);
  view.resize(800, 80);
  view.OnInitialUpdate();
  view.OnSize(800, 80);
  view.SetMode(PqStripMode::PQ);
  view.OnDocumentMessage(UWM_POSITION, doc.m_nCurPos, 0);
  const PqStripRange& r = view.Range();
  ASSERT_GT(r.count, 0u);
  const QImage image = view.RenderClient();
  const int base = 80 - 5;
  const int xIn = 98 + 2 + static_cast<int>(500 - r.first);
  const int xOut = 98 + 2 + 2;
  // P-Q bar in orange to 40/75 of the strip with the P wave over it.
  EXPECT_EQ(image.pixelColor(xIn, base - 30), QColor(239, 144, 16));
  EXPECT_EQ(image.pixelColor(xIn, base - 10), QColor(16, 16, 239));
  EXPECT_EQ(image.pixelColor(xOut, base - 30), QColor(118, 179, 191));
  EXPECT_EQ(image.pixelColor(xIn, base - 50), QColor(255, 255, 255));
  // Step 2 halves the beats shown.
  const int shown = view.BeatsShown();
  view.OnChangeScale();
  EXPECT_EQ(view.BeatsShown(), shown / 2);
  // In a low strip the scale caption sits higher; a click on it still
  // switches the step back.
  view.resize(800, 44);
  view.OnSize(800, 44);
  static_cast<void>(view.RenderClient());
  QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 44 - 11));
  EXPECT_EQ(view.BeatsShown(), shown);
}

// The label area's and the right panel's texts, laid out with the real
// font's widths, stay inside their areas and never meet, in every mode, at
// the strip's usual height and at a small one.
TEST(PqStripView, TextsStayApartAndInside) {
  App();
  const PqTextWidth width = TextWidthIn("Arial");
  PqStripStats st;
  st.n1 = st.n2 = 3;
  st.sum1 = 3 * 1172;
  st.sum2 = 3 * 387;
  st.min1 = 1042;
  st.max1 = 2250;
  st.min2 = 360;
  st.max2 = 382;
  st.beats = 3;
  st.sumRR = 2400;
  const int panelW = PqPanelWidth(width);
  for (int mode : {PqStripMode::RR, PqStripMode::PQ, PqStripMode::QT})
    for (int height : {80, 44}) {
      PqStripScreen s;
      s.width = 800;
      s.height = height;
      s.panelW = panelW;
      s.mode = mode;
      s.rangeText = "07:00:00-07:12:20";
      const PqStripTexts L = LayoutPqStripTexts(s, "1800", PqPanelTexts(st, mode), width);
      const std::string at = "mode " + std::to_string(mode) + " height " + std::to_string(height);
      std::vector<QRect> rects;
      for (const PqStripText& t : L.texts) {
        const QRect r(QPoint(t.left, t.top), QPoint(t.right - 1, t.bottom - 1));
        const bool label = t.right <= s.labelW;
        EXPECT_TRUE(label || t.left >= s.width - s.panelW) << at << " " << t.text;
        EXPECT_GE(r.top(), 0) << at << " " << t.text;
        EXPECT_LE(t.bottom, height - 3) << at << " " << t.text;
        for (const QRect& o : rects) EXPECT_FALSE(r.intersects(o)) << at << " " << t.text;
        rects.push_back(r);
      }
      if (L.arrow) {
        const QRect arrow(L.arrowLeft, L.arrowTop, 9, 4);
        EXPECT_LE(arrow.right(), s.labelW) << at;
        for (const QRect& o : rects) EXPECT_FALSE(arrow.intersects(o)) << at;
      }
      // At the usual height nothing is left out: the names, the range, the
      // caption with its arrow, the scale value and every panel line.
      if (height == 80) {
        EXPECT_TRUE(L.arrow) << at;
        std::vector<std::string> shown;
        std::string range;
        for (const PqStripText& t : L.texts) {
          shown.push_back(t.text);
          if (t.text.rfind("07:", 0) == 0) range += t.text;
        }
        EXPECT_EQ(range, s.rangeText) << at;
        std::vector<std::string> expected = PqPanelTexts(st, mode);
        expected.push_back("Масштаб");
        expected.push_back("1800");
        expected.push_back(mode == PqStripMode::RR ? "R-R(n) мc" : mode == PqStripMode::PQ ? "P    (n) мc" : "Q-T (n) мc");
        for (const std::string& e : expected)
          EXPECT_NE(std::find(shown.begin(), shown.end(), e), shown.end()) << at << " " << e;
      }
    }
}
