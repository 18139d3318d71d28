#pragma once
// What the frame needs of the recorder link: the device list kept in
// "DevNames.vqc", the link flags, and the antenna operations the live-ECG
// check drives (implemented by the recorder link).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One recorder known to the antenna: 70 bytes, a 6-byte device address and
// a 64-byte name (Windows-1251, NUL-padded).
struct BtDevice {
  std::array<std::uint8_t, 6> address{};
  std::array<char, 64> name{};
  std::string Name() const;  // UTF-8
};
static_assert(sizeof(BtDevice) == 70);

// The device list: a count (archive count form), then each record raw.
class CBtDeviceList {
 public:
  // false (and the list left empty) when the bytes are truncated or bad.
  bool Load(std::span<const std::uint8_t> bytes);
  std::vector<std::uint8_t> Store() const;

  std::vector<BtDevice> m_devices;
};

// The antenna link (FT handle -1 while closed).
inline int g_hAntenna = -1;

class CBtAntenna {
 public:
  virtual ~CBtAntenna() = default;
  virtual bool Open(const BtDevice& device) = 0;
  virtual bool SendRequest(int command, const std::array<std::uint8_t, 64>& payload) = 0;
  virtual bool WaitPacket(int n) = 0;
  virtual void Close() = 0;
};
