#include "workstation/mainwnd/recorder_link.h"

#include <cstring>

#include "platform/archive.h"
#include "platform/text.h"

std::string BtDevice::Name() const {
  const std::size_t n = strnlen(name.data(), name.size());
  return platform::Cp1251ToUtf8(std::string_view(name.data(), n));
}

bool CBtDeviceList::Load(std::span<const std::uint8_t> bytes) {
  m_devices.clear();
  try {
    platform::ArchiveReader in(bytes);
    const std::uint32_t count = in.ReadCount(sizeof(BtDevice));
    std::vector<BtDevice> devices(count);
    for (BtDevice& d : devices) in.ReadRaw(&d, sizeof d);
    m_devices = std::move(devices);
    return true;
  } catch (const platform::ArchiveError&) {
    return false;
  }
}

std::vector<std::uint8_t> CBtDeviceList::Store() const {
  platform::ArchiveWriter out;
  out.WriteCount(static_cast<std::uint32_t>(m_devices.size()));
  for (const BtDevice& d : m_devices) out.WriteRaw(&d, sizeof d);
  return out.Take();
}
