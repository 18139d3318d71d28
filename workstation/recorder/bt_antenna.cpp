/*
 * Runs the antenna's request and reply exchanges over a borrowed LinkPort. Replies are parsed into
 * the single m_rx, so a frame must be used before the next wait or read overwrites it. Open()
 * resets the port to command mode and, given a device, goes on to transparent mode; Close() goes
 * back the same way. SearchDevices() stays in command mode and polls once a second. m_bConnected
 * also decides whether drained bytes are logged in full or only counted.
 */
#include "workstation/recorder/bt_antenna.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/text.h"
#include "workstation/core/user_prompt.h"

namespace {
constexpr int kReadTimeoutMs = 200;
constexpr int kWriteTimeoutMs = 500;
constexpr int kDrainTimeoutMs = 10;
constexpr std::size_t kDrainGroup = 21;
constexpr int kSearchSeconds = 20;
constexpr int kNameTries = 5;
constexpr std::size_t kMaxAntennas = 8;

std::string Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return std::string(s);
}
}  // namespace

CBtAntenna::CBtAntenna(LinkPort& port, std::string antennaSerial, LinkLog log, IUserPrompt* prompt)
    : m_port(port), m_serial(std::move(antennaSerial)), m_log(std::move(log)), m_prompt(prompt) {}

// Closes the port without the disconnect exchange; an orderly end needs Close() beforehand.
CBtAntenna::~CBtAntenna() {
  if (m_port.IsOpen()) CloseHandle();
}

void CBtAntenna::Problem(std::string_view text) {
  m_log.LogLine(text);
  if (m_prompt) m_prompt->MessageBox(text, kCaptionProblem, MsgButtons::Ok, MsgIcon::Error);
}

void CBtAntenna::CloseHandle() {
  m_port.Close();
  m_bConnected = false;
}

// An open port is closed first, so a second call starts afresh. Once the port has been opened,
// each failing step reports its problem and closes it again.
bool CBtAntenna::Open(const BtDevice* device) {
  if (m_port.IsOpen()) CloseHandle();
  const std::vector<std::string> serials = m_port.ListSerials();
  if (serials.empty()) {
    Problem("Проблема, брелок - антенна не подкдючен.");
    return false;
  }
  // The search for our serial number covers at most the first 8 devices listed; an antenna listed
  // ninth counts as not found.
  const std::size_t n = std::min(serials.size(), kMaxAntennas);
  if (std::find(serials.begin(), serials.begin() + static_cast<std::ptrdiff_t>(n), m_serial) ==
      serials.begin() + static_cast<std::ptrdiff_t>(n)) {
    Problem("Проблема, наш брелок не найден.");
    return false;
  }
  if (!m_port.Open(m_serial)) {
    Problem("Проблема, не удается создать <soft chanal>.");
    return false;
  }
  // Set before draining because DrainInput() restores the read time-out it finds.
  m_port.SetTimeouts(kReadTimeoutMs, kWriteTimeoutMs);
  DrainInput();
  ConfigurePort();
  DrainInput();
  m_port.SetTimeouts(kReadTimeoutMs, kWriteTimeoutMs);
  if (!device) return true;

  std::array<std::uint8_t, 8> connect{};
  connect[0] = 0x01;
  // The connect payload is 8 bytes: 0x01, the six address bytes at 1 to 6, and 0x01 at 7.
  std::copy(device->address.begin(), device->address.end(), connect.begin() + 1);
  connect[7] = 0x01;
  SendRequest(AntennaCmd::Connect, connect);
  // Three frames must follow the connect request, with idle budgets of 5, 8 and 5 seconds. The
  // second one's first payload byte is checked for the two refusals, 3 and 4; other values let the
  // sequence go on.
  constexpr std::array<int, 3> kWaits = {5, 8, 5};
  for (std::size_t i = 0; i < kWaits.size(); ++i) {
    ResetParser();
    if (!WaitPacket(kWaits[i])) {
      Problem("Ошибка связи (BT антенна)\n");
      CloseHandle();
      return false;
    }
    if (i == 1 && m_rx.nPayload > 0) {
      if (m_rx.payload[0] == 3) {
        Problem("Проблема, не включен BT на приборе (или прибор далеко)");
        CloseHandle();
        return false;
      }
      if (m_rx.payload[0] == 4) {
        Problem("Проблема, не настроен брелок MODE != 1");
        CloseHandle();
        return false;
      }
    }
  }
  const std::array<std::uint8_t, 1> one = {0x01};
  SendRequest(AntennaCmd::Transparent, one);
  if (!WaitPacket(3)) {
    Problem("Проблема, no Transparent response");
    CloseHandle();
    return false;
  }
  // An empty reply gives -1 and so fails like a non-zero code; just an explicit 0 counts as
  // success.
  const int code = m_rx.nPayload > 0 ? m_rx.payload[0] : -1;
  if (code != 0) {
    char text[64];
    std::snprintf(text, sizeof text, "Проблема, Transparent error code %d", code);
    Problem(text);
    CloseHandle();
    return false;
  }
  m_bConnected = true;
  m_log.LogLine("connected");
  return true;
}

// Brings the antenna back to command mode. A zero byte at 300 baud holds the line low for its
// start bit and eight data bits, 9 / 300 s = 30 ms, which at the link's speed is a break. The 100
// ms pause lets it go out before the baud rate changes, and what came in meanwhile is dropped.
void CBtAntenna::ConfigurePort() {
  m_port.SetLine8N1(false);
  m_port.SetBaudRate(kBreakBaud);
  m_port.SetTimeouts(kReadTimeoutMs, kWriteTimeoutMs);
  const std::uint8_t brk = 0x00;
  m_port.Write(&brk, 1);
  m_port.SleepMs(100);
  std::uint8_t dropped;
  for (int i = 0; i < 2; ++i) m_port.Read(&dropped, 1);
  m_port.Purge();
  m_port.SetBaudRate(kLinkBaud);
  m_port.SetTimeouts(kReadTimeoutMs, kWriteTimeoutMs);
  m_port.SetLine8N1(true);
  DrainInput();
}

void CBtAntenna::SendRequest(std::uint8_t command, std::span<const std::uint8_t> payload) {
  const std::vector<std::uint8_t> frame = BuildLinkFrame(command, payload);
  m_port.Write(frame.data(), frame.size());
}

int CBtAntenna::WaitPacket(int seconds) { return WaitFrame(seconds, -1) ? 1 : 0; }

bool CBtAntenna::WaitReply(std::uint8_t command, int seconds) { return WaitFrame(seconds, command); }

// Empty reads add up over the whole call; received bytes neither count nor reset the sum. With a
// 200 ms time-out and 3 seconds, 15 empty reads make 3000, which is not above the limit, so the
// sixteenth gives up. A frame of another command is parsed and then overwritten by the next.
bool CBtAntenna::WaitFrame(int seconds, int command) {
  if (!m_port.IsOpen()) return false;
  const int step = m_port.ReadTimeout() > 0 ? m_port.ReadTimeout() : kReadTimeoutMs;
  const std::int64_t limit = std::int64_t(seconds) * 1000;
  std::int64_t idle = 0;
  std::uint8_t byte;
  for (;;) {
    if (m_port.Read(&byte, 1) == 1) {
      if (ParsePacket(byte, m_rx) && (command < 0 || m_rx.Command() == command)) return true;
      continue;
    }
    idle += step;
    if (idle > limit) return false;
  }
}

// Reads until a 10 ms wait brings nothing, then restores the caller's read time-out. Before a
// connection the bytes are logged in groups of 21.
void CBtAntenna::DrainInput() {
  if (!m_port.IsOpen()) return;
  const int saved = m_port.ReadTimeout() > 0 ? m_port.ReadTimeout() : 201;
  m_port.SetTimeouts(kDrainTimeoutMs, kWriteTimeoutMs);
  std::vector<std::uint8_t> group;
  std::size_t total = 0;
  std::uint8_t byte;
  const auto flush = [&] {
    // While a recorder is connected the pending bytes may be the tail of a
    // reply that carries patient data: only their number is logged.
    if (!m_bConnected) m_log.LogLine(HexBytes(group));
    group.clear();
  };
  while (m_port.Read(&byte, 1) == 1) {
    group.push_back(byte);
    ++total;
    if (group.size() == kDrainGroup) flush();
  }
  if (m_bConnected)
    m_log.LogLine(std::to_string(total) + " bytes drained");
  else
    flush();
  m_port.SetTimeouts(saved, kWriteTimeoutMs);
}

void CBtAntenna::Close() {
  if (!m_port.IsOpen()) return;
  ConfigurePort();
  // Cleared only after ConfigurePort(): its drain may meet the tail of a recorder's reply, and the
  // flag keeps those bytes out of the log.
  m_bConnected = false;
  const std::array<std::uint8_t, 1> one = {0x01};
  SendRequest(AntennaCmd::Disconnect, one);
  ResetParser();
  // Two frames are expected after the disconnect request. A missing one is reported, but the port
  // is closed either way.
  if (!WaitPacket(3)) {
    Problem("Ошибка закрытия канала.\n");
  } else if (!WaitPacket(3)) {
    Problem("Ошибка закрытия канала 2.\n");
  }
  CloseHandle();
}

// The callback returns false to stop. Bytes that follow the completed frame in the same read of up
// to 128 are then dropped.
void CBtAntenna::ReadPending(const std::function<bool()>& frame) {
  const int saved = m_port.ReadTimeout();
  m_port.SetTimeouts(kDrainTimeoutMs, kWriteTimeoutMs);
  std::array<std::uint8_t, 128> buf;
  bool more = true;
  while (more) {
    const std::size_t n = m_port.Read(buf.data(), buf.size());
    if (n == 0) break;
    for (std::size_t i = 0; i < n && more; ++i)
      if (ParsePacket(buf[i], m_rx)) more = frame();
  }
  m_port.SetTimeouts(saved, kWriteTimeoutMs);
}

bool CBtAntenna::SearchDevices(CBtDeviceList& list, const SearchUi& ui) {
  if (!Open(nullptr)) return false;
  WaitCursor wait(m_prompt);
  const auto status = [&](const std::string& text) {
    if (ui.status) ui.status(text);
  };
  status("Поиск займет около 20 секунд");

  const std::array<std::uint8_t, 3> inquiry = {0x0A, 0x00, 0x00};
  SendRequest(AntennaCmd::Inquiry, inquiry);
  ResetParser();
  std::vector<std::array<std::uint8_t, 6>> found;
  bool ended = false;
  // Up to 20 one-second rounds; a 'C' frame ends the inquiry early. Each 'i' frame gives an
  // address in its first six payload bytes, and repeats are not filtered here.
  for (int s = 0; s < kSearchSeconds && !ended; ++s) {
    m_port.SleepMs(1000);
    ReadPending([&] {
      if (m_rx.Type() == 'C') {
        ended = true;
        return false;
      }
      if (m_rx.Type() == 'i' && m_rx.nPayload >= 6) {
        std::array<std::uint8_t, 6> a;
        std::copy_n(m_rx.payload.begin(), 6, a.begin());
        found.push_back(a);
        status("Найдено BT устройств: " + std::to_string(found.size()));
      }
      return true;
    });
  }
  m_log.LogLine("inquiry: " + std::to_string(found.size()) + " devices");

  ResetParser();
  for (const auto& address : found) {
    SendRequest(AntennaCmd::NameRequest, address);
    bool answered = false;
    BtDevice device;
    // A device that stays silent costs five seconds and is then skipped.
    for (int t = 0; t < kNameTries && !answered; ++t) {
      m_port.SleepMs(1000);
      ReadPending([&] {
        if (m_rx.Type() != 'C' || m_rx.nPayload < 8) return true;
        // In the payload, bytes 1 to 6 are the address, byte 7 the name length and the name starts
        // at 8. A 5-byte name therefore needs at least 13 bytes. The length is capped to the name
        // field before it is used.
        const std::size_t len = std::min<std::size_t>(m_rx.payload[7], device.name.size());
        // A payload shorter than its name length is not an answer.
        if (m_rx.nPayload < 8 + len) return true;
        std::copy_n(m_rx.payload.begin() + 1, 6, device.address.begin());
        device.SetRawName(
            Trim(std::string_view(reinterpret_cast<const char*>(m_rx.payload.data() + 8), len)));
        answered = true;
        return false;
      });
    }
    if (!answered) continue;
    m_log.LogLine("name: " + HexBytes(device.address) + " " + HexBytes(std::span(
        reinterpret_cast<const std::uint8_t*>(device.RawName().data()), device.RawName().size())));
    if (!KeepFoundDevice(device.RawName())) continue;
    // Add() refuses an entry already in the list, so the callback and status report only new ones.
    if (!list.Add(device)) continue;
    if (ui.deviceAdded) ui.deviceAdded(device);
    status("Найден : " + device.Name());
  }
  // No recorder was connected, so the port closes without Close()'s disconnect exchange.
  CloseHandle();
  return true;
}
