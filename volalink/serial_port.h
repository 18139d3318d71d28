#pragma once
// A serial port over termios: the settings string of the port
// ("baud=19200 parity=n data=8 stop=1 to=on xon=off ... dtr=off rts=on"),
// exclusive open, raw binary transfer without flow control, reads with a
// total and an interval time-out, and the modem lines (RTS, DTR, break,
// CTS, DSR) through TIOCMGET/TIOCMBIS/TIOCMBIC and TIOCSBRK/TIOCCBRK.
//
// Port names "COM1".."COM10" map to device paths through the profile
// section "VolaLink" (key "COM3" = "/dev/ttyUSB0", say); a port without an
// entry is /dev/ttyS<n-1>.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>

namespace volalink {

struct SerialSettings {
  int baud = 19200;
  char parity = 'n';  // n, e, o
  int dataBits = 8;
  int stopBits = 1;
  bool xon = false;
  bool outxCts = false;  // octs: hardware flow control on CTS
  bool outxDsr = false;  // odsr
  bool dsrSensitivity = false;  // idsr
  bool dtr = false;  // line state after opening
  bool rts = false;

  // nullopt for an unknown key or value.
  static std::optional<SerialSettings> Parse(const std::string& text);
};

// The interval time-out between two bytes of one read: (40 000 000 / baud)
// / 1000 + 1 ms, about four character times.
int IntervalTimeoutMs(int baud);

// The device path of a port name ("COM3"), see above.
std::filesystem::path PortDevicePath(const std::string& portName);

// The modem lines of a port, as the SPI transport drives them.
class ModemLines {
 public:
  virtual ~ModemLines() = default;
  virtual bool SetRts(bool on) = 0;
  virtual bool SetDtr(bool on) = 0;
  virtual bool SetBreak(bool on) = 0;
  virtual bool Cts() = 0;
  virtual bool Dsr() = 0;
};

class SerialPort : public ModemLines {
 public:
  SerialPort() = default;
  ~SerialPort() override { Close(); }
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Each step returns false with errno kept in LastErrno().
  bool Open(const std::filesystem::path& device);
  bool SaveSettings();
  bool Apply(const SerialSettings& settings);
  bool Purge();
  void Close();  // restores the saved settings
  bool IsOpen() const { return m_fd >= 0; }
  int LastErrno() const { return m_errno; }

  // Waits up to `totalMs` for the first byte, then reads on while bytes come
  // within `intervalMs` of each other, up to `size`. -1 on failure.
  int Read(std::uint8_t* buffer, int size, int totalMs, int intervalMs);
  // Writes all bytes within `timeoutMs` and waits until they are sent.
  // Returns the bytes written, -1 on failure.
  int Write(const std::uint8_t* bytes, int count, int timeoutMs);

  bool SetRts(bool on) override { return SetLine(TIOCM_RTS, on); }
  bool SetDtr(bool on) override { return SetLine(TIOCM_DTR, on); }
  bool SetBreak(bool on) override;
  bool Cts() override { return Status() & TIOCM_CTS; }
  bool Dsr() override { return Status() & TIOCM_DSR; }

 private:
  bool SetLine(int line, bool on);
  // poll() for `events` up to `ms`: 1 ready, 0 time-out, -1 failure.
  int Wait(short events, int ms);
  int Status();
  bool Fail();
  int m_fd = -1;
  int m_errno = 0;
  bool m_saved = false;
  struct termios m_savedTermios {};
};

}  // namespace volalink
