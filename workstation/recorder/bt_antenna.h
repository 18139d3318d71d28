#pragma once
// CBtAntenna: the link to the recorders through the radio antenna.
//
// The antenna is an FTDI USB-serial chip with a radio; it has a command mode
// (its own commands: inquiry, name request, connect, disconnect,
// transparent) and a transparent mode, in which every frame goes to the
// connected recorder and back. Both modes speak LinkFrame (link_frame.h).
//
//   Open(device)   finds the antenna by its serial number among the FTDI
//                  devices, sets the port up (break at 300 baud, then
//                  921600 baud 8N1 with RTS/CTS), connects to the device and
//                  switches to transparent mode; Open(nullptr) stops in
//                  command mode (the search uses that).
//   SendRequest    writes one request frame.
//   WaitPacket(s)  reads byte by byte until a frame completes; the budget
//                  `s` counts only idle time (read time-outs that brought
//                  nothing), so a steady stream of garbage keeps it waiting.
//   WaitReply      WaitPacket, but only a frame of the given command counts.
//   Close          break back to command mode, disconnect, close the port.
//   SearchDevices  the 20-second inquiry and the name requests; kept
//                  devices go into the list.
//
// Failures of Open and Close are shown through the IUserPrompt (caption
// "Проблема", error icon) and returned. One user at a time drives the
// object (the wizard step that opened it, or the reading thread it handed
// the link to); nothing here locks.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "workstation/recorder/bt_device_list.h"
#include "workstation/recorder/link_frame.h"
#include "workstation/recorder/link_log.h"
#include "workstation/recorder/link_port.h"

class IUserPrompt;

// Antenna commands (command mode).
namespace AntennaCmd {
inline constexpr std::uint8_t Inquiry = 0x00;
inline constexpr std::uint8_t NameRequest = 0x02;
inline constexpr std::uint8_t Connect = 0x0A;
inline constexpr std::uint8_t Disconnect = 0x0D;
inline constexpr std::uint8_t Transparent = 0x11;
}  // namespace AntennaCmd

inline constexpr int kBreakBaud = 300;
inline constexpr int kLinkBaud = 921600;
// The serial number that tells the antenna among FTDI devices (a setting of
// the build; the profile can name another, see OpenAntennaPort).
inline constexpr char kDefaultAntennaSerial[] = "PLRBT001";

class CBtAntenna {
 public:
  CBtAntenna(LinkPort& port, std::string antennaSerial, LinkLog log = LinkLog(), IUserPrompt* prompt = nullptr);
  virtual ~CBtAntenna();
  CBtAntenna(const CBtAntenna&) = delete;
  CBtAntenna& operator=(const CBtAntenna&) = delete;

  bool Open(const BtDevice* device);
  void Close();
  bool IsOpen() const { return m_port.IsOpen(); }
  // Transparent to a recorder (a successful Open with a device).
  bool Connected() const { return m_bConnected; }

  void ConfigurePort();
  void SendRequest(std::uint8_t command, std::span<const std::uint8_t> payload = {});
  int WaitPacket(int seconds);
  // Waits (idle budget `seconds`) for a frame whose command byte is
  // `command`; frames of other commands are passed over.
  bool WaitReply(std::uint8_t command, int seconds);
  void DrainInput();
  void ResetParser() { ::ResetParser(m_rx); }

  struct SearchUi {
    std::function<void(const std::string&)> status;   // UTF-8 status texts
    std::function<void(const BtDevice&)> deviceAdded;  // after it joined the list
  };
  // Returns false when the antenna could not be opened (Open reported it).
  bool SearchDevices(CBtDeviceList& list, const SearchUi& ui = {});

  LinkPort& Port() { return m_port; }
  LinkRx& Rx() { return m_rx; }
  const LinkLog& Log() const { return m_log; }
  void SetPrompt(IUserPrompt* prompt) { m_prompt = prompt; }

 private:
  void Problem(std::string_view text);
  // A frame (of `command`, or any when negative) within the idle budget.
  bool WaitFrame(int seconds, int command);
  void CloseHandle();
  // Reads what is pending (short time-outs) into the parser; calls `frame`
  // for every frame completed.
  void ReadPending(const std::function<bool()>& frame);

  LinkPort& m_port;
  std::string m_serial;
  LinkLog m_log;
  IUserPrompt* m_prompt;
  LinkRx m_rx;
  bool m_bConnected = false;
};
