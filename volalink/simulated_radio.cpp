/*
 * Plays a Bluetooth radio with a single device at a fixed address, reached through a Unix stream
 * socket. The profile decides whether it exists: with a socket path set, SimulatedRadioFromProfile
 * builds one, and ConnectRfcomm later returns a connected descriptor or a transport code with its
 * system error. Pairing always succeeds and the PIN calls do nothing.
 */
#include "volalink/simulated_radio.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/profile.h"
#include "volalink/transport_codes.h"
#include "volalink/volalink_methods.h"

namespace volalink {
namespace {

// 1500 ms becomes 1 s and 500000 us, as tv_usec must stay below one million. 0 ms means no
// time-out to the socket options.
timeval Timeval(int ms) {
  timeval t{};
  t.tv_sec = ms / 1000;
  t.tv_usec = (ms % 1000) * 1000;
  return t;
}

class SocketRadio : public BluetoothRadio {
 public:
  SocketRadio(std::string path, std::string name) : m_path(std::move(path)), m_name(std::move(name)) {}

  int Discover(std::vector<DiscoveredDevice>& found) override {
    // Appends to the caller's list without clearing it.
    found.push_back({m_name, kSimulatedRadioAddress});
    return 0;
  }

  RfcommResult ConnectRfcomm(std::uint64_t address, int sendTimeoutMs, int receiveTimeoutMs) override {
    RfcommResult r;
    sockaddr_un addr{};
    // The path must leave room for its closing null, which the zeroed addr supplies. No system
    // call has failed here, so the error number is a fixed one.
    if (address != kSimulatedRadioAddress || m_path.size() >= sizeof addr.sun_path) {
      r.code = tx::kConnect;
      r.sysError = EHOSTUNREACH;
      return r;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      r.code = tx::kSocketCreate;
      r.sysError = errno;
      return r;
    }
    // Both are set before connect, since on Linux the send time-out limits connect too.
    const timeval snd = Timeval(sendTimeoutMs), rcv = Timeval(receiveTimeoutMs);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, m_path.c_str(), m_path.size());
    if (::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &snd, sizeof snd) != 0) r.code = tx::kSetSendTimeout;
    else if (::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &rcv, sizeof rcv) != 0) r.code = tx::kSetReceiveTimeout;
    else if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) r.code = tx::kConnect;
    if (r.code != 0) {
      // Read before close, which may change errno.
      r.sysError = errno;
      ::close(fd);
      return r;
    }
    // The descriptor passes to the caller; the radio keeps no copy and does not close it.
    r.fd = fd;
    return r;
  }

  void StartPinResponder(std::uint64_t, const std::string&) override {}
  void StopPinResponder() override {}
  bool Pair(std::uint64_t) override { return true; }
  void Unpair(std::uint64_t) override {}

 private:
  std::string m_path;
  std::string m_name;
};

}  // namespace

std::unique_ptr<BluetoothRadio> MakeSocketRadio(std::string socketPath, std::string deviceName) {
  return std::make_unique<SocketRadio>(std::move(socketPath), std::move(deviceName));
}

std::unique_ptr<BluetoothRadio> SimulatedRadioFromProfile(const platform::Profile& profile) {
  std::string path = profile.GetString(kProfileSection, kSimulatedRadioKey);
  // A null result tells the caller that no simulated radio is configured.
  if (path.empty()) return nullptr;
  return MakeSocketRadio(std::move(path),
                         profile.GetString(kProfileSection, kSimulatedRadioNameKey, kSimulatedRadioDefaultName));
}

}  // namespace volalink
