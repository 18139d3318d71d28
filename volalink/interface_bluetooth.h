#pragma once
// The Bluetooth transport: packets over an RFCOMM stream to the monitor's
// serial-port service. Init connects: by the stored address when it is not
// 0, else by looking the name up among the devices of the last discovery
// (discovering when it is not there) and taking that entry's address. A PIN
// answers the device's pairing requests; a connect refused for want of
// pairing pairs with it and connects once more. The PIN is never logged.
//
// The devices found by the last discovery are kept in one table shared by
// all instances (at most 1000).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "volalink/bluetooth_radio.h"
#include "volalink/interface_external.h"

namespace volalink {

class interface_bluetooth : public interface_external {
 public:
  static constexpr std::size_t kMaxDevices = 1000;

  explicit interface_bluetooth(std::unique_ptr<BluetoothRadio> radio = MakeBlueZRadio());
  ~interface_bluetooth() override;

  int Init(std::uint64_t deviceAddress, const std::string& deviceName, int minimumGapMs,
           int receiveTimeoutMs, int transmitTimeoutMs, interface_dialog* sink, bool logging,
           const std::string& pin) override;
  int Close() override;
  int Receive(std::uint8_t* buffer, int size, int* received) override;
  int Connect(bool lookUp) override;
  int Send(const std::uint8_t* bytes, int count) override;

  int DiscoverDevices();

  // The shared discovery table.
  static int DeviceCount();
  // Entry `index` (empty beyond the count of the last discovery).
  static DiscoveredDevice DeviceAt(int index);
  static void ClearDevices();

  std::uint64_t ConnectedAddress() const { return m_address; }

 private:
  void CloseSocket();
  std::unique_ptr<BluetoothRadio> m_radio;
  int m_fd = -1;
  std::uint64_t m_storedAddress = 0;
  std::uint64_t m_address = 0;  // the address of the open link
  std::string m_strName;
  std::string m_strPin;
  bool m_pairedHere = false;
  bool m_responder = false;
};

}  // namespace volalink
