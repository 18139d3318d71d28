#pragma once
// A transport whose reads follow a script: each step delivers some bytes or
// fails with a transport code. Sent packets are kept.

#include <deque>
#include <vector>

#include "volalink/device_packet.h"
#include "volalink/interface_external.h"

namespace volalink::testing {

class ScriptedTransport : public interface_external {
 public:
  struct Step {
    std::vector<std::uint8_t> bytes;
    int error = 0;
  };
  ScriptedTransport() {
    Init(0, {}, 0, 100, 100, nullptr, false, {});
    SetConnected(true);
  }

  void Deliver(std::vector<std::uint8_t> bytes) { script.push_back({std::move(bytes), 0}); }
  void FailWith(int code) { script.push_back({{}, code}); }
  // The reply packet, delivered in pieces of `piece` bytes (0: whole).
  void Reply(std::uint8_t type, const std::vector<std::uint8_t>& payload, std::size_t piece = 0) {
    std::vector<std::uint8_t> p(PacketSize(payload.size()));
    p.resize(BuildDevicePacket(type, payload, p));
    if (piece == 0) piece = p.size();
    for (std::size_t at = 0; at < p.size(); at += piece)
      Deliver({p.begin() + std::ptrdiff_t(at), p.begin() + std::ptrdiff_t(std::min(p.size(), at + piece))});
  }

  int Close() override {
    SetConnected(false);
    return 0;
  }
  int Receive(std::uint8_t* buffer, int size, int* received) override {
    *received = 0;
    if (script.empty()) return Fail(tx::kReceiveTimeout, "receive timeout");
    Step s = std::move(script.front());
    script.pop_front();
    if (s.error) return Fail(s.error, "scripted failure");
    const std::size_t n = std::min<std::size_t>(s.bytes.size(), std::size_t(size));
    std::copy_n(s.bytes.begin(), n, buffer);
    if (n < s.bytes.size()) script.push_front({{s.bytes.begin() + std::ptrdiff_t(n), s.bytes.end()}, 0});
    *received = int(n);
    m_nLastError = 0;
    return 0;
  }
  int Connect(bool) override {
    ++connects;
    if (connectResult != 0) return Fail(connectResult, "connect failed");
    SetConnected(true);
    m_nLastError = 0;
    return 0;
  }
  int Send(const std::uint8_t* bytes, int count) override {
    sent.emplace_back(bytes, bytes + count);
    m_nLastError = 0;
    return 0;
  }
  void SetMaxPayload(int n) { m_nMaxPayload = n; }

  std::deque<Step> script;
  std::vector<std::vector<std::uint8_t>> sent;
  int connects = 0;
  int connectResult = 0;
};

}  // namespace volalink::testing
