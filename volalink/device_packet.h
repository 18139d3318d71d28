#pragma once
// The framed packet of the monitors, `DevicePacket` (bytes in order):
//
//   10 x 0x55            preamble
//    3 x 0xF0            sync (PACKET_SYNC_BYTE)
//   0x33 | 0xCC          start (PACKET_START_BYTE): short | long form
//   u8 N | u16 N (LE)    N = payload length + 1 (the type byte counts);
//                        short form up to 254 payload bytes, long from 255
//   type                 command or reply code
//   N - 1 bytes          payload
//   checksum             8-bit sum with end-around carry over start,
//                        length, type and payload
//
// A whole packet is payload + 17 (short) or payload + 18 (long) bytes.
// PacketParser reads replies byte by byte into a caller's buffer, which then
// holds N, type, payload, checksum (short form) or 0, N low, N high, type,
// payload, checksum (long form).

#include <cstddef>
#include <cstdint>
#include <span>

namespace volalink {

constexpr std::uint8_t PACKET_PREAMBLE_BYTE = 0x55;
constexpr std::uint8_t PACKET_SYNC_BYTE = 0xF0;
constexpr std::uint8_t PACKET_START_BYTE = 0x33;       // short form
constexpr std::uint8_t PACKET_START_BYTE_LONG = 0xCC;  // long form
constexpr std::size_t kPreambleLength = 10;
constexpr std::size_t kSyncLength = 3;
constexpr std::size_t kMaxShortPayload = 254;

// sum + byte, folding a carry out of eight bits back in.
constexpr std::uint8_t AddWithCarry(std::uint8_t sum, std::uint8_t byte) {
  unsigned s = unsigned(sum) + byte;
  if (s > 255) s = (s & 0xFF) + 1;
  return std::uint8_t(s);
}

// Bytes of the packet that carries `payloadLength` payload bytes.
constexpr std::size_t PacketSize(std::size_t payloadLength) {
  return payloadLength + (payloadLength > kMaxShortPayload ? 18 : 17);
}

// Writes the packet into `out`; returns its length, or 0 when `out` is too
// small or the payload does not fit the long form.
std::size_t BuildDevicePacket(std::uint8_t type, std::span<const std::uint8_t> payload,
                              std::span<std::uint8_t> out);

// The byte-wise receive state machine. Feed it bytes until it reports Done
// or Error; Reset() starts the next packet.
class PacketParser {
 public:
  enum class Status { NeedMore, Done, Error };

  // `buffer` receives the packet from its length field on (see above).
  explicit PacketParser(std::span<std::uint8_t> buffer) : m_buffer(buffer) { Reset(); }

  void Reset();
  Status Feed(std::uint8_t byte);

  // The English text of the last error ("Error: bad packet checksum.").
  const char* ErrorText() const { return m_error; }
  bool LongForm() const { return m_long; }
  // N: type plus payload length.
  std::size_t BodyLength() const { return m_length; }
  // Type and payload inside the buffer (valid after Done).
  std::span<const std::uint8_t> Body() const {
    return std::span<const std::uint8_t>(m_buffer).subspan(m_long ? 3 : 1, m_length);
  }

 private:
  Status Fail(const char* text);
  std::span<std::uint8_t> m_buffer;
  int m_state = 0;
  int m_counter = 3;
  std::size_t m_length = 0;
  std::size_t m_remaining = 0;
  std::size_t m_pos = 0;
  std::uint8_t m_sum = 0;
  std::uint8_t m_lengthLow = 0;
  bool m_long = false;
  const char* m_error = "";
};

}  // namespace volalink
