/*
 * Keeps settings in an INI file and, on top of that, a list of recently used paths. Profile holds
 * only the file's path, so its getters go back to the file on each call and take no lock. Writes
 * go through Update, which locks, loads, edits and saves in that order. RecentFileList works on
 * its own copy in memory and touches the file only in Load and Save, so changes made by Add and
 * Remove are lost unless Save follows.
 */
#include "platform/profile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/inifile.h"

namespace platform {
namespace {

constexpr std::string_view kCompanyFolder = "Pellaris";
constexpr std::string_view kProfileFile = "profile.ini";
constexpr std::string_view kRecentSection = "Recent File List";

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// Tries HOME, then the user's entry in the password database, then the current folder, so the
// result is never empty.
std::filesystem::path HomeFolder() {
  const std::string home = EnvOrEmpty("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

// An exclusive advisory lock on the file beside the profile, held while one
// write rereads and replaces the profile. Writers of other processes wait.
class ProfileLock {
 public:
  // The lock sits on a separate file because saving replaces the profile: a lock on the profile
  // itself would stay with the replaced file, and the next writer would lock a different one.
  explicit ProfileLock(const std::filesystem::path& profile) {
    std::filesystem::path lockPath = profile;
    // += extends the file name, giving profile.ini.lock; /= would look for a file inside a folder
    // named profile.ini.
    lockPath += ".lock";
    m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0) return;
    // flock blocks until the other holder is done. A signal may interrupt the wait, which is then
    // repeated; another error leaves m_fd at -1, so Held() is false and Update gives up.
    while (::flock(m_fd, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      ::close(m_fd);
      m_fd = -1;
      return;
    }
  }
  ~ProfileLock() {
    if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
  }
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

  bool Held() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};

// Indexes count from 0 and keys from 1: index 0 is "File1".
std::string RecentKey(std::size_t index) { return "File" + std::to_string(index + 1); }

std::filesystem::path Normalise(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  if (ec) full = path;
  return full.lexically_normal();
}

}  // namespace

Profile::Profile(std::filesystem::path file) : m_file(std::move(file)) {}

std::filesystem::path Profile::DefaultPath() {
  const std::string explicitFile = EnvOrEmpty("VELMORA_PROFILE");
  if (!explicitFile.empty()) return explicitFile;
  // A relative XDG_CONFIG_HOME is to be ignored.
  std::filesystem::path config = EnvOrEmpty("XDG_CONFIG_HOME");
  if (config.empty() || config.is_relative()) config = HomeFolder() / ".config";
  return config / kCompanyFolder / kProfileFile;
}

int Profile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
  return GetPrivateProfileInt(section, key, defaultValue, m_file);
}

std::string Profile::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const {
  const auto value = IniFile::Load(m_file).Get(section, key);
  return value ? *value : std::string(defaultValue);
}

std::optional<std::vector<std::uint8_t>> Profile::GetBinary(std::string_view section,
                                                            std::string_view key) const {
  return IniFile::Load(m_file).GetStruct(section, key);
}

bool Profile::GetBinaryExact(std::string_view section, std::string_view key, void* out,
                             std::size_t size) const {
  const auto bytes = IniFile::Load(m_file).GetStruct(section, key, size);
  // Nothing has been written to `out` yet, so the caller's defaults survive when there is no value
  // to copy.
  if (!bytes) return false;
  std::copy(bytes->begin(), bytes->end(), static_cast<std::uint8_t*>(out));
  return true;
}

bool Profile::WriteInt(std::string_view section, std::string_view key, int value) {
  return WriteString(section, key, std::to_string(value));
}

bool Profile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  return Update([&](IniFile& ini) { ini.Set(section, key, value); });
}

bool Profile::WriteBinary(std::string_view section, std::string_view key, const void* data,
                          std::size_t size) {
  return Update([&](IniFile& ini) { ini.SetStruct(section, key, data, size); });
}

bool Profile::RemoveKey(std::string_view section, std::string_view key) {
  return Update([&](IniFile& ini) { ini.RemoveKey(section, key); });
}

// `edit` must not call a writing method for the same profile: that would open the lock file a
// second time and wait forever for the lock held here.
bool Profile::Update(const std::function<void(IniFile&)>& edit) {
  std::error_code ec;
  const std::filesystem::path folder = m_file.parent_path();
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, ec);
    if (ec) return false;
  }
  // Taken after the folder exists, since the lock file is created in it, and before the load. It
  // is held until Save has returned; otherwise another writer could save between the two and have
  // its change overwritten.
  ProfileLock lock(m_file);
  if (!lock.Held()) return false;
  IniFile ini = IniFile::Load(m_file, &ec);
  // A profile that exists but cannot be read is left alone rather than
  // replaced by one holding only this change.
  if (ec && ec != std::errc::no_such_file_or_directory) return false;
  ini.SetUtf8(true);
  edit(ini);
  return ini.Save(m_file);
}

RecentFileList::RecentFileList(Profile& profile, std::size_t maxEntries)
    : m_profile(profile), m_max(maxEntries) {}

void RecentFileList::Load() {
  m_entries.clear();
  const IniFile ini = IniFile::Load(m_profile.Path());
  for (std::size_t i = 0; i < m_max; ++i) {
    const auto value = ini.Get(kRecentSection, RecentKey(i));
    // Gaps close up: with File1 and File3 set and File2 missing, the entries are those two. For a
    // repeated path the first, newer place counts.
    if (!value || value->empty()) continue;
    const std::filesystem::path path = Normalise(*value);
    if (std::find(m_entries.begin(), m_entries.end(), path) == m_entries.end())
      m_entries.push_back(path);
  }
}

void RecentFileList::Save() const {
  m_profile.Update([this](IniFile& ini) {
    // Slots past the end of the list are removed, even beyond a smaller m_max, so no stale entry
    // remains. With m_max 4 and three entries, File1 to File3 are set and File4 to File12 removed.
    const std::size_t slots = std::max(m_max, kMaxEntries);
    for (std::size_t i = 0; i < slots; ++i) {
      if (i < m_entries.size())
        ini.Set(kRecentSection, RecentKey(i), m_entries[i].string());
      else
        ini.RemoveKey(kRecentSection, RecentKey(i));
    }
  });
}

void RecentFileList::Add(const std::filesystem::path& path) {
  if (path.empty()) return;
  const std::filesystem::path full = Normalise(path);
  // Erasing first makes a repeated path move instead of appearing twice: adding C to A, B, C gives
  // C, A, B.
  std::erase(m_entries, full);
  m_entries.insert(m_entries.begin(), full);
  if (m_entries.size() > m_max) m_entries.resize(m_max);
}

void RecentFileList::Remove(std::size_t index) {
  if (index < m_entries.size()) m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace platform
