/*
 * Chooses the folder for the program's files and finds entries in a folder when the case of a name
 * may differ. The choice falls through from an environment override to the executable's own
 * folder, then to a per-user data folder. Look-ups by name try the exact spelling before scanning,
 * and scanning errors shorten the result instead of throwing.
 */
#include "platform/paths.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#include "platform/text.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

fs::path HomeFolder() {
  std::string home = EnvOrEmpty("HOME");
  if (!home.empty()) return home;
  // Converting to a path copies pw_dir, whose storage a later getpwuid call may overwrite.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return fs::temp_directory_path();
}

fs::path DataFolder() {
  // Only an absolute XDG_DATA_HOME counts; a relative one is to be ignored.
  fs::path base = EnvOrEmpty("XDG_DATA_HOME");
  if (base.empty() || base.is_relative()) base = HomeFolder() / ".local" / "share";
  return base / "Pellaris";
}

}  // namespace

fs::path ExecutablePath() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  // The empty path makes ProgramFolder skip the executable's folder and use the data folder.
  return ec ? fs::path() : p;
}

fs::path ProgramFolder() {
  std::error_code ec;
  if (std::string home = EnvOrEmpty("VELMORA_HOME"); !home.empty()) {
    fs::create_directories(home, ec);
    return home;
  }
  const fs::path exeFolder = ExecutablePath().parent_path();
  if (!exeFolder.empty() && ::access(exeFolder.c_str(), W_OK) == 0) return exeFolder;
  fs::path folder = DataFolder();
  fs::create_directories(folder, ec);
  return folder;
}

std::optional<fs::path> FindFileNoCase(const fs::path& folder, std::string_view name) {
  if (name.empty()) return std::nullopt;
  std::error_code ec;
  fs::path exact = folder / fs::path(std::string(name));
  if (fs::exists(exact, ec)) return exact;
  // Only a bare name is matched without regard to case.
  if (name.find('/') != std::string_view::npos) return std::nullopt;
  std::optional<fs::path> found;
  // Constructing the iterator resets ec, so an error left by exists does not stop the scan. A
  // failure midway keeps the best match so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& entry = it->path();
    const std::string entryName = entry.filename().string();
    // Of several matches ("a.ini" and "A.INI"), the first by name, so that
    // the answer does not depend on the order of the folder.
    if (Utf8EqualsNoCase(entryName, name) && (!found || entry < *found)) found = entry;
  }
  return found;
}

fs::path ResolveNoCase(const fs::path& folder, std::string_view name) {
  if (auto found = FindFileNoCase(folder, name)) return *found;
  return folder / fs::path(std::string(name));
}

std::vector<fs::path> FindFilesByExtension(const fs::path& folder, std::string_view extension) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, which the loop tests: an entry whose type cannot be read is skipped and
    // the scan goes on.
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc)) continue;
    // Only the last suffix counts: "a.b.LNG" matches ".lng", but a file named just ".lng" has no
    // extension.
    if (Utf8EqualsNoCase(it->path().extension().string(), extension)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace platform
