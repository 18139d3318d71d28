/*
 * Checks the message sink that stands between threads and one handler. Send runs the handler at
 * once and returns its result; Post only queues, and queued messages run in order when some thread
 * calls DispatchPosted, which returns how many it ran. The tests also cover re-entry from the
 * handler, posting from several threads and a sink without a handler.
 */
#include "platform/messages.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using platform::QueuedMessageSink;
using platform::WindowMessage;

namespace {

WindowMessage Msg(std::uint32_t code, std::int64_t w = 0) {
  WindowMessage m;
  m.code = code;
  m.wParam = w;
  return m;
}

TEST(MessagesTest, SendIsSynchronousAndPostWaitsForDispatchInOrder) {
  std::vector<std::uint32_t> seen;
  QueuedMessageSink sink([&](const WindowMessage& m) {
    seen.push_back(m.code);
    return m.wParam * 2;
  });
  // The handler doubles wParam, so 21 comes back as 42.
  EXPECT_EQ(sink.Send(Msg(platform::WM_USER + 1, 21)), 42);
  sink.Post(Msg(platform::WM_USER + 2));
  sink.Post(Msg(platform::WM_USER + 3));
  EXPECT_EQ(seen, std::vector<std::uint32_t>{platform::WM_USER + 1});
  EXPECT_EQ(sink.PendingCount(), 2u);
  EXPECT_EQ(sink.DispatchPosted(), 2u);
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{0x401, 0x402, 0x403}));
  EXPECT_EQ(sink.PendingCount(), 0u);
  EXPECT_EQ(sink.DispatchPosted(), 0u);
}

TEST(MessagesTest, PayloadIsAnOwnedCopy) {
  std::string received;
  QueuedMessageSink sink([&](const WindowMessage& m) {
    received = std::any_cast<std::string>(m.payload);
    return 0;
  });
  {
    std::string text = "beats 1..10";
    WindowMessage m = Msg(0x500);
    m.payload = text;
    sink.Post(std::move(m));
    // The payload holds its own copy of the string, so changing or destroying the source before
    // dispatch has no effect.
    text = "changed";
  }
  sink.DispatchPosted();
  EXPECT_EQ(received, "beats 1..10");
}

TEST(MessagesTest, HandlerMayReenterTheSink) {
  QueuedMessageSink sink;
  int sends = 0;
  // The return type is spelled out because the two return statements have different types, and
  // deduction would fail.
  sink.SetHandler([&](const WindowMessage& m) -> std::int64_t {
    ++sends;
    if (m.code == 1) {
      sink.Post(Msg(2));               // runs on the next dispatch, not this one
      return sink.Send(Msg(3)) + 1;    // nested send, no deadlock
    }
    return 10;
  });
  sink.Post(Msg(1));
  // Only message 1 runs here, with message 3 nested inside it, hence two handler calls. Message 2
  // was posted during the dispatch and stays pending.
  EXPECT_EQ(sink.DispatchPosted(), 1u);
  EXPECT_EQ(sends, 2);
  EXPECT_EQ(sink.PendingCount(), 1u);
  EXPECT_EQ(sink.DispatchPosted(), 1u);
  EXPECT_EQ(sends, 3);
}

TEST(MessagesTest, PostsFromManyThreadsAreAllDelivered) {
  std::int64_t sum = 0;
  QueuedMessageSink sink([&](const WindowMessage& m) {
    // No lock is needed: posted messages run on the thread that dispatches, which is the test's
    // own.
    sum += m.wParam;
    return 0;
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&sink] {
      for (int i = 1; i <= 1000; ++i) sink.Post(Msg(0x401, i));
    });
  }
  std::size_t ran = 0;
  while (ran < 4000) ran += sink.DispatchPosted();
  for (auto& t : threads) t.join();
  EXPECT_EQ(ran, 4000u);
  // Each thread posts 1 to 1000, which adds up to 500500.
  EXPECT_EQ(sum, 4 * 500500);
}

TEST(MessagesTest, WithoutHandlerSendReturnsZeroAndPostsAreDropped) {
  QueuedMessageSink sink;
  EXPECT_EQ(sink.Send(Msg(1)), 0);
  sink.Post(Msg(1));
  // A message without a handler still counts as dispatched, so it does not pile up in the queue.
  EXPECT_EQ(sink.DispatchPosted(), 1u);
  EXPECT_EQ(sink.PendingCount(), 0u);
}

}  // namespace
