/*
 * Holds the known devices, sorts them into kinds by their names and keeps them in a file. Names
 * are stored as raw CP1251 bytes; tests work on those, and Name() converts to UTF-8 for display.
 * Changes through Add() and RemoveAt() set a flag that DeviceListFile::Save() consults.
 */
#include "workstation/recorder/bt_device_list.h"

#include <algorithm>
#include <cstring>

#include "platform/archive.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/text.h"

// A name that fills the whole array has no terminating zero, so the length is bounded by the array
// size.
std::string_view BtDevice::RawName() const { return {name.data(), strnlen(name.data(), name.size())}; }

std::string BtDevice::Name() const { return platform::Cp1251ToUtf8(RawName()); }

void BtDevice::SetRawName(std::string_view cp1251) {
  // Zeroing first removes the tail of a longer old name, which would otherwise show up in
  // RawName() and in the stored bytes.
  name.fill(0);
  std::memcpy(name.data(), cp1251.data(), std::min(cp1251.size(), name.size()));
}

bool DeviceEntryEqual(const BtDevice& a, const BtDevice& b) {
  return a.address == b.address && a.RawName() == b.RawName();
}

bool IsOwnRecorder(const BtDevice& d) { return platform::Cp1251ToUpper(d.RawName()).starts_with("QUO"); }

bool IsVolaMonitor(const BtDevice& d) { return d.RawName().starts_with("VOLA"); }

bool HasBpModule(const BtDevice& d) {
  const std::string upper = platform::Cp1251ToUpper(d.RawName());
  // The search starts at the second character, so a name that merely begins with "AD" does not
  // count.
  const std::size_t at = upper.find("AD", 1);
  return at != std::string::npos;
}

bool KeepFoundDevice(std::string_view name) {
  if (name.starts_with("VOLA")) return true;
  const std::string upper = platform::Cp1251ToUpper(name);
  constexpr std::string_view kWord = "QUORVEL";
  if (!upper.starts_with(kWord)) return false;
  // Looks at the second character after the word, index 8: "QUORVEL-R" is refused, "QUORVEL-A" is
  // kept. Names under 9 characters have no such character and are kept.
  return upper.size() < kWord.size() + 2 || upper[kWord.size() + 1] != 'R';
}

bool CBtDeviceList::Load(std::span<const std::uint8_t> bytes) {
  m_devices.clear();
  m_bChanged = false;
  try {
    platform::ArchiveReader in(bytes);
    const std::uint32_t count = in.ReadCount(sizeof(BtDevice));
    // Filled apart from m_devices, so an archive that ends early leaves the list empty, not half
    // read. Entries are raw BtDevice memory, as in Store(); changing that struct changes the file
    // format.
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

// Address and name must both match to count as a duplicate; the same address under a new name
// becomes a second entry.
bool CBtDeviceList::Add(const BtDevice& d) {
  for (const BtDevice& e : m_devices)
    if (DeviceEntryEqual(e, d)) return false;
  m_devices.push_back(d);
  m_bChanged = true;
  return true;
}

void CBtDeviceList::RemoveAt(std::size_t index) {
  if (index >= m_devices.size()) return;
  m_devices.erase(m_devices.begin() + static_cast<std::ptrdiff_t>(index));
  m_bChanged = true;
}

// Returns the row to select next: removing row 2 gives 1, removing row 0 gives 0, and removing the
// last remaining entry gives -1. An invalid selection comes back unchanged.
int RemoveDevice(CBtDeviceList& list, int selection) {
  if (selection < 0 || static_cast<std::size_t>(selection) >= list.m_devices.size()) return selection;
  list.RemoveAt(static_cast<std::size_t>(selection));
  if (list.m_devices.empty()) return -1;
  return selection > 0 ? selection - 1 : 0;
}

std::string DeviceChoiceText(const CBtDeviceList& list, int selection) {
  if (selection < 0 || static_cast<std::size_t>(selection) >= list.m_devices.size()) return "Нет приборов.";
  return "Выбор :   " + list.m_devices[static_cast<std::size_t>(selection)].Name();
}

DeviceHints HintsFor(const BtDevice& d) {
  DeviceHints h;
  if (IsOwnRecorder(d)) {
    h.pressHint = "Нажать и удерживать кнопку до появления звукового сигнала";
    h.idleHint = "Канал связи выключается автоматически через 2 мин. простоя.";
  } else {
    h.showChannelHint = true;
    h.channelHint = "Индикатор включенного канала - точка в скобках ((.))";
    h.pressHint = "Нажать и удерживать кнопку <МЕНЮ> до появления  С83";
    h.idleHint = "Канал связи выключается автоматически через 3 мин. простоя.";
  }
  return h;
}

bool DeviceListFile::Load(CBtDeviceList& list) {
  m_bLoaded = false;
  list.m_devices.clear();
  if (auto bytes = platform::ReadFileBytes(platform::ResolveNoCase(m_folder, kDevNamesFile)))
    m_bLoaded = list.Load(*bytes);
  return m_bLoaded;
}

bool DeviceListFile::Save(const CBtDeviceList& list) const {
  // After a failed load an unchanged list is not written, so an unreadable file is not replaced by
  // an empty one. A device added or removed since then does cause a write.
  if (!m_bLoaded && !list.Changed()) return false;
  return platform::WriteFileAtomic(platform::ResolveNoCase(m_folder, kDevNamesFile), list.Store());
}
