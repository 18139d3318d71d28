// Transact's attempts, reconnection and statistics; the payload
// negotiation; the link test.

#include <gtest/gtest.h>

#include "volalink/tests/scripted_transport.h"

namespace volalink {
namespace {

using testing::ScriptedTransport;
using Bytes = std::vector<std::uint8_t>;

TEST(Transact, RetriesUpToFiveAttemptsAndCountsThem) {
  ScriptedTransport t;
  t.FailWith(tx::kReceiveTimeout);
  t.FailWith(tx::kMalformedReply);
  t.Reply(0x16, {0x86, 0x0B});
  std::uint8_t reply[32];
  ASSERT_EQ(t.Transact(nullptr, 0, 0x32, reply, sizeof reply), 0);
  EXPECT_EQ(t.sent.size(), 3u);
  EXPECT_EQ(t.Stats().packetsSent, 3);
  EXPECT_EQ(t.Stats().retries, 2);
  EXPECT_EQ(t.Stats().goodReplies, 1);
  EXPECT_EQ(t.Stats().replyBytes, 3);

  ScriptedTransport silent;
  EXPECT_EQ(silent.Transact(nullptr, 0, 0x32, reply, sizeof reply), tx::kReceiveTimeout);
  EXPECT_EQ(silent.sent.size(), 5u);
}

TEST(Transact, FatalReceiveAndPeerCloseEndAtOnce) {
  for (int code : {tx::kReceiveFatal, tx::kClosedByPeer}) {
    ScriptedTransport t;
    t.FailWith(code);
    t.Reply(0x16, {1, 2});
    std::uint8_t reply[32];
    EXPECT_EQ(t.Transact(nullptr, 0, 0x32, reply, sizeof reply), code);
    EXPECT_EQ(t.sent.size(), 1u);
  }
}

TEST(Transact, ResetLinkIsReconnectedAndTheReplyAwaitedWithoutResending) {
  ScriptedTransport t;
  t.FailWith(tx::kConnectionReset);
  t.Reply(0x16, {1, 2});
  std::uint8_t reply[32];
  EXPECT_EQ(t.Transact(nullptr, 0, 0x32, reply, sizeof reply), 0);
  EXPECT_EQ(t.sent.size(), 1u);
  EXPECT_EQ(t.connects, 1);
  EXPECT_EQ(t.Stats().reconnections, 1);

  ScriptedTransport gone;
  gone.FailWith(tx::kConnectionAborted);
  gone.connectResult = tx::kConnect;
  EXPECT_EQ(gone.Transact(nullptr, 0, 0x32, reply, sizeof reply), tx::kConnect);

  // A link that resets on every read still ends after five attempts.
  ScriptedTransport flapping;
  for (int i = 0; i < 10; ++i) flapping.FailWith(tx::kConnectionReset);
  EXPECT_EQ(flapping.Transact(nullptr, 0, 0x32, reply, sizeof reply), tx::kConnectionReset);
  EXPECT_EQ(flapping.connects, 5);
}

TEST(Transact, RefusesWhenClosedOrTooLong) {
  ScriptedTransport t;
  std::uint8_t reply[64];
  Bytes payload(50, 1);
  // The default maximum of 47 refuses a 50-byte link-test packet.
  EXPECT_EQ(t.Transact(payload.data(), 50, 0x0C, reply, sizeof reply), tx::kPacketTooLong);
  EXPECT_EQ(t.test_sequence(0x0C, 0x42, 3), tx::kPacketTooLong);
  EXPECT_TRUE(t.sent.empty());
  t.Close();
  EXPECT_EQ(t.Transact(nullptr, 0, 0x32, reply, sizeof reply), tx::kNotConnected);
}

TEST(QueryMaxPacketLen, WordThenByteThenDefaultClampedToTheBuffer) {
  struct Case {
    std::function<void(ScriptedTransport&)> script;
    int expected;
  } cases[] = {
      {[](ScriptedTransport& t) { t.Reply(0x48, {0x58, 0x02}); }, 600},
      {[](ScriptedTransport& t) { t.Reply(0x48, {0x88, 0x13}); }, interface_external::kMaxBufferedPayload},
      {[](ScriptedTransport& t) {
         t.Reply(0x12, {});
         t.Reply(0x46, {200});
       },
       200},
      {[](ScriptedTransport& t) {
         t.Reply(0x48, {0x10});  // too short to hold its u16
         t.Reply(0x46, {90});
       },
       90},
      {[](ScriptedTransport& t) {
         t.Reply(0x12, {});
         t.Reply(0x12, {});
       },
       47},
      {[](ScriptedTransport&) {}, 47},  // silent device
  };
  for (auto& c : cases) {
    ScriptedTransport t;
    c.script(t);
    EXPECT_EQ(t.QueryMaxPacketLen(), c.expected);
    EXPECT_EQ(t.MaxPayload(), c.expected);
  }
}

// A device that answers each link-test packet with what `answer` makes of
// the request payload.
void ScriptLinkTest(ScriptedTransport& t, int count, const std::function<Bytes(int, Bytes)>& answer,
                    std::uint8_t type = 0x42) {
  for (int i = 0; i < count; ++i) {
    Bytes request(50);
    for (int j = 0; j < 50; ++j) request[std::size_t(j)] = std::uint8_t(i + j);
    t.Reply(type, answer(i, request));
  }
}

TEST(TestSequence, CountsWrongTypeLengthAndContents) {
  ScriptedTransport good;
  good.SetMaxPayload(100);
  ScriptLinkTest(good, 30, [](int, Bytes r) { return Bytes(r.rbegin(), r.rend()); });
  EXPECT_EQ(good.test_sequence(0x0C, 0x42, 30), 0);
  EXPECT_EQ(good.Stats().wrongType + good.Stats().wrongLength + good.Stats().wrongContents, 0);
  EXPECT_EQ(good.Stats().goodReplies, 30);
  ASSERT_EQ(good.sent.size(), 30u);
  EXPECT_EQ(good.sent[29][16], 29);  // byte 0 of packet 29 is (29 + 0) mod 256

  ScriptedTransport bad;
  bad.SetMaxPayload(100);
  ScriptLinkTest(bad, 3, [](int i, Bytes r) {
    Bytes rev(r.rbegin(), r.rend());
    if (i == 1) rev.pop_back();  // wrong length
    if (i == 2) rev[10] ^= 1;    // wrong contents
    return rev;
  });
  ScriptLinkTest(bad, 1, [](int, Bytes r) { return r; }, 0x43);  // wrong type
  EXPECT_EQ(bad.test_sequence(0x0C, 0x42, 4), 0);
  EXPECT_EQ(bad.Stats().wrongLength, 1);
  EXPECT_EQ(bad.Stats().wrongContents, 1);
  EXPECT_EQ(bad.Stats().wrongType, 1);
}

}  // namespace
}  // namespace volalink
