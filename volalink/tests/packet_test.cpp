// DevicePacket framing, checksum and the receive state machine, read
// through interface_external as replies arrive.

#include <gtest/gtest.h>

#include <numeric>

#include "volalink/device_packet.h"
#include "volalink/tests/scripted_transport.h"

namespace volalink {
namespace {

using testing::ScriptedTransport;
using Bytes = std::vector<std::uint8_t>;

Bytes Packet(std::uint8_t type, const Bytes& payload) {
  Bytes p(PacketSize(payload.size()));
  p.resize(BuildDevicePacket(type, payload, p));
  return p;
}

Bytes Ramp(std::size_t n) {
  Bytes b(n);
  std::iota(b.begin(), b.end(), std::uint8_t(7));
  return b;
}

TEST(DevicePacket, ChecksumFoldsTheCarry) {
  // 0x33 + 0xF0 = 0x123 -> 0x24, + 0x20 = 0x44.
  EXPECT_EQ(AddWithCarry(AddWithCarry(0x33, 0xF0), 0x20), 0x44);
  const Bytes p = Packet(0x20, Ramp(0xEF));  // N = 0xF0
  EXPECT_EQ(p[13], 0x33);
  EXPECT_EQ(p[14], 0xF0);
  std::uint8_t sum = 0x44;
  for (std::size_t i = 0; i < 0xEF; ++i) sum = AddWithCarry(sum, p[16 + i]);
  EXPECT_EQ(p.back(), sum);
}

TEST(DevicePacket, ShortFormUpTo254PayloadBytesLongFormFrom255) {
  const Bytes s = Packet(1, Bytes(254, 0));
  ASSERT_EQ(s.size(), 254u + 17);
  EXPECT_EQ(s[13], PACKET_START_BYTE);
  EXPECT_EQ(s[14], 255);
  const Bytes l = Packet(1, Bytes(255, 0));
  ASSERT_EQ(l.size(), 255u + 18);
  EXPECT_EQ(l[13], PACKET_START_BYTE_LONG);
  EXPECT_EQ(l[14], 0x00);
  EXPECT_EQ(l[15], 0x01);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(l[i], 0x55);
  for (std::size_t i = 10; i < 13; ++i) EXPECT_EQ(l[i], 0xF0);
}

// Every size across both forms, delivered whole, byte by byte and in odd
// pieces, gives the same body in the reply buffer.
TEST(DevicePacket, RepliesParseTheSameHoweverTheyArrive) {
  for (std::size_t size : {0u, 1u, 50u, 254u, 255u, 1000u}) {
    for (std::size_t piece : {0u, 1u, 7u, 300u}) {
      ScriptedTransport t;
      const Bytes payload = Ramp(size);
      t.Reply(0x2A, payload, piece);
      std::uint8_t buffer[1100];
      ASSERT_EQ(t.ReceivePacket(buffer, sizeof buffer), 0) << size << " in pieces of " << piece;
      const bool longForm = size > 254;
      const std::size_t at = longForm ? 3 : 1;
      if (longForm) {
        EXPECT_EQ(buffer[0], 0);
      }
      EXPECT_EQ(buffer[at], 0x2A);
      EXPECT_TRUE(std::equal(payload.begin(), payload.end(), buffer + at + 1));
    }
  }
}

TEST(DevicePacket, PreambleCountRestartsOnAnyOtherByte) {
  ScriptedTransport t;
  Bytes noise = {0x55, 0x55, 0x12, 0x55, 0x55};
  Bytes p = Packet(0x16, {0x86, 0x0B});
  noise.insert(noise.end(), p.begin() + 7, p.end());  // three 0x55 only after the 0x12
  t.Deliver(noise);
  std::uint8_t buffer[64];
  EXPECT_EQ(t.ReceivePacket(buffer, sizeof buffer), 0);
  EXPECT_EQ(buffer[1], 0x16);
}

TEST(DevicePacket, MalformedRepliesGiveCode13WithTheirText) {
  const Bytes good = Packet(0x16, {1, 2});
  auto with = [&](std::size_t at, std::uint8_t v) {
    Bytes b = good;
    b[at] = v;
    return b;
  };
  Bytes lateSync = {0x55, 0x55, 0x55};
  lateSync.insert(lateSync.end(), 12, 0x55);  // the first 0xF0 comes 13 bytes on
  lateSync.push_back(0xF0);
  Bytes longTooBig = Packet(1, Bytes(300, 0));
  struct Case {
    Bytes bytes;
    int bufferSize;
    const char* text;
  } cases[] = {
      {lateSync, 64, "Error: PACKET_SYNC_BYTE not found."},
      {with(13, 0x34), 64, "Error: PACKET_START_BYTE not found."},
      {with(14, 0), 64, "Error: packet length == 0."},
      {good, 4, "Error: packet length too big."},  // N = 3 needs N + 2 = 5 bytes
      {longTooBig, 303, "Error: packet length too big."},  // N = 301 needs N + 4 = 305
      {with(good.size() - 1, std::uint8_t(good.back() + 1)), 64, "Error: bad packet checksum."},
  };
  for (const Case& c : cases) {
    ScriptedTransport t;
    t.Deliver(c.bytes);
    std::vector<std::uint8_t> buffer(std::size_t(c.bufferSize));
    EXPECT_EQ(t.ReceivePacket(buffer.data(), c.bufferSize), tx::kMalformedReply) << c.text;
    EXPECT_EQ(t.LastErrorText(), c.text);
  }
}

TEST(DevicePacket, ShortLengthLimitIsBufferSizeMinusTwo) {
  ScriptedTransport t;
  t.Reply(0x01, Bytes(3, 9));  // N = 4, whole packet body 6 bytes
  std::uint8_t buffer[6];
  EXPECT_EQ(t.ReceivePacket(buffer, sizeof buffer), 0);
}

}  // namespace
}  // namespace volalink
