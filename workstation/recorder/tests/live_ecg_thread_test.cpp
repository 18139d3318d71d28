// The live ECG stream: whole 128-byte pieces with their ring offsets, a
// stop that ends the thread before the link is closed, and a check over
// the simulated recorder recorded sample for sample.

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "recorder_fixtures.h"
#include "platform/fileio.h"
#include "workstation/core/record_header.h"
#include "workstation/recorder/live_ecg.h"
#include "workstation/recorder/live_input.h"
#include "workstation/recorder/recorder_commands.h"
#include "workstation/recorder/recorder_messages.h"
#include "workstation/recorder/thread_osc.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(LiveEcgThread, StreamsWholePiecesAndStopsBeforeClosing) {
  recfix::SimLink s;
  platform::QueuedMessageSink sink;
  std::vector<platform::WindowMessage> got;
  sink.SetHandler([&](const platform::WindowMessage& m) {
    got.push_back(m);
    return 0;
  });
  LiveEcgSession live(s.link, sink);
  ASSERT_TRUE(live.Start(s.Device()));
  EXPECT_TRUE(s.recorder.state.live);
  while (sink.PendingCount() < 300) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  live.Stop();
  EXPECT_FALSE(live.Running());
  EXPECT_FALSE(s.link.IsOpen());
  EXPECT_FALSE(s.recorder.state.live);
  const std::vector<int>& cmds = s.recorder.state.received;
  EXPECT_EQ(cmds.front(), RecCmd::LiveOn);
  EXPECT_EQ(cmds.back(), RecCmd::LiveOff);
  sink.DispatchPosted();
  ASSERT_GE(got.size(), 300u);
  std::vector<std::uint8_t> stream;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].code, UWM_LIVE_ECG);
    EXPECT_EQ(got[i].generation, live.Generation());
    EXPECT_EQ(got[i].lParam, static_cast<std::int64_t>((i + 1) * kLivePiece % kLiveRing));
    const auto& piece = std::any_cast<const std::vector<std::uint8_t>&>(got[i].payload);
    ASSERT_EQ(piece.size(), kLivePiece);
    stream.insert(stream.end(), piece.begin(), piece.end());
  }
  // The pieces join into the recorder's stream: it begins with the
  // command-16 reply's tail or a frame start, and frame starts recur.
  std::size_t syncs = 0;
  for (std::size_t i = 0; i + 1 < stream.size(); ++i)
    if (stream[i] == 0xAA && stream[i + 1] == 0x10) ++syncs;
  EXPECT_GE(syncs, stream.size() / 2000);
}

TEST(LiveEcgThread, ASilentRecorderDoesNotStart) {
  recfix::SimLink s;
  s.recorder.faults.silentTries[RecCmd::LiveOn] = 5;
  platform::QueuedMessageSink sink;
  LiveEcgSession live(s.link, sink);
  EXPECT_FALSE(live.Start(s.Device()));
  EXPECT_FALSE(s.link.IsOpen());
  EXPECT_EQ(sink.PendingCount(), 0u);
}

// A check over the simulated recorder: the record holds exactly what the
// recorder sent, and the rate is the recorder's 75 a minute.
TEST(LiveSweep, RecordsTheSimulatedStreamSampleForSample) {
  recfix::TempFolder dir;
  recfix::SimLink s;
  LiveSweep sweep;
  sweep.Start(dir.Path() / kLiveRecordFile, 1236000000, 300, 10000, {0, 0, 0});
  platform::QueuedMessageSink sink([&](const platform::WindowMessage& m) {
    if (m.code != UWM_LIVE_ECG || m.wParam != 1) return 0;
    // The simulated recorder runs on a virtual clock, far faster than the
    // view's ticks: each piece is worked off before the next comes in.
    sweep.PutPiece(static_cast<std::size_t>(m.lParam), std::any_cast<const Bytes&>(m.payload));
    while (sweep.ReadPosition() != static_cast<std::size_t>(m.lParam)) sweep.Poll();
    return 0;
  });
  LiveEcgSession live(s.link, sink);
  ASSERT_TRUE(live.Start(s.Device()));
  while (sweep.Instants() < 400 * 8) {
    sink.DispatchPosted();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  live.Stop();
  sink.DispatchPosted();
  sweep.Stop();
  EXPECT_EQ(sweep.Rate(), 75);
  // 2500 per instant against a period of 10000: one column every 4 instants.
  EXPECT_TRUE(sweep.Wrapped());

  const auto bytes = platform::ReadFileBytes(dir.Path() / kLiveRecordFile);
  ASSERT_TRUE(bytes);
  const std::size_t n = (bytes->size() - kRecordHeaderSize) / 6;
  EXPECT_EQ(n, static_cast<std::size_t>(sweep.Instants()));
  std::vector<std::int16_t> got(n * 3);
  std::memcpy(got.data(), bytes->data() + kRecordHeaderSize, n * 6);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c)
      differing += got[i * 3 + std::size_t(c)] != s.recorder.LiveSample(std::int64_t(i), c);
  EXPECT_EQ(differing, 0u);
}

}  // namespace
