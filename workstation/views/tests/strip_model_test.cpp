// The strip's model without a window: window size, columns, auto-range,
// visible beats, marks and noise, the R-R band, the caliper, selection,
// bar commands and their enables.

#include <gtest/gtest.h>

#include "platform/arith.h"
#include "view_test_support.h"
#include "workstation/core/doc_messages.h"
#include "workstation/views/strip_model.h"

using namespace viewtest;

namespace {

// Open must come first in each test: until then the record and the model are null. Show then
// places the window, and the tests read the model's fields or the broadcasts received by the
// second view.
class StripModelTest : public ::testing::Test {
 protected:
  // The document pointer is set in the metrics before the model is built on them, and the host is
  // attached before sizes are computed. Speed stays at the model's initial value, 2, which is 25
  // mm/s.
  void Open(std::int64_t frames, bool flatLead2 = false) {
    record = SineRecord(frames, flatLead2);
    metrics.m_pDoc = &record->Doc();
    model = std::make_unique<CStripModel>(metrics);
    model->SetHost(&host);
    model->UpdateScrollSizes();
    record->Doc().AddView(&other);
  }
  // Keeps the client width equal to label column plus drawing area. The model follows later
  // changes made here, so it needs no rebuilding.
  void SetDrawWidth(int drawW) {
    metrics.m_nDrawW = drawW;
    metrics.m_nWidth = drawW + metrics.m_nLabelW;
  }
  // Centres the window on pos as after opening a file. The document's position is set first, so it
  // agrees with the one passed to the model.
  void Show(SampleIndex pos) {
    Doc().m_nCurPos = pos;
    model->OnPosition(pos, kPositionAfterOpen);
  }
  CQuorvelDoc& Doc() { return record->Doc(); }

  ViewBaseMetrics metrics{nullptr, 1039, 300, 39, 39, 1000, 300, 39, 15, 100};
  std::unique_ptr<AnalysedRecord> record;
  std::unique_ptr<CStripModel> model;
  RecordingHost host;
  RecordingView other;
};

// The window is frames per cell times the drawing width over the cell width. At speed 2 a cell
// holds 160 frames, so 160 * 1000 / 39 = 4102, and one cell lasts 160 * 2.5 = 400 ms. Calculating
// it also stores it in the document but builds no columns.
TEST_F(StripModelTest, WindowFollowsSpeedAndCellWidth) {
  Open(40000);
  struct Case {
    int speed;
    SampleIndex window;
    int msPerCell;
  };
  for (const Case c : {Case{0, 800 * 1000 / 39, 2000}, Case{2, 160 * 1000 / 39, 400}, Case{4, 40 * 1000 / 39, 100}}) {
    model->m_nSpeed = c.speed;
    EXPECT_EQ(model->CalcWindowSamples(), c.window) << c.speed;
    EXPECT_EQ(Doc().m_nWindow, c.window);
    EXPECT_EQ(model->XToMs(metrics.m_nLabelW + 39), c.msPerCell);
    EXPECT_EQ(model->m_nColumns, 0);
  }
}

TEST_F(StripModelTest, ColumnsCoverTheWindowAndStayInsideTheRecord) {
  Open(40000);
  Show(20000);
  EXPECT_EQ(model->m_nLen, 4102);
  // Half the window goes before the position: 20000 - 2051 = 17949. Near the record's ends this
  // would run outside, for instance to -2051 at position 0, so the start is limited there.
  EXPECT_EQ(model->m_nStart, 20000 - 4102 / 2);
  EXPECT_EQ(model->ColumnsBuilt(), 1000);
  // Windows before the start and past the end are moved inside.
  Show(0);
  EXPECT_EQ(model->m_nStart, 0);
  Show(Doc().m_nSamples);
  EXPECT_GE(model->m_nStart, 0);
  EXPECT_LE(model->m_nStart + model->m_nLen, Doc().m_nSamples);
  EXPECT_EQ(model->ColumnsBuilt(), 1000);
}

TEST_F(StripModelTest, ShortRecordFillsOnlyItsColumnsAndCannotMoveForward) {
  Open(2000);
  Show(1000);
  // The record is shorter than the window of 4102 frames, so it fills 39 * 2000 / 160 = 487
  // columns of the 1000. Converting back may round one column away, which the two checks below
  // allow for.
  EXPECT_EQ(model->m_nColumns, 39 * 2000 / 160);
  EXPECT_LE(model->VisibleColumns(), model->m_nColumns);
  EXPECT_GE(model->VisibleColumns(), model->m_nColumns - 1);
  const StripBarState bar = model->BarUpdate();
  EXPECT_FALSE(bar.Enabled(StripCommand::ForwardEighth));
  EXPECT_FALSE(bar.Enabled(StripCommand::ForwardSevenEighths));
  EXPECT_FALSE(bar.Enabled(StripCommand::BackEighth));
}

TEST_F(StripModelTest, BuffersAreBoundedWhateverTheWidth) {
  Open(80000);
  SetDrawWidth(3500);
  Show(40000);
  EXPECT_EQ(model->ColumnsBuilt(), CStripModel::kMaxColumns);
  EXPECT_EQ(model->VisibleColumns(), CStripModel::kMaxColumns);
  // No drawing area: nothing is built and nothing divides by it.
  for (int w : {0, -25}) {
    SetDrawWidth(w);
    // The position changes together with the width, so neither pass repeats the position shown
    // before it.
    Show(30000 + w);
    EXPECT_EQ(model->CalcWindowSamples(), 0);
    EXPECT_EQ(model->ColumnsBuilt(), 0);
    EXPECT_EQ(model->VisibleColumns(), 0);
    EXPECT_TRUE(model->BandValues(30).values.empty());
  }
}

TEST_F(StripModelTest, FlatLeadIsCentredOnOneMillivolt) {
  Open(40000, true);
  Show(20000);
  // Auto-range widens a flat lead to one millivolt, d pixels, instead of leaving it with no
  // height. The excess counts what goes beyond that millivolt and is therefore 0 here.
  const int d = model->m_nPxPerMv;
  EXPECT_EQ(model->m_nChanExcess[1], 0);
  EXPECT_NEAR(model->m_nChanMax[1] - model->m_nChanMin[1], d, 1);
  // The flat line runs through the middle of the calibration pulse.
  const int y = model->PolylineOriginY(1, 0) + model->m_pts[1][10].y;
  EXPECT_NEAR(y, model->ChannelRefY(1, 0) + d / 2, 1);
  // A swinging lead exceeds the millivolt: 600 ADC units peak to peak.
  EXPECT_GT(model->m_nChanExcess[0], 0);
}

TEST_F(StripModelTest, MarkLabelsAndNoiseOfTheWindow) {
  Open(40000);
  Show(20000);
  // Read after Show, because the marks are placed relative to the window that Show chose.
  const auto start = static_cast<std::int32_t>(model->m_nStart);
  Doc().AddMark(Mark(MarkType::VSingle, start, 400));          // at the start: no label
  Doc().AddMark(Mark(MarkType::NoiseLead2, start, 800));       // noise from the start
  // Noise is clipped to the window: it starts 1000 frames in, so 4102 - 1000 = 3102 of its 4000
  // frames are listed, once for each lead. With the lead 2 item this makes four.
  Doc().AddMark(Mark(MarkType::Artefact, start + 1000, 4000));  // all three leads, cut at the end
  Doc().AddMark(Mark(MarkType::Tachycardia, start + 2000, 400 * 61));
  // The marks were added after Show had built the strip, so the lists have to be built again.
  model->BuildStrip();
  ASSERT_EQ(model->m_listMarkLabels.size(), 2u);
  EXPECT_EQ(model->m_listMarkLabels[0].nType, MarkType::Artefact);
  EXPECT_EQ(model->m_listMarkLabels[0].nX, platform::MulDiv(1000, 1000, 4102));
  ASSERT_EQ(model->m_listNoise.size(), 4u);
  EXPECT_EQ(model->m_listNoise[0], (LentaItem{start, 800, MarkType::NoiseLead2, 0}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(model->m_listNoise[1 + i].nType, MarkType::NoiseLead1 + i);
    EXPECT_EQ(model->m_listNoise[1 + i].nDur, 4102 - 1000);
  }
  // Episodes show their length, events do not.
  EXPECT_NE(model->MarkLabelText(model->m_listMarkLabels[1]).find("->00ч01м01с"), std::string::npos);
  EXPECT_EQ(model->MarkLabelText({0, 400, MarkType::VSingle, 0}), Doc().m_markTypes[MarkType::VSingle].strLong);
}

TEST_F(StripModelTest, VisibleBeatsAreTheWindowsWithRelativePositions) {
  Open(40000);
  for (int p = 1000; p < 40000; p += 400) Doc().m_listQRS.push_back(Beat(p));
  Show(20000);
  const SampleIndex start = model->m_nStart;
  ASSERT_FALSE(model->m_listVisQrs.empty());
  for (const QrsBeatRecord& b : model->m_listVisQrs) {
    EXPECT_GT(b.nPos, 0);
    EXPECT_LT(b.nPos, Doc().m_nWindow);
    EXPECT_EQ((start + b.nPos - 1000) % 400, 0);
  }
  std::size_t expected = 0;
  // Both edges are exclusive. With the window from 17949 to 22051 the beats from 18200 to 21800
  // qualify, ten in all, the first at relative position 251.
  for (int p = 1000; p < 40000; p += 400) expected += p > start && p < start + Doc().m_nWindow;
  EXPECT_EQ(model->m_listVisQrs.size(), expected);
}

TEST_F(StripModelTest, BandShowsIntervalsOrRatesAndNoRateForTwoBeatsAtOnePosition) {
  Open(40000);
  // The gaps are 400, 400, 0 and 400 frames. The duplicate position makes the zero interval that
  // would divide by zero as a rate.
  for (int p : {10000, 10400, 10800, 10800, 11200}) Doc().m_listQRS.push_back(Beat(p));
  Show(10600);
  model->m_bRRinMs = 0;
  BandSummary band = model->BandValues(20);
  ASSERT_EQ(band.values.size(), 3u);  // the zero interval has no room for text
  EXPECT_EQ(band.values[0].text, "60");
  model->m_bRRinMs = 1;
  band = model->BandValues(20);
  EXPECT_EQ(band.values[0].text, "1000");
  // The sum is in frames and includes the zero interval in the count: 1200 / 4 = 300 frames, or
  // 750 ms, which is a mean rate of 80 per minute.
  EXPECT_EQ(band.sum, 1200);
  EXPECT_EQ(band.count, 4);
  EXPECT_EQ(band.MeanRateText(), "ЧСС: 80 /мин");
  // With no room needed, the zero interval shows no rate instead of dividing by it.
  model->m_bRRinMs = 0;
  // The argument is the room a value's text needs. At -1 even an interval of no width qualifies,
  // so the fourth value appears.
  band = model->BandValues(-1);
  ASSERT_EQ(band.values.size(), 4u);
  EXPECT_EQ(band.values[2].text, "---");
}

TEST_F(StripModelTest, CaliperReadoutAndDraggedRange) {
  Open(40000);
  Show(20000);
  // The caliper spans 39 pixels each way, one cell. At 5 mm/mV that reads 2000 vertically, and at
  // 25 mm/s 400 ms horizontally. At the largest amplitude a cell is worth 250.
  model->m_caliper = {100, 50, 139, 89};
  EXPECT_EQ(model->CaliperReadout(), (std::pair<int, int>{2000, 400}));
  model->m_nAmpl = 4;
  EXPECT_EQ(model->CaliperReadout().first, 39 * 250 / 39);
  // 5 pixels are 20 frames at 25 mm/s: no selection; 6 pixels are more.
  EXPECT_FALSE(model->SelectDraggedRange(200, 205));
  EXPECT_EQ(model->m_sel.nType, kSelectionNone);
  // The ends are given right to left; the selection must still start at the smaller x and have a
  // positive length.
  EXPECT_TRUE(model->SelectDraggedRange(206, 200));
  EXPECT_EQ(model->m_sel.nType, kSelectionRange);
  EXPECT_EQ(model->m_sel.nStart, model->SampleAtX(200));
  EXPECT_EQ(model->m_sel.nDur, model->SampleAtX(206) - model->SampleAtX(200));
}

TEST_F(StripModelTest, DoubleClickPicksMarksSelectedWithTheirLength) {
  Open(40000);
  Show(20000);
  const SampleIndex p = model->SampleAtX(500);
  // The mark runs from p - 100 to p + 300 and so covers the point: it is refused for being an
  // episode, not for being missed. The event below has the same extent and is picked.
  Doc().AddMark(Mark(MarkType::Tachycardia, static_cast<std::int32_t>(p - 100), 400));
  EXPECT_FALSE(model->SelectMarkAt(500));  // an episode is not picked
  Doc().m_listMarks.clear();
  Doc().AddMark(Mark(MarkType::VSingle, static_cast<std::int32_t>(p - 100), 400));
  EXPECT_TRUE(model->SelectMarkAt(500));
  EXPECT_EQ(model->m_sel.nType, MarkType::VSingle);
  EXPECT_EQ(model->m_sel.nStart, p - 100);
}

TEST_F(StripModelTest, BarEnablesAtTheLimits) {
  Open(40000);
  Show(20000);
  StripBarState bar = model->BarUpdate();
  EXPECT_FALSE(bar.Enabled(StripCommand::DefaultScale));
  EXPECT_FALSE(bar.Enabled(StripCommand::BandMs));
  EXPECT_TRUE(bar.Enabled(StripCommand::BandRate));
  EXPECT_TRUE(bar.Enabled(StripCommand::BackEighth));
  EXPECT_TRUE(bar.Enabled(StripCommand::ForwardEighth));
  EXPECT_FALSE(bar.Enabled(StripCommand::NextMark));  // no marks of the navigation type
  // The fields are put at their limits directly; BarUpdate works the enables out from the current
  // values, so no command has to run first.
  model->m_nSpeed = 4;
  model->m_nAmpl = 0;
  model->m_nChanSpacing = 16;
  bar = model->BarUpdate();
  EXPECT_FALSE(bar.Enabled(StripCommand::SpeedUp));
  EXPECT_TRUE(bar.Enabled(StripCommand::SpeedDown));
  EXPECT_FALSE(bar.Enabled(StripCommand::AmplDown));
  EXPECT_TRUE(bar.Enabled(StripCommand::DefaultScale));
  EXPECT_FALSE(bar.Enabled(StripCommand::SpacingUp));
  EXPECT_TRUE(bar.Enabled(StripCommand::SpacingDown));
}

TEST_F(StripModelTest, CommandsMoveScaleAndBroadcastOnlyWhenSomethingChanged) {
  Open(80000);
  StripScaleRecord saved;
  model->m_pSavedScale = &saved;
  Show(40000);
  other.messages.clear();

  model->OnBarCommand(StripCommand::SpeedUp);
  EXPECT_EQ(model->m_nSpeed, 3);
  EXPECT_EQ(saved.nSpeed, 3);
  EXPECT_EQ(model->m_nLen, 80 * 1000 / 39);
  // A change of speed moves the position to the middle of the new window, start plus 2051 / 2, and
  // is announced once with the window length as lParam.
  EXPECT_EQ(Doc().m_nCurPos, model->m_nStart + model->m_nLen / 2);
  ASSERT_EQ(other.messages.size(), 1u);
  EXPECT_EQ(other.messages[0].code, UWM_POSITION);
  EXPECT_EQ(other.messages[0].lParam, model->m_nLen);

  const SampleIndex start = model->m_nStart;
  model->OnBarCommand(StripCommand::ForwardSevenEighths);
  // The eighth is rounded down before multiplying: 2051 / 8 = 256, so the step is 7 * 256 = 1792
  // frames. Multiplying first would give 1794.
  EXPECT_EQ(model->m_nStart, start + 7 * (model->m_nLen / 8));

  model->m_nAmpl = 4;
  other.messages.clear();
  model->OnBarCommand(StripCommand::AmplUp);  // nothing to change
  EXPECT_TRUE(other.messages.empty());
  // At the upper limit a plain command stays silent, while kReapply broadcasts even though the
  // amplitude is unchanged.
  model->OnBarCommand(StripCommand::AmplUp, StripCommand::kReapply);  // re-applied all the same
  EXPECT_EQ(other.messages.size(), 1u);

  model->OnBarCommand(StripCommand::SpacingUp);
  EXPECT_EQ(model->m_nChanSpacing, 7);
  EXPECT_EQ(saved.nChanSpacing, 7);
  // The new spacing goes to three places: the model, the saved scale and the host's sheet.
  EXPECT_EQ(host.sheetSpacing, 7);

  // The default scale leaves the frame's zoom mode instead.
  host.zoom = true;
  model->OnBarCommand(StripCommand::DefaultScale);
  EXPECT_EQ(host.frameCommands, std::vector<int>{ID_FRAME_ZOOM_MODE});
  EXPECT_EQ(model->m_nSpeed, 3);
  // Back past the record start stops at it.
  host.zoom = false;
  model->OnBarCommand(StripCommand::DefaultScale);
  // After the default scale a step is 7 * (4102 / 8) = 3584 frames, so twenty steps reach the
  // record start with room to spare. At speed 3, with 1792 a step, they would not.
  for (int i = 0; i < 20; ++i) model->OnBarCommand(StripCommand::BackSevenEighths);
  EXPECT_EQ(model->m_nStart, 0);
  EXPECT_EQ(Doc().m_nCurPos, model->m_nLen / 2);
}

TEST_F(StripModelTest, MarkNavigationStepsThroughMarksOfTheNavigationType) {
  Open(80000);
  Show(10000);
  // Marks are added out of time order with a supraventricular one between them. Navigation must go
  // by position, 20000 then 30000, and pass over 25000 in both directions because its type is
  // outside the group.
  Doc().m_nNavMarkType = MarkType::VGroup;  // counts its children too
  Doc().AddMark(Mark(MarkType::VSingle, 30000, 100));
  Doc().AddMark(Mark(MarkType::VCouplet, 20000, 200));
  Doc().AddMark(Mark(MarkType::SvSingle, 25000, 100));
  EXPECT_TRUE(model->BarUpdate().Enabled(StripCommand::NextMark));
  EXPECT_FALSE(model->BarUpdate().Enabled(StripCommand::PrevMark));
  model->OnBarCommand(StripCommand::NextMark);
  EXPECT_EQ(Doc().m_nCurPos, 20000);
  model->OnBarCommand(StripCommand::NextMark);
  EXPECT_EQ(Doc().m_nCurPos, 30000);
  EXPECT_FALSE(model->BarUpdate().Enabled(StripCommand::NextMark));
  model->OnBarCommand(StripCommand::PrevMark);
  EXPECT_EQ(Doc().m_nCurPos, 20000);
}

TEST_F(StripModelTest, TitleNamesTimeScaleAndFilters) {
  Open(40000);
  Show(20000);
  // The argument is a frame from the record start: 400 * 65 is 65 seconds after 07:00:00. The
  // filter names replace the word for none once a filter is on.
  EXPECT_EQ(model->FormatTitle(400 * 65), "12.03.2024   07:01:05      5 мм/мВ      25 мм/сек    F-Нет");
  Doc().m_bIsoFilter = 1;
  Doc().m_bMioFilter = 1;
  EXPECT_EQ(model->FormatTitle(0), "12.03.2024   07:00:00      5 мм/мВ      25 мм/сек    F-Изо    F-Мио");
}

TEST_F(StripModelTest, PanelGetsTheBeatUnderThePointer) {
  Open(40000);
  for (int p = 10000; p < 14000; p += 400) {
    QrsBeatRecord b = Beat(p);
    b.nRRNext = 1000;
    Doc().m_listQRS.push_back(b);
  }
  host.infoShown = true;
  Show(12000);
  const SampleIndex start = model->m_nStart;
  // A pointer 10 frames after the beat at 12000 still belongs to it.
  const int x = metrics.m_nLabelW + static_cast<int>(FramesToMs(12000 + 10 - start) * 39 / 400);
  model->UpdateQrsInfo(x);
  // The panel receives the beat with its position relative to the window, 2051 here, not the
  // position in the record.
  EXPECT_EQ(host.shownBeat.nPos, 12000 - start);
}

}  // namespace

#include "workstation/views/strip_renderer.h"

// A label takes the first row whose cells are free. The one at 13 overlaps the title, 10 to 15 and
// 12 to 17, so it gets row 3; the next finds every row taken and gets kRows, one past the last
// index.
TEST(LabelRows, OverlappingLabelsTakeLowerRowsAndAFifthWhenAllAreTaken) {
  LabelRows rows;
  rows.Take(0, 0, 40);  // the title
  EXPECT_EQ(rows.Place(10, 5), 1);
  EXPECT_EQ(rows.Place(12, 5), 2);
  EXPECT_EQ(rows.Place(50, 5), 0);
  EXPECT_EQ(rows.Place(13, 2), 3);
  EXPECT_EQ(rows.Place(11, 3), LabelRows::kRows);
  // Cells beyond the buffer are not kept, whatever the width.
  EXPECT_EQ(rows.Place(1995, 100), 0);
  EXPECT_EQ(rows.Place(2100, 10), 0);
  EXPECT_EQ(rows.Place(-30, 10), 0);
}

TEST(StripClassLetters, LettersAndColours) {
  EXPECT_STREQ(StripClassLetter(BeatClass::Ventricular).text, "V");
  EXPECT_EQ(StripClassLetter(BeatClass::Ventricular).color, platform::gui::RGB(127, 0, 0));
  EXPECT_STREQ(StripClassLetter(BeatClass::SupraventricularUnconfirmed).text, "?S");
  // A class code without a letter of its own still yields a printable "?", with ownColor false to
  // show that no class colour applies.
  EXPECT_STREQ(StripClassLetter(7).text, "?");
  EXPECT_FALSE(StripClassLetter(7).ownColor);
}
