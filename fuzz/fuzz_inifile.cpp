// The INI reader behind "Patients.ini", the language files and the profile
// struct values: the input is a file. Every value and struct the file holds
// is read through the file functions the programs call; a rewrite of one
// key keeps every other value; a parse of what was written gives the same
// text again.

#include <map>

#include "fuzz/fuzz_support.h"
#include "platform/inifile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::AsText({data, size});
  const platform::IniFile ini = platform::IniFile::Parse(text);
  const std::string once = ini.Serialize();
  FUZZ_CHECK(platform::IniFile::Parse(once).Serialize() == once);

  fuzz::ClearScratch();
  const std::filesystem::path path = fuzz::ScratchFolder() / "file.ini";
  fuzz::WriteFile(path, {data, size});

  std::map<std::pair<std::string, std::string>, std::string> before;
  for (const std::string& section : ini.SectionNames()) {
    for (const std::string& key : ini.KeyNames(section)) {
      const std::string value = platform::GetPrivateProfileString(section, key, "", 1024, path);
      (void)platform::GetPrivateProfileInt(section, key, -1, path);
      std::uint8_t block[64];
      const std::size_t n = std::min<std::size_t>(sizeof block, value.size() / 2 > 0 ? value.size() / 2 - 1 : 0);
      (void)platform::GetPrivateProfileStruct(section, key, block, n, path);
      (void)ini.GetStruct(section, key);
      before.emplace(std::pair(section, key), value);
    }
  }

  if (ini.HasSection("Fuzz Added")) return 0;
  if (!platform::WritePrivateProfileString("Fuzz Added", "Key", "value", path)) return 0;
  for (const auto& [where, value] : before)
    FUZZ_CHECK(platform::GetPrivateProfileString(where.first, where.second, "", 1024, path) == value);
  FUZZ_CHECK(platform::GetPrivateProfileString("Fuzz Added", "Key", "", 1024, path) == "value");
  return 0;
}
