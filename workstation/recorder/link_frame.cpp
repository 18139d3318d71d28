/*
 * Builds request frames, recognises incoming ones byte by byte, and computes the bulk-transfer
 * CRC. ParsePacket keeps its whole progress in LinkRx, so a frame may arrive split over several
 * reads; its content should be used before the next byte is fed.
 */
#include "workstation/recorder/link_frame.h"

#include <algorithm>

std::vector<std::uint8_t> BuildLinkFrame(std::uint8_t command, std::span<const std::uint8_t> payload) {
  const std::size_t n = std::min(payload.size(), kMaxSentPayload);
  std::vector<std::uint8_t> f(kFrameHeaderSize + n + 1);
  f[0] = kFrameStart;
  f[1] = kFrameTypeRequest;
  f[2] = command;
  f[3] = static_cast<std::uint8_t>(n);
  f[4] = 0;
  // Command 0x10 without payload gives 0x52 + 0x10 + 0 + 0 = 0x62; larger sums wrap to 8 bits.
  f[5] = static_cast<std::uint8_t>(f[1] + f[2] + f[3] + f[4]);
  std::copy_n(payload.begin(), n, f.begin() + kFrameHeaderSize);
  f.back() = kFrameEnd;
  return f;
}

namespace {
bool AcceptedType(std::uint8_t t) { return t == 'R' || t == 'B' || t == 'C' || t == 'i'; }
}  // namespace

int ParsePacket(std::uint8_t byte, LinkRx& rx) {
  switch (rx.state) {
    case 0:
      if (byte != kFrameStart) return 0;
      rx.sum = 0;
      rx.nHeader = 1;
      rx.header[0] = byte;
      rx.remaining = 5;
      rx.state = 1;
      return 0;
    case 1: {
      if (rx.nHeader == 1 && !AcceptedType(byte)) rx.state = 0;
      rx.header[rx.nHeader & 7] = byte;
      ++rx.nHeader;
      // nHeader is already advanced, so this adds bytes 1..4 and leaves out the check byte at
      // index 5.
      if (rx.nHeader < 6) rx.sum = static_cast<std::uint8_t>(rx.sum + byte);
      if (rx.state == 0) return 0;
      if (--rx.remaining == 0) {
        rx.nPayload = 0;
        rx.remaining = static_cast<std::uint16_t>(rx.header[3] | (rx.header[4] << 8));
        // An empty payload goes straight to the end byte; state 2 would decrement remaining from 0
        // and wrap.
        rx.state = rx.remaining == 0 ? 3 : 2;
        if (rx.header[5] != rx.sum) rx.state = 0;
      }
      return 0;
    }
    case 2:
      // Bytes beyond the kept 1024 are still counted, so the end byte is looked for in the right
      // place.
      if (rx.nPayload < kKeptPayload) rx.payload[rx.nPayload++] = byte;
      if (--rx.remaining == 0) rx.state = 3;
      return 0;
    case 3:
      rx.state = 0;
      rx.remaining = 0;
      return byte == kFrameEnd ? 1 : 0;
    default:
      rx.state = 0;
      rx.remaining = 0;
      return 0;
  }
}

void ResetParser(LinkRx& rx) {
  rx.state = 0xFF;
  ParsePacket(0x00, rx);
}

namespace {
constexpr std::array<std::uint16_t, 256> MakeCrcTable() {
  std::array<std::uint16_t, 256> t{};
  for (unsigned i = 0; i < 256; ++i) {
    std::uint16_t c = static_cast<std::uint16_t>(i << 8);
    for (int b = 0; b < 8; ++b) c = static_cast<std::uint16_t>((c & 0x8000) ? (c << 1) ^ 0x1021 : c << 1);
    t[i] = c;
  }
  return t;
}
constexpr std::array<std::uint16_t, 256> kCrcTable = MakeCrcTable();
}  // namespace

std::uint16_t Crc16(std::span<const std::uint8_t> bytes) {
  std::uint16_t crc = 0xFFFF;
  // The byte leaving the top of the register, XORed with the input, selects the table entry. Empty
  // input returns 0xFFFF.
  for (std::uint8_t b : bytes) crc = static_cast<std::uint16_t>((crc << 8) ^ kCrcTable[((crc >> 8) ^ b) & 0xFF]);
  return crc;
}
