/*
 * Carries the byte stream to the monitor over an RFCOMM socket and turns socket errors into the tx
 * codes that Transact acts on. Init drops any old link, stores address, name and PIN, connects and
 * asks the device for its packet limit. Connect can run again later with the stored values, which
 * is how a reset link is renewed. The table of discovered devices is shared by all instances under
 * one mutex, while socket and pairing flags belong to one instance until Close clears them.
 */
#include "volalink/interface_bluetooth.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

namespace volalink {

namespace {

std::mutex g_devicesMutex;
std::vector<DiscoveredDevice> g_devices;  // guarded by g_devicesMutex

struct SocketReason {
  int sendCode, receiveCode;
  const char* sendText;
  const char* receiveText;
};

// The receive code picked here steers Transact: reset and aborted make it reconnect, a fatal error
// ends it, a timeout makes it send again. A blocking socket reports EAGAIN when SO_SNDTIMEO or
// SO_RCVTIMEO runs out, so that counts as a timeout.
SocketReason ReasonOf(int err) {
  switch (err) {
    case ECONNABORTED: return {tx::kConnectionAborted, tx::kConnectionAborted, "connection aborted", "connection aborted"};
    case ECONNRESET: return {tx::kConnectionReset, tx::kConnectionReset, "connection reset", "connection reset"};
    case ENOTCONN: return {tx::kConnectionReset, tx::kConnectionReset, "WSAENOTCONN error", "WSAENOTCONN error"};
    case EAGAIN:
    case ETIMEDOUT: return {tx::kSendTimeout, tx::kReceiveTimeout, "transmit timeout", "receive timeout"};
    case EPIPE:
    case ESHUTDOWN: return {tx::kConnectionReset, tx::kConnectionReset, "WSAEDISCON error", "WSAEDISCON error"};
    default: return {tx::kSendFatal, tx::kReceiveFatal, "other fatal error", "other fatal error"};
  }
}

// `fmt` must hold one %i and open the bracket that is closed here, as in "ErrCode = 104 (
// connection reset )." for ECONNRESET on Linux.
std::string Text(const char* fmt, int code, const char* reason) {
  char buf[200];
  std::snprintf(buf, sizeof buf, fmt, code);
  return std::string(buf) + reason + " ).";
}

}  // namespace

interface_bluetooth::interface_bluetooth(std::unique_ptr<BluetoothRadio> radio) : m_radio(std::move(radio)) {}

interface_bluetooth::~interface_bluetooth() { Close(); }

int interface_bluetooth::DeviceCount() {
  std::lock_guard lock(g_devicesMutex);
  return int(g_devices.size());
}

DiscoveredDevice interface_bluetooth::DeviceAt(int index) {
  std::lock_guard lock(g_devicesMutex);
  if (index < 0 || std::size_t(index) >= g_devices.size()) return {};
  return g_devices[std::size_t(index)];
}

void interface_bluetooth::ClearDevices() {
  std::lock_guard lock(g_devicesMutex);
  g_devices.clear();
}

int interface_bluetooth::Init(std::uint64_t deviceAddress, const std::string& deviceName, int minimumGapMs,
                              int receiveTimeoutMs, int transmitTimeoutMs, interface_dialog* sink, bool logging,
                              const std::string& pin) {
  Close();
  interface_external::Init(deviceAddress, deviceName, minimumGapMs, receiveTimeoutMs, transmitTimeoutMs, sink,
                           logging, pin);
  m_strName = deviceName;
  m_storedAddress = deviceAddress;
  m_strPin = pin;
  // Counted after the base Init, which zeroes the statistics, so the first connection shows as 1.
  ++MutableStats().reconnections;
  if (const int rc = Connect(true); rc != 0) {
    SetConnected(false);
    return rc;
  }
  SetConnected(true);
  QueryMaxPacketLen();
  // This is the error of the last exchange in QueryMaxPacketLen: 0 once a reply came, even one
  // that gave no limit.
  return m_nLastError;
}

int interface_bluetooth::DiscoverDevices() {
  ClearDevices();
  std::vector<DiscoveredDevice> found;
  // Runs without the mutex, so other threads can still use the table during the search. Whatever
  // was found is stored below even when an error code came back.
  const int err = m_radio->Discover(found);
  {
    std::lock_guard lock(g_devicesMutex);
    if (found.size() > kMaxDevices) found.resize(kMaxDevices);
    g_devices = found;
  }
  char buf[120];
  if (err != 0) {
    std::snprintf(buf, sizeof buf, "ERROR in Bluetooth when discovery. ErrCode = %i.", err);
    return Fail(tx::kDiscovery, buf);
  }
  if (found.empty()) return Fail(tx::kDeviceNotFound, "ERROR in Bluetooth when discovery. Our device not in range.");
  return 0;
}

void interface_bluetooth::CloseSocket() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

int interface_bluetooth::Connect(bool lookUp) {
  CloseSocket();
  SetConnected(false);
  std::uint64_t address = m_storedAddress;
  if (lookUp && address == 0) {
    // The first entry with the name wins. The lock ends with the call, because DiscoverDevices
    // takes the same mutex afterwards and one thread cannot lock a std::mutex twice.
    auto find = [this]() -> std::uint64_t {
      if (m_strName.empty()) return 0;
      std::lock_guard lock(g_devicesMutex);
      for (const DiscoveredDevice& d : g_devices)
        if (d.name == m_strName) return d.address;
      return 0;
    };
    address = find();
    if (address == 0) {
      if (const int rc = DiscoverDevices(); rc != 0) return rc;
      if (m_strName.empty())
        return Fail(tx::kNoDeviceNamed, "ERROR in Bluetooth when connect. No device named and none addressed.");
      address = find();
      if (address == 0) return Fail(tx::kDeviceNotFound, "ERROR in Bluetooth when connect. Our device not in range.");
    }
  }
  // With no lookup and no stored address, the address of the last successful connect is used
  // again.
  if (address == 0 && !lookUp) address = m_address;
  if (address == 0)
    return Fail(tx::kNoDeviceNamed, "ERROR in Bluetooth when connect. No device named and none addressed.");
  // Started before connecting, since the device may ask for the PIN while the connect is under
  // way. The flag keeps a reconnect from starting it twice.
  if (!m_strPin.empty() && !m_responder) {
    m_radio->StartPinResponder(address, m_strPin);
    m_responder = true;
  }
  RfcommResult r = m_radio->ConnectRfcomm(address, m_nTxTimeout, m_nRxTimeout);
  if (r.fd < 0 && r.needsAuthentication && !m_strPin.empty() && m_radio->Pair(address)) {
    m_pairedHere = true;
    r = m_radio->ConnectRfcomm(address, m_nTxTimeout, m_nRxTimeout);
  }
  if (r.fd < 0) {
    char buf[120];
    const char* what = r.code == tx::kSocketCreate     ? "ERROR in Bluetooth when creating socket. ErrCode = %i."
                       : r.code == tx::kSetSendTimeout ? "ERROR in Bluetooth when set SO_SNDTIMEO. ErrCode = %i."
                       : r.code == tx::kSetReceiveTimeout ? "ERROR in Bluetooth when set SO_RCVTIMEO. ErrCode = %i."
                       : r.code == tx::kSetSendBuffer     ? "ERROR in Bluetooth when set SO_SNDBUF. ErrCode = %i."
                                                          : "ERROR in Bluetooth when connect. ErrCode = %i";
    std::snprintf(buf, sizeof buf, what, r.sysError);
    // A failure that brings no code becomes kConnect, as callers read 0 as success.
    return Fail(r.code ? r.code : tx::kConnect, buf);
  }
  m_fd = r.fd;
  m_address = address;
  SetConnected(true);
  ClearError();
  return 0;
}

int interface_bluetooth::Send(const std::uint8_t* bytes, int count) {
  int sent = 0;
  while (sent < count) {
    // send may take only part of the data: if 40 of 67 bytes went out, the next round offers 27
    // from offset 40. MSG_NOSIGNAL makes a broken connection return EPIPE, where SIGPIPE would by
    // default end the process.
    const ssize_t n = m_fd < 0 ? -1 : ::send(m_fd, bytes + sent, std::size_t(count - sent), MSG_NOSIGNAL);
    if (n < 0) {
      const int err = m_fd < 0 ? ENOTCONN : errno;
      if (err == EINTR) continue;
      const SocketReason r = ReasonOf(err);
      return Fail(r.sendCode, Text("ERROR in Bluetooth when send data block. ErrCode = %i ( ", err, r.sendText));
    }
    sent += int(n);
  }
  m_nLastError = 0;
  return 0;
}

int interface_bluetooth::Receive(std::uint8_t* buffer, int size, int* received) {
  *received = 0;
  ssize_t n;
  do {
    n = m_fd < 0 ? -1 : ::recv(m_fd, buffer, std::size_t(size), 0);
  } while (n < 0 && errno == EINTR);
  // On a stream socket 0 means the peer has shut down its side; Transact then gives up without
  // reconnecting.
  if (n == 0) return Fail(tx::kClosedByPeer, "ERROR in Bluetooth when receive data block. Socket closed by peer.");
  if (n < 0) {
    const int err = m_fd < 0 ? ENOTCONN : errno;
    const SocketReason r = ReasonOf(err);
    return Fail(r.receiveCode, Text("ERROR in Bluetooth when receive data block. ErrCode = %i ( ", err, r.receiveText));
  }
  *received = int(n);
  m_nLastError = 0;
  return 0;
}

// Stored address, name and PIN are kept, so Connect can open the link again. With m_fd at -1 and
// both flags cleared, a second call leaves socket, responder and pairing alone.
int interface_bluetooth::Close() {
  CloseSocket();
  if (m_responder) m_radio->StopPinResponder();
  m_responder = false;
  // A pairing this link made is removed again; one the user made stays.
  if (m_pairedHere && m_address != 0) m_radio->Unpair(m_address);
  m_pairedHere = false;
  SetConnected(false);
  ClearError();
  return 0;
}

}  // namespace volalink
