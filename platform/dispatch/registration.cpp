/*
 * Keeps class registrations as sections of an INI file and looks them up there. Both edits load
 * the file, change one section in memory and save the whole, so the other classes are carried
 * over. Nothing is cached: each lookup reads the file again.
 */
#include "platform/dispatch/registration.h"

#include <cstdlib>
#include <system_error>

#include "platform/inifile.h"
#include "platform/text.h"

namespace platform::dispatch {

namespace fs = std::filesystem;

fs::path DefaultRegistrationFile() {
  // A variable that is set but empty counts as unset, here and below.
  if (const char* env = std::getenv("VELMORA_CLASSES"); env && *env) return env;
  fs::path base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".config";
  } else {
    base = fs::temp_directory_path();
  }
  return base / "Pellaris" / "classes.ini";
}

namespace {

bool LoadForEdit(const fs::path& file, IniFile& ini) {
  std::error_code ec;
  // A missing file leaves ini empty and counts as success, so that the first registration can
  // create it.
  if (!fs::exists(file, ec)) return true;
  ini = IniFile::Load(file, &ec);
  return !ec;
}

}  // namespace

bool RegisterClass(const fs::path& file, const ClassInfo& info, const fs::path& library) {
  IniFile ini;
  if (!LoadForEdit(file, ini)) return false;
  std::error_code ec;
  // A bare file name has an empty parent path, so there is no folder to create.
  if (!file.parent_path().empty()) fs::create_directories(file.parent_path(), ec);
  ini.SetUtf8(true);
  ini.Set(info.clsid, "Library", library.string());
  ini.Set(info.clsid, "ProgID", info.progId);
  ini.Set(info.clsid, "Name", info.name);
  ini.Set(info.clsid, "Version", info.version);
  return ini.Save(file);
}

bool UnregisterClass(const fs::path& file, std::string_view clsid) {
  IniFile ini;
  if (!LoadForEdit(file, ini)) return false;
  // Nothing was removed, so the file is not rewritten.
  if (!ini.RemoveSection(clsid)) return true;
  return ini.Save(file);
}

std::optional<ClassRegistration> FindClass(const fs::path& file, std::string_view clsidOrProgId) {
  std::error_code ec;
  const IniFile ini = IniFile::Load(file, &ec);
  if (ec) return std::nullopt;
  for (const std::string& section : ini.SectionNames()) {
    const std::string progId = ini.Get(section, "ProgID").value_or("");
    if (!Utf8EqualsNoCase(section, clsidOrProgId) && !Utf8EqualsNoCase(progId, clsidOrProgId))
      continue;
    const auto library = ini.Get(section, "Library");
    // The first matching section decides: without a library the search ends here, even if a later
    // section would match too.
    if (!library || library->empty()) return std::nullopt;
    ClassRegistration r;
    r.info.clsid = section;
    r.info.progId = progId;
    r.info.name = ini.Get(section, "Name").value_or("");
    r.info.version = ini.Get(section, "Version").value_or("");
    r.library = *library;
    return r;
  }
  return std::nullopt;
}

}  // namespace platform::dispatch
