#pragma once
// The recorders the antenna knows: 70-byte BtDevice records in the list the
// main frame keeps and stores in "DevNames.vqc" (program folder).
//
// DevNames.vqc is a framework archive: the element count (u16; 0xFFFF then
// a u32 for 65535 or more), then each 70-byte record raw:
//   0   6 bytes   device address, as carried in the antenna's frames
//   6  64 bytes   name, Windows-1251, NUL-padded (no NUL when 64 long)
//
// Kinds by name: an own recorder's upper-cased name begins with "QUO"; a
// blood-pressure monitor's name begins with "VOLA" (as stored); a device
// with a blood-pressure module has "AD" in its upper-cased name after the
// first character.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct BtDevice {
  std::array<std::uint8_t, 6> address{};
  std::array<char, 64> name{};  // Windows-1251

  std::string Name() const;  // UTF-8
  // The raw name bytes, bounded by 64.
  std::string_view RawName() const;
  // Stores a Windows-1251 name, cut to 64 bytes.
  void SetRawName(std::string_view cp1251);
};
static_assert(sizeof(BtDevice) == 70);

// Same address and same name (byte-wise).
bool DeviceEntryEqual(const BtDevice& a, const BtDevice& b);

bool IsOwnRecorder(const BtDevice& d);
bool IsVolaMonitor(const BtDevice& d);
bool HasBpModule(const BtDevice& d);
// Whether a device answering the search is kept: its name begins with
// "VOLA" (as received), or its upper-cased name begins with "QUORVEL" and
// the second character after that word is not 'R'.
bool KeepFoundDevice(std::string_view cp1251Name);

class CBtDeviceList {
 public:
  // false (and the list left empty) when the bytes are truncated or bad.
  bool Load(std::span<const std::uint8_t> bytes);
  std::vector<std::uint8_t> Store() const;

  // Appends `d` unless an equal entry is listed; true when it was added.
  bool Add(const BtDevice& d);
  void RemoveAt(std::size_t index);
  // Set by Add and RemoveAt: the list differs from what was loaded.
  bool Changed() const { return m_bChanged; }

  std::vector<BtDevice> m_devices;

 private:
  bool m_bChanged = false;
};

// The device-choice step's logic. Removing the entry at `selection`
// returns the new selection: the previous entry, the first when the first
// was removed and entries remain, -1 when none remain (or nothing was
// selected).
int RemoveDevice(CBtDeviceList& list, int selection);
// "Нет приборов." without a selection, else "Выбор :   " and the name.
std::string DeviceChoiceText(const CBtDeviceList& list, int selection);
// The instructions shown for the selected kind of device.
struct DeviceHints {
  bool showChannelHint = false;  // control 1065
  std::string channelHint;       // 1065
  std::string pressHint;         // 1064
  std::string idleHint;          // 1066
};
DeviceHints HintsFor(const BtDevice& d);

// DevNames.vqc in `folder` (looked up without regard to case). Load
// reports whether a file was read; Save writes through a temporary file
// and a rename, and only when the list was loaded from the file or has
// changed since, so a list that could not be read is never written over the
// user's file.
class DeviceListFile {
 public:
  explicit DeviceListFile(std::filesystem::path folder) : m_folder(std::move(folder)) {}
  bool Load(CBtDeviceList& list);
  bool Save(const CBtDeviceList& list) const;

 private:
  std::filesystem::path m_folder;
  bool m_bLoaded = false;
};

inline constexpr char kDevNamesFile[] = "DevNames.vqc";
