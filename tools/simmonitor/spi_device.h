#pragma once
// A simulated monitor on the SPI modem lines, bit by bit: it samples DTR
// (inverted) on each rising edge of the break line while RTS selects it,
// presents its own bit on CTS (inverted), echoes every byte one byte late,
// and after a request packet (short form, from its 0x33 start byte) answers
// through the MonitorModel with the reply's bytes from its start byte on.
// DSR says it is ready.

#include <cstdint>
#include <vector>

#include "tools/simmonitor/monitor_model.h"
#include "volalink/serial_port.h"

namespace simmonitor {

class SpiMonitorDevice : public volalink::ModemLines {
 public:
  explicit SpiMonitorDevice(MonitorModel& model) : m_model(model) {}

  bool SetRts(bool on) override;
  bool SetDtr(bool on) override {
    m_dtr = on;
    return true;
  }
  bool SetBreak(bool on) override;
  bool Cts() override { return m_cts; }
  bool Dsr() override { return m_ready; }

  // Faults: not ready at all; the echo of request bytes off by one.
  void SetReady(bool ready) { m_ready = ready; }
  void SetBadEcho(bool bad) { m_badEcho = bad; }
  // Bytes the device received (whole transfers), for tests.
  const std::vector<std::uint8_t>& Received() const { return m_received; }

 private:
  void OnByte(std::uint8_t in);
  enum class State { Idle, Length, Body, Trailing, Replying };
  MonitorModel& m_model;
  bool m_rts = false, m_dtr = false, m_break = false, m_cts = true;
  bool m_ready = true, m_badEcho = false;
  int m_bit = 0;
  std::uint8_t m_in = 0, m_out = 0;
  State m_state = State::Idle;
  std::size_t m_remaining = 0;
  std::vector<std::uint8_t> m_request, m_reply, m_received;
  std::size_t m_replyPos = 0;
};

}  // namespace simmonitor
