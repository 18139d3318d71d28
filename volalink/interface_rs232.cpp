/*
 * Moves packets as raw bytes through a SerialPort and turns a failed step into a transport code
 * with a text that carries the error number. Connect runs OpenSerialPort, the opening sequence the
 * SPI transport shares, and keeps the speed it returns. Receive derives its gap time-out from that
 * speed, so the port has to be connected before data is moved.
 */
#include "volalink/interface_rs232.h"

#include <cerrno>
#include <cstdio>

namespace volalink {

namespace {

std::string Text(const char* fmt, int code) { return FormatCode(fmt, code); }

}  // namespace

int OpenSerialPort(SerialPort& port, const std::string& portName, const std::string& settings, const char* who,
                   int* baud, std::string* text) {
  // A failed later step leaves the port open; the next Close, with which an opening also starts,
  // releases it.
  auto fail = [&](int code, const char* what, int err) {
    *text = FormatCode((std::string("ERROR in ") + who + what).c_str(), err);
    return code;
  };
  // Closing first puts back the settings of an earlier opening, so that SaveSettings records what
  // was there before and not our own.
  port.Close();
  if (!port.Open(ResolvePort(portName)))
    return fail(tx::kOpenPort, " when opening COM port. ErrCode = %i.", port.LastErrno());
  // Kernel buffers are fixed: the buffer sizes have nothing to change.
  if (!port.SaveSettings())
    return fail(tx::kReadSettings, " when reading current settings. ErrCode = %i.", port.LastErrno());
  const auto parsed = SerialSettings::Parse(settings);
  // Parse sets no errno, hence the fixed EINVAL.
  if (!parsed) return fail(tx::kApplySettingsString, " when building DCB. ErrCode = %i", EINVAL);
  if (!port.Apply(*parsed)) return fail(tx::kSetParameters, " when setting parameters. ErrCode = %i", port.LastErrno());
  // Purging last drops bytes that came in before the new settings held; they would otherwise be
  // read as the start of a reply.
  if (!port.Purge()) return fail(tx::kPurge, " when purging. ErrCode = %i.", port.LastErrno());
  *baud = parsed->baud;
  return 0;
}

std::filesystem::path ResolvePort(const std::string& portName) {
  if (!portName.empty() && portName[0] == '/') return portName;
  return PortDevicePath(portName);
}

interface_rs232::interface_rs232(std::string portName, std::string settings)
    : m_strPort(std::move(portName)), m_strSettings(std::move(settings)) {}

interface_rs232::~interface_rs232() { Close(); }

int interface_rs232::Close() {
  m_port.Close();
  SetConnected(false);
  ClearError();
  return 0;
}

int interface_rs232::Connect(bool) {
  SetConnected(false);
  std::string text;
  if (const int rc = OpenSerialPort(m_port, m_strPort, m_strSettings, "RS232", &m_nBaud, &text); rc != 0)
    return Fail(rc, text);
  SetConnected(true);
  ClearError();
  return 0;
}

int interface_rs232::Send(const std::uint8_t* bytes, int count) {
  const int n = m_port.Write(bytes, count, m_nTxTimeout);
  if (n < 0)
    return Fail(tx::kSendFatal, Text("ERROR in RS232 when send data block. ErrCode = %i ( ", m_port.LastErrno()) +
                                    "other fatal error ).");
  // A count of 0 also gives n == 0 and must not pass for a time-out.
  if (n == 0 && count > 0)
    return Fail(tx::kSendTimeout, Text("ERROR in RS232 when send data block. ErrCode = %i ( ", ETIMEDOUT) +
                                      "transmit timeout ).");
  m_nLastError = 0;
  return 0;
}

int interface_rs232::Receive(std::uint8_t* buffer, int size, int* received) {
  *received = 0;
  // The receive time-out covers the first byte alone. At 19200 baud the read then ends after 3 ms
  // of silence, so a call may return part of a packet.
  const int n = m_port.Read(buffer, size, m_nRxTimeout, IntervalTimeoutMs(m_nBaud));
  if (n < 0)
    return Fail(tx::kReceiveFatal,
                Text("ERROR in RS232 when receive data block. ErrCode = %i ( ", m_port.LastErrno()) +
                    "other fatal error ).");
  if (n == 0)
    return Fail(tx::kReceiveTimeout, Text("ERROR in RS232 when receive data block. ErrCode = %i ( ", ETIMEDOUT) +
                                         "receive timeout ).");
  *received = n;
  m_nLastError = 0;
  return 0;
}

}  // namespace volalink
