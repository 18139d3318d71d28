#pragma once
// The Bluetooth side the RFCOMM transport needs: device discovery, an
// RFCOMM stream to a device's serial-port service, pairing with a PIN and
// removal of a pairing. BlueZRadio implements it over the BlueZ sockets
// (HCI inquiry, SDP, RFCOMM and the management channel); tests supply their
// own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace volalink {

struct DiscoveredDevice {
  std::string name;  // UTF-8
  std::uint64_t address = 0;
};

struct RfcommResult {
  int fd = -1;       // the connected stream, or -1
  int code = 0;      // transport code on failure: 16, 19, 20, 21 or 23
  int sysError = 0;  // errno of the failing step
  bool needsAuthentication = false;  // the connect was refused for want of pairing
};

class BluetoothRadio {
 public:
  virtual ~BluetoothRadio() = default;
  // 0, or the errno of a failed search.
  virtual int Discover(std::vector<DiscoveredDevice>& found) = 0;
  virtual RfcommResult ConnectRfcomm(std::uint64_t address, int sendTimeoutMs, int receiveTimeoutMs) = 0;
  // Answers the device's PIN requests with `pin` until StopPinResponder.
  virtual void StartPinResponder(std::uint64_t address, const std::string& pin) = 0;
  virtual void StopPinResponder() = 0;
  // Pairs with the device (the PIN responder answers); true on success.
  virtual bool Pair(std::uint64_t address) = 0;
  virtual void Unpair(std::uint64_t address) = 0;
};

std::unique_ptr<BluetoothRadio> MakeBlueZRadio();

// "00:11:22:33:44:55" for an address (most significant byte first).
std::string FormatBluetoothAddress(std::uint64_t address);

}  // namespace volalink
