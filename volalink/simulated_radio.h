#pragma once
// A Bluetooth side without Bluetooth: one device, reached as a Unix stream
// socket (a simulated monitor listening there, `simmonitor --socket`).
// Chosen for InitInterface("bluetooth") when the profile names the socket:
//   [VolaLink]  SimulatedRadio = /path/to/socket
//               SimulatedRadioName = QEN7 n123     (the name discovery finds)

#include <memory>
#include <string>

#include "volalink/bluetooth_radio.h"

namespace platform {
class Profile;
}

namespace volalink {

inline constexpr const char* kSimulatedRadioKey = "SimulatedRadio";
inline constexpr const char* kSimulatedRadioNameKey = "SimulatedRadioName";
inline constexpr const char* kSimulatedRadioDefaultName = "QEN7 n123";
// The address discovery gives the simulated device.
inline constexpr std::uint64_t kSimulatedRadioAddress = 0x00A0B0C0D0E1ull;

std::unique_ptr<BluetoothRadio> MakeSocketRadio(std::string socketPath, std::string deviceName);

// The simulated radio the profile names, or null when it names none.
std::unique_ptr<BluetoothRadio> SimulatedRadioFromProfile(const platform::Profile& profile);

}  // namespace volalink
