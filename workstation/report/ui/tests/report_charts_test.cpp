// The report's analysis pictures: each painter is recorded into a picture
// and played into a paint engine that logs its primitives in the picture's
// logical units (0.1 mm), which the tests check against the record's data.

#include <gtest/gtest.h>

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPicture>

#include <climits>
#include <set>

#include "report_ui_test_support.h"
#include "workstation/analysis/hrv_results.h"
#include "workstation/analysis/pq_qt_analysis.h"
#include "workstation/analysis/trend_hrv.h"
#include "workstation/bp/bp_analysis.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/report/bp_report_texts.h"
#include "workstation/report/ui/report_charts.h"

namespace report {
namespace {

struct Prim {
  enum Kind { Line, Polyline, Fill, Text } kind;
  QPolygonF points;  // device = logical units
  QColor colour;     // pen or fill colour
  qreal penWidth = 0;
  QString text;
  QRectF box;  // of a text: its advance by ascent + descent
};

class LogEngine : public QPaintEngine {
 public:
  LogEngine() : QPaintEngine(AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState& s) override {
    if (s.state() & DirtyTransform) m_t = s.transform();
    if (s.state() & DirtyPen) m_pen = s.pen();
    if (s.state() & DirtyBrush) m_brush = s.brush();
  }
  void drawLines(const QLineF* lines, int count) override {
    for (int i = 0; i < count; ++i)
      log.push_back({Prim::Line, QPolygonF{m_t.map(lines[i].p1()), m_t.map(lines[i].p2())}, m_pen.color(), m_pen.widthF(), {}, {}});
  }
  void drawLines(const QLine* lines, int count) override {
    for (int i = 0; i < count; ++i) {
      const QLineF l(lines[i]);
      drawLines(&l, 1);
    }
  }
  void drawPolygon(const QPointF* pts, int n, PolygonDrawMode mode) override {
    QPolygonF p;
    for (int i = 0; i < n; ++i) p << m_t.map(pts[i]);
    log.push_back({mode == PolylineMode ? Prim::Polyline : Prim::Fill, p, m_pen.color(), m_pen.widthF(), {}, {}});
  }
  void drawPolygon(const QPoint* pts, int n, PolygonDrawMode mode) override {
    QPolygonF p;
    for (int i = 0; i < n; ++i) p << QPointF(pts[i]);
    const QTransform keep = m_t;
    drawPolygon(p.constData(), n, mode);
    m_t = keep;
  }
  void drawRects(const QRectF* rects, int count) override {
    for (int i = 0; i < count; ++i)
      log.push_back({Prim::Fill, QPolygonF(m_t.mapRect(rects[i])), m_brush.color(), 0, {}, {}});
  }
  void drawRects(const QRect* rects, int count) override {
    for (int i = 0; i < count; ++i) {
      const QRectF r(rects[i]);
      drawRects(&r, 1);
    }
  }
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    const QRectF cell(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
    log.push_back({Prim::Text, QPolygonF{m_t.map(p)}, m_pen.color(), 0, item.text(), m_t.mapRect(cell)});
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPath(const QPainterPath& path) override {
    log.push_back({Prim::Fill, m_t.map(path.toFillPolygon()), m_brush.color(), 0, {}, {}});
  }
  Type type() const override { return User; }

  std::vector<Prim> log;

 private:
  QTransform m_t;
  QPen m_pen;
  QBrush m_brush;
};

class LogDevice : public QPaintDevice {
 public:
  QPaintEngine* paintEngine() const override { return &m_engine; }
  int metric(PaintDeviceMetric m) const override {
    static const QPicture probe;
    switch (m) {
      case PdmWidth: return 4000;
      case PdmHeight: return 4000;
      case PdmDpiX: case PdmPhysicalDpiX: return probe.logicalDpiX();
      case PdmDpiY: case PdmPhysicalDpiY: return probe.logicalDpiY();
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return 1 * QPaintDevice::devicePixelRatioFScale();
      default: return 1000;
    }
  }
  mutable LogEngine m_engine;
};

std::vector<Prim> Play(const platform::gui::Picture& pic) {
  QPicture qp;
  const QByteArray data = pic.Data();
  qp.setData(data.constData(), static_cast<uint>(data.size()));
  LogDevice device;
  QPainter painter(&device);
  painter.drawPicture(0, 0, qp);
  painter.end();
  return device.m_engine.log;
}

template <typename Paint>
std::vector<Prim> Record(int height, Paint&& paint) {
  return Play(RecordReportPicture(height, height * 10, std::forward<Paint>(paint)));
}

std::vector<const Prim*> Fills(const std::vector<Prim>& log, QColor c) {
  std::vector<const Prim*> out;
  for (const Prim& p : log)
    if (p.kind == Prim::Fill && p.colour == c) out.push_back(&p);
  return out;
}

std::vector<QString> Texts(const std::vector<Prim>& log) {
  std::vector<QString> out;
  for (const Prim& p : log)
    if (p.kind == Prim::Text) out.push_back(p.text);
  return out;
}

// Every straight piece drawn (lines and polyline segments) with its pen.
struct Segment {
  QLineF line;
  qreal width;
};
std::vector<Segment> Segments(const std::vector<Prim>& log) {
  std::vector<Segment> out;
  for (const Prim& p : log)
    if (p.kind == Prim::Line || p.kind == Prim::Polyline)
      for (qsizetype i = 1; i < p.points.size(); ++i) out.push_back({QLineF(p.points[i - 1], p.points[i]), p.penWidth});
  return out;
}

// Whether `t` was drawn (text arrives in runs of one script each).
bool HasText(const std::vector<Prim>& log, const QString& t) {
  QString all;
  for (const QString& s : Texts(log)) all += s + QChar('|');
  QString joined = all;
  joined.remove(QChar('|'));
  return all.contains(t + QChar('|')) || joined.contains(t);
}

// Pairs of texts whose boxes overlap by more than a unit (runs of one
// string that abut are no overlap).
std::vector<std::string> OverlappingTexts(const std::vector<Prim>& log) {
  std::vector<const Prim*> texts;
  for (const Prim& p : log)
    if (p.kind == Prim::Text && !p.text.trimmed().isEmpty()) texts.push_back(&p);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j)
      if (texts[i]->box.adjusted(1, 1, -1, -1).intersects(texts[j]->box.adjusted(1, 1, -1, -1)))
        out.push_back((texts[i]->text + " / " + texts[j]->text).toStdString());
  return out;
}

class Charts : public ::testing::Test {
 protected:
  Charts() {
    reporttest::App();
    doc.m_timeStart = 1710226800;  // see TimeOfDay below
    doc.m_nDuration = 86400;
    doc.m_nSamples = 86400LL * 400;
    doc.m_patient.nSleepStart = 0;
    doc.m_patient.nSleepEnd = 0;
  }
  std::int64_t TimeOfDay() const { return TimeScale::Of(doc).startTimeOfDay; }
  SharedLocks locks;
  CQuorvelDoc doc{DocumentServices{&locks}};
};

TEST_F(Charts, TrendFrameTicksLabelsAndClippedNight) {
  const QColor lightGrey(235, 235, 235);
  // Night from one hour before the record to 2 h after its end: cut at both
  // ends of the frame.
  doc.m_patient.nSleepStart = static_cast<std::int32_t>(doc.m_timeStart - 3600);
  doc.m_patient.nSleepEnd = static_cast<std::int32_t>(doc.m_timeStart + 86400 + 7200);
  std::vector<Prim> log = Record(100, [&](platform::gui::DrawContext& dc) {
    dc.SetWindowOrg(0, -50);
    DrawTrendFrame(dc, TimeScale::Of(doc), 40, 1593);
  });
  auto night = Fills(log, lightGrey);
  ASSERT_EQ(night.size(), 1u);
  EXPECT_EQ(night[0]->points.boundingRect(), QRectF(0, 51, 1593, 38));
  // 24 h on 1593 units: six 4-h majors, each a heavy tick from 2 to 16
  // below the frame top, with a grid line above; labels only away from
  // the ends.
  int majors = 0;
  for (const Segment& s : Segments(log))
    if (s.line.y1() == 52 && s.line.y2() == 66 && s.width == 3) ++majors;
  // Dotted grid lines arrive as outlines: one vertical from 47 up to 10 at
  // each major tick.
  std::set<qreal> grid;
  for (const Prim& p : log)
    if (p.kind == Prim::Fill && p.points.boundingRect().top() == 10 && p.points.boundingRect().bottom() == 47)
      grid.insert(p.points.boundingRect().left());
  EXPECT_EQ(majors, 6);
  EXPECT_EQ(grid.size(), 6u);
  for (const Prim& p : log)
    if (p.kind == Prim::Text) {
      EXPECT_GT(p.points[0].x(), 60) << p.text.toStdString();
      EXPECT_LT(p.points[0].x(), 1593 - 60) << p.text.toStdString();
    }

  // A night starting after the end of the scale is not shaded; no night
  // (start not before end) neither.
  doc.m_patient.nSleepStart = static_cast<std::int32_t>(doc.m_timeStart + 90000);
  doc.m_patient.nSleepEnd = static_cast<std::int32_t>(doc.m_timeStart + 95000);
  log = Record(100, [&](platform::gui::DrawContext& dc) { DrawTrendFrame(dc, TimeScale::Of(doc), 0, 1593); });
  EXPECT_TRUE(Fills(log, lightGrey).empty());
}

TEST_F(Charts, TimeStripOfA70SecondRecord) {
  // 70 s: majors of 10 s with 2-s minors on a scale of 1472 units from x = 200.
  doc.m_nDuration = 70;
  doc.m_nSamples = 70 * 400;
  const std::int64_t t0 = TimeOfDay();
  const std::vector<Prim> log = Record(300, [&](platform::gui::DrawContext& dc) { DrawTimeStrip(dc, TimeScale::Of(doc), 250); });
  EXPECT_TRUE(HasText(log, "Время:"));
  EXPECT_TRUE(HasText(log, "00:01:10"));
  std::vector<int> majors, minors;
  for (const Segment& s : Segments(log)) {
    if (s.line.y1() == 2 && s.line.y2() == 16) majors.push_back(static_cast<int>(s.line.x1()));
    if (s.line.y1() == 2 && s.line.y2() == 8) minors.push_back(static_cast<int>(s.line.x1()));
  }
  const std::int64_t r = t0 % 10;
  ASSERT_FALSE(majors.empty());
  EXPECT_EQ(majors[0], static_cast<int>((1472 * 10 - 1472 * r) / 70 + 200));
  // Every 10-s clock time after the start and before its end.
  int expected = 0;
  for (std::int64_t k = 1; 10 * k - r < 70; ++k) ++expected;
  EXPECT_EQ(static_cast<int>(majors.size()), expected);
  EXPECT_GE(minors.size(), 34u);
  for (int x : majors) EXPECT_LT(x, 1672);
}

TEST_F(Charts, TrendPageWalksOnlyTheTrendsStepsAndGapsAtMissingSteps) {
  auto trend = std::make_shared<CTrendHRV>();
  trend->m_nRRSteps = 3;
  trend->m_nRRMean.fill(INT_MAX);
  trend->m_nRRMin.fill(INT_MAX);
  trend->m_nRRMax.fill(INT_MAX);
  // Step 0 and 2 measured, 1 missing; what lies after step 2 (garbage) is
  // never read.
  trend->m_nRRMean[0] = 1000;
  trend->m_nRRMean[2] = 500;
  trend->m_nRRMean[3] = 900;
  trend->m_nRRMean[4] = 900;
  doc.m_trendHRV = trend;
  doc.m_nDuration = 6 * 60 * trend->RRMinutes();
  doc.m_nSamples = doc.m_nDuration * 400;
  const std::vector<Prim> log =
      Record(600, [&](platform::gui::DrawContext& dc) { DrawTrendPage(dc, doc, 601, 0); });
  // The mean curve is drawn with the medium pen: two single points (no line
  // spans the gap) at x = i * 1700 / 6 + 100, y up from the bottom:
  // y = 40 + scale(rr - 250, 560, 2000), device y = 601 - y.
  std::vector<QPointF> points;
  for (const Prim& p : log)
    if (p.kind == Prim::Fill && p.colour == QColor(0, 0, 0) && p.points.boundingRect().width() <= 1.0)
      points.push_back(p.points.boundingRect().topLeft());
  for (const Prim& p : log) EXPECT_FALSE(p.kind == Prim::Polyline && p.points.size() > 1 && p.penWidth >= 2 &&
                                         p.points[0].x() > 100 && p.points[0].x() < 1800 && p.points.size() >= 3);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0], QPointF(100, 601 - (40 + 210)));
  EXPECT_EQ(points[1], QPointF(2 * 1700 / 6 + 100, 601 - (40 + 70)));
  EXPECT_TRUE(HasText(log, "R-R [мс]"));
  EXPECT_TRUE(HasText(log, "2000"));  // the scale: 250 + 7 x 250
}

TEST_F(Charts, IntervalTrendStopsAtTheSeriesLengthAndMarksItsExtremes) {
  // 5000 one-minute steps across the axis, more than a series holds.
  doc.m_nDuration = 5000 * 60;
  doc.m_nSamples = doc.m_nDuration * 400;
  auto r = std::make_shared<PqQtResults>();
  doc.m_pqqt = r;
  const auto curve = [](const std::vector<Prim>& log) {
    std::vector<QPointF> pts;
    for (const Prim& p : log)
      if (p.kind == Prim::Polyline && p.penWidth == 2 && p.points.size() > 2) pts.insert(pts.end(), p.points.begin(), p.points.end());
    return pts;
  };
  const auto draw = [&] {
    return Record(320, [&](platform::gui::DrawContext& dc) { DrawIntervalTrend(dc, doc, 320, 0); });
  };

  // Nothing measured: no extremes, no curve.
  std::vector<Prim> log = draw();
  EXPECT_FALSE(HasText(log, "Макс."));
  EXPECT_FALSE(HasText(log, "M"));
  EXPECT_TRUE(curve(log).empty());

  // Every step measured at 150 ms; the maximum near the right end.
  std::fill(std::begin(r->pq.values), std::end(r->pq.values), 150);
  r->pq.stats = {4990, 150, 10, 150, 150, 0};
  log = draw();
  const std::vector<QPointF> pts = curve(log);
  ASSERT_EQ(pts.size(), static_cast<std::size_t>(kPqQtBins));
  EXPECT_EQ(pts.back().x(), 203 + (4095 * 1593 + 2500) / 5000);
  EXPECT_EQ(pts.back().y(), 41 + 237 - (150 * 237 + 150) / 300);  // n = 320 - 83
  EXPECT_TRUE(HasText(log, "Макс."));
  // x of the maximum = scale(4990 x 24000, 1593, samples) + 200 = 1790:
  // within 28 units of the end, so "M" stands left of its tick.
  const int xMax = 200 + static_cast<int>((4990LL * 24000 * 1593 + doc.m_nSamples / 2) / doc.m_nSamples);
  bool tick = false, letterLeft = false;
  for (const Segment& seg : Segments(log))
    tick |= seg.line == QLineF(xMax, 40, xMax, 60);
  for (const Prim& p : log)
    if (p.kind == Prim::Text && p.text == "M") letterLeft = p.points[0].x() < xMax;
  EXPECT_TRUE(tick);
  EXPECT_TRUE(letterLeft);
}

TEST_F(Charts, DistributionWithoutMeasuredBeats) {
  doc.m_pqqt = std::make_shared<PqQtResults>();
  const std::vector<Prim> log =
      Record(419, [&](platform::gui::DrawContext& dc) { DrawPQHistogram(dc, doc, 419); });
  // No share of the peak, and the outline of both panels (scaled by a peak
  // of 0, which scales to -1) one unit under the plot's bottom.
  for (const QString& t : Texts(log)) EXPECT_FALSE(t.contains('.') && t.endsWith('%')) << t.toStdString();
  int outlines = 0;
  for (const Prim& p : log) {
    if (p.kind != Prim::Polyline || p.points.size() != 241) continue;
    ++outlines;
    for (qsizetype i = 1; i < p.points.size(); ++i) EXPECT_EQ(p.points[i].y(), 419 - 44);
  }
  EXPECT_EQ(outlines, 2);
}

TEST_F(Charts, BpSheetJoinsAPointAtTheTopOfThePlot) {
  doc.m_nDuration = 3600;
  doc.m_nSamples = 3600 * 400;
  const auto meas = [&](int t, int sys, int dia, int flags = 0) {
    S_AD m;
    m.nTime = t * 400;
    m.nSys = sys;
    m.nDia = dia;
    m.nPulse = 70;
    m.nProduct = sys * 70 / 100;
    m.nFlags = flags;
    doc.m_listAD.push_back(m);
  };
  meas(600, 120, 80);
  meas(1200, 280, 90);  // SBP 280: y = 0 of the plot
  meas(1800, 200, 100, S_AD::kFlagExcluded);
  meas(2400, 130, 85);
  const BpAnalysisResult bp = ComputeReportBpAnalysis(doc);
  const std::vector<Prim> log =
      Record(469, [&](platform::gui::DrawContext& dc) { DrawBpParamSheet(dc, doc, bp, 469, 0); });
  // SBP segments in the heavy pen, y in the sheet: 80 + plotH - scale(v - 20, plotH, 260).
  const int d = 469 - 163, plotH = d - 10;
  const auto y = [&](int v) { return 80 + plotH - static_cast<int>(std::lround((v - 20) * double(plotH) / 260)); };
  const auto x = [&](int t) { return 2 + static_cast<int>(std::lround(t * 400.0 * 996 / doc.m_nSamples)); };
  std::vector<QLineF> heavy;
  for (const Segment& s : Segments(log))
    if (s.width >= 3) heavy.push_back(s.line);
  const auto has = [&](QPointF a, QPointF b) {
    return std::any_of(heavy.begin(), heavy.end(), [&](const QLineF& l) { return l.p1() == a && l.p2() == b; });
  };
  EXPECT_TRUE(has(QPointF(x(600), y(120)), QPointF(x(1200), 80)));    // to the point at y = 0
  EXPECT_TRUE(has(QPointF(x(1200), 80), QPointF(x(2400), y(130))));   // from it, over the excluded one
  EXPECT_TRUE(HasText(log, QString::fromUtf8("Систолическое артериальное давление")));
}

TEST_F(Charts, BpLoadBarsUseTheLimitsAndSkipSameColumnPairs) {
  doc.m_nDuration = 3600;
  doc.m_nSamples = 3600 * 400;
  doc.m_adNorm.nSysDayHigh = 140;
  doc.m_adNorm.nSysDayLow = 100;
  for (auto [t, v] : {std::pair{0, 160}, {1, 160}, {1800, 160}}) {
    S_AD m;
    m.nTime = t * 400;
    m.nSys = v;
    m.nDia = 80;
    doc.m_listAD.push_back(m);
  }
  const std::vector<Prim> log =
      Record(559, [&](platform::gui::DrawContext& dc) { DrawBpLoadGraph(dc, doc, 559, 0); });
  const auto bars = Fills(log, QColor(220, 160, 160));
  // One bar per column from the first to the third measurement (the pair at
  // the same column adds none): columns 0 .. scale(1800 * 400, 1593, L) - 1.
  EXPECT_EQ(static_cast<int>(bars.size()), 797 - 0);
  const int P = ((559 - 83) / 2) * 2;
  for (const Prim* b : bars) {
    const QRectF r = b->points.boundingRect();
    EXPECT_EQ(r.width(), 1);
    EXPECT_EQ(r.top(), 41 + P - std::lround(140.0 * P / 260));
    EXPECT_EQ(r.bottom(), 41 + P - std::lround(120.0 * P / 260));
  }
}

}  // namespace
}  // namespace report

namespace report {
namespace {

// No text of a trend page or of the HRV index trends runs into another:
// the rotated axis label beside four-digit scales, and frequency-domain
// values of six digits beside their labels.
TEST_F(Charts, TrendAndHrvTextsDoNotOverlap) {
  for (int selector = 0; selector <= 6; ++selector) {
    const std::vector<Prim> log =
        Record(601, [&](platform::gui::DrawContext& dc) { DrawTrendPage(dc, doc, 601, selector); });
    EXPECT_TRUE(HasText(log, selector == 0 ? "R-R [мс]" : selector >= 4 ? "S-T [мкв]" : "")) << selector;
    EXPECT_EQ(OverlappingTexts(log), std::vector<std::string>{}) << "selector " << selector;
  }
  doc.m_patient.nSleepStart = static_cast<std::int32_t>(doc.m_timeStart + 16 * 3600);
  doc.m_patient.nSleepEnd = static_cast<std::int32_t>(doc.m_timeStart + 23 * 3600);
  auto hrv = std::make_shared<HrvResults>();
  hrv->Clear();
  hrv->nSegments = 288;
  for (HrvSeries& s : hrv->series) {
    std::fill(std::begin(s.values), std::end(s.values), 0);
    s.nMax = 1709455;  // seven digits: also past the value column's edge
    s.nMean = s.nDayMean = 50899;
    s.nNightMean = 9561;
  }
  doc.m_hrv = hrv;
  for (const bool timeDomain : {true, false}) {
    const std::vector<Prim> log =
        Record(1039, [&](platform::gui::DrawContext& dc) { DrawHRVTrends(dc, doc, 1039, timeDomain); });
    EXPECT_TRUE(HasText(log, "1709455"));
    EXPECT_EQ(OverlappingTexts(log), std::vector<std::string>{}) << "time domain " << timeDomain;
  }
}

}  // namespace
}  // namespace report
