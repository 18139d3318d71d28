// The live ECG check from the frame over the simulated recorder: the view
// takes the main area, draws what the recorder sends, shows the heart
// rate, and the stop leaves the recording open as a record not to store.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QTimer>

#include <cstring>

#include "platform/fileio.h"
#include "platform/paths.h"
#include "tools/simrecorder/sim_demo.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/record_header.h"
#include "workstation/mainwnd/frame_dialogs.h"
#include "workstation/mainwnd/main_frame.h"
#include "workstation/mainwnd/recorder_link.h"
#include "workstation/mainwnd/tests/frame_fixture.h"
#include "workstation/mainwnd/view_input.h"

using namespace mainwnd_test;

namespace {

bool Near(QRgb a, const QColor& b) {
  return std::abs(qRed(a) - b.red()) < 40 && std::abs(qGreen(a) - b.green()) < 40 && std::abs(qBlue(a) - b.blue()) < 40;
}

// Whether a pixel of `colour` lies within 2 pixels of (x, y).
bool HasColourNear(const QImage& img, int x, int y, const QColor& colour) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < img.width() && py < img.height() && Near(img.pixel(px, py), colour)) return true;
    }
  return false;
}

bool HasColourIn(const QImage& img, const QRect& r, const QColor& colour) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (Near(img.pixel(x, y), colour)) return true;
  return false;
}

TEST(LiveCheck, TheViewDrawsWhatTheRecorderSendsAndTheRecordOpens) {
  Sandbox box;
  SimRecorderApp sim(box);
  CMainFrame& f = sim.Frame();
  f.resize(1000, 700);
  const simrecorder::SimRecorder& recorder = sim.Recorder();

  QAction* start = f.Router().FindAction(32787);
  ASSERT_NE(start, nullptr);
  f.Router().UpdateAction(start);
  ASSERT_TRUE(start->isEnabled());
  start->trigger();
  CViewInput* view = f.Dialogs().LiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(f.LiveCheckRunning());
  EXPECT_EQ(f.centralWidget(), view);
  view->resize(900, 600);

  // No rate yet: the text is red.
  QImage first = view->grab().toImage();
  const QRect rateArea(view->width() - 200, 4, 190, 30);
  EXPECT_TRUE(HasColourIn(first, rateArea, QColor(200, 0, 0)));
  // Three seconds of the stream, then the rate of the recorder's beats.
  WaitUntil([&] { return view->Sweep().Instants() >= 400 * 3; });
  view->RateTick();
  const int rate = view->ShownRate();
  EXPECT_GT(rate, 40);
  EXPECT_LT(rate, 120);
  const QImage img = view->grab().toImage();
  EXPECT_TRUE(HasColourIn(img, rateArea, QColor(127, 127, 127)));

  // Every drawn column holds the minimum and maximum of the instants it
  // covers, of the samples the recorder sent, as the display filter gives
  // them out (251 instants late): probe the pixels of both ends.
  const LiveSweep& sweep = view->Sweep();
  ASSERT_FALSE(sweep.Wrapped());
  const int period = view->ColumnPeriod();
  const QColor colours[3] = {QColor(64, 64, 198), QColor(0, 200, 0), QColor(128, 64, 32)};
  std::array<int, 3> lo{8000, 8000, 8000}, hi{-8000, -8000, -8000};
  int acc = 0, column = 0, probed = 0, found = 0;
  for (std::int64_t i = 0; column < sweep.Current(); ++i) {
    for (int c = 0; c < 3; ++c) {
      const int v = i >= 251 ? recorder.LiveSample(i - 251, c) : 0;
      lo[std::size_t(c)] = std::min(lo[std::size_t(c)], v);
      hi[std::size_t(c)] = std::max(hi[std::size_t(c)], v);
    }
    acc += 2500;
    if (acc <= period) continue;
    acc -= period;
    const int x = view->TraceLeft() + column;
    for (int c = 0; c < 3; ++c) {
      const auto y = [&](int v) { return view->ChannelCentre(c) - v * view->PxPerMv() / kAdcPerMv; };
      for (int v : {lo[std::size_t(c)], hi[std::size_t(c)]}) {
        ++probed;
        found += HasColourNear(img, x, y(v), colours[c]);
      }
    }
    lo = {8000, 8000, 8000};
    hi = {-8000, -8000, -8000};
    ++column;
  }
  ASSERT_GT(probed, 300);
  // Where the leads' traces cross, one colour covers the other.
  EXPECT_GE(found, probed * 99 / 100) << found << " of " << probed;

  // A record shorter than five seconds is not opened.
  WaitUntil([&] { return view->Sweep().Instants() >= 400 * 6; });
  QAction* stop = f.Router().FindAction(32788);
  ASSERT_NE(stop, nullptr);
  f.Router().UpdateAction(stop);
  ASSERT_TRUE(stop->isEnabled());
  stop->trigger();
  EXPECT_FALSE(f.LiveCheckRunning());
  EXPECT_EQ(f.Dialogs().LiveView(), nullptr);
  EXPECT_FALSE(f.Link().antenna->Port().IsOpen());
  EXPECT_FALSE(recorder.state.live);
  EXPECT_EQ(recorder.state.received.back(), RecCmd::LiveOff);

  // The recording is open and holds the recorder's samples, from the first.
  CQuorvelDoc& doc = f.Document();
  EXPECT_TRUE(doc.HasRecord());
  EXPECT_TRUE(doc.m_bNoStore);
  const auto bytes = platform::ReadFileBytes(platform::ProgramFolder() / kLiveRecordFile);
  ASSERT_TRUE(bytes);
  const std::size_t n = (bytes->size() - kRecordHeaderSize) / 6;
  EXPECT_GE(n, 400u * 6);
  std::vector<std::int16_t> got(n * 3);
  std::memcpy(got.data(), bytes->data() + kRecordHeaderSize, n * 6);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) differing += got[i * 3 + std::size_t(c)] != recorder.LiveSample(std::int64_t(i), c);
  EXPECT_EQ(differing, 0u);
  EXPECT_TRUE(sim.Asked().empty()) << sim.Asked().front();

  // A second check writes the same file again: the open recording is let
  // go first, without a question, and the new one opens at the end.
  f.Router().Execute(32787);
  ASSERT_NE(f.Dialogs().LiveView(), nullptr);
  EXPECT_FALSE(doc.HasRecord());
  WaitUntil([&] { return f.Dialogs().LiveView()->Sweep().Instants() >= 400 * 6; });
  f.Router().Execute(32788);
  EXPECT_TRUE(doc.HasRecord());
  EXPECT_TRUE(doc.m_bNoStore);
  EXPECT_TRUE(sim.Asked().empty()) << sim.Asked().front();
}

// Two recorders of ours: the user chooses; leaving the choice starts nothing.
TEST(LiveCheck, TwoOwnRecordersAskWhichOne) {
  Sandbox box;
  SimRecorderApp sim(box);
  CMainFrame& f = sim.Frame();
  BtDevice other = f.m_devices.m_devices[0];
  other.SetRawName("QUORVEL-9");
  f.m_devices.m_devices.push_back(other);
  QString asked;
  f.Dialogs().wizardHook = [&](QDialog* dlg) {
    asked = dlg->objectName();
    QTimer::singleShot(0, dlg, &QDialog::reject);
  };
  f.Router().Execute(32787);
  EXPECT_EQ(asked, "CSheet_ECG");
  EXPECT_FALSE(f.LiveCheckRunning());
  EXPECT_TRUE(sim.Recorder().state.received.empty());
}

}  // namespace
