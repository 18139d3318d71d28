// The views rendered offscreen from a generated, calculated record and
// probed at computed pixels: the trace of a column, the paper's grid dots,
// the caliper overlay, a hidden lead, the ruler's position line and night
// band, the panel's frame and text.

#include <gtest/gtest.h>

#include <QTest>

#include <array>
#include <cmath>

#include "view_test_support.h"
#include "workstation/analysis/display_filters.h"
#include "workstation/views/strip_renderer.h"
#include "workstation/views/view_lenta.h"
#include "workstation/views/view_qrs_info.h"
#include "workstation/views/view_registry.h"
#include "workstation/views/view_time.h"
#include "workstation/views/time_ruler.h"

using namespace viewtest;
using platform::gui::COLORREF;
using platform::gui::ToQColor;

namespace {

bool ColumnHasColour(const QImage& image, int x, int y0, int y1, QColor colour) {
  for (int y = std::max(0, std::min(y0, y1) - 1); y <= std::min(image.height() - 1, std::max(y0, y1) + 1); ++y)
    if (image.pixelColor(x, y) == colour) return true;
  return false;
}

QColor Xor(QColor c, COLORREF pen) {
  const QColor p = ToQColor(pen);
  return QColor(c.red() ^ p.red(), c.green() ^ p.green(), c.blue() ^ p.blue());
}

const AnalysedRecord& SharedRecord() {
  static AnalysedRecord* record = CalculatedRecord(2, 5, 4).release();
  return *record;
}

class StripRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    doc = &const_cast<AnalysedRecord&>(SharedRecord()).Doc();
    doc->m_nOtvShow = {1, 1, 1};
    strip = std::make_unique<CViewLenta>(doc);
    strip->SetScreenMetrics(1024, 270, 768, 203);  // cells of 39 x 45
    strip->SetHost(&host);
    strip->resize(1040, 360);
    strip->show();
    QCoreApplication::processEvents();
    strip->OnInitialUpdate();
    doc->m_nCurPos = 20000;
    doc->SyncViews();
  }
  void TearDown() override { strip.reset(); }

  CQuorvelDoc* doc = nullptr;
  RecordingHost host;
  std::unique_ptr<CViewLenta> strip;
};

// Leads of a slow wave with one-frame spikes of both signs and stretches at
// the 16-bit extremes. At every speed each drawn column must reach, in its
// lead's colour, the rows of the minimum and the maximum of the raw samples
// of the frames it covers (a frame adds 2500 to the column's account, which
// closes when it passes the speed's step), as the display filter's lag
// delays them; a value beyond the trace area reaches the area's edge. Each
// lead is drawn alone, so that no other lead's trace covers it.
TEST(StripTraceRender, EachColumnReachesItsRawMinimumAndMaximumAtEverySpeed) {
  App();
  const std::int64_t frames = 400 * 240;
  const std::vector<std::int16_t> samples = Frames(frames, [](std::int64_t f, int c) {
    // Both signs of each, so that the strip's auto-range keeps the wave in view.
    if (f % 97 == 13 * c) return (f / 97) % 2 ? 2500 : -2500;  // spikes
    if (f % 1500 < 8) return (f + c) % 2 ? 32767 : -32768;     // full scale
    return static_cast<int>(200 * std::sin(0.004 * static_cast<double>(f) + c));
  });
  AnalysedRecord record(samples, StartTime());
  CQuorvelDoc& doc = record.Doc();
  RecordingHost host;
  CViewLenta strip(&doc);
  strip.SetScreenMetrics(1024, 270, 768, 203);
  strip.SetHost(&host);
  strip.resize(1040, 700);
  strip.show();
  QCoreApplication::processEvents();
  strip.OnInitialUpdate();
  doc.m_nCurPos = 50000;
  doc.SyncViews();
  strip.OnBarCommand(StripCommand::SpeedDown);
  strip.OnBarCommand(StripCommand::SpeedDown);

  const int adc = doc.m_nAdcPerMv > 0 ? doc.m_nAdcPerMv : kAdcPerMv;
  // The mark labels' rows above and the R-R band below are drawn over the
  // traces.
  const int top = 4 * 12, bottom = strip.m_nHeight - strip.m_nLabelH - 2;
  for (int speed = 0; speed <= 4; ++speed) {
    if (speed > 0) strip.OnBarCommand(StripCommand::SpeedUp);
    const CStripModel& m = strip.Model();
    ASSERT_EQ(m.m_nSpeed, speed);
    const int step = std::max(1, StripScale::kColumnStep[speed] / strip.m_nCellW);
    const int columns = m.VisibleColumns();
    ASSERT_GT(columns, 900) << speed;
    // The raw minimum and maximum of every column and lead.
    std::vector<std::array<int, 3>> lo(static_cast<std::size_t>(columns)), hi(lo.size());
    std::int64_t f = m.m_nStart;
    for (std::size_t c = 0, acc = 0; c < lo.size(); ++c) {
      lo[c].fill(32767);
      hi[c].fill(-32768);
      do {
        const auto shown = static_cast<std::size_t>((f - CFilterIsoMio::kLag) * 3);
        for (std::size_t ch = 0; ch < 3; ++ch) {
          lo[c][ch] = std::min<int>(lo[c][ch], samples[shown + ch]);
          hi[c][ch] = std::max<int>(hi[c][ch], samples[shown + ch]);
        }
        ++f;
        acc += 2500;
      } while (acc <= static_cast<std::size_t>(step));
      acc -= static_cast<std::size_t>(step);
    }
    for (int ch = 0; ch < 3; ++ch) {
      doc.m_nOtvShow = {ch == 0, ch == 1, ch == 2};
      strip.Invalidate();
      const QImage image = strip.RenderClient();
      const int origin = m.PolylineOriginY(ch, 0);
      const QColor colour = ToQColor(kStripChannelColor[ch]);
      int checked = 0, extremes = 0;
      // The trace starts at the first column's second point, and its very
      // last point is not drawn.
      for (int c = 1; c < columns - 1; ++c) {
        const int vLo = lo[static_cast<std::size_t>(c)][static_cast<std::size_t>(ch)];
        const int vHi = hi[static_cast<std::size_t>(c)][static_cast<std::size_t>(ch)];
        const int yLo = origin - vLo * m.m_nPxPerMv / adc, yHi = origin - vHi * m.m_nPxPerMv / adc;
        if (yLo < top || yHi > bottom) continue;  // wholly beyond the trace area
        for (int y : {std::clamp(yHi, top, bottom), std::clamp(yLo, top, bottom)})
          EXPECT_TRUE(ColumnHasColour(image, strip.m_nLabelW + c, y, y, colour))
              << "speed " << speed << " column " << c << " lead " << ch << " from " << vLo << " to " << vHi;
        ++checked;
        extremes += vLo <= -2500 || vHi >= 2500;
      }
      EXPECT_GT(checked, columns / 2) << speed << " " << ch;
      EXPECT_GT(extremes, 0) << speed << " " << ch;  // spikes or full-scale values on screen
    }
  }
  doc.m_nOtvShow = {1, 1, 1};
}

TEST_F(StripRenderTest, PaperShowsTheGridDotsRightOfTheLabelColumn) {
  const QImage image = strip->RenderClient();
  const int x = strip->m_nLabelW + 3 * 39;
  const int y = 6 * 45;  // below the third channel, above the band
  EXPECT_EQ(image.pixelColor(x + 4, y + 5), ToQColor(strip->m_clrGrid));
  EXPECT_EQ(image.pixelColor(x + 5, y + 5), ToQColor(strip->m_clrBack));
  EXPECT_EQ(image.pixelColor(x, y + 7), ToQColor(strip->m_clrGrid));  // the cell's left edge
  EXPECT_EQ(image.pixelColor(strip->m_nLabelW / 2, y + 5), ToQColor(strip->m_clrBack));
}

TEST_F(StripRenderTest, CaliperIsAnXorOverlayWithItsReadout) {
  const QImage before = strip->RenderClient();
  QTest::mousePress(strip.get(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
  QTest::mouseMove(strip.get(), QPoint(400, 150));
  const QImage during = strip->RenderClient();
  EXPECT_EQ(during.pixelColor(300, 125), Xor(before.pixelColor(300, 125), kStripCaliperColor));
  EXPECT_EQ(during.pixelColor(350, 150), Xor(before.pixelColor(350, 150), kStripCaliperColor));
  EXPECT_EQ(during.pixelColor(350, 125), before.pixelColor(350, 125));
  EXPECT_EQ(host.caliper.first, 50 * 2000 / 45);
  EXPECT_EQ(host.caliper.second, strip->XToMs(400) - strip->XToMs(300));
  QTest::mouseRelease(strip.get(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 150));
  // The released caliper stays, over the selection drawn in red, until the
  // next position clears it.
  const QImage after = strip->RenderClient();
  EXPECT_EQ(after.pixelColor(300, 125), Xor(before.pixelColor(300, 125), kStripCaliperColor));
  const CStripModel& m = strip->Model();
  const int c = 350 - strip->m_nLabelW;
  const int origin = m.PolylineOriginY(0, 0);
  EXPECT_TRUE(ColumnHasColour(after, 350, origin + m.m_pts[0][2 * c].y, origin + m.m_pts[0][2 * c + 1].y,
                              ToQColor(kStripSelectionColor)));
  doc->m_nCurPos = 30000;
  doc->SyncViews();
  EXPECT_EQ(host.caliper.second, -1);
  EXPECT_EQ(strip->Model().m_caliper, (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(StripRenderTest, HiddenLeadDrawsNoTrace) {
  doc->m_nOtvShow[1] = 0;
  strip->BuildStrip();
  const QImage image = strip->RenderClient();
  const CStripModel& m = strip->Model();
  const QColor green = ToQColor(kStripChannelColor[1]);
  for (int c = 1; c < m.VisibleColumns(); c += 7) {
    const int origin = m.PolylineOriginY(1, 0);
    EXPECT_FALSE(ColumnHasColour(image, strip->m_nLabelW + c, origin + m.m_pts[1][2 * c].y,
                                 origin + m.m_pts[1][2 * c + 1].y, green));
  }
}

TEST_F(StripRenderTest, NarrowStripDrawsOnlyPaper) {
  strip->resize(20, 360);
  QCoreApplication::processEvents();
  EXPECT_LE(strip->m_nDrawW, 0);
  strip->Model().BuildStrip();
  const QImage image = strip->RenderClient();
  EXPECT_EQ(image.width(), strip->m_nWidth);
  EXPECT_EQ(strip->Model().ColumnsBuilt(), 0);
}

TEST(TimeRulerRender, PositionLineInXorAndTheNightBand) {
  App();
  CQuorvelDoc& doc = const_cast<AnalysedRecord&>(SharedRecord()).Doc();
  CViewTime ruler(&doc);
  ruler.resize(900, 22);
  ruler.show();
  QCoreApplication::processEvents();
  ruler.OnInitialUpdate();
  doc.m_nNightBegPos = doc.m_nSamples / 4;
  doc.m_nNightEndPos = doc.m_nSamples / 2;
  doc.m_nCurPos = doc.m_nSamples * 3 / 4;
  doc.SyncViews();
  const QImage image = ruler.RenderClient();
  const QColor window = ToQColor(SysColors::FromPalette(ruler.palette()).window);
  const int x = RulerXOfPosition(doc.m_nCurPos, 102, ruler.m_nDrawW, doc.m_nSamples);
  EXPECT_EQ(ruler.DrawnPosition(), doc.m_nCurPos);
  for (int dx : {-1, 0, 1}) EXPECT_EQ(image.pixelColor(x + dx, 20), Xor(window, platform::gui::RGB(0, 127, 255)));
  EXPECT_EQ(image.pixelColor(x + 3, 20), window);
  const int night = RulerX(doc.m_nSamples * 3 / 8, 102, ruler.m_nDrawW, doc.m_nSamples);
  EXPECT_EQ(image.pixelColor(night, 20), QColor(225, 224, 235));
  doc.m_nNightBegPos = doc.m_nNightEndPos = 0;
}

TEST(QrsPanelRender, FrameCrossAndValues) {
  App();
  CViewQRSIno panel;
  panel.resize(110, 118);
  panel.OnInitialUpdate();
  QrsBeatRecord beat;
  beat.nClass = BeatClass::Ventricular;
  beat.nRR = 500;
  panel.SetBeat(beat);
  const QImage image = panel.RenderClient();
  const SysColors colors = SysColors::FromPalette(panel.palette());
  EXPECT_EQ(image.pixelColor(110 - 8, 8), ToQColor(colors.btnShadow));   // the close cross
  // The separators under the first two rows.
  std::vector<int> rules;
  for (int y = 3; y < 60 && rules.size() < 2; ++y)
    if (image.pixelColor(50, y) == ToQColor(colors.btnShadow)) rules.push_back(y);
  ASSERT_EQ(rules.size(), 2u);
  // "R-R" at the left of the second row, "500" in its own slot right of it.
  auto ink = [&](int x0, int x1) {
    int n = 0;
    for (int y = rules[0] + 1; y < rules[1]; ++y)
      for (int x = x0; x < x1; ++x) n += image.pixelColor(x, y).lightness() < 100;
    return n;
  };
  EXPECT_GT(ink(2, 22), 5);
  EXPECT_GT(ink(40, 80), 10);
}

TEST(ViewRegistry, CreatesTheViewsByClassName) {
  App();
  CQuorvelDoc& doc = const_cast<AnalysedRecord&>(SharedRecord()).Doc();
  ViewRegistry registry;
  RegisterAnalysisViews(registry);
  for (const char* name : {"CViewLenta", "CViewTime", "CViewQRSIno", "CViewList"}) {
    ASSERT_TRUE(registry.Has(name)) << name;
    std::unique_ptr<QWidget> view(registry.Create(name, doc, nullptr));
    ASSERT_NE(view, nullptr);
  }
  std::unique_ptr<QWidget> strip(registry.Create("CViewLenta", doc, nullptr));
  EXPECT_NE(dynamic_cast<CViewLenta*>(strip.get()), nullptr);
  EXPECT_NE(std::find(doc.Views().begin(), doc.Views().end(), dynamic_cast<CViewLenta*>(strip.get())),
            doc.Views().end());
  strip.reset();
  EXPECT_TRUE(doc.Views().empty());
}

}  // namespace
