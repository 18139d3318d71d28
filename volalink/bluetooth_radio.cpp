#include "volalink/bluetooth_radio.h"

#include <bluetooth/bluetooth.h>
#include <bluetooth/hci.h>
#include <bluetooth/hci_lib.h>
#include <bluetooth/rfcomm.h>
#include <bluetooth/sdp.h>
#include <bluetooth/sdp_lib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "volalink/transport_codes.h"

namespace volalink {

std::string FormatBluetoothAddress(std::uint64_t address) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02X:%02X:%02X:%02X:%02X:%02X", unsigned(address >> 40) & 0xFF,
                unsigned(address >> 32) & 0xFF, unsigned(address >> 24) & 0xFF,
                unsigned(address >> 16) & 0xFF, unsigned(address >> 8) & 0xFF, unsigned(address) & 0xFF);
  return buf;
}

namespace {

bdaddr_t ToBdaddr(std::uint64_t address) {
  bdaddr_t a;
  for (int i = 0; i < 6; ++i) a.b[i] = std::uint8_t(address >> (8 * i));
  return a;
}

std::uint64_t FromBdaddr(const bdaddr_t& a) {
  std::uint64_t v = 0;
  for (int i = 0; i < 6; ++i) v |= std::uint64_t(a.b[i]) << (8 * i);
  return v;
}

timeval Timeval(int ms) { return timeval{ms / 1000, (ms % 1000) * 1000}; }

// The RFCOMM channel of the serial-port service (UUID 0x1101), or 1 when
// the device does not tell.
int SerialPortChannel(std::uint64_t address) {
  bdaddr_t any{};
  bdaddr_t target = ToBdaddr(address);
  sdp_session_t* session = sdp_connect(&any, &target, SDP_RETRY_IF_BUSY);
  if (!session) return 1;
  int channel = 1;
  uuid_t uuid;
  sdp_uuid16_create(&uuid, SERIAL_PORT_SVCLASS_ID);
  sdp_list_t* search = sdp_list_append(nullptr, &uuid);
  uint32_t range = 0x0000FFFF;
  sdp_list_t* attrs = sdp_list_append(nullptr, &range);
  sdp_list_t* found = nullptr;
  if (sdp_service_search_attr_req(session, search, SDP_ATTR_REQ_RANGE, attrs, &found) == 0) {
    for (sdp_list_t* r = found; r; r = r->next) {
      auto* rec = static_cast<sdp_record_t*>(r->data);
      sdp_list_t* protos = nullptr;
      if (sdp_get_access_protos(rec, &protos) == 0) {
        const int port = sdp_get_proto_port(protos, RFCOMM_UUID);
        if (port > 0) channel = port;
        for (sdp_list_t* p = protos; p; p = p->next)
          sdp_list_free(static_cast<sdp_list_t*>(p->data), nullptr);
        sdp_list_free(protos, nullptr);
      }
      sdp_record_free(rec);
    }
  }
  sdp_list_free(found, nullptr);
  sdp_list_free(search, nullptr);
  sdp_list_free(attrs, nullptr);
  sdp_close(session);
  return channel;
}

// The BlueZ management channel: commands and events with a 6-byte header
// (u16 opcode or event, u16 controller index, u16 length, little-endian).
class Management {
 public:
  static constexpr std::uint16_t kEvCommandComplete = 0x0001;
  static constexpr std::uint16_t kEvCommandStatus = 0x0002;
  static constexpr std::uint16_t kEvPinCodeRequest = 0x000E;
  static constexpr std::uint16_t kOpPinCodeReply = 0x0016;
  static constexpr std::uint16_t kOpPairDevice = 0x0019;
  static constexpr std::uint16_t kOpUnpairDevice = 0x001B;

  Management() {
    m_fd = ::socket(PF_BLUETOOTH, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, BTPROTO_HCI);
    if (m_fd < 0) return;
    sockaddr_hci addr{};
    addr.hci_family = AF_BLUETOOTH;
    addr.hci_dev = HCI_DEV_NONE;
    addr.hci_channel = HCI_CHANNEL_CONTROL;
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(m_fd);
      m_fd = -1;
    }
    const int dev = hci_get_route(nullptr);
    m_index = std::uint16_t(dev >= 0 ? dev : 0);
  }
  ~Management() {
    if (m_fd >= 0) ::close(m_fd);
  }
  bool Ok() const { return m_fd >= 0; }

  bool Send(std::uint16_t op, const std::vector<std::uint8_t>& params) {
    std::vector<std::uint8_t> m(6);
    m[0] = std::uint8_t(op), m[1] = std::uint8_t(op >> 8);
    m[2] = std::uint8_t(m_index), m[3] = std::uint8_t(m_index >> 8);
    m[4] = std::uint8_t(params.size()), m[5] = std::uint8_t(params.size() >> 8);
    m.insert(m.end(), params.begin(), params.end());
    return ::write(m_fd, m.data(), m.size()) == ssize_t(m.size());
  }
  // One event within `ms`; false on time-out.
  bool Next(int ms, std::uint16_t& event, std::vector<std::uint8_t>& params) {
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return false;
    std::uint8_t buf[1024];
    const ssize_t n = ::read(m_fd, buf, sizeof buf);
    if (n < 6) return false;
    event = std::uint16_t(buf[0] | (buf[1] << 8));
    const std::size_t len = std::min<std::size_t>(std::size_t(buf[4] | (buf[5] << 8)), std::size_t(n) - 6);
    params.assign(buf + 6, buf + 6 + len);
    return true;
  }
  static std::vector<std::uint8_t> AddressInfo(std::uint64_t address) {
    std::vector<std::uint8_t> a(7);
    for (int i = 0; i < 6; ++i) a[std::size_t(i)] = std::uint8_t(address >> (8 * i));
    a[6] = 0;  // BR/EDR
    return a;
  }

 private:
  int m_fd = -1;
  std::uint16_t m_index = 0;
};

class BlueZRadio : public BluetoothRadio {
 public:
  ~BlueZRadio() override { StopPinResponder(); }

  int Discover(std::vector<DiscoveredDevice>& found) override {
    found.clear();
    const int dev = hci_get_route(nullptr);
    if (dev < 0) return errno ? errno : ENODEV;
    const int sock = hci_open_dev(dev);
    if (sock < 0) return errno;
    inquiry_info* info = nullptr;
    // A first inquiry primes the search; the second collects the devices
    // (about 2.5 s each).
    const int primed = hci_inquiry(dev, 2, 255, nullptr, &info, IREQ_CACHE_FLUSH);
    bt_free(info);
    info = nullptr;
    const int n = primed < 0 ? -1 : hci_inquiry(dev, 2, 255, nullptr, &info, 0);
    const int err = n < 0 ? errno : 0;
    for (int i = 0; i < n && found.size() < 1000; ++i) {
      char name[248] = {};
      if (hci_read_remote_name(sock, &info[i].bdaddr, sizeof name, name, 2000) < 0) name[0] = 0;
      found.push_back({name, FromBdaddr(info[i].bdaddr)});
    }
    bt_free(info);
    ::close(sock);
    return err;
  }

  RfcommResult ConnectRfcomm(std::uint64_t address, int sendTimeoutMs, int receiveTimeoutMs) override {
    RfcommResult r;
    const int channel = SerialPortChannel(address);
    const int fd = ::socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_CLOEXEC, BTPROTO_RFCOMM);
    if (fd < 0) {
      r.code = tx::kSocketCreate;
      r.sysError = errno;
      return r;
    }
    const timeval snd = Timeval(sendTimeoutMs), rcv = Timeval(receiveTimeoutMs);
    const int zero = 0;
    if (::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &snd, sizeof snd) != 0) r.code = tx::kSetSendTimeout;
    else if (::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &rcv, sizeof rcv) != 0) r.code = tx::kSetReceiveTimeout;
    else if (::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &zero, sizeof zero) != 0) r.code = tx::kSetSendBuffer;
    if (r.code == 0) {
      sockaddr_rc addr{};
      addr.rc_family = AF_BLUETOOTH;
      addr.rc_bdaddr = ToBdaddr(address);
      addr.rc_channel = std::uint8_t(channel);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        r.fd = fd;
        return r;
      }
      r.code = tx::kConnect;
      r.needsAuthentication = errno == EACCES || errno == ENETUNREACH || errno == EPERM;
    }
    r.sysError = errno;
    ::close(fd);
    return r;
  }

  void StartPinResponder(std::uint64_t address, const std::string& pin) override {
    StopPinResponder();
    m_stop = false;
    m_responder = std::thread([this, address, pin] {
      Management mgmt;
      if (!mgmt.Ok()) return;
      const auto info = Management::AddressInfo(address);
      while (!m_stop.load()) {
        std::uint16_t event = 0;
        std::vector<std::uint8_t> params;
        if (!mgmt.Next(200, event, params)) continue;
        if (event != Management::kEvPinCodeRequest || params.size() < 7) continue;
        if (!std::equal(info.begin(), info.begin() + 6, params.begin())) continue;
        std::vector<std::uint8_t> reply(info);
        const std::size_t len = std::min<std::size_t>(pin.size(), 16);
        reply.push_back(std::uint8_t(len));
        std::uint8_t code[16] = {};
        std::memcpy(code, pin.data(), len);
        reply.insert(reply.end(), code, code + 16);
        mgmt.Send(Management::kOpPinCodeReply, reply);
      }
    });
  }

  void StopPinResponder() override {
    m_stop = true;
    if (m_responder.joinable()) m_responder.join();
  }

  bool Pair(std::uint64_t address) override {
    Management mgmt;
    if (!mgmt.Ok()) return false;
    auto params = Management::AddressInfo(address);
    params.push_back(0x03);  // no input, no output: the PIN comes from the responder
    if (!mgmt.Send(Management::kOpPairDevice, params)) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      std::uint16_t event = 0;
      std::vector<std::uint8_t> p;
      if (!mgmt.Next(500, event, p)) continue;
      if ((event == Management::kEvCommandComplete || event == Management::kEvCommandStatus) && p.size() >= 3 &&
          (p[0] | (p[1] << 8)) == Management::kOpPairDevice) {
        if (event == Management::kEvCommandStatus && p[2] == 0) continue;
        return p[2] == 0;
      }
    }
    return false;
  }

  void Unpair(std::uint64_t address) override {
    Management mgmt;
    if (!mgmt.Ok()) return;
    auto params = Management::AddressInfo(address);
    params.push_back(1);  // disconnect
    mgmt.Send(Management::kOpUnpairDevice, params);
  }

 private:
  std::thread m_responder;
  std::atomic<bool> m_stop{false};
};

}  // namespace

std::unique_ptr<BluetoothRadio> MakeBlueZRadio() { return std::make_unique<BlueZRadio>(); }

}  // namespace volalink
