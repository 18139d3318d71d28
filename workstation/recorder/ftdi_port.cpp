/*
 * Drives an FTDI chip as a serial port through one libftdi context that lives as long as the
 * object. Open finds the device by serial number and tunes the transfers; line set-up, Read and
 * Write do nothing useful until it has succeeded. m_open guards the device calls, so they fail
 * quietly on a closed port.
 */
#include "workstation/recorder/ftdi_port.h"

#include <ftdi.h>

#include <chrono>
#include <thread>

namespace {
constexpr int kMaxDevices = 8;
}  // namespace

FtdiPort::FtdiPort() : m_ctx(ftdi_new()) {}

FtdiPort::~FtdiPort() {
  // The device is closed before its context is freed; Close does nothing when the port is not
  // open.
  Close();
  if (m_ctx) ftdi_free(m_ctx);
}

std::vector<std::string> FtdiPort::ListSerials() {
  std::vector<std::string> serials;
  if (!m_ctx) return serials;
  ftdi_device_list* list = nullptr;
  // Vendor and product 0: every FTDI chip libftdi knows.
  if (ftdi_usb_find_all(m_ctx, &list, 0, 0) <= 0) return serials;
  int index = 0;
  for (ftdi_device_list* d = list; d && index < kMaxDevices; d = d->next, ++index) {
    char serial[64] = {};
    if (ftdi_usb_get_strings(m_ctx, d->dev, nullptr, 0, nullptr, 0, serial, sizeof serial) < 0) break;
    serials.emplace_back(serial);
  }
  ftdi_list_free(&list);
  return serials;
}

bool FtdiPort::Open(const std::string& serial) {
  Close();
  if (!m_ctx) return false;
  ftdi_device_list* list = nullptr;
  if (ftdi_usb_find_all(m_ctx, &list, 0, 0) <= 0) return false;
  for (ftdi_device_list* d = list; d; d = d->next) {
    char s[64] = {};
    if (ftdi_usb_get_strings(m_ctx, d->dev, nullptr, 0, nullptr, 0, s, sizeof s) < 0) continue;
    // If two devices report the same serial, the first that can be opened is taken.
    if (serial == s && ftdi_usb_open_dev(m_ctx, d->dev) == 0) {
      m_open = true;
      break;
    }
  }
  ftdi_list_free(&list);
  if (!m_open) return false;
  ftdi_read_data_set_chunksize(m_ctx, 65536);
  ftdi_write_data_set_chunksize(m_ctx, 1024);
  // The chip hands over a partly filled buffer after 2 ms, which keeps short replies quick.
  ftdi_set_latency_timer(m_ctx, 2);
  // Each libusb transfer waits briefly; the deadlines are ours.
  m_ctx->usb_read_timeout = 20;
  return true;
}

void FtdiPort::Close() {
  if (!m_open) return;
  ftdi_usb_close(m_ctx);
  m_open = false;
}

bool FtdiPort::SetBaudRate(int baud) { return m_open && ftdi_set_baudrate(m_ctx, baud) == 0; }

bool FtdiPort::SetLine8N1(bool rtsCts) {
  if (!m_open) return false;
  return ftdi_set_line_property(m_ctx, BITS_8, STOP_BIT_1, NONE) == 0 &&
         ftdi_setflowctrl(m_ctx, rtsCts ? SIO_RTS_CTS_HS : SIO_DISABLE_FLOW_CTRL) == 0;
}

void FtdiPort::SetTimeouts(int readMs, int writeMs) {
  m_readMs = readMs;
  m_writeMs = writeMs;
  // The write time-out is kept in the context, so it may be set before Open; the read time-out is
  // applied by Read itself.
  if (m_ctx) m_ctx->usb_write_timeout = writeMs;
}

std::size_t FtdiPort::Read(std::uint8_t* buffer, std::size_t n) {
  if (!m_open) return 0;
  const std::int64_t deadline = NowMs() + m_readMs;
  std::size_t got = 0;
  while (got < n) {
    const int r = ftdi_read_data(m_ctx, buffer + got, static_cast<int>(n - got));
    if (r < 0) break;
    got += static_cast<std::size_t>(r);
    if (got < n) {
      // Tested after a transfer, so a read time-out of 0 still polls once. Bytes already received
      // are returned on a time-out or an error.
      if (NowMs() >= deadline) break;
      // Pausing only after an empty transfer avoids a busy loop without slowing a running stream.
      if (r == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return got;
}

std::size_t FtdiPort::Write(const std::uint8_t* bytes, std::size_t n) {
  if (!m_open) return 0;
  const int r = ftdi_write_data(m_ctx, bytes, static_cast<int>(n));
  return r < 0 ? 0 : static_cast<std::size_t>(r);
}

void FtdiPort::Purge() {
  if (m_open) ftdi_tcioflush(m_ctx);
}

std::int64_t FtdiPort::NowMs() {
  using namespace std::chrono;
  // The steady clock keeps deadlines unaffected by changes to the system time.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void FtdiPort::SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
