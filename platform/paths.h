#pragma once
// The program folder and file look-up without regard to case.
//
// The four programs share one folder for the files kept beside the
// executables ("Patients.ini", "*.lng", "DevNames.vqc", logs, parameter
// files): $VELMORA_HOME when set; else the executables' folder when it is
// writable (a build tree); else $XDG_DATA_HOME/Pellaris (default
// ~/.local/share/Pellaris), created on first use.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Full path of the running executable (/proc/self/exe).
std::filesystem::path ExecutablePath();

// The program folder described above (created when it does not exist).
std::filesystem::path ProgramFolder();

// The entry of `folder` whose name equals `name` without regard to case
// (UTF-8 names, Cyrillic included); nullopt when there is none.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& folder,
                                                    std::string_view name);

// The path to use for `name` in `folder`: an existing entry of that name in
// any case, else folder / name.
std::filesystem::path ResolveNoCase(const std::filesystem::path& folder, std::string_view name);

// Regular files of `folder` whose extension equals `extension` (with its
// dot, e.g. ".lng") without regard to case, sorted by name.
std::vector<std::filesystem::path> FindFilesByExtension(const std::filesystem::path& folder,
                                                        std::string_view extension);

}  // namespace platform
