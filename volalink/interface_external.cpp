/*
 * Runs the request and reply exchange with the monitor over the transport a subclass supplies
 * through Connect, Send and Receive. Transact builds a packet in m_txBuffer, sends it and lets
 * ReceivePacket feed the incoming chunks to a PacketParser, then resends, reconnects or gives up
 * by the error code. m_nLastError is shared by all these steps: Fail sets it, and some callers
 * read it in place of a return value. QueryMaxPacketLen needs an open link and sets the payload
 * limit that make_full_tx_packet enforces.
 */
#include "volalink/interface_external.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "volalink/device_packet.h"

namespace volalink {

std::string FormatCode(const char* format, int code) {
  char buf[256];
  std::snprintf(buf, sizeof buf, format, code);
  return buf;
}

int interface_external::Init(std::uint64_t, const std::string&, int minimumGapMs,
                             int receiveTimeoutMs, int transmitTimeoutMs, interface_dialog* sink,
                             bool logging, const std::string&) {
  m_nMinGap = minimumGapMs;
  m_nRxTimeout = receiveTimeoutMs;
  m_nTxTimeout = transmitTimeoutMs;
  m_pSink = sink;
  m_bLogging = logging && sink != nullptr;
  m_nState = kStateClosed;
  m_strDevice.clear();
  ClearError();
  m_stats = Statistics{};
  m_nTxLength = 0;
  m_nBytesLeft = 0;
  // Counts as a reception, so the first packet too keeps the minimum gap, measured from here.
  m_lastReception = std::chrono::steady_clock::now();
  return 0;
}

// Hands the code back so that a caller can record the error, log it and leave in one statement.
int interface_external::Fail(int code, std::string text) {
  m_nLastError = code;
  m_strLastError = std::move(text);
  ReportError();
  return code;
}

void interface_external::Log(const std::string& line) {
  if (m_bLogging && m_pSink) m_pSink->Log(line);
}

void interface_external::ReportError() {
  if (!m_bLogging) return;
  Log((m_nLastError == 0 ? std::string("No errors.") : m_strLastError) + "\n");
}

int interface_external::make_full_tx_packet(const std::uint8_t* payload, int length,
                                            std::uint8_t type) {
  // Catches a negative length before the cast to std::size_t would turn it into a huge one.
  if (length < 0 || length > m_nMaxPayload)
    return Fail(tx::kPacketTooLong, "ERROR in make_full_tx_packet(). Packet too long.");
  const std::size_t n = BuildDevicePacket(
      type, std::span<const std::uint8_t>(payload, std::size_t(length)), m_txBuffer);
  if (n == 0) return Fail(tx::kPacketTooLong, "ERROR in make_full_tx_packet(). Packet too long.");
  // The packet stays in m_txBuffer until the next build, so Transact can resend it as it is.
  m_nTxLength = int(n);
  m_nLastError = 0;
  return 0;
}

int interface_external::ReceivePacket(std::uint8_t* buffer, int size) {
  // Bytes that arrived after the previous packet belong to nothing now.
  m_nBytesLeft = 0;
  PacketParser parser(std::span<std::uint8_t>(buffer, std::size_t(std::max(size, 0))));
  for (;;) {
    if (m_nBytesLeft == 0) {
      int got = 0;
      m_nLastError = 0;
      // The outcome is read from m_nLastError and not from the return value, which is why it is
      // cleared just before.
      Receive(m_rxBuffer, kBufferSize, &got);
      if (m_nLastError != 0) return m_nLastError;
      if (got <= 0) return Fail(tx::kReceiveTimeout, "ERROR when receive data block. Nothing received.");
      m_nBytesLeft = std::min(got, kBufferSize);
      m_nRxPos = 0;
    }
    while (m_nBytesLeft > 0) {
      --m_nBytesLeft;
      // A packet may span several Receive calls, as the parser keeps its state while the outer
      // loop fetches more. Bytes after Done stay unread, and the next ReceivePacket drops them.
      switch (parser.Feed(m_rxBuffer[m_nRxPos++])) {
        case PacketParser::Status::NeedMore: break;
        case PacketParser::Status::Done: m_nLastError = 0; return 0;
        case PacketParser::Status::Error: return Fail(tx::kMalformedReply, parser.ErrorText());
      }
    }
  }
}

// `reply` gets N, type, payload and checksum, so a short reply needs replySize of at least N + 2.
// There are up to five attempts. After a timeout or a malformed reply the same packet goes out
// again; after a reset or abort the link is renewed and only the reply awaited; a fatal receive
// error or a closed peer ends the call at once.
int interface_external::Transact(const std::uint8_t* payload, int length, std::uint8_t type,
                                 std::uint8_t* reply, int replySize) {
  if (!IsConnected()) return Fail(tx::kNotConnected, "ERROR in Transact(). Not connected.");
  if (const int rc = make_full_tx_packet(payload, length, type); rc != 0) return rc;
  m_stats.payloadBytesSent += length;
  m_nLastError = 0;
  bool resend = true;
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (resend) {
      ++m_stats.packetsSent;
      // On the first send the error is still 0, so only repeated sends count as retries.
      if (m_nLastError != 0) ++m_stats.retries;
      if (m_nMinGap > 0) {
        const auto since = std::chrono::steady_clock::now() - m_lastReception;
        const auto gap = std::chrono::milliseconds(m_nMinGap);
        // With a gap of 50 ms and the last receive ended 20 ms ago, this waits 30 ms. Failed
        // receives count too.
        if (since < gap) std::this_thread::sleep_for(gap - since);
      }
      // The receive decides whether the attempt worked.
      Send(m_txBuffer, m_nTxLength);
    }
    resend = true;
    const int rc = ReceivePacket(reply, replySize);
    m_lastReception = std::chrono::steady_clock::now();
    if (rc == 0) {
      ++m_stats.goodReplies;
      // The short-form length byte; a long-form reply has 0 there.
      m_stats.replyBytes += reply[0];
      return 0;
    }
    if (rc == tx::kReceiveFatal || rc == tx::kClosedByPeer) return rc;
    if (rc == tx::kConnectionReset || rc == tx::kConnectionAborted) {
      ++m_stats.reconnections;
      // Connect finishes with ClearError, so the code of the reset is put back below; it is what
      // the caller gets when this was the fifth attempt.
      if (const int c = Connect(true); c != 0) return c;
      // Await the reply again without resending; the wait still uses up an
      // attempt, so a link that keeps resetting cannot hold the caller.
      m_nLastError = rc;
      resend = false;
    }
  }
  return m_nLastError;
}

int interface_external::QueryMaxPacketLen() {
  std::uint8_t reply[20];
  // Transact stands first so that `reply` is read only once it is filled. N counts the type byte,
  // so a two-byte value needs N >= 3: the bytes 03 48 2C 01 give 300 before the cap. A failed
  // exchange, another type or a zero value leads on to the one-byte query.
  if (Transact(nullptr, 0, 0x0F, reply, sizeof reply) == 0 && reply[1] == 0x48 && reply[0] >= 3) {
    const int value = reply[2] | (reply[3] << 8);
    if (value > 0) return m_nMaxPayload = std::min(value, kMaxBufferedPayload);
  }
  if (Transact(nullptr, 0, 0x0E, reply, sizeof reply) == 0 && reply[1] == 0x46 && reply[0] >= 2 &&
      reply[2] > 0) {
    return m_nMaxPayload = std::min<int>(reply[2], kMaxBufferedPayload);
  }
  return m_nMaxPayload = kDefaultMaxPayload;
}

// Sends up to `count` packets of 50 bytes and expects each payload back in reverse order. Wrong
// types, lengths and contents are counted in m_stats but leave m_nLastError alone, so the result
// tells only of failed exchanges.
int interface_external::test_sequence(std::uint8_t requestType, std::uint8_t expectedType,
                                       int count) {
  if (!IsConnected()) return Fail(tx::kNotConnected, "ERROR in test_sequence(). Not connected.");
  m_stats.wrongType = m_stats.wrongLength = m_stats.wrongContents = 0;
  const auto start = std::chrono::steady_clock::now();
  const int replyStart = m_stats.replyBytes;
  const int sentStart = m_stats.payloadBytesSent;
  for (int i = 0; i < count; ++i) {
    std::uint8_t request[50];
    for (int j = 0; j < 50; ++j) request[j] = std::uint8_t((i + j) % 256);
    // N, type, 50 payload bytes and checksum take 53 of these.
    std::uint8_t reply[54];
    if (Transact(request, 50, requestType, reply, sizeof reply) != 0) break;
    if (reply[1] != expectedType) {
      ++m_stats.wrongType;
      Log(FormatCode("ERROR in method 'test_sequence' : Wrong type ( %i ) packet received.\n", reply[1]));
    } else if (reply[0] != 51) {
      ++m_stats.wrongLength;
      Log(FormatCode("ERROR in method 'test_sequence' : Wrong length ( %i bytes ) packet received.\n",
                 reply[0]));
    } else {
      for (int m = 0; m < 50; ++m) {
        // For i = 0 the request runs from 0 to 49, so the reply has to run from 49 to 0. The first
        // mismatch ends the loop, so a packet is counted once.
        if (reply[2 + m] != request[49 - m]) {
          ++m_stats.wrongContents;
          char buf[256];
          std::snprintf(buf, sizeof buf,
                        "ERROR in method 'test_sequence' : Wrong contents packet received.\n"
                        "%i %i %i ... --> %i %i %i ... \n",
                        request[0], request[1], request[2], reply[2 + 49], reply[2 + 48],
                        reply[2 + 47]);
          Log(buf);
          break;
        }
      }
    }
    if (i % 25 == 0) {
      const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::steady_clock::now() - start)
                               .count();
      // Elapsed time is in whole seconds, so during the first second the rate is set to 0 and not
      // divided by zero.
      m_stats.receiveRate = elapsed ? int((m_stats.replyBytes - replyStart) / elapsed) : 0;
      m_stats.transmitRate = elapsed ? int((m_stats.payloadBytesSent - sentStart) / elapsed) : 0;
      if (i % 200 == 0) PrintStatistics(true);
    }
    if (m_pSink && m_pSink->IsBreak()) {
      Log("TEST_SEQUENCE interrupted by user.\n");
      break;
    }
  }
  Log(m_nLastError != 0 ? "\nTEST_SEQUENCE completed WITH errors (see above).\n"
                        : "\nTEST_SEQUENCE completed without errors.\n");
  Log("\n");
  return m_nLastError;
}

void interface_external::PrintStatistics(bool withHeader) {
  if (!m_bLogging) return;
  if (withHeader)
    Log("\nTransmit    Retry Connect --- Received packets -------------- -- Bytes/sec.-\n"
        "                               all bad_type  bad_len bad_cont     RX     TX\n");
  char buf[256];
  // The field widths line up with the two heading lines above; change them together.
  std::snprintf(buf, sizeof buf, "%8i%9i%8i%9i%9i%9i%9i%7i%7i\n", m_stats.packetsSent,
                m_stats.retries, m_stats.reconnections, m_stats.goodReplies, m_stats.wrongType,
                m_stats.wrongLength, m_stats.wrongContents, m_stats.receiveRate,
                m_stats.transmitRate);
  Log(buf);
}

}  // namespace volalink
