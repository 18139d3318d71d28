#pragma once
// FtdiPort: the real antenna, an FTDI USB-serial chip driven through
// libftdi1 (in place of the vendor's D2XX library). The read and write
// time-outs are deadline loops over libftdi's non-blocking transfers. The
// user needs access to the USB device (a udev rule for vendor 0x0403).

#include <memory>

#include "workstation/recorder/link_port.h"

struct ftdi_context;

class FtdiPort : public LinkPort {
 public:
  FtdiPort();
  ~FtdiPort() override;

  std::vector<std::string> ListSerials() override;
  bool Open(const std::string& serial) override;
  void Close() override;
  bool IsOpen() const override { return m_open; }
  bool SetBaudRate(int baud) override;
  bool SetLine8N1(bool rtsCts) override;
  void SetTimeouts(int readMs, int writeMs) override;
  int ReadTimeout() const override { return m_readMs; }
  std::size_t Read(std::uint8_t* buffer, std::size_t n) override;
  std::size_t Write(const std::uint8_t* bytes, std::size_t n) override;
  void Purge() override;
  std::int64_t NowMs() override;
  void SleepMs(int ms) override;

 private:
  ftdi_context* m_ctx = nullptr;
  bool m_open = false;
  int m_readMs = 200, m_writeMs = 500;
};
