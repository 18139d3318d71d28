// The live ECG stream: whole 128-byte pieces with their ring offsets, and a
// stop that ends the thread before the link is closed.

#include <gtest/gtest.h>

#include <thread>

#include "recorder_fixtures.h"
#include "workstation/recorder/live_ecg.h"
#include "workstation/recorder/recorder_commands.h"
#include "workstation/recorder/recorder_messages.h"
#include "workstation/recorder/thread_osc.h"

namespace {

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

}  // namespace
