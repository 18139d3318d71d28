// The classifier zebra's pictures and layout without a window, checked
// against the marks put into the record: the colour of a column from the
// number of events in it, the parent counts of bigeminy and trigeminy, the
// line of a duration type, bounds at the record end and for wide or empty
// data areas, the activity colours, the row layout and the commands.

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "view_test_support.h"
#include "workstation/analysis/trend_hrv.h"
#include "workstation/core/activity.h"
#include "workstation/views/zebra_model.h"

using namespace viewtest;

namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
Rgb Of(ScaleColour c) { return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)}; }
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << c.r << "," << c.g << "," << c.b; }

constexpr std::int64_t kFrames = 240000;  // ten minutes; 400 frames a column at 600 px
constexpr int kDrawW = 600;
constexpr Rgb kWindow{255, 255, 255};

class ZebraModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    record = SineRecord(kFrames);
    model = std::make_unique<CZebraModel>(&Doc());
  }
  CQuorvelDoc& Doc() { return record->Doc(); }
  void AddMark(int type, std::int32_t start, std::int32_t dur, std::int32_t beats) {
    MarkRecord m = Mark(type, start, dur);
    m.nBeats = beats;
    Doc().m_listMarks.push_back(m);
  }
  Rgb At(int type, int column, int y = 0) const { return Of(model->Pixel(type, column, y)); }

  std::unique_ptr<AnalysedRecord> record;
  std::unique_ptr<CZebraModel> model;
};

TEST_F(ZebraModelTest, EventColumnsShadeFromBlueToRedByCount) {
  struct Case {
    int column, marks;
    Rgb colour;
  };
  const Case cases[] = {{10, 1, {0, 0, 255}}, {20, 3, {51, 0, 204}}, {30, 11, {255, 0, 0}}, {40, 12, {255, 0, 0}}};
  for (const Case& c : cases)
    for (int i = 0; i < c.marks; ++i) AddMark(MarkType::VSingle, c.column * 400 + i, 1, 1);
  model->Rebuild(kDrawW);
  for (const Case& c : cases) {
    for (int y : {0, 7}) EXPECT_EQ(At(MarkType::VSingle, c.column, y), c.colour) << c.column;
    EXPECT_EQ(At(MarkType::VSingle, c.column + 1), kWindow);
    EXPECT_EQ(model->Count(MarkType::VGroup, c.column), c.marks);
  }
  const CMarkType& v = Doc().m_markTypes[MarkType::VSingle];
  EXPECT_EQ(v.nMarks, 27);
  EXPECT_EQ(v.nTotalBeats, 27);
  EXPECT_EQ(Doc().m_markTypes[MarkType::VGroup].nMarks, 27);
}

TEST_F(ZebraModelTest, BigeminyAndTrigeminyCountTheirEctopicBeatsInTheParent) {
  // Seven beats 1200 frames apart (3 columns): a bigeminy has 4 ectopic
  // beats at 0, 2, 4, 6 gaps, a trigeminy 3 at 0, 3, 6 gaps.
  AddMark(MarkType::SvBigeminy, 40000, 7 * 1200, 7);
  AddMark(MarkType::VTrigeminy, 120000, 7 * 1200, 7);
  model->Rebuild(kDrawW);
  int sv = 0, v = 0;
  for (int i = 0; i < CZebraModel::kBitmapW; ++i) {
    sv += model->Count(MarkType::SvGroup, i);
    v += model->Count(MarkType::VGroup, i);
  }
  EXPECT_EQ(sv, 4);
  EXPECT_EQ(v, 3);
  EXPECT_EQ(model->Count(MarkType::SvGroup, 100 + 6), 1);  // 40000/400 + 2 x 1200/400
  EXPECT_EQ(model->Count(MarkType::VGroup, 300 + 9), 1);
}

TEST_F(ZebraModelTest, DurationTypesDrawALineAndStayInsideTheTable) {
  const int t = MarkType::Tachycardia;
  ASSERT_FALSE(Doc().m_markTypes[t].bByCount);
  AddMark(t, 20000, 8000, 30);                          // columns 50..70
  AddMark(t, kFrames - 4000, 4000, 10);                 // ends at the record end
  model->Rebuild(kDrawW);
  EXPECT_EQ(At(t, 60, 4), (Rgb{0, 0, 255}));
  EXPECT_EQ(At(t, 60, 3), kWindow);
  EXPECT_EQ(At(t, 70, 0), (Rgb{0, 0, 255}));  // the column where it ends
  EXPECT_EQ(At(t, kDrawW - 1, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(At(t, kDrawW, 0), kWindow);
  EXPECT_EQ(Doc().m_markTypes[t].nTotalDur, 12000);

  // A data area wider than the pictures ends at their last column; one of
  // no width paints nothing.
  model->Rebuild(3000);
  // (The last mark's start and end both fall beyond it: its 10 beats and
  // its end count there.)
  EXPECT_EQ(model->Count(t, CZebraModel::kBitmapW - 1), 11);
  model->Rebuild(0);
  for (int i = 0; i < CZebraModel::kBitmapW; i += 97) EXPECT_EQ(At(t, i, 4), kWindow);
  model->Rebuild(-50);
  EXPECT_EQ(model->Count(t, 0), 0);
}

TEST_F(ZebraModelTest, ActivityBytesGoFromWhiteThroughBlueToRed) {
  ActivityTrend& act = Doc().m_actTrend;
  act.trend = {0, 127, 128, 255};
  act.nPoints = 4;
  model->Rebuild(kDrawW);
  EXPECT_EQ(At(MarkType::Activity, 10), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(MarkType::Activity, 160), (Rgb{1, 1, 255}));
  EXPECT_EQ(At(MarkType::Activity, 310), (Rgb{0, 0, 255}));
  EXPECT_EQ(At(MarkType::Activity, 460), (Rgb{254, 0, 1}));
}

// The cursor's activity value: the byte of the position's 339 frames, from
// an activity file as the recorder writes it.
TEST_F(ZebraModelTest, ActivityAtAPositionIsTheByteRecordedThere) {
  EXPECT_EQ(model->ActivityAt(1000), -1);  // no activity data
  std::vector<std::uint8_t> file(kActivityHeaderSize, 0);
  const int bytes = static_cast<int>(kFrames / kFramesPerActivityByte);
  for (int n = 0; n < bytes; ++n) file.push_back(static_cast<std::uint8_t>(n / 100 * 30));
  Doc().m_actTrend = ComputeActivityTrend(file, kFrames);
  ASSERT_TRUE(Doc().m_actTrend.bPresent);
  EXPECT_EQ(model->ActivityAt(0), 0);
  EXPECT_EQ(model->ActivityAt(300 * kFramesPerActivityByte + 5), 90);
  EXPECT_EQ(model->ActivityAt(300 * kFramesPerActivityByte - 1), 60);
  EXPECT_EQ(model->ActivityAt(kFrames + 5000), (bytes - 1) / 100 * 30);  // past the end: the last
}

TEST_F(ZebraModelTest, HeartRateRowShadesFastRedAndSlowBlue) {
  auto trend = std::make_shared<CTrendHRV>();
  trend->Reset(Doc().m_nDuration);
  const int steps = model->TrendSteps();
  ASSERT_GE(steps, 2);
  trend->m_nRRSteps = steps;
  for (int i = 0; i < steps; ++i) trend->m_nRRMin[i] = trend->m_nRRMean[i] = trend->m_nRRMax[i] = 800;
  trend->m_nRRMean[0] = trend->m_nRRMin[0] = trend->m_nRRMax[0] = 300;  // 200 a minute
  trend->m_nRRMean[1] = INT_MAX;
  Doc().m_trendHRV = trend;
  model->Rebuild(kDrawW);
  const int w = kDrawW / steps;
  EXPECT_EQ(At(MarkType::HeartRate, w / 2), (Rgb{255, 0, 0}));
  EXPECT_EQ(At(MarkType::HeartRate, w + w / 2), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(MarkType::HeartRate, 2 * w + w / 2), (Rgb{255, 255, 255}));  // 75 a minute is in the norm
  const auto& mean = model->Curves()[1];
  ASSERT_EQ(static_cast<int>(mean.size()), steps);
  EXPECT_EQ(mean[0].y, 0);                     // 200 a minute at the top
  EXPECT_EQ(mean[1].y, CZebraModel::kGraphH);  // no value: on the bottom line, a gap
  EXPECT_EQ(mean[2].y, 60 - 18);               // 75 a minute
}

TEST_F(ZebraModelTest, TrendStepsStayWithinOneAndTheTrendLength) {
  auto trend = std::make_shared<CTrendHRV>();
  Doc().m_trendHRV = trend;
  trend->m_props[0].nMinutes = 0;  // a bad profile value counts as one minute
  trend->Reset(Doc().m_nDuration);
  EXPECT_GE(model->TrendSteps(), 1);
  EXPECT_LE(model->TrendSteps(), CTrendHRV::kTrendBins);
  Doc().m_nDuration = 48 * 3600 * 2;  // longer than the trend
  EXPECT_LE(model->TrendSteps(), CTrendHRV::kTrendBins);
  Doc().m_nDuration = 20;  // shorter than a step
  EXPECT_EQ(model->TrendSteps(), 1);
}

TEST_F(ZebraModelTest, LayoutOpensRowsAndFindsThem) {
  auto& types = Doc().m_markTypes;
  int shown = 0;
  for (int t = 1; t < kMarkTypeCount; ++t) shown += types[t].bRowShown ? 1 : 0;
  EXPECT_EQ(model->Relayout(), 18 * shown);
  const int vTop = types[MarkType::VGroup].nRowTop;
  EXPECT_EQ(model->RowAt(vTop + 5, 100, true), MarkType::VGroup);
  EXPECT_EQ(model->RowAt(5, 5, true), MarkType::HeartRate);
  EXPECT_EQ(model->RowAt(-400, -400, false), -1);

  // Opening the heart-rate row makes the pinned row 61 high and moves the
  // rows below it by 43.
  EXPECT_TRUE(model->ToggleAt(MarkType::HeartRate, 80));
  EXPECT_EQ(model->PinnedHeight(), 61);
  EXPECT_EQ(types[MarkType::VGroup].nRowTop, vTop + 43);

  // Opening the ventricular group shows its children; closing it again
  // hides them and moves a current child to the group.
  EXPECT_TRUE(model->ToggleAt(MarkType::VGroup, 90));
  EXPECT_GE(types[MarkType::VSingle].nRowTop, 0);
  Doc().m_nNavMarkType = MarkType::VSingle;
  EXPECT_TRUE(model->ToggleAt(MarkType::VGroup, 90));
  EXPECT_EQ(types[MarkType::VSingle].nRowTop, -1);
  EXPECT_EQ(Doc().m_nNavMarkType, MarkType::VGroup);
  EXPECT_FALSE(model->ToggleAt(MarkType::Bookmark, 80));  // no graph
  EXPECT_FALSE(model->ToggleAt(MarkType::VGroup, 60));    // outside the switches

  model->ExpandAll();
  EXPECT_EQ(types[MarkType::Activity].nRowState, 3);
  EXPECT_GE(types[MarkType::SvRun].nRowTop, 0);
  model->CollapseAll();
  EXPECT_EQ(types[MarkType::Activity].nRowState, 1);
  EXPECT_EQ(types[MarkType::SvRun].nRowTop, -1);
  EXPECT_EQ(model->PinnedHeight(), 18);
}

TEST_F(ZebraModelTest, FibrillationMarksGoInOnePassAndPausesFindTheirClosingBeat) {
  EXPECT_EQ(model->RemoveFibrillationMarks(), 0);
  // Counted as the calculation and the strip count them, so that the
  // classifier's value column (count and duration) must come down again.
  for (const MarkRecord& m : {Mark(MarkType::Arrhythmia, 1000, 500), Mark(MarkType::Pause1, 5000, 800),
                              Mark(MarkType::Arrhythmia, 9000, 500), Mark(MarkType::Pause1, 20000, 800),
                              Mark(MarkType::Tachycardia, 30000, 900)})
    Doc().AddHandMark(m);
  const CMarkType& af = Doc().m_markTypes[MarkType::Arrhythmia];
  const CMarkType& rhythm = Doc().m_markTypes[static_cast<std::size_t>(af.nParent)];
  ASSERT_EQ(af.nMarks, 2);
  const int rhythmDur = rhythm.nTotalDur;
  EXPECT_EQ(model->RemoveFibrillationMarks(), 2);
  ASSERT_EQ(Doc().m_listMarks.size(), 3u);
  for (const MarkRecord& m : Doc().m_listMarks) EXPECT_NE(m.nType, MarkType::Arrhythmia);
  EXPECT_EQ(af.nMarks, 0);
  EXPECT_EQ(af.nTotalDur, 0);
  EXPECT_EQ(rhythm.nTotalDur, rhythmDur - 1000);
  EXPECT_EQ(model->RemoveFibrillationMarks(), 0);

  Doc().m_listQRS = {Beat(4000), Beat(5800), Beat(6200), Beat(20900), Beat(30000)};
  EXPECT_EQ(model->PauseClosingBeats(MarkType::Pause1), (std::vector<std::size_t>{1, 3}));
  EXPECT_TRUE(model->PauseClosingBeats(MarkType::Pause2).empty());
}

}  // namespace
