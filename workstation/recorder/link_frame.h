#pragma once
// The antenna link's frame, its byte-wise parser and the CRC of the bulk
// transfers.
//
// LinkFrame (multi-byte fields little-endian):
//   0      0x02 start byte
//   1      type: 'R' in every frame the workstation sends; 'R', 'B', 'C'
//          and 'i' are accepted from the other side
//   2      command code
//   3..4   payload length n (u16)
//   5      check byte: 8-bit sum of bytes 1..4 (the payload is not checked)
//   6..    n payload bytes
//   6+n    0x03 end byte
// Sent frames carry at most 255 payload bytes; received frames are parsed to
// any length, of which the first 1024 payload bytes are kept.
//
// CRC-16/CCITT-FALSE (polynomial 0x1021, initial 0xFFFF, not reflected, no
// final XOR) protects the ECG chunks (stored low byte first) and the
// blood-pressure blocks (stored high byte first).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr std::uint8_t kFrameStart = 0x02;
inline constexpr std::uint8_t kFrameEnd = 0x03;
inline constexpr std::uint8_t kFrameTypeRequest = 'R';
inline constexpr std::size_t kFrameHeaderSize = 6;
inline constexpr std::size_t kMaxSentPayload = 255;
inline constexpr std::size_t kKeptPayload = 1024;

// The frame of a request of type 'R': 7 + payload.size() bytes. A payload
// longer than 255 bytes is cut to 255 (the sender uses the low length byte
// only).
std::vector<std::uint8_t> BuildLinkFrame(std::uint8_t command, std::span<const std::uint8_t> payload);

// The receive state of ParsePacket (one per link).
struct LinkRx {
  std::array<std::uint8_t, kKeptPayload> payload{};  // payload of the last frame
  std::array<std::uint8_t, 8> header{};              // start, type, command, len lo, len hi, sum
  std::uint16_t nPayload = 0;                        // payload bytes stored
  std::uint8_t state = 0;                            // 0 start, 1 header, 2 payload, 3 end; 0xFF reset
  std::uint8_t sum = 0;
  std::uint16_t nHeader = 0;
  std::uint16_t remaining = 0;

  std::uint8_t Type() const { return header[1]; }
  std::uint8_t Command() const { return header[2]; }
  // The length the frame announced (its payload may have been longer than
  // what was kept).
  std::size_t Length() const { return header[3] | (std::size_t(header[4]) << 8); }
  std::span<const std::uint8_t> Payload() const { return {payload.data(), nPayload}; }
};

// Feeds one byte; 1 exactly when this byte completed a well-formed frame.
int ParsePacket(std::uint8_t byte, LinkRx& rx);

// The reset idiom: state 0xFF, then one byte 0x00 through the parser, which
// leaves it waiting for a start byte.
void ResetParser(LinkRx& rx);

std::uint16_t Crc16(std::span<const std::uint8_t> bytes);
