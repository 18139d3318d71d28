#include "volalink/interface_rs232.h"

#include <cerrno>
#include <cstdio>

namespace volalink {

namespace {

std::string Text(const char* fmt, int code) {
  char buf[160];
  std::snprintf(buf, sizeof buf, fmt, code);
  return buf;
}

}  // namespace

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
  m_port.Close();
  SetConnected(false);
  if (!m_port.Open(ResolvePort(m_strPort)))
    return Fail(tx::kOpenPort, Text("ERROR in RS232 when opening COM port. ErrCode = %i.", m_port.LastErrno()));
  // Kernel buffers are fixed; the 512-byte request has nothing to change.
  if (!m_port.SaveSettings())
    return Fail(tx::kReadSettings,
                Text("ERROR in RS232 when reading current settings. ErrCode = %i.", m_port.LastErrno()));
  const auto settings = SerialSettings::Parse(m_strSettings);
  if (!settings) return Fail(tx::kApplySettingsString, Text("ERROR in RS232 when building DCB. ErrCode = %i", EINVAL));
  if (!m_port.Apply(*settings))
    return Fail(tx::kSetParameters, Text("ERROR in RS232 when setting parameters. ErrCode = %i", m_port.LastErrno()));
  m_nBaud = settings->baud;
  if (!m_port.Purge())
    return Fail(tx::kPurge, Text("ERROR in RS232 when purging. ErrCode = %i.", m_port.LastErrno()));
  SetConnected(true);
  ClearError();
  return 0;
}

int interface_rs232::Send(const std::uint8_t* bytes, int count) {
  const int n = m_port.Write(bytes, count, m_nTxTimeout);
  if (n < 0)
    return Fail(tx::kSendFatal, Text("ERROR in RS232 when send data block. ErrCode = %i ( ", m_port.LastErrno()) +
                                    "other fatal error ).");
  if (n == 0 && count > 0)
    return Fail(tx::kSendTimeout, Text("ERROR in RS232 when send data block. ErrCode = %i ( ", ETIMEDOUT) +
                                      "transmit timeout ).");
  m_nLastError = 0;
  return 0;
}

int interface_rs232::Receive(std::uint8_t* buffer, int size, int* received) {
  *received = 0;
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
