// The frame builder against the antenna's byte strings, the parser on good,
// damaged and oversized frames, and the CRC.

#include <gtest/gtest.h>

#include <string>

#include "workstation/recorder/link_frame.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The sixth byte is the sum of the four before it, kept to eight bits. In the first case 0x52 +
// 0x00 + 0x03 + 0x00 gives 0x55; the payload does not enter into it.
TEST(LinkFrame, RequestsAreTheAntennasByteStrings) {
  const Bytes addr = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
  struct Case {
    std::uint8_t cmd;
    Bytes payload, expected;
  } cases[] = {
      {0x00, {0x0A, 0x00, 0x00}, {0x02, 0x52, 0x00, 0x03, 0x00, 0x55, 0x0A, 0x00, 0x00, 0x03}},
      {0x0A, {0x01, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0x01},
       {0x02, 0x52, 0x0A, 0x08, 0x00, 0x64, 0x01, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0x01, 0x03}},
      {0x11, {0x01}, {0x02, 0x52, 0x11, 0x01, 0x00, 0x64, 0x01, 0x03}},
      {0x0D, {0x01}, {0x02, 0x52, 0x0D, 0x01, 0x00, 0x60, 0x01, 0x03}},
      {0x02, addr, {0x02, 0x52, 0x02, 0x06, 0x00, 0x5A, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0x03}},
      {0x13, {}, {0x02, 0x52, 0x13, 0x00, 0x00, 0x65, 0x03}},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildLinkFrame(c.cmd, c.payload), c.expected) << int(c.cmd);
  // The sender places the end byte by the low length byte: 255 at most.
  EXPECT_EQ(BuildLinkFrame(44, Bytes(300, 1)).size(), 7u + 255u);
}

// Feeds `bytes` and returns the indices at which a frame completed.
std::vector<std::size_t> Completions(const Bytes& bytes, LinkRx& rx) {
  // Indices count from the start of `bytes`, while the parser state lives in the caller's `rx` and
  // carries over from whatever was fed to it before.
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (ParsePacket(bytes[i], rx)) at.push_back(i);
  return at;
}

Bytes Frame(std::uint8_t type, std::uint8_t cmd, const Bytes& payload) {
  // The length goes low byte first, and the zero holds the place of the check byte until the
  // header is filled in.
  Bytes f = {0x02, type, cmd, std::uint8_t(payload.size()), std::uint8_t(payload.size() >> 8), 0};
  // For Frame('B', 6, {1, 2}) this is 0x42 + 0x06 + 0x02 + 0x00 = 0x4A.
  f[5] = std::uint8_t(f[1] + f[2] + f[3] + f[4]);
  f.insert(f.end(), payload.begin(), payload.end());
  f.push_back(0x03);
  return f;
}

TEST(LinkFrame, ParserTakesGoodFramesDropsDamagedOnesAndResyncs) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::vector<std::size_t> completions;
  };
  Bytes badSum = Frame('B', 6, {1, 2});
  // One flipped bit turns 0x4A into 0x4B, so the header no longer adds up.
  badSum[5] ^= 1;
  Bytes badEnd = Frame('B', 6, {1, 2});
  badEnd.back() = 0x04;
  Bytes badType = Frame('X', 6, {1, 2});
  // Eight bytes long. Placed after a damaged frame, it must still complete at its own last byte:
  // behind the nine bytes of badSum that is index 9 + 8 - 1 = 16.
  const Bytes good = Frame('B', 8, {9});
  // The first argument is taken by value, so the named frames stay unchanged for the size() sums
  // in the table.
  const auto cat = [](Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"empty payload", Frame('C', 0x11, {}), {6}},
      {"noise before", cat({0x55, 0x03, 0xFF}, good), {3 + good.size() - 1}},
      {"bad check byte", cat(badSum, good), {badSum.size() + good.size() - 1}},
      {"bad end byte", cat(badEnd, good), {badEnd.size() + good.size() - 1}},
      {"bad type", cat(badType, good), {badType.size() + good.size() - 1}},
      {"each type", cat(cat(Frame('R', 1, {}), Frame('i', 1, {})), Frame('B', 1, {})), {6, 13, 20}},
  };
  for (const Case& c : cases) {
    LinkRx rx;
    EXPECT_EQ(Completions(c.bytes, rx), c.completions) << c.what;
  }
}

TEST(LinkFrame, LongPayloadKeepsItsFirst1024Bytes) {
  Bytes payload(1100);
  // Seven is odd, so the pattern runs through 256 different bytes before it repeats, and a payload
  // stored a few places off would not compare equal.
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = std::uint8_t(i * 7);
  LinkRx rx;
  const Bytes f = Frame('B', 44, payload);
  EXPECT_EQ(Completions(f, rx), std::vector<std::size_t>{f.size() - 1});
  // Only the stored part is capped. The length still reads 1100, and the frame completes at its
  // real end byte, index 1106.
  EXPECT_EQ(rx.nPayload, 1024);
  EXPECT_EQ(rx.Length(), 1100u);
  EXPECT_TRUE(std::equal(rx.payload.begin(), rx.payload.end(), payload.begin()));
  EXPECT_EQ(rx.Command(), 44);
}

TEST(LinkFrame, ResetConsumesTheNextByteUnexamined) {
  LinkRx rx;
  const Bytes f = Frame('B', 6, {1});
  // A reset in the middle of a frame: the byte after it is eaten, even a
  // start byte, and the rest of the frame is then ignored.
  for (int i = 0; i < 3; ++i) ParsePacket(f[static_cast<std::size_t>(i)], rx);
  rx.state = 0xFF;
  EXPECT_EQ(ParsePacket(0x02, rx), 0);
  EXPECT_EQ(rx.state, 0);
  // Unlike state 0xFF, this must leave the parser ready for a start byte: if the first 0x02 were
  // eaten, the whole frame would be lost.
  ResetParser(rx);
  EXPECT_EQ(Completions(f, rx), std::vector<std::size_t>{f.size() - 1});
}

TEST(Crc16, CcittFalse) {
  const std::string check = "123456789";
  EXPECT_EQ(Crc16(std::span(reinterpret_cast<const std::uint8_t*>(check.data()), check.size())), 0x29B1);
  EXPECT_EQ(Crc16({}), 0xFFFF);
  const Bytes zeros(512, 0);
  // The register starts at 0xFFFF, not zero, so even a run of zero bytes changes it and the number
  // of zeros matters.
  EXPECT_NE(Crc16(zeros), Crc16(Bytes(511, 0)));
}

}  // namespace
