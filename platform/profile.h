#pragma once
// The user's profile: what the programs keep in the registry under the
// company key "Pellaris" on Windows. Sections hold integers, strings and
// binary values in an INI file under $XDG_CONFIG_HOME/Pellaris/ (default
// ~/.config/Pellaris/profile.ini), shared by the workstation and monprog.
// VELMORA_PROFILE names another file (tests use it).
//
// A binary value is read back only when it has exactly the length the caller
// asks for, so a block written by another version is ignored, not misread.
// Each write rereads the file under an advisory lock, applies the change and
// replaces the file atomically, so two programs writing at once lose nothing.
// The file is written as UTF-8 (with a byte-order mark), so that folder and
// file names outside Windows-1251 survive; a Windows-1251 file is read too.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniFile;

class Profile {
 public:
  explicit Profile(std::filesystem::path file);

  // $VELMORA_PROFILE, else $XDG_CONFIG_HOME/Pellaris/profile.ini, else
  // ~/.config/Pellaris/profile.ini.
  static std::filesystem::path DefaultPath();

  const std::filesystem::path& Path() const { return m_file; }

  int GetInt(std::string_view section, std::string_view key, int defaultValue) const;
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view defaultValue = {}) const;
  std::optional<std::vector<std::uint8_t>> GetBinary(std::string_view section,
                                                     std::string_view key) const;
  // Copies the value into `out` only when it is exactly `size` bytes long.
  bool GetBinaryExact(std::string_view section, std::string_view key, void* out,
                      std::size_t size) const;

  [[nodiscard]] bool WriteInt(std::string_view section, std::string_view key, int value);
  [[nodiscard]] bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  [[nodiscard]] bool WriteBinary(std::string_view section, std::string_view key, const void* data,
                   std::size_t size);
  bool RemoveKey(std::string_view section, std::string_view key);

  // Applies several changes as one write: `edit` gets the file's current
  // contents under the lock, and the result replaces the file.
  bool Update(const std::function<void(IniFile&)>& edit);

 private:
  std::filesystem::path m_file;
};

// The recent-file list: up to 12 paths, newest first, stored in section
// "Recent File List" as "File1".."File12".
class RecentFileList {
 public:
  static constexpr std::size_t kMaxEntries = 12;

  RecentFileList(Profile& profile, std::size_t maxEntries = kMaxEntries);

  void Load();
  void Save() const;

  // Moves `path` to the front (a path already listed is not repeated,
  // compared after normalisation); the oldest entry falls off.
  void Add(const std::filesystem::path& path);
  void Remove(std::size_t index);

  const std::vector<std::filesystem::path>& Entries() const { return m_entries; }

 private:
  Profile& m_profile;
  std::size_t m_max;
  std::vector<std::filesystem::path> m_entries;
};

}  // namespace platform
