// Mouse, key, wheel and timer handling of the views, driven with QTest on
// offscreen widgets.

#include <gtest/gtest.h>

#include <QTest>
#include <QWheelEvent>

#include "view_test_support.h"
#include "workstation/core/doc_messages.h"
#include "workstation/views/strip_host.h"
#include "workstation/views/time_ruler.h"
#include "workstation/views/view_lenta.h"
#include "workstation/views/view_qrs_info.h"
#include "workstation/views/view_time.h"

using namespace viewtest;

namespace {

// sendEvent delivers the event before it returns, so a test can check the position right after the
// call.
void Wheel(QWidget* widget, int delta) {
  QWheelEvent event(QPointF(200, 50), widget->mapToGlobal(QPointF(200, 50)), QPoint(), QPoint(0, delta),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
}

// A strip over a two-minute record (400 frames a second) with a beat every 320 frames, or 0.8 s.
// The strip holds plain pointers to the document and the host; it is declared last so that it is
// destroyed before both.
class StripInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    record = SineRecord(400 * 120);
    doc = &record->Doc();
    for (int p = 1000; p < doc->m_nSamples; p += 320) doc->m_listQRS.push_back(Beat(p));
    strip = std::make_unique<CViewLenta>(doc);
    // Fixed metrics keep the cell size, and with it the pixel positions used below, independent of
    // the machine's screen.
    strip->SetScreenMetrics(1024, 270, 768, 203);
    strip->SetHost(&host);
    strip->resize(1040, 360);
    strip->show();
    QCoreApplication::processEvents();
    strip->OnInitialUpdate();
    // Writing the field alone tells no view; SyncViews makes the strip follow it.
    doc->m_nCurPos = 20000;
    doc->SyncViews();
  }

  std::unique_ptr<AnalysedRecord> record;
  CQuorvelDoc* doc = nullptr;
  RecordingHost host;
  std::unique_ptr<CViewLenta> strip;
};

// The first click turns off only lead 1 of the three and the second turns it on again. The point
// is taken from the model: 15 pixels left of the label column's edge and half a millivolt below
// the top of the channel.
TEST_F(StripInputTest, CalibrationPulseTogglesItsLead) {
  const CStripModel& m = strip->Model();
  const QPoint pulse(strip->m_nLabelW - 15, m.ChannelTop(1) + m.m_nPxPerMv / 2);
  QTest::mouseClick(strip.get(), Qt::LeftButton, Qt::NoModifier, pulse);
  EXPECT_EQ(doc->m_nOtvShow, (std::array<std::int32_t, 3>{1, 0, 1}));
  QTest::mouseClick(strip.get(), Qt::LeftButton, Qt::NoModifier, pulse);
  EXPECT_EQ(doc->m_nOtvShow[1], 1);
  // The bottom of the label column toggles the QRS panel.
  QTest::mouseClick(strip.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, strip->m_nHeight - 5));
  EXPECT_EQ(host.infoToggles, 1);
  EXPECT_EQ(strip->Selection().nType, kSelectionNone);
}

// A drag of 3 pixels counts as a click and leaves no selection. One of 150 pixels selects from the
// sample under its start to the sample under its end; the vertical movement plays no part in the
// expected range.
TEST_F(StripInputTest, DragSelectsARangeAndAShortDragSelectsNothing) {
  QTest::mousePress(strip.get(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 120));
  QTest::mouseMove(strip.get(), QPoint(303, 120));
  QTest::mouseRelease(strip.get(), Qt::LeftButton, Qt::NoModifier, QPoint(303, 120));
  EXPECT_EQ(strip->Selection().nType, kSelectionNone);
  QTest::mousePress(strip.get(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 120));
  QTest::mouseMove(strip.get(), QPoint(450, 160));
  QTest::mouseRelease(strip.get(), Qt::LeftButton, Qt::NoModifier, QPoint(450, 160));
  const MarkRecord sel = strip->Selection();
  EXPECT_EQ(sel.nType, kSelectionRange);
  EXPECT_EQ(sel.nStart, strip->Model().SampleAtX(300));
  EXPECT_EQ(sel.nDur, strip->Model().SampleAtX(450) - strip->Model().SampleAtX(300));
  // A new position clears it.
  doc->m_nCurPos = 30000;
  doc->SyncViews();
  EXPECT_EQ(strip->Selection().nType, kSelectionNone);
}

TEST_F(StripInputTest, DoubleClickPicksTheMarkUnderThePointer) {
  const SampleIndex p = strip->Model().SampleAtX(500);
  // The mark runs from p - 50 to p + 150, so the sample p under the pointer lies well inside it.
  doc->AddMark(Mark(MarkType::VSingle, static_cast<std::int32_t>(p - 50), 200));
  strip->BuildStrip();
  QTest::mouseDClick(strip.get(), Qt::LeftButton, Qt::NoModifier, QPoint(500, 120));
  EXPECT_EQ(strip->Selection().nType, MarkType::VSingle);
}

TEST_F(StripInputTest, WheelMovesThePositionBecauseTheStripFits) {
  // If the content were taller than the widget, the wheel would scroll first and the position
  // checks below would not hold.
  ASSERT_LT(strip->TotalHeight(), strip->height());
  const int step = strip->m_nWheelStep;
  EXPECT_EQ(step, static_cast<int>(strip->Model().m_nLen / 32));
  Wheel(strip.get(), 120);
  EXPECT_EQ(doc->m_nCurPos, 20000 - step);
  // The strip keeps the position in its middle, so its first sample lies half a strip length
  // before it.
  EXPECT_EQ(strip->Model().m_nStart, 20000 - step - strip->Model().m_nLen / 2);
  Wheel(strip.get(), -120);
  Wheel(strip.get(), -120);
  // One notch back and two forward: 20000 - step + 2 * step.
  EXPECT_EQ(doc->m_nCurPos, 20000 + step);
}

// The marks lie on both sides of position 20000 and are added out of order. Right finds 26000,
// then Left goes from there to 12000. The host only records the delete command, so both marks
// remain: from 12000 there is a next mark but no previous one.
TEST_F(StripInputTest, ArrowKeysStepThroughMarksAndDeleteGoesToTheFrame) {
  doc->m_nNavMarkType = MarkType::VSingle;
  doc->AddMark(Mark(MarkType::VSingle, 26000, 100));
  doc->AddMark(Mark(MarkType::VSingle, 12000, 100));
  QTest::keyClick(strip.get(), Qt::Key_Right);
  EXPECT_EQ(doc->m_nCurPos, 26000);
  QTest::keyClick(strip.get(), Qt::Key_Left);
  EXPECT_EQ(doc->m_nCurPos, 12000);
  QTest::keyClick(strip.get(), Qt::Key_Delete);
  EXPECT_EQ(host.frameCommands, std::vector<int>{ID_DELETE_EVENT});
  EXPECT_TRUE(host.bar.Enabled(StripCommand::NextMark));
  EXPECT_FALSE(host.bar.Enabled(StripCommand::PrevMark));
}

// The wait is eight times the interval, so a repeating timer would have left several entries in
// the list instead of one.
TEST_F(StripInputTest, DeferredRefreshTimerFiresOnce) {
  EXPECT_TRUE(strip->TimerRunning(CViewLenta::IDT_WIDTH_POLL));
  strip->SetTimer(CViewLenta::IDT_DEFERRED_REFRESH, 10);
  QTest::qWait(80);
  EXPECT_EQ(host.refreshes, std::vector<int>{0});
  EXPECT_FALSE(strip->TimerRunning(CViewLenta::IDT_DEFERRED_REFRESH));
}

TEST_F(StripInputTest, FollowsTheDocumentsEditsAndSelections) {
  // An edit of the beats restarts the deferred refresh with its delay.
  doc->MarkRangeArtefact(10000, 2000);
  EXPECT_TRUE(strip->TimerRunning(CViewLenta::IDT_DEFERRED_REFRESH));
  QTest::qWait(20);
  EXPECT_TRUE(host.refreshes.empty());  // 8 s
  // Deleted beats leave the strip's picture at once.
  const std::size_t shown = strip->Model().m_listVisQrs.size();
  // At most one beat remains after the deletion, so with more than two shown the count has to
  // fall.
  ASSERT_GT(shown, 2u);
  std::vector<std::size_t> all;
  // The last beat is left in the list. Comparing i + 1 with the size, rather than i with size - 1,
  // also keeps an empty list from wrapping round.
  for (std::size_t i = 0; i + 1 < doc->m_listQRS.size(); ++i) all.push_back(i);
  doc->DeleteQrsList(all);
  EXPECT_LT(strip->Model().m_listVisQrs.size(), shown);

  // A jump to an extreme selects its range.
  doc->SendToViews(UWM_SELECT_RANGE, 19000, 800);
  EXPECT_EQ(strip->Selection().nType, kSelectionRange);
  EXPECT_EQ(strip->Selection().nStart, 19000);
  EXPECT_EQ(strip->Selection().nDur, 800);
  // The artefact command sets the widened selection as an artefact at once.
  strip->OnCommand(ID_MARK_ARTEFACT);
  EXPECT_EQ(strip->Model().m_bNoPending, 1);
  for (const QrsBeatRecord& q : doc->m_listQRS) {
    if (q.nPos > 18998 && q.nPos < 18998 + 806) {
      EXPECT_EQ(q.nClass, BeatClass::Artefact);
    }
  }
}

// One step up doubles the amplitude scale from 1 to 2, where a millivolt is one cell high. The
// default scale command is enabled only while there is a change to undo, and the host learns this
// through UpdateBar.
TEST_F(StripInputTest, BarCommandsComeThroughTheStripCommand) {
  CViewLenta* view = strip.get();
  view->OnCommand(StripCommand::AmplUp);
  EXPECT_EQ(strip->Model().m_nAmpl, 2);
  EXPECT_EQ(strip->m_nPxPerMv, strip->m_nCellH);
  EXPECT_TRUE(host.bar.Enabled(StripCommand::DefaultScale));
  view->OnCommand(StripCommand::DefaultScale);
  EXPECT_EQ(strip->Model().m_nAmpl, 1);
  EXPECT_FALSE(host.bar.Enabled(StripCommand::DefaultScale));
}

// The record has 240000 frames, and the wheel step of 48000 is two minutes of it. The steps build
// on each other: each check starts from the position the previous one left.
TEST(TimeRulerInput, ClickAndDragMoveThePositionWithinTheRecord) {
  App();
  auto record = SineRecord(400 * 600);
  CQuorvelDoc& doc = record->Doc();
  RecordingView other;
  doc.AddView(&other);
  CViewTime ruler(&doc);
  ruler.resize(900, 22);
  ruler.show();
  QCoreApplication::processEvents();
  ruler.OnInitialUpdate();
  EXPECT_EQ(ruler.m_nLabelW, 102);
  EXPECT_EQ(ruler.m_nWheelStep, 48000);
  // The press alone already moves the position; no release is needed.
  QTest::mousePress(&ruler, Qt::LeftButton, Qt::NoModifier, QPoint(400, 10));
  EXPECT_EQ(doc.m_nCurPos, RulerPositionFromX(400, 102, ruler.m_nDrawW, doc.m_nSamples));
  ASSERT_FALSE(other.messages.empty());
  // The drag began inside the drawing area, so a pointer far outside the widget is held to the
  // record's end instead of being ignored.
  QTest::mouseMove(&ruler, QPoint(5000, 10));
  QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::NoModifier, QPoint(5000, 10));
  EXPECT_EQ(doc.m_nCurPos, doc.m_nSamples);
  // Right click left of the drawing area: the record start.
  QTest::mouseClick(&ruler, Qt::RightButton, Qt::NoModifier, QPoint(20, 10));
  EXPECT_EQ(doc.m_nCurPos, 0);
  // Left clicks outside the drawing area do nothing.
  QTest::mouseClick(&ruler, Qt::LeftButton, Qt::NoModifier, QPoint(ruler.m_nWidth - 3, 10));
  EXPECT_EQ(doc.m_nCurPos, 0);
  // The ruler ends where the position's text begins: a click just before
  // the text reaches the record's end, whose line stays clear of the text.
  const int textLeft = ruler.m_nWidth - ruler.TextWidth() + 1;
  QTest::mouseClick(&ruler, Qt::LeftButton, Qt::NoModifier, QPoint(textLeft - 2, 10));
  // One pixel stands for m_nSamples / m_nDrawW frames, and the click may fall two pixels short.
  // With a drawing width of 600 that would be 2 * 400 = 800 frames.
  EXPECT_GE(doc.m_nCurPos, doc.m_nSamples - 2 * doc.m_nSamples / ruler.m_nDrawW);
  EXPECT_LT(RulerXOfPosition(doc.m_nSamples, 102, ruler.m_nDrawW, doc.m_nSamples) + 1, textLeft);
  // Back to the start, so that one notch towards the user gives exactly one wheel step.
  QTest::mouseClick(&ruler, Qt::RightButton, Qt::NoModifier, QPoint(20, 10));
  Wheel(&ruler, -120);
  EXPECT_EQ(doc.m_nCurPos, 48000);
}

// The panel is 110 wide: x = 60 misses the cross and x = 100 hits it. The final count of 1 also
// shows that the first click did not call the handler.
TEST(QrsPanelInput, CloseCrossHidesThePanel) {
  App();
  CViewQRSIno panel;
  panel.resize(110, 118);
  panel.show();
  int closed = 0;
  panel.SetOnClose([&] { ++closed; });
  QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
  EXPECT_TRUE(panel.isVisible());
  QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
  EXPECT_FALSE(panel.isVisible());
  EXPECT_EQ(closed, 1);
}

}  // namespace

namespace {

// Interval ticks above every lead at 50 mm/s while the QRS panel shows:
// P and P-Q in orange, QRS onset and end in magenta, Q-T in red; the P-Q
// and Q-T tabs leave some out.
TEST(StripIntervalTicks, ShownByTabWhileThePanelIsOpen) {
  App();
  auto record = SineRecord(400 * 60);
  CQuorvelDoc& doc = record->Doc();
  // With the beat at 12000, P starts 60 frames before it at 11940, the P-Q interval ends 24 later
  // at 11964, QRS ends at 12036 by Beat's width of 36, and Q-T ends at 12150.
  QrsBeatRecord beat = Beat(12000);
  beat.nP = 60;
  beat.nPQ = 24;
  beat.nQT = 150;
  doc.m_listQRS.push_back(beat);
  RecordingHost host;
  host.infoShown = true;
  CViewLenta strip(&doc);
  strip.SetScreenMetrics(1024, 270, 768, 203);
  strip.SetHost(&host);
  strip.resize(1040, 420);
  strip.show();
  QCoreApplication::processEvents();
  strip.OnInitialUpdate();
  StripScaleRecord scale{6, 3, 1};
  // The strip is given the address of `scale`, which therefore stays in scope for the whole test.
  // ApplySavedScale comes after the position is set, so the strip is laid out around the beat.
  strip.SetSavedScale(&scale);
  doc.m_nCurPos = 12000;
  strip.ApplySavedScale();
  const CStripModel& m = strip.Model();
  ASSERT_EQ(m.m_listVisQrs.size(), 1u);
  const std::int64_t rel = m.m_listVisQrs[0].nPos;
  // Looks for a tick 4 pixels above the curve of lead 0. The curve is read at point 2 * x, as each
  // pixel column has two points; the label column's width is added because the image includes it.
  // `m` is a reference, so each call uses the current layout.
  auto tickAt = [&](const QImage& image, std::int64_t pos, QColor colour) {
    const int x = m.BeatX(pos);
    const int y = m.PolylineOriginY(0, 0) + m.m_pts[0][2 * x].y;
    return image.pixelColor(strip.m_nLabelW + x, y - 4) == colour;
  };
  const QColor orange(255, 125, 0), magenta(255, 0, 255), red(255, 0, 0);
  QImage image = strip.RenderClient();
  EXPECT_TRUE(tickAt(image, rel - 60, orange));
  EXPECT_TRUE(tickAt(image, rel - 60 + 24, orange));
  EXPECT_TRUE(tickAt(image, rel, magenta));
  EXPECT_TRUE(tickAt(image, rel + 36, magenta));
  EXPECT_TRUE(tickAt(image, rel + 150, red));
  host.tab = kTabQT;
  // The tab is a plain field of the host and changing it tells the strip nothing, so it has to be
  // redrawn explicitly.
  strip.Invalidate();
  image = strip.RenderClient();
  EXPECT_FALSE(tickAt(image, rel - 60, orange));
  EXPECT_FALSE(tickAt(image, rel + 36, magenta));
  EXPECT_TRUE(tickAt(image, rel, magenta));
  EXPECT_TRUE(tickAt(image, rel + 150, red));
  host.tab = kTabPQ;
  strip.Invalidate();
  image = strip.RenderClient();
  EXPECT_TRUE(tickAt(image, rel - 60, orange));
  EXPECT_FALSE(tickAt(image, rel + 150, red));
  // At 25 mm/s there are none.
  host.tab = 0;
  // The tab is back at 0, where QRS onset was drawn before, so its absence now comes from the
  // speed alone.
  strip.OnBarCommand(StripCommand::SpeedDown);
  image = strip.RenderClient();
  // The beat's position is read again because the new speed changes the stretch shown, and `rel`
  // belongs to the old one.
  EXPECT_FALSE(tickAt(image, m.m_listVisQrs[0].nPos, magenta));
}

}  // namespace
