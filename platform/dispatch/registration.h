#pragma once
// The registration file: which library serves which class. Each registered
// class is one section named by its class identifier
// ("{668339C6-...}") with the keys "Library" (absolute path of the shared
// library), "ProgID", "Name" and "Version". The file is an INI file,
// rewritten through a temporary file and rename.
//
// Default location: $VELMORA_CLASSES when set, else
// $XDG_CONFIG_HOME/Pellaris/classes.ini (default ~/.config/Pellaris/).
// Nothing marks a class as safe for scripting or for initialisation from
// untrusted data: a class is found only by a host that asks for it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::dispatch {

struct ClassInfo {
  std::string clsid;  // with braces, upper-case hexadecimal
  std::string progId;
  std::string name;
  std::string version;
};

struct ClassRegistration {
  ClassInfo info;
  std::filesystem::path library;
};

std::filesystem::path DefaultRegistrationFile();

// Adds or replaces the class's section. false when the file cannot be
// written (or exists and cannot be read).
bool RegisterClass(const std::filesystem::path& file, const ClassInfo& info,
                   const std::filesystem::path& library);
// Removes the section; true also when it was not there.
bool UnregisterClass(const std::filesystem::path& file, std::string_view clsid);

// The registration of a class identifier or program identifier (both
// compared without regard to case); nullopt when none.
std::optional<ClassRegistration> FindClass(const std::filesystem::path& file,
                                           std::string_view clsidOrProgId);

}  // namespace platform::dispatch
