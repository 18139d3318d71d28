// The live ECG check without its window: the stream's escapes and packing,
// the record file, the heart rate, the display filters and the sweep width.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/fileio.h"
#include "platform/text.h"
#include "recorder_fixtures.h"
#include "workstation/core/record_header.h"
#include "workstation/recorder/live_input.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::vector<LiveInstant> Decode(const Bytes& bytes) {
  LiveStreamDecoder d;
  std::vector<LiveInstant> out;
  LiveInstant i;
  for (std::uint8_t b : bytes)
    if (d.Push(b, i)) out.push_back(i);
  return out;
}

TEST(LiveStream, EscapesPackingAndSync) {
  // Two triples of bytes are three samples and a half: one instant each
  // time three channels are complete.
  struct Case {
    const char* what;
    Bytes bytes;
    std::vector<LiveInstant> want;
  };
  const Case cases[] = {
      {"packing, sign", {0xAA, 0x10, 0x34, 0x12, 0xF8, 0x01, 0x02, 0x00}, {{-204, -2030, 1}}},
      {"AA 55 is the data byte AA", {0xAA, 0x10, 0xAA, 0x55, 0x00, 0x00, 0x00, 0x00, 0x00}, {{0xAA, 0, 0}}},
      {"AA 33 is the data byte 33", {0xAA, 0x10, 0xAA, 0x33, 0x00, 0x00, 0x00, 0x00, 0x00}, {{0x33, 0, 0}}},
      {"AA AA 10 55: frame start, then AA", {0xAA, 0xAA, 0x10, 0x55, 0x00, 0x00, 0x00, 0x00, 0x00}, {{0xAA, 0, 0}}},
      {"AA 10 restarts the grouping", {0xAA, 0x10, 0x05, 0x06, 0xAA, 0x10, 0x07, 0x00, 0x00, 0x08, 0x00, 0x00},
       {{7, 0, 8}}},
      {"zeros before the first frame start", {0x05, 0x06, 0x00, 0x07, 0x00, 0x00, 0xAA, 0x10}, {{0, 0, 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.want) << c.what;
}

TEST(KontrolEcg, HeaderAndBufferedWrites) {
  recfix::TempFolder dir;
  const auto file = dir.Path() / kLiveRecordFile;
  const std::int64_t t = 1236000000;  // 2009-03-02 local
  {
    KontrolEcgWriter w;
    ASSERT_TRUE(w.Create(file, t));
    for (int i = 0; i < 1500; ++i) {
      w.Add({std::int16_t(i), std::int16_t(-i), 7});
      if (i == 1023) {
        EXPECT_EQ(std::filesystem::file_size(file), kRecordHeaderSize + 1024 * 6u);
      }
    }
    EXPECT_EQ(w.Buffered(), 476u);
  }  // the rest goes out when the writer ends
  const auto bytes = platform::ReadFileBytes(file);
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size(), kRecordHeaderSize + 1500 * 6u);
  const Bytes& h = *bytes;
  EXPECT_EQ(h[0x1FF], 0xFF);
  EXPECT_EQ(h[0x200], 2);
  EXPECT_EQ(h[0x201], 0);
  EXPECT_EQ(h[0x23F], 0);
  EXPECT_EQ(h[0x240], 0xFF);
  const RecorderClock c = RecorderClock::Decode(h.data() + 0x210);
  const RecorderClock want = RecorderClock::FromTime(t);
  EXPECT_EQ(c.year, want.year);
  EXPECT_EQ(c.day, want.day);
  EXPECT_EQ(c.monitoringHours, 0);
  EXPECT_EQ(platform::Cp1251ToUtf8(reinterpret_cast<const char*>(h.data() + 0x220)), kLiveRecordTitle);
  std::int16_t last[3];
  std::memcpy(last, h.data() + h.size() - 6, 6);
  EXPECT_EQ(last[0], 1499);
  EXPECT_EQ(last[1], -1499);

  KontrolEcgWriter none;  // a folder that does not exist: the writes go nowhere
  EXPECT_FALSE(none.Create(dir.Path() / "missing" / kLiveRecordFile, t));
  none.Add({1, 2, 3});
  none.Close();
}

TEST(LiveHeartRate, FollowsTheBeatsAndForgetsASilence) {
  struct Case {
    int rr;  // instants between beats
    int rate;
  };
  for (const Case c : {Case{320, 75}, Case{600, 40}, Case{160, 150}}) {
    CQrsMeter m;
    for (int i = 0; i < 400 * 10; ++i) {
      const int t = i % c.rr;
      const int v = t >= 50 && t < 56 ? 300 * (3 - std::abs(t - 53)) : 0;
      m.Process({std::int16_t(v), std::int16_t(v / 2), 0});
    }
    EXPECT_EQ(m.Rate(), c.rate) << c.rr;
    for (int i = 0; i < 400 * 4; ++i) m.Process({0, 0, 0});
    EXPECT_EQ(m.Rate(), 0);
  }
}

// The display filters follow the document's switches, and a narrower view
// restarts the sweep while a wider one keeps it.
TEST(LiveSweep, FiltersAndWidth) {
  simrecorder::SimRecorder r;
  r.state.liveSignal = {500, 500, 500};
  const Bytes stream = r.LiveBytes(0, 2000);
  LiveSweep sweep;
  sweep.Start({}, 0, 1000, 2500, {0, 0, 0});  // one column an instant
  sweep.Feed(stream);
  EXPECT_EQ(sweep.Current(), 999);  // the first instant's column is stored by the second
  EXPECT_TRUE(sweep.Wrapped());
  EXPECT_EQ(sweep.Columns()[900].hi[0], 500);
  sweep.SetFilters({1, 0, 0});  // baseline off the trace
  sweep.Feed(stream);
  EXPECT_LT(std::abs(sweep.Columns()[900].hi[0]), 5);
  sweep.SetFilters({1, 0, 1});  // filtered, but shown as recorded
  sweep.Feed(stream);
  EXPECT_EQ(sweep.Columns()[900].hi[0], 500);

  sweep.SetWidth(1200);
  EXPECT_EQ(sweep.Current(), 999);
  sweep.SetWidth(300);
  EXPECT_EQ(sweep.Current(), 0);
  EXPECT_FALSE(sweep.Wrapped());
  EXPECT_EQ(sweep.Columns().size(), 300u);
}

}  // namespace
