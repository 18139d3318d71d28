/*
 * Frames a command for the monitor and takes a reply apart again, both by the same packet layout.
 * BuildDevicePacket writes a whole packet in one pass and sums the bytes from the start byte on.
 * PacketParser goes the other way, one byte per Feed call, with m_state moving from preamble to
 * checksum. Done and Error both stick until Reset.
 */
#include "volalink/device_packet.h"

namespace volalink {

std::size_t BuildDevicePacket(std::uint8_t type, std::span<const std::uint8_t> payload,
                              std::span<std::uint8_t> out) {
  const std::size_t total = PacketSize(payload.size());
  const std::size_t n = payload.size() + 1;
  // N is a 16-bit field, so 65534 payload bytes are the most that fit. Both checks come before the
  // first write, so a refused packet leaves `out` untouched.
  if (n > 0xFFFF || out.size() < total) return 0;
  std::size_t i = 0;
  for (std::size_t k = 0; k < kPreambleLength; ++k) out[i++] = PACKET_PREAMBLE_BYTE;
  for (std::size_t k = 0; k < kSyncLength; ++k) out[i++] = PACKET_SYNC_BYTE;
  std::uint8_t sum;
  if (payload.size() <= kMaxShortPayload) {
    // The sum begins here, so preamble and sync stay out of it. For type 0x0F and no payload it
    // runs 0x33, 0x34, 0x43.
    out[i++] = sum = PACKET_START_BYTE;
    out[i++] = std::uint8_t(n);
    sum = AddWithCarry(sum, std::uint8_t(n));
  } else {
    out[i++] = sum = PACKET_START_BYTE_LONG;
    out[i++] = std::uint8_t(n);
    out[i++] = std::uint8_t(n >> 8);
    sum = AddWithCarry(AddWithCarry(sum, std::uint8_t(n)), std::uint8_t(n >> 8));
  }
  out[i++] = type;
  sum = AddWithCarry(sum, type);
  for (std::uint8_t b : payload) {
    out[i++] = b;
    sum = AddWithCarry(sum, b);
  }
  out[i++] = sum;
  return i;
}

void PacketParser::Reset() {
  m_state = 0;
  m_counter = 3;
  m_length = m_remaining = m_pos = 0;
  m_sum = 0;
  m_long = false;
  m_error = "";
}

PacketParser::Status PacketParser::Fail(const char* text) {
  m_error = text;
  m_state = -1;
  return Status::Error;
}

PacketParser::Status PacketParser::Feed(std::uint8_t byte) {
  const std::size_t size = m_buffer.size();
  switch (m_state) {
    case 0:  // preamble: three 0x55 in a row
      if (byte == PACKET_PREAMBLE_BYTE) {
        if (--m_counter == 0) {
          m_state = 1;
          // Three preamble bytes are enough to get here. Up to eleven other bytes, such as the
          // seven 0x55 still to come, may pass before the sync; a twelfth fails.
          m_counter = 12;
        }
      } else {
        m_counter = 3;
      }
      return Status::NeedMore;
    case 1:  // sync
      if (byte == PACKET_SYNC_BYTE) {
        m_state = 2;
        m_counter = 6;
      } else if (--m_counter == 0) {
        return Fail("Error: PACKET_SYNC_BYTE not found.");
      }
      return Status::NeedMore;
    case 2:  // start byte
      if (byte == PACKET_START_BYTE || byte == PACKET_START_BYTE_LONG) {
        m_sum = byte;
        m_long = byte == PACKET_START_BYTE_LONG;
        m_state = m_long ? 4 : 3;
        m_pos = 0;
      } else if (--m_counter == 0) {
        return Fail("Error: PACKET_START_BYTE not found.");
      }
      return Status::NeedMore;
    case 3:  // short length
      if (byte == 0) return Fail("Error: packet length == 0.");
      // The buffer also holds N and the checksum, so 20 bytes take N up to 18. Testing size < 2
      // first keeps size - 2 from wrapping round.
      if (size < 2 || byte > size - 2) return Fail("Error: packet length too big.");
      m_sum = AddWithCarry(m_sum, byte);
      m_buffer[m_pos++] = byte;
      m_length = m_remaining = byte;
      m_state = 5;
      return Status::NeedMore;
    case 4:  // long length, low byte first
      m_sum = AddWithCarry(m_sum, byte);
      if (m_pos == 0) {
        if (size < 4) return Fail("Error: packet length too big.");
        m_buffer[m_pos++] = 0;
        m_buffer[m_pos++] = byte;
        m_lengthLow = byte;
        return Status::NeedMore;
      } else {
        // Low 0x2C and high 0x01 give 300, which needs a 304-byte buffer.
        const std::size_t n = m_lengthLow | (std::size_t(byte) << 8);
        if (n == 0) return Fail("Error: packet length == 0.");
        if (n > size - 4) return Fail("Error: packet length too big.");
        m_buffer[m_pos++] = byte;
        m_length = m_remaining = n;
        m_state = 5;
        return Status::NeedMore;
      }
    case 5:  // type and payload
      m_sum = AddWithCarry(m_sum, byte);
      m_buffer[m_pos++] = byte;
      // m_remaining starts at N, which the length states refuse when 0, so the decrement cannot
      // wrap.
      if (--m_remaining == 0) m_state = 6;
      return Status::NeedMore;
    case 6:  // checksum
      if (byte != m_sum) return Fail("Error: bad packet checksum.");
      m_buffer[m_pos++] = byte;
      m_state = 7;
      return Status::Done;
    default:
      return m_state == 7 ? Status::Done : Status::Error;
  }
}

}  // namespace volalink
