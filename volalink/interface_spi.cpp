/*
 * Clocks bytes out and in at the same time over modem lines, either those of its own serial port
 * or those given by the caller. Connect sets the idle levels that TransferByte starts from. Send
 * and Receive raise RTS, wait in WaitReady, exchange bytes through TransferByte and drop RTS
 * before they report success or failure.
 */
#include "volalink/interface_spi.h"

#include <cerrno>
#include <cstdio>
#include <thread>

#include "volalink/device_packet.h"
#include "volalink/interface_rs232.h"

namespace volalink {

namespace {

std::string Text(const char* fmt, int code) { return FormatCode(fmt, code); }

}  // namespace

// The line pointer refers to this object's own port member, and m_ownLines makes Connect open that
// port and Close shut it.
interface_spi::interface_spi(std::string portName, std::string settings)
    : m_strPort(std::move(portName)), m_strSettings(std::move(settings)), m_lines(&m_port), m_ownLines(true) {}

// The lines stay the caller's: they are not closed or deleted here and must outlive their use by
// this object.
interface_spi::interface_spi(ModemLines* lines) : m_lines(lines) {}

interface_spi::~interface_spi() { Close(); }

int interface_spi::Close() {
  if (m_ownLines) m_port.Close();
  SetConnected(false);
  ClearError();
  return 0;
}

int interface_spi::Connect(bool) {
  SetConnected(false);
  if (m_ownLines) {
    std::string text;
    int baud = 0;
    if (const int rc = OpenSerialPort(m_port, m_strPort, m_strSettings, "SPI", &baud, &text); rc != 0)
      return Fail(rc, text);
  }
  // Idle levels: device not selected, clock at break on, data at 0 (DTR on). TransferByte leaves
  // the clock at the same level after each bit.
  m_lines->SetRts(false);
  m_lines->SetBreak(true);
  m_lines->SetDtr(true);
  SetConnected(true);
  ClearError();
  return 0;
}

// Shifts one byte out, high bit first, and returns the byte shifted in by the same eight clocks.
// For 0x11 DTR is off at bits 4 and 0 and on at the other six. CTS is sampled after the clock is
// back at break on.
std::uint8_t interface_spi::TransferByte(std::uint8_t b) {
  std::uint8_t in = 0;
  for (int bit = 7; bit >= 0; --bit) {
    // DTR is inverted: a 1 bit clears it.
    m_lines->SetDtr(((b >> bit) & 1) == 0);
    m_lines->SetBreak(false);
    m_lines->SetBreak(true);
    in = std::uint8_t((in << 1) | (m_lines->Cts() ? 0 : 1));
  }
  return in;
}

// Just the 10 ms sleeps count against the time-out: 1000 ms allows 100 polls with DSR off. A
// time-out of 0 fails without looking at DSR.
bool interface_spi::WaitReady(int timeoutMs, bool sending) {
  int handshakes = 0;
  while (timeoutMs > 0) {
    if (!m_lines->Dsr()) {
      if (sending) TransferByte(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      timeoutMs -= 10;
      continue;
    }
    if (!sending) return true;
    TransferByte(0x11);
    // The echo comes one byte late, so the second transfer returns the first 0x11 if the device is
    // in step.
    if (TransferByte(0x11) == 0x11) return true;
    // This branch uses up no time-out, so the handshake count is what ends the loop when DSR stays
    // on.
    if (++handshakes >= kMaxHandshakes) return false;
  }
  return false;
}

int interface_spi::Send(const std::uint8_t* bytes, int count) {
  m_lines->SetRts(true);
  int rc = 0;
  std::string reason;
  if (!WaitReady(m_nTxTimeout, true)) {
    rc = tx::kSendTimeout;
    reason = "transmit timeout";
  } else {
    // Only the short form is carried: the start byte follows the preamble
    // and sync, and a long-form packet (start 0xCC) is not sent at all.
    const int start = int(kPreambleLength + kSyncLength);
    if (count <= start || bytes[start] != PACKET_START_BYTE) {
      rc = tx::kSendFatal;
      reason = "other fatal error";
    } else {
      std::uint8_t previous = 0;
      for (int i = start; i < count && rc == 0; ++i) {
        const std::uint8_t echo = TransferByte(bytes[i]);
        // The first transfer returns the echo of the handshake, not of a packet byte, so it is not
        // compared. Sending A, B, C returns A with B and B with C.
        if (i > start && echo != previous) rc = tx::kSpiWriteFault;
        previous = bytes[i];
      }
      // One filler byte fetches the echo of the last packet byte.
      if (rc == 0 && TransferByte(0) != previous) rc = tx::kSpiWriteFault;
      if (rc != 0) reason = "write fault";
    }
  }
  m_lines->SetRts(false);
  if (rc != 0)
    return Fail(rc, Text("ERROR in RS232 when send data block. ErrCode = %i ( ", rc) + reason + " ).");
  m_nLastError = 0;
  return 0;
}

int interface_spi::Receive(std::uint8_t* buffer, int size, int* received) {
  *received = 0;
  m_lines->SetRts(true);
  int rc = 0;
  std::string reason;
  int written = 0;
  if (!WaitReady(m_nRxTimeout, false)) {
    rc = tx::kReceiveTimeout;
    reason = "receive timeout";
  } else {
    for (; written < size && written < 13; ++written)
      buffer[written] = written < 10 ? PACKET_PREAMBLE_BYTE : PACKET_SYNC_BYTE;
    bool started = false;
    // The start byte has to appear within five filler transfers, else the read fails.
    for (int i = 0; i < 5 && !started; ++i) started = TransferByte(0xFF) == PACKET_START_BYTE;
    if (!started || written >= size) {
      rc = tx::kSpiReadFault;
      reason = "read fault";
    } else {
      buffer[written++] = PACKET_START_BYTE;
      const int length = TransferByte(0);
      // The 2 leaves room for the length byte and the one byte after the data. With size 20 and 14
      // bytes written, a length of 4 just fits: 14 + 1 + 4 + 1 = 20.
      if (length > size - written - 2) {
        rc = tx::kSpiBufferTooSmall;
        reason = "buffer too small";
      } else {
        buffer[written++] = std::uint8_t(length);
        for (int i = 0; i < length + 1; ++i) buffer[written++] = TransferByte(0);
      }
    }
  }
  m_lines->SetRts(false);
  if (rc != 0)
    return Fail(rc, Text("ERROR in RS232 when receive data block. ErrCode = %i ( ", rc) + reason + " ).");
  *received = written;
  m_nLastError = 0;
  return 0;
}

}  // namespace volalink
