/*
 * Turns changes on the modem lines into bytes, and bytes into requests and replies. SetBreak()
 * shifts one bit in and one out on each rising edge, and every eighth bit calls OnByte(), whose
 * state machine collects a request, asks the model and plays back the reply. The byte left in
 * m_out goes out during the next eight edges, which makes the output lag by one byte.
 */
#include "tools/simmonitor/spi_device.h"

#include "volalink/device_packet.h"

namespace simmonitor {

bool SpiMonitorDevice::SetRts(bool on) {
  if (on && !m_rts) {
    // Selecting the device restarts the bit count only; m_state and m_out survive, so an exchange
    // may span several selections.
    m_bit = 0;
    m_in = 0;
  }
  m_rts = on;
  return true;
}

bool SpiMonitorDevice::SetBreak(bool on) {
  const bool rising = on && !m_break;
  m_break = on;
  if (!rising || !m_rts) return true;
  // Highest bit first in both directions, with inverted levels: DTR off reads as 1, and a 1 going
  // out clears CTS.
  m_in = std::uint8_t((m_in << 1) | (m_dtr ? 0 : 1));
  m_cts = ((m_out >> (7 - m_bit)) & 1) == 0;
  if (++m_bit == 8) {
    m_bit = 0;
    OnByte(m_in);
    m_in = 0;
  }
  return true;
}

void SpiMonitorDevice::OnByte(std::uint8_t in) {
  m_received.push_back(in);
  // A bad echo spoils the bytes of a request only, not the handshakes.
  const bool inRequest = m_state == State::Length || m_state == State::Body ||
                         (m_state == State::Idle && in == volalink::PACKET_START_BYTE);
  std::uint8_t next = std::uint8_t(m_badEcho && inRequest ? in + 1 : in);
  switch (m_state) {
    case State::Idle:
      if (in == volalink::PACKET_START_BYTE) {
        m_request.assign(1, in);
        m_state = State::Length;
      }
      break;
    case State::Length:
      m_request.push_back(in);
      // One byte follows the counted ones, so a length of 3 means four more to collect.
      m_remaining = std::size_t(in) + 1;
      m_state = in == 0 ? State::Idle : State::Body;
      break;
    case State::Body:
      m_request.push_back(in);
      if (--m_remaining == 0) {
        // The request as a whole packet, checked by the packet parser.
        std::vector<std::uint8_t> packet(volalink::kPreambleLength, volalink::PACKET_PREAMBLE_BYTE);
        // The request arrived from its start byte on; the parser needs the preamble and sync in
        // front.
        packet.insert(packet.end(), volalink::kSyncLength, volalink::PACKET_SYNC_BYTE);
        packet.insert(packet.end(), m_request.begin(), m_request.end());
        std::vector<std::uint8_t> buffer(1100);
        volalink::PacketParser parser(buffer);
        auto status = volalink::PacketParser::Status::NeedMore;
        for (std::uint8_t b : packet) status = parser.Feed(b);
        m_reply.clear();
        if (status == volalink::PacketParser::Status::Done) {
          const auto body = parser.Body();
          auto reply = m_model.Handle(body[0], body.subspan(1));
          if (reply && reply->payload.size() > volalink::kMaxShortPayload)
            reply = Reply{volalink::reply::kFailed, {}};  // only the short form goes over this link
          if (reply) {
            std::vector<std::uint8_t> out(volalink::PacketSize(reply->payload.size()));
            out.resize(volalink::BuildDevicePacket(reply->type, reply->payload, out));
            m_reply.assign(out.begin() + std::ptrdiff_t(volalink::kPreambleLength + volalink::kSyncLength), out.end());
          }
        }
        m_state = State::Trailing;
      }
      break;
    case State::Trailing:
      // This transfer still carried the echo of the request's last byte; the reply's first byte
      // goes out with the next.
      if (!m_reply.empty()) {
        next = m_reply[0];
        m_replyPos = 1;
        m_state = State::Replying;
      } else {
        m_state = State::Idle;
      }
      break;
    case State::Replying:
      if (m_replyPos < m_reply.size()) {
        next = m_reply[m_replyPos++];
      } else {
        m_state = State::Idle;
      }
      break;
  }
  m_out = next;
}

}  // namespace simmonitor
