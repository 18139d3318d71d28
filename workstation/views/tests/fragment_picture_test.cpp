// The strip fragment picture for the report: each choice of the fragment
// dialog (leads drawn, context lead, QRS marking) shows in the picture,
// checked on the played picture against the record's samples.

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>

#include "view_test_support.h"
#include "workstation/analysis/display_filters.h"
#include "workstation/views/fragment_picture.h"
#include "workstation/views/strip_renderer.h"

using namespace viewtest;

namespace {

// Every lead flat at 0 until kStep, then at its own level: 100, 200 and
// 400 ADC units (0.5, 1 and 2 mV).
constexpr std::int64_t kStep = 9000;
constexpr int kLevel[3] = {100, 200, 400};

std::unique_ptr<AnalysedRecord> StepRecord() {
  return std::make_unique<AnalysedRecord>(Frames(30000, [](std::int64_t f, int c) { return f >= kStep ? kLevel[c] : 0; }),
                                          StartTime());
}

bool Near(QRgb a, platform::gui::COLORREF c) {
  return std::abs(qRed(a) - platform::gui::GetRValue(c)) < 40 && std::abs(qGreen(a) - platform::gui::GetGValue(c)) < 40 &&
         std::abs(qBlue(a) - platform::gui::GetBValue(c)) < 40;
}

// Whether a pixel of colour `c` lies within 2 units of (x, y).
bool InkNear(const QImage& img, int x, int y, platform::gui::COLORREF c) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < img.width() && py < img.height() && Near(img.pixel(px, py), c)) return true;
    }
  return false;
}

QImage Played(const platform::gui::Picture& p) {
  return p.ToImage(QSize(p.LogicalSize().cx, p.LogicalSize().cy));
}

// Whether dark ink lies in value row `row` (0: the class letter) within
// `reach` units of x.
bool RowInked(const QImage& img, const FragmentLayout& L, int x, int row, int reach = 30) {
  for (int dx = -reach; dx <= reach; ++dx)
    for (int y = L.marksTop + row * 32 + 6; y < L.marksTop + row * 32 + 28; ++y)
      if (x + dx >= 0 && x + dx < img.width() && qGray(img.pixel(x + dx, y)) < 128) return true;
  return false;
}

FragmentRequest Request() {
  FragmentRequest r;
  r.centre = 10000;  // 25 mm/s: frames 8560..11440
  return r;
}

// The filters' lag: the step is drawn at the frame it shows on the strip.
constexpr std::int64_t kShownStep = kStep + CFilterIsoMio::kLag;

TEST(FragmentPicture, DrawsTheChosenLeadsFromTheSamples) {
  App();
  auto record = StepRecord();
  CQuorvelDoc& doc = record->Doc();
  FragmentRequest r = Request();
  r.leads = {1, 0, 1};
  const platform::gui::Picture pic = DrawFragmentPicture(doc, r);
  const FragmentLayout L = LayoutFragment(r, 30000, doc.m_nAdcPerMv);
  ASSERT_EQ(L.lanes, 2);
  EXPECT_EQ(pic.LogicalSize().cy, L.height);
  EXPECT_EQ(pic.PhysicalSize().cx, 18010);
  const QImage img = Played(pic);
  const int stepX = static_cast<int>(L.X(kShownStep));
  ASSERT_GT(stepX, 100);
  ASSERT_LT(stepX, 1700);
  // Lane k shows lead `leadOf[k]`: its trace is centred in the lane, the
  // level before the step below the middle by half the step, after it above.
  const int leadOf[2] = {0, 2};
  for (int k = 0; k < 2; ++k) {
    const int lead = leadOf[k];
    const double mid = L.lanesTop + k * L.laneH + L.laneH / 2.0;
    const double half = kLevel[lead] * L.unitsPerAdc / 2;
    const platform::gui::COLORREF pen = kStripChannelColor[lead];
    EXPECT_TRUE(InkNear(img, stepX - 80, static_cast<int>(mid + half), pen)) << lead;
    EXPECT_TRUE(InkNear(img, stepX + 80, static_cast<int>(mid - half), pen)) << lead;
    EXPECT_FALSE(InkNear(img, stepX - 80, static_cast<int>(mid - half), pen)) << lead;
    // The rise is at the step's frame.
    EXPECT_TRUE(InkNear(img, stepX, static_cast<int>(mid), pen)) << lead;
    EXPECT_FALSE(InkNear(img, stepX - 10, static_cast<int>(mid), pen)) << lead;
    EXPECT_FALSE(InkNear(img, stepX + 10, static_cast<int>(mid), pen)) << lead;
  }
  // The second lead is nowhere.
  bool lead2 = false;
  for (int y = 0; y < img.height(); y += 2) lead2 = lead2 || InkNear(img, stepX + 80, y, kStripChannelColor[1]);
  EXPECT_FALSE(lead2);

  r.leads = {0, 0, 0};
  EXPECT_TRUE(DrawFragmentPicture(doc, r).IsEmpty());
}

TEST(FragmentPicture, ContextBandShowsTheContextLeadAroundTheFragment) {
  App();
  auto record = StepRecord();
  CQuorvelDoc& doc = record->Doc();
  FragmentRequest r = Request();
  r.leads = {1, 0, 0};
  const int plain = DrawFragmentPicture(doc, r).LogicalSize().cy;
  r.context = 1;
  r.contextLead = 2;
  const platform::gui::Picture pic = DrawFragmentPicture(doc, r);
  const FragmentLayout L = LayoutFragment(r, 30000, doc.m_nAdcPerMv);
  EXPECT_EQ(pic.LogicalSize().cy, plain + L.contextH);
  // Four times the fragment, centred on it.
  EXPECT_EQ(L.contextSpan, 4 * L.span);
  EXPECT_EQ(L.contextStart + L.contextSpan / 2, L.start + L.span / 2);
  const QImage img = Played(pic);
  const int bandMid = L.contextTop + L.contextH / 2;
  const int stepX = static_cast<int>(L.ContextX(kShownStep));
  const platform::gui::COLORREF pen = kStripChannelColor[2];
  int lowY = -1, highY = -1;
  for (int y = L.contextTop; y < L.contextTop + L.contextH; ++y) {
    if (lowY < 0 && InkNear(img, stepX - 200, y, pen)) lowY = y;
    if (highY < 0 && InkNear(img, stepX + 200, y, pen)) highY = y;
  }
  ASSERT_GT(lowY, 0);
  ASSERT_GT(highY, 0);
  EXPECT_GT(lowY, bandMid);   // before the step, below the middle
  EXPECT_LT(highY, bandMid);  // after it, above
  // The fragment's stretch is framed in the band.
  const platform::gui::COLORREF frame = platform::gui::RGB(200, 0, 0);
  EXPECT_TRUE(InkNear(img, static_cast<int>(L.ContextX(L.start)), bandMid, frame));
  EXPECT_TRUE(InkNear(img, static_cast<int>(L.ContextX(L.start + L.span)), bandMid, frame));
  EXPECT_FALSE(InkNear(img, static_cast<int>(L.ContextX(L.start)) - 30, bandMid, frame));
}

TEST(FragmentPicture, QrsMarkingTicksAndWritesEachBeat) {
  App();
  auto record = StepRecord();
  CQuorvelDoc& doc = record->Doc();
  const std::int32_t positions[3] = {9500, 9820, 10140};
  for (std::int32_t p : positions) {
    QrsBeatRecord b = Beat(p, p == 9820 ? BeatClass::Ventricular : BeatClass::Normal);
    b.nRR = 800;
    b.nWidth = 40;
    b.nPQ = 64;
    b.nQT = 150;
    doc.m_listQRS.push_back(b);
  }
  FragmentRequest r = Request();
  const int plain = DrawFragmentPicture(doc, r).LogicalSize().cy;
  const QImage without = Played(DrawFragmentPicture(doc, r));
  r.qrsMarking = 1;
  const platform::gui::Picture pic = DrawFragmentPicture(doc, r);
  const FragmentLayout L = LayoutFragment(r, 30000, doc.m_nAdcPerMv);
  EXPECT_EQ(pic.LogicalSize().cy, plain + L.marksH);
  const QImage img = Played(pic);
  for (std::int32_t p : positions) {
    const int x = static_cast<int>(std::lround(L.X(p)));
    const ClassLetter letter = StripClassLetter(p == 9820 ? BeatClass::Ventricular : BeatClass::Normal);
    for (int lane = 0; lane < 3; ++lane) {
      EXPECT_TRUE(InkNear(img, x, L.lanesTop + lane * L.laneH + 15, letter.color)) << p;
      EXPECT_FALSE(InkNear(without, x, L.lanesTop + lane * L.laneH + 15, letter.color)) << p;
    }
    for (int row = 0; row < 5; ++row) EXPECT_TRUE(RowInked(img, L, x, row)) << p << " row " << row;
  }

  // Beats too dense for their values: a beat's values are written as a
  // whole column or not at all, never mixed with its neighbours'.
  doc.m_listQRS.clear();
  for (std::int32_t p = 9000; p < 11000; p += 60) {
    QrsBeatRecord b = Beat(p);
    b.nWidth = 40;
    b.nPQ = 64;
    b.nQT = 150;
    doc.m_listQRS.push_back(b);
  }
  const QImage dense = Played(DrawFragmentPicture(doc, r));
  // The centres of the texts of each row: runs of inked columns, texts
  // more than 9 units apart.
  const auto centres = [&](int row) {
    std::vector<int> out;
    int first = -1, last = -100;
    for (int x = 0; x <= dense.width(); ++x) {
      bool ink = false;
      for (int y = L.marksTop + row * 32 + 6; y < L.marksTop + row * 32 + 28 && x < dense.width() && !ink; ++y)
        ink = qGray(dense.pixel(x, y)) < 128;
      if (ink && x - last > 9) {
        if (first >= 0) out.push_back((first + last) / 2);
        first = x;
      }
      if (ink) last = x;
    }
    if (first >= 0) out.push_back((first + last) / 2);
    return out;
  };
  const std::vector<int> qrs = centres(1);
  EXPECT_GT(qrs.size(), 2u);
  EXPECT_LT(qrs.size(), doc.m_listQRS.size());
  for (int row = 2; row < 5; ++row) {
    const std::vector<int> c = centres(row);
    ASSERT_EQ(c.size(), qrs.size()) << row;
    for (std::size_t i = 0; i < c.size(); ++i) EXPECT_NEAR(c[i], qrs[i], 18) << row;  // beats are 37 units apart
  }
}

}  // namespace
