/*
 * Opens a tty for exclusive use, sets it to raw mode from a parsed settings string, moves bytes
 * under time-outs and switches modem lines by ioctl. The expected order is Open, SaveSettings,
 * Apply, then transfers; Close restores the old settings if they were saved. The descriptor is
 * non-blocking, so Read and Write wait for readiness in Wait. Failing system calls go through
 * Fail, which keeps errno for LastErrno.
 */
#include "volalink/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <sstream>

#include "platform/profile.h"
#include "platform/text.h"

namespace volalink {

namespace {

std::optional<bool> OnOff(const std::string& v) {
  if (v == "on") return true;
  if (v == "off") return false;
  return std::nullopt;
}

// 0 marks an unsupported speed. Parse rejects it, and Apply checks again because a SerialSettings
// can also be filled in by hand.
speed_t BaudConstant(int baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 921600: return B921600;
    default: return 0;
  }
}

}  // namespace

// Items are separated by white space and may come in any order. A missing key keeps its default
// and a repeated key takes its last value, so "BAUD=9600 parity=E" gives 9600 baud, even parity, 8
// data bits and 1 stop bit. Spaces around "=" make the string invalid.
std::optional<SerialSettings> SerialSettings::Parse(const std::string& text) {
  SerialSettings s;
  std::istringstream in(text);
  std::string item;
  while (in >> item) {
    const auto eq = item.find('=');
    if (eq == std::string::npos) return std::nullopt;
    const std::string key = platform::Utf8ToLower(item.substr(0, eq));
    const std::string value = platform::Utf8ToLower(item.substr(eq + 1));
    try {
      if (key == "baud") {
        s.baud = std::stoi(value);
        if (BaudConstant(s.baud) == 0) return std::nullopt;
      } else if (key == "parity") {
        if (value != "n" && value != "e" && value != "o") return std::nullopt;
        s.parity = value[0];
      } else if (key == "data") {
        s.dataBits = std::stoi(value);
        if (s.dataBits < 5 || s.dataBits > 8) return std::nullopt;
      } else if (key == "stop") {
        s.stopBits = std::stoi(value);
        if (s.stopBits != 1 && s.stopBits != 2) return std::nullopt;
      } else {
        // The remaining keys are switches; the value is checked before the key, so even "to" needs
        // on or off.
        const auto flag = OnOff(value);
        if (!flag) return std::nullopt;
        if (key == "to") {
          // Time-outs are always used here.
        } else if (key == "xon") {
          s.xon = *flag;
        } else if (key == "odsr") {
          s.outxDsr = *flag;
        } else if (key == "octs") {
          s.outxCts = *flag;
        } else if (key == "dtr") {
          s.dtr = *flag;
        } else if (key == "rts") {
          s.rts = *flag;
        } else if (key == "idsr") {
          s.dsrSensitivity = *flag;
        } else {
          return std::nullopt;
        }
      }
    } catch (const std::exception&) {
      // std::stoi throws on text that is no number or does not fit an int; the caller sees the
      // same nullopt as for an unknown key.
      return std::nullopt;
    }
  }
  return s;
}

// At 9600 baud 40000000 / 9600 = 4166, / 1000 = 4, + 1 = 5 ms. The + 1 matters at 115200, where
// the division gives 0: Read stops at a wait of 0 and would not go on after its first chunk.
int IntervalTimeoutMs(int baud) { return baud > 0 ? (40000000 / baud) / 1000 + 1 : 1; }

std::filesystem::path PortDevicePath(const std::string& portName) {
  platform::Profile profile(platform::Profile::DefaultPath());
  const std::string upper = platform::Utf8ToUpper(portName);
  const std::string mapped = profile.GetString("VolaLink", upper);
  if (!mapped.empty()) return mapped;
  // Without a profile entry the number after the third character counts: "COM3" gives /dev/ttyS2.
  // A name with no usable number gives /dev/ttyS0.
  int n = 1;
  if (upper.size() > 3) n = std::atoi(upper.c_str() + 3);
  return "/dev/ttyS" + std::to_string(n > 0 ? n - 1 : 0);
}

bool SerialPort::Fail() {
  m_errno = errno;
  return false;
}

bool SerialPort::Open(const std::filesystem::path& device) {
  Close();
  // O_NONBLOCK keeps open from waiting for a carrier, and O_NOCTTY keeps the port from becoming
  // the controlling terminal.
  m_fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (m_fd < 0) return Fail();
  if (::ioctl(m_fd, TIOCEXCL) != 0) {
    // Errno is kept before close can change it.
    Fail();
    ::close(m_fd);
    m_fd = -1;
    return false;
  }
  return true;
}

bool SerialPort::SaveSettings() {
  if (::tcgetattr(m_fd, &m_savedTermios) != 0) return Fail();
  m_saved = true;
  return true;
}

bool SerialPort::Apply(const SerialSettings& s) {
  struct termios t {};
  if (::tcgetattr(m_fd, &t) != 0) return Fail();
  // Binary transfer: no software flow control, no error or null handling.
  ::cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  // CSIZE is a field of several bits and cfmakeraw has set it to CS8, so it must be cleared before
  // another size is or-ed in.
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  t.c_cflag |= s.dataBits == 5 ? CS5 : s.dataBits == 6 ? CS6 : s.dataBits == 7 ? CS7 : CS8;
  if (s.parity != 'n') t.c_cflag |= PARENB | (s.parity == 'o' ? PARODD : 0);
  if (s.stopBits == 2) t.c_cflag |= CSTOPB;
  if (s.outxCts) t.c_cflag |= CRTSCTS;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  // With both at 0 the driver adds no waiting of its own; the timing is left to poll.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  const speed_t speed = BaudConstant(s.baud);
  if (speed == 0 || ::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0) return Fail();
  if (::tcsetattr(m_fd, TCSANOW, &t) != 0) return Fail();
  // The line states the string asks for; a port without modem lines (a
  // pseudo-terminal) has none to set.
  SetLine(TIOCM_DTR, s.dtr);
  SetLine(TIOCM_RTS, s.rts);
  return true;
}

bool SerialPort::Purge() { return ::tcflush(m_fd, TCIOFLUSH) == 0 || Fail(); }

void SerialPort::Close() {
  if (m_fd < 0) return;
  if (m_saved) ::tcsetattr(m_fd, TCSANOW, &m_savedTermios);
  ::ioctl(m_fd, TIOCNXCL);
  ::close(m_fd);
  m_fd = -1;
  // Without this reset, a later Open whose SaveSettings fails would have the old port's settings
  // written to the new device on Close.
  m_saved = false;
}

namespace {

using Clock = std::chrono::steady_clock;

// Rounds towards zero, so less than 1 ms left already counts as expired; past the deadline the
// result is negative.
int MsUntil(Clock::time_point deadline) {
  return int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
}

}  // namespace

// A hang-up or error on the line also counts as ready; the read or write that follows finds out
// which.
int SerialPort::Wait(short events, int ms) {
  for (;;) {
    struct pollfd p {m_fd, events, 0};
    const int r = ::poll(&p, 1, ms);
    if (r >= 0) return r;
    if (errno != EINTR) {
      Fail();
      return -1;
    }
  }
}

int SerialPort::Read(std::uint8_t* buffer, int size, int totalMs, int intervalMs) {
  int got = 0;
  const auto deadline = Clock::now() + std::chrono::milliseconds(totalMs);
  while (got < size) {
    // The total time-out ends with the first byte. With 1000 and 3 ms, a byte arriving after 900
    // ms still starts a full read that lasts until a 3 ms gap or a full buffer.
    const int wait = got == 0 ? MsUntil(deadline) : intervalMs;
    if (wait <= 0) break;
    const int r = Wait(POLLIN, wait);
    // Bytes already read are handed over before a failure is reported; -1 means that nothing was
    // read.
    if (r < 0) return got > 0 ? got : -1;
    if (r == 0) break;
    const ssize_t n = ::read(m_fd, buffer + got, std::size_t(size - got));
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      Fail();
      return got > 0 ? got : -1;
    }
    // Ready but no data means end of file or a hang-up; going on would spin.
    if (n == 0) break;
    got += int(n);
  }
  return got;
}

int SerialPort::Write(const std::uint8_t* bytes, int count, int timeoutMs) {
  // One deadline covers all the partial writes, so the result can be less than count.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  int sent = 0;
  while (sent < count) {
    const int wait = MsUntil(deadline);
    if (wait <= 0) break;
    const int r = Wait(POLLOUT, wait);
    if (r < 0) return -1;
    if (r == 0) break;
    const ssize_t n = ::write(m_fd, bytes + sent, std::size_t(count - sent));
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      Fail();
      return -1;
    }
    sent += int(n);
  }
  // Waits until the queued bytes have left, so a reply time-out started after Write does not
  // include the transmission.
  if (sent > 0) ::tcdrain(m_fd);
  return sent;
}

bool SerialPort::SetLine(int line, bool on) {
  // TIOCMBIS and TIOCMBIC change just the given bit, so RTS holds its level while DTR carries
  // data.
  return ::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &line) == 0 || Fail();
}

bool SerialPort::SetBreak(bool on) { return ::ioctl(m_fd, on ? TIOCSBRK : TIOCCBRK) == 0 || Fail(); }

// A failed query reads as all lines off, so WaitReady sees a device that is not ready and runs
// into its time-out.
int SerialPort::Status() {
  int status = 0;
  if (::ioctl(m_fd, TIOCMGET, &status) != 0) {
    Fail();
    return 0;
  }
  return status;
}

}  // namespace volalink
